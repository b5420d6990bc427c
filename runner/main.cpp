// The test runner's entry: the command line, then the test it names or one
// chosen from the "Testy" folder beside the program, then the event loop.

#include "runner/RunnerOptions.h"
#include "runner/TRunner.h"
#include "ui/PolishQtTexts.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Testarion"));
    application.setDesktopFileName(QStringLiteral("testarion-runner"));
    InstallPolishQtTexts(application);

    RunnerCommandLine commandLine;
    QString message;
    switch (ParseRunnerCommandLine(application.arguments(), commandLine, message)) {
    case CommandLineOutcome::Help:
        std::fputs(message.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLineOutcome::Error:
        std::fputs(message.toLocal8Bit().constData(), stderr);
        return 2;
    case CommandLineOutcome::Run:
        break;
    }

    TRunner runner;
    runner.SetOverrides(commandLine.Overrides);
    if (!commandLine.TestPath.isEmpty()) {
        if (!runner.OpenTest(commandLine.TestPath))
            return 1;
    } else if (!runner.cmdChooseTest(
                   QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("Testy")))) {
        return 0;
    }
    runner.show();
    return application.exec();
}
