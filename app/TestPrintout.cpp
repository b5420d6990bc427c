#include "TestPrintout.h"

#include "AnswerSheets.h"
#include "TestFiles.h"

#include "model/PolishPlural.h"
#include "model/GradeScale.h"

#include "text/Cp1250.h"
#include "ui/Fonts.h"

#include "scan/SheetCode.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>

namespace {

// The resolution at which the sheets are laid out: that of CSS pixels.
constexpr qreal kLayoutDpi = 96;

// Key texts per row of the printed key.
constexpr int kKeyColumns = 5;

const char16_t kTickBox = u'\u2610';

QString Html(const std::string& cp1250)
{
    return FromCp1250(cp1250).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

QString Paragraph(const QString& html, const char* style = "")
{
    return QStringLiteral("<p style=\"margin-top: 0; margin-bottom: 0; %1\">").arg(QLatin1String(style))
           + html + QStringLiteral("</p>");
}

// "z 1 poprawnej odpowiedzi", "z 12 poprawnych odpowiedzi".
QString CorrectAnswersOf(int count)
{
    return PolishPlural(count, QStringLiteral("poprawnej odpowiedzi"), QStringLiteral("poprawnych odpowiedzi"),
                        QStringLiteral("poprawnych odpowiedzi"));
}

// The document's title, which names its group at the foot of every page.
QString GroupTitle(const PrintedVersion& version)
{
    return version.group.isEmpty()
               ? QString()
               : QStringLiteral("<title>") + version.group.toHtmlEscaped() + QStringLiteral("</title>");
}

// A scale of more than the two pass/fail ranges is a grade scale: the key
// lists its bands, so that the teacher grades from the same sheet.
QString GradeScaleHtml(const TTest& test)
{
    if (test.Ranges.size() <= 2)
        return {};
    const QString unit = test.Percentage ? QStringLiteral(" %") : QStringLiteral(" pkt");
    QString html = Paragraph(QStringLiteral("<b>Skala ocen</b>"))
                   + QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\" style=\"margin-bottom: 16px\">");
    for (const auto& range : test.Ranges) {
        html += QStringLiteral("<tr><td align=\"right\">") + Html(Trim(range->LowerBound))
                + QStringLiteral("–") + Html(Trim(range->UpperBound)) + unit
                + QStringLiteral("</td><td style=\"padding-left: 12px\">") + Html(range->Description)
                + QStringLiteral("</td></tr>");
    }
    return html + QStringLiteral("</table>");
}

// The pass threshold lives in the lower bound of the second score range; a
// bound that cannot be read, or that makes no sense, is left unsaid.
QString PassThresholdText(const TTest& test)
{
    int32_t threshold = 0;
    if (!ReadPassThreshold(test, threshold))
        return {};
    const int questions = test.QuestionCount;
    if (questions <= 0)
        return {};
    if (test.Percentage) {
        if (threshold < 0 || threshold > 100)
            return {};
        // The smallest number of correct answers that reaches the percentage.
        const int needed = int((int64_t(threshold) * questions + 99) / 100);
        return QStringLiteral("Próg zaliczenia: %1% – co najmniej %2 z %3 %4")
            .arg(threshold)
            .arg(needed)
            .arg(questions)
            .arg(CorrectAnswersOf(questions));
    }
    // Bounds in points: every correct answer scores one.
    if (threshold < 0 || threshold > questions)
        return {};
    return QStringLiteral("Próg zaliczenia: co najmniej %1 z %2 %3")
        .arg(threshold)
        .arg(questions)
        .arg(CorrectAnswersOf(questions));
}

// A table that would run over a page break starts on the next page instead,
// unless it is too high for any page. The tables are taken top to bottom, so
// each one is measured after the moves above it.
void KeepTablesOnOnePage(QTextDocument& document, qreal pageHeight)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        // A pixel's leeway each way: a table that starts right at the top of
        // a page may lie a rounding error above it.
        const QRectF box = layout->frameBoundingRect(frame).adjusted(0, 1, 0, -1);
        const bool straddles = int(box.top() / pageHeight) != int(box.bottom() / pageHeight);
        if (!straddles || box.height() > pageHeight)
            continue;
        QTextFrameFormat format = frame->frameFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        frame->setFrameFormat(format);
    }
}

} // namespace

