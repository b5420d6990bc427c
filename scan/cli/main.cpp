// testarion-scan: answer sheets from the command line.
#include "CommandLine.h"
#include "ReadCommand.h"
#include "SheetsCommand.h"

#include <QGuiApplication>

#include <cstdio>

// Sets up a GUI application, because drawing sheets needs fonts, then hands the remaining
// arguments to the sub-command named first and returns that sub-command's exit code.
int main(int argc, char* argv[])
{
    // Drawing text needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    // Dropping the program name and taking off the first argument leaves each sub-command only its
    // own arguments. With no arguments at all, the command is empty and falls through to the usage
    // message below.
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (command == QStringLiteral("sheets"))
        return RunSheetsCommand(arguments);
    if (command == QStringLiteral("read"))
        return RunReadCommand(arguments);
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h")) {
        std::fputs(HelpText().toUtf8().constData(), stdout);
        return kExitOk;
    }
    // Any other word, or none, prints the usage with the unknown command quoted and exits with
    // kExitUsage.
    Complain(QStringLiteral("użycie: testarion-scan sheets … | testarion-scan read … | testarion-scan --help "
                            "(polecenie „%1” nieznane)").arg(command));
    return kExitUsage;
}
