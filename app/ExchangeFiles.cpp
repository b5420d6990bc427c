/*
 * Connects the file dialogs to the exchange formats. It gives the filter texts, picks a format
 * from the chosen filter, the suffix or the content, proposes free names for exported files, and
 * builds the Polish messages about questions that were skipped or changed on export and import.
 * Filters are matched as whole strings.
 */
#include "ExchangeFiles.h"

#include "app/AnswerKey.h"
#include "model/PolishPlural.h"

#include <QFile>
#include <QFileInfo>

namespace {

// These texts are both shown in the dialogs and compared with the chosen filter, so editing one
// changes which filter matches.
const QString kMoodleXml = QStringLiteral("Moodle XML (*.xml)");
const QString kGift = QStringLiteral("GIFT (*.gift *.txt)");
const QString kAiken = QStringLiteral("Aiken (*.txt)");
const QString kTests = QStringLiteral("Pliki z testami (*.test)");
const QString kAll = QStringLiteral("Wszystkie obsługiwane (*.test *.xml *.gift *.txt)");

// Aiken's answer-key lines and no GIFT braces: an Aiken file. GIFT files
// may hold "ANSWER:" in a text, but never lack braces.
bool LooksLikeAiken(std::string_view bytes)
{
    // Lines are scanned until one whose first non-blank characters are "ANSWER:" in any case: "
    // answer: B" counts, "The ANSWER: is B" does not.
    bool keyLine = false;
    size_t lineStart = 0;
    while (lineStart < bytes.size() && !keyLine) {
        size_t at = lineStart;
        while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t'))
            ++at;
        // Taking at most the bytes left keeps a short last line inside the view; fromRawData wraps
        // the bytes without copying them.
        keyLine = QByteArray::fromRawData(bytes.data() + at, qsizetype(std::min<size_t>(7, bytes.size() - at)))
                      .toUpper() == "ANSWER:";
        const size_t end = bytes.find('\n', lineStart);
        lineStart = end == std::string_view::npos ? bytes.size() : end + 1;
    }
    return keyLine && bytes.find('{') == std::string_view::npos;
}

} // namespace

// This order must match ExportFormatAt and ExportFileNames: 0 Moodle XML, 1 GIFT, 2 Aiken.
QStringList ExportFilters()
{
    return {kMoodleXml, kGift, kAiken};
}

// Any other index, -1 included, gives Moodle XML.
TExchangeFormat ExportFormatAt(int index)
{
    switch (index) {
    case 1:
        return TExchangeFormat::Gift;
    case 2:
        return TExchangeFormat::Aiken;
    default:
        return TExchangeFormat::MoodleXml;
    }
}

// Each name is checked for being free on its own, so the three may end with different numbers.
QStringList ExportFileNames(const QString& title, const QString& folder)
{
    return {FreeFileName(title, QStringLiteral("xml"), folder),
            FreeFileName(title, QStringLiteral("gift"), folder),
            FreeFileName(title, QStringLiteral("txt"), folder)};
}

QStringList ImportFilters()
{
    return {kAll, kTests, kMoodleXml, kGift, kAiken};
}

// A format filter decides at once; under "all supported" or any other filter text, a suffix other
// than xml, gift or txt (none included) counts as the program's own test.
bool IsOwnTestFile(const QString& path, const QString& chosenFilter)
{
    if (chosenFilter == kTests)
        return true;
    if (chosenFilter == kMoodleXml || chosenFilter == kGift || chosenFilter == kAiken)
        return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix != QLatin1String("xml") && suffix != QLatin1String("gift") && suffix != QLatin1String("txt");
}

// The filter comes first and the suffix second; the bytes are looked at only for a .txt file
// opened under "all supported".
std::optional<TExchangeFormat> ImportFormatOf(const QString& path, const QString& chosenFilter,
                                              std::string_view bytes)
{
    if (IsOwnTestFile(path, chosenFilter))
        return std::nullopt;
    if (chosenFilter == kMoodleXml)
        return TExchangeFormat::MoodleXml;
    if (chosenFilter == kGift)
        return TExchangeFormat::Gift;
    if (chosenFilter == kAiken)
        return TExchangeFormat::Aiken;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xml"))
        return TExchangeFormat::MoodleXml;
    if (suffix == QLatin1String("gift"))
        return TExchangeFormat::Gift;
    // What is left is a .txt file, which either format may use.
    return LooksLikeAiken(bytes) ? TExchangeFormat::Aiken : TExchangeFormat::Gift;
}