QString StudentSheetHtml(const TTest& test, const PrintedVersion& version)
{
    QString html = GroupTitle(version) + QStringLiteral("<h1 align=\"center\">") + Html(test.Title)
                   + QStringLiteral("</h1>");
    if (!version.group.isEmpty())
        html += QStringLiteral("<h2 align=\"center\">") + version.group.toHtmlEscaped()
                + QStringLiteral("</h2>");
    const QString description = FromCp1250(test.Description).trimmed();
    if (!description.isEmpty())
        html += Paragraph(description.toHtmlEscaped());
    html += QStringLiteral(
        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"margin-top: 12px\">"
        "<tr><td>Imię i nazwisko: ________________________________________</td>"
        "<td align=\"right\">Punkty: ____ / %1</td></tr>"
        "<tr><td style=\"padding-top: 10px\">Klasa: ____________</td>"
        "<td align=\"right\" style=\"padding-top: 10px\">Data: ____________________</td></tr>"
        "</table>").arg(MaximumPoints(test));

    // A table of its own for every question keeps it whole on one page. The
    // spacing is tight enough for a question of two lines with three short
    // answers to take about a tenth of a page.
    for (std::size_t i = 0; i < version.questions.size(); ++i) {
        const TQuestion* question = test.GetQuestion(version.questions[i]);
        html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">"
                               "<tr><td style=\"padding-top: 7px\">");
        html += Paragraph(QStringLiteral("<b>%1.</b> ").arg(i + 1) + Html(question->Text),
                          "margin-bottom: 1px");
        const std::vector<int>& answers = version.answers[i];
        for (std::size_t letter = 0; letter < answers.size(); ++letter) {
            const TAnswer* answer = question->GetAnswer(answers[letter]);
            html += Paragraph(QString(QChar(kTickBox)) + QStringLiteral("&nbsp;&nbsp;")
                                  + QChar(char16_t(u'A' + letter)) + QStringLiteral(". ")
                                  + Html(answer->Text),
                              "margin-left: 24px");
        }
        html += QStringLiteral("</td></tr></table>");
    }
    return html;
}

QString AnswerKeySheetHtml(const TTest& test, const PrintedVersion& version)
{
    QString html = GroupTitle(version) + QStringLiteral("<h1 align=\"center\">") + Html(test.Title)
                   + QStringLiteral("</h1>") + QStringLiteral("<h2 align=\"center\">Klucz odpowiedzi");
    if (!version.group.isEmpty())
        html += QStringLiteral(" – ") + version.group.toHtmlEscaped();
    html += QStringLiteral("</h2>");
    const QString threshold = PassThresholdText(test);
    if (!threshold.isEmpty())
        html += Paragraph(threshold.toHtmlEscaped(), "margin-bottom: 16px");
    html += GradeScaleHtml(test);

    // Row by row, so that a key longer than a page reads on where the last
    // page stopped.
    const int count = int(version.questions.size());
    for (int i = 0; i < count; ++i) {
        if (i % kKeyColumns == 0)
            html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\"><tr>");
        html += QStringLiteral("<td width=\"110\" style=\"font-size: 12pt; font-weight: bold\">")
                + Html(VersionKeyText(test, version, i)) + QStringLiteral("</td>");
        if (i % kKeyColumns == kKeyColumns - 1 || i == count - 1)
            html += QStringLiteral("</tr></table>");
    }
    return html;
}

QString PrintedFileNote(const QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return {};
    return QStringLiteral("Wydruk zapisano w pliku „%1”.")
        .arg(QDir::toNativeSeparators(QFileInfo(printer.outputFileName()).absoluteFilePath()));
}

namespace {

// Paints the pages of one print job one after another: HTML documents laid
// out on pages of their own, and answer sheets drawn as they are read.
// Page ranges count the pages across the whole job.
class JobPainter
{
public:
    explicit JobPainter(QPrinter* printer);
    // Runs inside the print preview's own signal: nothing may be thrown
    // here, and a printer that cannot start has nothing to show.
    bool Started() const { return m_painter.isActive(); }
    void PaintDocument(const QString& html);
    void PaintSheets(const std::vector<TSheetPage>& pages, const TSheetTexts& texts);

private:
    // Counts the next page; false when the page ranges leave it out.
    bool NextPage();
    // On paper printed on both sides, what follows starts on the front of a
    // new sheet of paper: a group's test never shares paper with its answer
    // sheet, nor one student's answer sheet with the next one's.
    void StartOnFront();

    QPrinter* m_printer;
    QPainter m_painter;
    QImage m_layoutDevice{1, 1, QImage::Format_RGB32};
    QRectF m_body;
    QRectF m_footer;
    QPageRanges m_ranges;
    int m_page = 0;
    bool m_first = true;
};

JobPainter::JobPainter(QPrinter* printer)
    : m_printer(printer), m_ranges(printer->pageRanges())
{
    if (!m_painter.begin(printer))
        return;
    // The documents are laid out at the resolution their CSS pixels are
    // meant for and painted scaled to the printer's. Laid out on the printer
    // itself, margins given in pixels would shrink to specks.
    m_layoutDevice.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
    m_layoutDevice.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));

    // Pages of the body's size, each painted inside the margins, its number
    // in the bottom one.
    const qreal millimetre = kLayoutDpi / 25.4;
    const QRectF paper(QPointF(0, 0), printer->pageLayout().paintRectPixels(kLayoutDpi).size());
    m_body = paper.adjusted(18 * millimetre, 15 * millimetre, -18 * millimetre, -20 * millimetre);
    m_footer = QRectF(paper.left(), m_body.bottom(), paper.width(), paper.bottom() - m_body.bottom());
    const qreal scale = printer->resolution() / kLayoutDpi;
    m_painter.scale(scale, scale);
}

