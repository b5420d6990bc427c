/*
 * Builds two exports of a class's results: a statistics CSV for spreadsheets and a PDF report.
 * StatisticsCsv writes a byte order mark, a table of questions (one column per answer letter, up
 * to the most answers any question has, then the no-answer share and the remarks), a blank line
 * and the test-wide statistics. ReportPdf assembles HTML (test statistics, plots, pupils,
 * questions) into a QTextDocument and prints it into a PDF held in memory. Small helpers turn
 * string lists into CSV lines or escaped HTML table rows.
 */
#include "app/ResultsExport.h"

#include "model/ResultsCsv.h"
#include "app/ResultsReading.h"
#include "model/Scoring.h"
#include "text/Cp1250.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <cmath>

namespace {

// A field as a spreadsheet reads it back: quoted when it holds the
// separator, a quote or a line break; a text (not a number, which may
// start with a minus) starting like a formula gets an apostrophe, as in the
// results file.
std::string SpreadsheetField(const QString& text)
{
    // Only whole integer text counts as a number: "12" and "-3" do, while "1.5", "-x" and empty
    // text do not, so CsvField is told to guard those.
    bool number = false;
    text.toLongLong(&number);
    return CsvField(text.toStdString(), !number);
}

std::string CsvLine(const QStringList& fields)
{
    // Fields are separated by semicolons, and each line ends with CRLF.
    std::string line;
    for (int i = 0; i < fields.size(); ++i)
        line += (i > 0 ? ";" : "") + SpreadsheetField(fields[i]);
    return line + "\r\n";
}

QString WholePercent(double fraction)
{
    // NaN gives an empty field rather than text; otherwise the value is rounded to a whole
    // percent, for example 0.456 gives 46.
    return std::isnan(fraction) ? QString() : QString::number(std::lround(fraction * 100));
}

QString Cell(const QString& text, bool header = false)
{
    // Header cells use th; the text is escaped so that < or & in a question cannot break the
    // table.
    const char* tag = header ? "th" : "td";
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), text.toHtmlEscaped());
}

QString Row(const QStringList& cells, bool header = false)
{
    QString row = QStringLiteral("<tr>");
    for (const QString& cell : cells)
        row += Cell(cell, header);
    return row + QStringLiteral("</tr>");
}

QString Table(const QStringList& headers, const QList<QStringList>& rows)
{
    QString table = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">")
                  + Row(headers, true);
    for (const QStringList& row : rows)
        table += Row(row);
    return table + QStringLiteral("</table>");
}

// Correct answer positions become their letters, joined by commas without spaces.
QString LettersOf(const std::vector<int>& positions)
{
    QStringList letters;
    for (int position : positions)
        letters << QString::fromStdString(AnswerLetter(position));
    return letters.join(QLatin1Char(','));
}

} // namespace

// The two report formats, PDF first, then the statistics CSV.
QStringList ReportFilters()
{
    return {QStringLiteral("Raport PDF (*.pdf)"), QStringLiteral("Statystyki CSV (*.csv)")};
}

std::string StatisticsCsv(const TTest& test, const ClassResults& results)
{
    // The widest question sets the number of answer columns; a question with fewer answers leaves
    // the rest empty.
    const std::vector<QuestionLine> lines = QuestionLines(test, results.Stats());
    const int answers = MostAnswers(lines);
    QStringList headers{QStringLiteral("Nr"), QStringLiteral("Pytanie"), QStringLiteral("Łatwość (%)"),
                        QStringLiteral("Różnicowanie (%)"), QStringLiteral("Skuteczność (%)"),
                        QStringLiteral("Poprawna")};
    for (int answer = 0; answer < answers; ++answer)
        headers << QStringLiteral("%1 (%)").arg(QString::fromStdString(AnswerLetter(answer)));
    headers << QStringLiteral("Bez odpowiedzi (%)") << QStringLiteral("Uwagi");
    // The UTF-8 byte order mark lets spreadsheets read the Polish text as UTF-8.
    std::string csv = "\xEF\xBB\xBF" + CsvLine(headers);
    for (const QuestionLine& line : lines) {
        QStringList fields{QString::number(line.Index + 1), line.Text, WholePercent(line.Facility),
                           WholePercent(line.Discrimination), WholePercent(line.Efficiency),
                           LettersOf(line.Correct)};
        // Shares holds one entry per answer and then the no-answer share last, which is why answer
        // + 1 must stay below its size: a question with 3 answers has 4 shares, so column 3 stays
        // empty.
        for (int answer = 0; answer < answers; ++answer)
            fields << (answer + 1 < static_cast<int>(line.Shares.size())
                           ? WholePercent(line.Shares[static_cast<size_t>(answer)])
                           : QString());
        fields << WholePercent(line.Shares.back()) << line.Flags.join(QStringLiteral("; "));
        csv += CsvLine(fields);
    }
    // A blank line separates the question table from the statistics table, which has its own
    // header.
    csv += "\r\n" + CsvLine({QStringLiteral("Wskaźnik"), QStringLiteral("Wartość"), QStringLiteral("Co to znaczy")});
    for (const StatisticLine& line : TestStatisticLines(results.Stats(), TestMaximum(test)))
        csv += CsvLine({line.Name, line.Value, line.Reading});
    return csv;
}