// Numbers in skipped are 1-based, hence number - 1; a number with no question gets an empty
// reason, shared with every other such number.
QString SkippedQuestionsMessage(const TTest& test, TExchangeFormat format,
                                const std::vector<int32_t>& skipped)
{
    // Questions left out for the same reason share a line, in the order
    // the reasons first occur.
    QStringList reasons;
    QList<QStringList> numbers;
    // With skipped {2, 5, 7}, where 2 and 7 share reason R and 5 has S, two lines result: 2, 7
    // with R, then 5 with S.
    for (const int32_t number : skipped) {
        const TQuestion* question = test.GetQuestion(number - 1);
        const QString reason = question ? QString::fromStdString(ExportSkipReason(*question, format)) : QString();
        qsizetype at = reasons.indexOf(reason);
        if (at < 0) {
            reasons << reason;
            numbers << QStringList();
            at = reasons.size() - 1;
        }
        numbers[at] << QString::number(number);
    }
    QStringList lines;
    for (qsizetype i = 0; i < reasons.size(); ++i)
        lines << QStringLiteral("Pominięto %1: %2 – %3.")
                     .arg(PolishPlural(numbers[i].size(), QStringLiteral("pytanie"), QStringLiteral("pytania"),
                                       QStringLiteral("pytania")),
                          numbers[i].join(QStringLiteral(", ")), reasons[i]);
    return lines.join(QLatin1Char('\n'));
}

namespace {

QString QuestionCount(qsizetype count)
{
    return QStringLiteral("%1 %2").arg(count).arg(
        PolishPlural(count, QStringLiteral("pytanie"), QStringLiteral("pytania"), QStringLiteral("pytań")));
}

QString NoteLine(const TImportNote& note)
{
    return QStringLiteral("Pytanie %1 („%2”): %3.")
        .arg(note.Number)
        .arg(QString::fromStdString(note.Name), QString::fromStdString(note.Reason));
}

} // namespace

ImportMessage ImportReportMessage(const TImportReport& report, int imported, const QString& fileName)
{
    ImportMessage message;
    QStringList summary;
    // An import with nothing to take states only that; when nothing was skipped or lost, Summary
    // stays empty.
    if (imported == 0) {
        summary << QStringLiteral("W pliku „%1” nie ma pytań jednokrotnego wyboru, które można zaimportować.")
                       .arg(fileName);
    } else if (!report.Skipped.empty() || !report.Losses.empty()) {
        summary << QStringLiteral("Z pliku „%1” można zaimportować %2.").arg(fileName, QuestionCount(imported));
    }
    if (!report.Skipped.empty())
        summary << QStringLiteral("Pominięto %1.").arg(QuestionCount(qsizetype(report.Skipped.size())));
    if (!report.Losses.empty())
        summary << QStringLiteral("Ze stratą: %1.").arg(QuestionCount(qsizetype(report.Losses.size())));
    message.Summary = summary.join(QLatin1Char(' '));

    QStringList details;
    if (!report.Skipped.empty()) {
        details << QStringLiteral("Pominięte pytania:");
        for (const TImportNote& note : report.Skipped)
            details << NoteLine(note);
    }
    if (!report.Losses.empty()) {
        // A blank line separates the two lists when both are present.
        if (!details.isEmpty())
            details << QString();
        details << QStringLiteral("Pytania zaimportowane ze stratą:");
        for (const TImportNote& note : report.Losses)
            details << NoteLine(note);
    }
    message.Details = details.join(QLatin1Char('\n'));
    return message;
}

QString NothingToExportMessage(const TTest& test, TExchangeFormat format, const std::vector<int32_t>& skipped)
{
    // An empty skipped list here means the test has no questions at all.
    const QString reason = skipped.empty() ? QStringLiteral("Test nie ma pytań.")
                                           : SkippedQuestionsMessage(test, format, skipped);
    return QStringLiteral("Nie ma czego eksportować: w tym formacie nie da się zapisać żadnego pytania "
                          "testu. Nie utworzono pliku.\n")
           + reason;
}

void WriteExportFile(const QString& path, const std::string& bytes)
{
    // The path goes through QFile::encodeName, so a non-ASCII name reaches the file system in its
    // local encoding.
    SaveBytesToFile(QFile::encodeName(path).toStdString(), bytes);
}
