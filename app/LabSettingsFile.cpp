/*
 * Finds and edits the settings file kept beside a test. EditLabSettings reads the file, parses it
 * while collecting the values it cannot use, shows those, and asks for new settings. It then reads
 * the file again and writes the settings merged into that fresh text through TReplacingFile,
 * reporting any exception. Unreadable text ends the edit before any write.
 */
#include "app/LabSettingsFile.h"

#include "app/Prompts.h"
#include "model/LabSettings.h"
#include "model/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <optional>

namespace {

// The file's text; empty for no file; nullopt when it is there but cannot
// be read (a folder in its place, no permission).
std::optional<std::string> ReadText(const QString& path)
{
    // A test with no settings file yet is edited from empty text instead of being refused.
    if (!QFileInfo::exists(path))
        return std::string();
    QFile file(path);
    // A folder in the file's place is refused explicitly before opening.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll().toStdString();
}

} // namespace

QString LabSettingsPath(const QString& testPath)
{
    const QFileInfo test(testPath);
    // completeBaseName keeps every dot but the last: "a.b.test" gives "a.b" to
    // LabSettingsFileName.
    return test.dir().filePath(
        QString::fromStdString(LabSettingsFileName(test.completeBaseName().toStdString())));
}

void EditLabSettings(QWidget* parent, const QString& testPath)
{
    Prompts& prompts = Prompts::Current();
    // An unsaved test has no folder to put the file in.
    if (testPath.isEmpty()) {
        prompts.Message(parent, QStringLiteral("Najpierw zapisz test: ustawienia są zapisywane obok niego."));
        return;
    }
    const QString path = LabSettingsPath(testPath);
    const auto cannotRead = [&] {
        prompts.Error(parent, QStringLiteral("Nie można odczytać ustawień z pliku „%1”.")
                                  .arg(QDir::toNativeSeparators(path)));
    };
    const std::optional<std::string> old = ReadText(path);
    if (!old) {
        cannotRead();
        return;
    }
    QStringList problems;
    // Each problem the parser reports is collected, to be shown together in one message.
    TLabSettings settings = ReadLabSettings(*old, [&problems](const std::string& problem) {
        problems << QString::fromStdString(problem);
    });
    // Problems are only shown; editing goes on with the settings as parsed.
    if (!problems.isEmpty())
        prompts.Message(parent, QStringLiteral("W pliku „%1” są wartości, których program nie "
                                               "rozumie; zamiast nich proponuje domyślne.\n%2")
                                    .arg(QDir::toNativeSeparators(path), problems.join(QLatin1Char('\n'))));
    if (!prompts.AskLabSettings(parent, settings))
        return;
    // Read again just before writing: what someone changed in the meantime
    // stays, only the three settings take the values just chosen.
    const std::optional<std::string> current = ReadText(path);
    if (!current) {
        cannotRead();
        return;
    }
    // Write and Commit run in order; an exception from either, or from opening, ends in the error
    // message.
    try {
        TReplacingFile file(QFile::encodeName(path).toStdString());
        file.Write(WriteLabSettings(*current, settings));
        file.Commit();
    } catch (const std::exception& error) {
        prompts.Error(parent, QStringLiteral("Nie można zapisać ustawień w pliku „%1”.\n%2")
                                  .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(error.what())));
    }
}