QByteArray ReportPdf(const TTest& test, const ClassResults& results, const QString& readSummary,
                     const QList<QImage>& plots)
{
    const int64_t maximum = TestMaximum(test);
    QString html = QStringLiteral("<h2>Wyniki testu: %1</h2><p>%2</p>")
                       .arg(FromCp1250(test.Title).toHtmlEscaped(), readSummary.toHtmlEscaped());
    QList<QStringList> statistics;
    for (const StatisticLine& line : TestStatisticLines(results.Stats(), maximum))
        statistics << QStringList{line.Name, line.Value, line.Reading};
    html += QStringLiteral("<h3>Test</h3>")
          + Table({QStringLiteral("Wskaźnik"), QStringLiteral("Wartość"), QStringLiteral("Co to znaczy")},
                  statistics);

    // The document exists before the HTML is complete, because each plot must be registered as a
    // resource under the name its img tag uses (plot0, plot1, …); setHtml then resolves them.
    QTextDocument document;
    for (int i = 0; i < plots.size(); ++i) {
        const QUrl name(QStringLiteral("plot%1").arg(i));
        document.addResource(QTextDocument::ImageResource, name, plots[i]);
        html += QStringLiteral("<p><img src=\"%1\" width=\"600\"></p>").arg(name.toString());
    }

    QList<QStringList> pupils;
    for (const TResultRow& row : results.Rows())
        pupils << QStringList{QString::fromStdString(row.Name), QString::fromStdString(row.ClassName),
                              QString::number(row.Points), QStringLiteral("%1 %").arg(row.Percent),
                              QString::fromStdString(row.Verdict), QString::fromStdString(row.Time)};
    html += QStringLiteral("<h3>Klasa</h3>")
          + Table({QStringLiteral("Imię i nazwisko"), QStringLiteral("Klasa"), QStringLiteral("Punkty"),
                   QStringLiteral("Procent"), QStringLiteral("Ocena"), QStringLiteral("Data i godzina")},
                  pupils);

    const std::vector<QuestionLine> lines = QuestionLines(test, results.Stats());
    const int answers = MostAnswers(lines);
    QStringList headers{QStringLiteral("Nr"), QStringLiteral("Łatwość"), QStringLiteral("Różnicowanie"),
                        QStringLiteral("Skuteczność")};
    for (int answer = 0; answer < answers; ++answer)
        headers << QString::fromStdString(AnswerLetter(answer));
    headers << QStringLiteral("Brak") << QStringLiteral("Uwagi");
    QList<QStringList> questions;
    for (const QuestionLine& line : lines) {
        // Unlike the CSV, the PDF cells use the text helpers PercentText and ShareText.
        QStringList cells{QString::number(line.Index + 1), PercentText(line.Facility),
                          PercentText(line.Discrimination), PercentText(line.Efficiency)};
        for (int answer = 0; answer < answers; ++answer)
            cells << ShareText(line, answer);
        cells << PercentText(line.Shares.back()) << line.Flags.join(QStringLiteral("; "));
        questions << cells;
    }
    html += QStringLiteral("<h3>Pytania</h3>") + Table(headers, questions);

    document.setHtml(html);
    QByteArray bytes;
    // The PDF is written into bytes through the buffer; the writer lives in its own scope, so it
    // is gone before the bytes are returned.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(QStringLiteral("Wyniki testu: %1").arg(FromCp1250(test.Title)));
        document.print(&writer);
    }
    return bytes;
}
