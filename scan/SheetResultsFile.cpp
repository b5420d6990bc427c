/*
 * Writes the results of collected sheets to a results file, one sheet at a time. Each sheet is
 * checked in turn for missing pages, for doubts and for an id already in the file. Those that fail
 * a check become messages in Waiting. The rest are scored by SheetRecord and appended by
 * AppendResult, all with one shared timestamp.
 */
#include "scan/SheetResultsFile.h"

#include "runner/ResultsFile.h"

#include <QDateTime>
#include <QFile>

namespace {

QString NumberList(const std::vector<int>& numbers)
{
    QStringList words;
    for (int number : numbers)
        words << QString::number(number);
    return words.join(QStringLiteral(", "));
}

std::string ReadWhole(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened, for example one not yet created, reads as empty, so no sheet
    // counts as already written.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace

TResultsWritten AppendSheetResults(const TTest& test, const TSheetCollector& sheets, const QString& path,
                                   const std::map<std::string, std::string>& classList)
{
    TResultsWritten outcome;
    const std::string now = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
    for (const auto& [id, sheet] : sheets.Sheets()) {
        const QString name = QStringLiteral("karta %1").arg(QString::fromStdString(id));
        const std::vector<int> doubtful = sheet.DoubtfulQuestions();
        if (!sheet.Complete()) {
            outcome.Waiting << QStringLiteral("%1: brak części stron, wynik nie zapisany").arg(name);
            continue;
        }
        if (!doubtful.empty() || sheet.StudentDoubtful) {
            // When questions are in doubt, only they are named, even if the student number is
            // doubtful too.
            outcome.Waiting << QStringLiteral("%1: do sprawdzenia przez nauczyciela (%2), wynik nie zapisany")
                                   .arg(name, doubtful.empty() ? QStringLiteral("numer ucznia")
                                                               : QStringLiteral("pytania %1").arg(NumberList(doubtful)));
            continue;
        }
        // Read again for every sheet: another program may append meanwhile.
        const std::string bytes = ReadWhole(path);
        if (SheetsInResults(bytes).count(id)) {
            outcome.Waiting << QStringLiteral("%1: już jest w pliku wyników, pominięta").arg(name);
            continue;
        }
        const TResultRecord record = SheetRecord(test, sheet, classList, now);
        // The first failed write ends the run; Written counts the sheets appended before it.
        if (!AppendResult(path, record, VerdictColumnName(test), outcome.Error))
            return outcome;
        ++outcome.Written;
    }
    return outcome;
}