bool JobPainter::NextPage()
{
    ++m_page;
    if (!m_ranges.isEmpty() && !m_ranges.contains(m_page))
        return false;
    if (!m_first)
        m_printer->newPage();
    m_first = false;
    return true;
}

void JobPainter::StartOnFront()
{
    const QPrinter::DuplexMode duplex = m_printer->duplex();
    const bool twoSided = duplex == QPrinter::DuplexLongSide || duplex == QPrinter::DuplexShortSide;
    if (twoSided && m_page % 2 == 1)
        NextPage();  // left blank
}

void JobPainter::PaintDocument(const QString& html)
{
    StartOnFront();
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&m_layoutDevice);
    document.setUseDesignMetrics(true);
    QFont font = DesignFont(13);
    font.setPointSize(10);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setHtml(html);
    document.setPageSize(m_body.size());
    KeepTablesOnOnePage(document, m_body.height());
    const int pageCount = document.pageCount();
    // A group's pages each name it, so that mixed sheets can be sorted.
    const QString group = document.metaInformation(QTextDocument::DocumentTitle);
    const QString groupPrefix = group.isEmpty() ? QString() : group + QStringLiteral(" – ");

    for (int number = 1; number <= pageCount; ++number) {
        if (!NextPage())
            continue;
        const qreal top = (number - 1) * m_body.height();
        m_painter.save();
        m_painter.setClipRect(m_body);
        m_painter.translate(m_body.left(), m_body.top() - top);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, top, m_body.width(), m_body.height());
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&m_painter, context);
        m_painter.restore();

        // Nine points: twelve pixels at the layout's resolution. A size
        // in points would be taken at the printer's and then scaled again.
        m_painter.setFont(DesignFont(12));
        m_painter.setPen(Qt::black);
        m_painter.drawText(m_footer, Qt::AlignCenter,
                           groupPrefix + QStringLiteral("Strona %1 z %2").arg(number).arg(pageCount));
    }
}

void JobPainter::PaintSheets(const std::vector<TSheetPage>& pages, const TSheetTexts& texts)
{
    // A sheet is drawn from the paper's corner, in tenths of a millimetre.
    // A printer that cannot print to the edge keeps a margin: the sheet
    // moves by it, which the reading does not mind, as the marks say where
    // everything is.
    const QPointF corner = m_printer->pageLayout().paintRectPixels(m_printer->resolution()).topLeft();
    for (const TSheetPage& page : pages) {
        if (page.Page == 1)
            StartOnFront();
        if (!NextPage())
            continue;
        m_painter.save();
        m_painter.resetTransform();
        m_painter.translate(-corner);
        m_painter.scale(m_printer->resolution() / 254.0, m_printer->resolution() / 254.0);
        PaintSheetPage(m_painter, page, texts);
        m_painter.restore();
    }
}

// The paper the sheets are laid out for: Letter when the printer has it,
// A4 on anything else.
TPaper SheetPaper(const QPrinter& printer)
{
    return printer.pageLayout().pageSize().id() == QPageSize::Letter ? TPaper::Letter : TPaper::A4;
}

} // namespace

void PrintHtml(const QStringList& documents, QPrinter* printer)
{
    JobPainter job(printer);
    if (!job.Started())
        return;
    for (const QString& html : documents)
        job.PaintDocument(html);
}

TestPrintJob MakeTestPrintJob(const TTest& test, const std::vector<PrintedVersion>& versions,
                              const PrintOptions& options)
{
    TestPrintJob job;
    job.versions = versions;
    if (options.answerSheets != PrintOptions::Sheets::Only)
        for (const PrintedVersion& version : versions)
            job.tests << StudentSheetHtml(test, version);
    if (options.includeKey)
        for (const PrintedVersion& version : versions)
            job.keys << AnswerKeySheetHtml(test, version);
    if (options.answerSheets != PrintOptions::Sheets::None) {
        job.sheetCopies = options.sheetCopies;
        job.fingerprint = SheetFingerprint(test);
    }
    job.texts.Title = FromCp1250(test.Title);
    return job;
}

void PrintTestJob(const TestPrintJob& job, QPrinter* printer)
{
    JobPainter painter(printer);
    if (!painter.Started())
        return;
    // The sheets are laid out for the paper of this print, which the
    // preview may change.
    const TPaper paper = SheetPaper(*printer);
    if (job.tests.isEmpty()) {
        painter.PaintSheets(AnswerSheetPages(job.fingerprint, job.versions, job.sheetCopies, paper), job.texts);
    } else {
        // Each group's test with its own sheets behind it: the pile from the
        // printer is handed out group by group as it lies.
        for (int group = 0; group < job.tests.size(); ++group) {
            painter.PaintDocument(job.tests[group]);
            painter.PaintSheets(
                GroupSheetPages(job.fingerprint, job.versions, size_t(group), job.sheetCopies, paper), job.texts);
        }
    }
    for (const QString& key : job.keys)
        painter.PaintDocument(key);
}
