#include "runner/TestLoading.h"

#include "model/Scoring.h"
#include "runner/FileCalls.h"
#include "text/Cp1250.h"

#include <QFile>

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString kCannotRun = QStringLiteral("Tego testu nie można uruchomić.");

QString Refused(const QString& reason)
{
    return reason + QLatin1Char('\n') + kCannotRun;
}

// Why the file cannot be opened for reading, in Polish; empty when it can.
// The reader's own message names the failure in the editor's words, which
// the runner does not speak.
QString CannotOpen(const QString& path)
{
    // Not blocking: a named pipe in the test's place must not hang the runner.
    const Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    QString reason;
    struct stat status {};
    if (file.get() < 0)
        reason = SystemReason(errno, false);
    else if (::fstat(file.get(), &status) != 0)
        reason = SystemReason(errno, false);
    else if (S_ISDIR(status.st_mode))
        reason = SystemReason(EISDIR, false);
    else if (!S_ISREG(status.st_mode))
        reason = QStringLiteral("to nie jest zwykły plik");
    return reason.isEmpty() ? QString()
                            : QStringLiteral("Nie można otworzyć pliku „%1”: %2.").arg(path, reason);
}

} // namespace

std::unique_ptr<TTest> LoadTestToTake(const QString& path, QString& refusal)
{
    const QString unopened = CannotOpen(path);
    if (!unopened.isEmpty()) {
        refusal = Refused(unopened);
        return nullptr;
    }
    auto test = std::make_unique<TTest>();
    QString readError;
    try {
        TFileStamp stamp;
        LoadTestFromFile(QFile::encodeName(path).toStdString(), *test, stamp,
                         [&readError](const std::string& message) { readError = FromCp1250(message); });
    } catch (const std::exception& error) {
        refusal = Refused(QString::fromLocal8Bit(error.what()));
        return nullptr;
    }
    if (!readError.isEmpty()) {
        refusal = Refused(readError);
        return nullptr;
    }
    if (QuestionsToAsk(*test).empty()) {
        refusal = Refused(QStringLiteral("Ten test nie zawiera żadnych pytań."));
        return nullptr;
    }
    return test;
}
