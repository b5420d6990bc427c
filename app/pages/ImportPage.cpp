// The import page: the questions of another test, to tick by hand or at
// random and copy into the current test.

#include "app/TForm1.h"

#include "app/ExchangeFiles.h"
#include "app/ImportListModel.h"
#include "app/Prompts.h"
#include "app/TestDocument.h"
#include "app/RandomDraw.h"
#include "app/TestFiles.h"
#include "dialogs/TForm2.h"
#include "model/PolishPlural.h"
#include "text/Cp1250.h"
#include "ui/AnchorLayout.h"
#include "ui/ElidedLabel.h"
#include "ui/Fonts.h"
#include "ui/PictureButton.h"
#include "ui/QuestionList.h"
#include "ui/WrappedText.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// The width of the widest question text on one line, as the sum of its
// characters' advances. Shaping a hundred thousand long texts exactly would
// take a noticeable moment; this needs one table lookup per byte of the
// Windows-1250 text and ignores nothing but kerning.
int WidestText(const TTest& test, const QFont& font)
{
    // Builds a table of 256 advances, one per byte value, and then sums them per text. A byte that
    // decodes to nothing adds no width.
    const QFontMetricsF metrics(font);
    qreal advances[256];
    for (int byte = 0; byte < 256; ++byte) {
        const QString character = FromCp1250(std::string(1, char(byte)));
        advances[byte] = character.isEmpty() ? 0 : metrics.horizontalAdvance(character);
    }
    // A line break shows as one space.
    advances[int('\r')] = 0;
    // Because '\r' was zeroed just above, a "\r\n" pair also counts as a single space.
    advances[int('\n')] = metrics.horizontalAdvance(QLatin1Char(' '));
    qreal widest = 0;
    for (const auto& question : test.Questions) {
        qreal width = 0;
        // Each byte is looked up through unsigned char. Where char is signed, a byte above 127
        // would otherwise index below the table.
        for (const char byte : question->Text)
            width += advances[static_cast<unsigned char>(byte)];
        widest = qMax(widest, width);
    }
    // Rounds up so the last fraction of a pixel is not cut off, for example 412.3 becomes 413.
    return qCeil(widest);
}

// Shows each answer on a line of its own, the correct ones marked.
QString PreviewHtml(const TQuestion& question)
{
    const auto escaped = [](const std::string& text) { return FromCp1250(text).toHtmlEscaped(); };
    QString html = QStringLiteral("<p><b>%1</b></p>").arg(escaped(question.Text));
    // AnswerCount is clamped to between zero and the number of stored answers. A negative count
    // shows no answers. A count of 5 with only 3 stored answers shows 3.
    const int count = int(qMin<std::size_t>(std::size_t(qMax(0, question.AnswerCount)), question.Answers.size()));
    for (int i = 0; i < count; ++i) {
        const TAnswer* answer = question.GetAnswer(i);
        // The first 26 answers are lettered A to Z. Later ones are numbered from their position,
        // so index 26 shows as "27".
        const QString letter = i < 26 ? QString(QChar(u'A' + i)) : QString::number(i + 1);
        // Any answer with a positive score is marked as correct.
        html += answer->Score > 0
                    ? QStringLiteral("<p>%1) <b>%2</b> \u2714 <i>poprawna</i></p>").arg(letter, escaped(answer->Text))
                    : QStringLiteral("<p>%1) %2</p>").arg(letter, escaped(answer->Text));
    }
    return html;
}

} // namespace

// Places every widget of the page at a fixed design rectangle in ts4's layout. The static_cast
// needs ts4's layout to be an AnchorLayout already. The anchors decide which edges follow the
// window as it resizes.
void TForm1::BuildImportPage()
{
    auto* layout = static_cast<AnchorLayout*>(ts4->layout());

    auto* jvlbl10 = new QLabel(QStringLiteral("Import pytań z testu:"), ts4);
    jvlbl10->setObjectName(QStringLiteral("jvlbl10"));
    layout->addWidget(jvlbl10, QRect(16, 16, 0, 0));

    jvlblImpTestTitle = new ElidedLabel(ts4);
    jvlblImpTestTitle->setObjectName(QStringLiteral("jvlblImpTestTitle"));
    // Anchored left, top and right, so the source test's title stretches with the window's width.
    layout->addWidget(jvlblImpTestTitle, QRect(192, 16, 689, 22),
                      AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right);

    auto* jvlbl9 = new QLabel(
        QStringLiteral("Na poniższej liście zaznacz pytania, które chcesz zaimportować."), ts4);
    jvlbl9->setObjectName(QStringLiteral("jvlbl9"));
    jvlbl9->setFont(DesignFont(13));
    layout->addWidget(jvlbl9, QRect(16, 48, 0, 0));

    auto* panel = new QFrame(ts4);
    panel->setObjectName(QStringLiteral("jvpnl4"));
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(1);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    // Anchored on all sides: the list takes up any height the window gains, while the preview and
    // the buttons stay tied to the bottom.
    layout->addWidget(panel, QRect(8, 72, 873, 265), AnchorLayout::All);

    importModel = new ImportListModel(this);
    lstImport = new QuestionList(panel);
    lstImport->setObjectName(QStringLiteral("lstImport"));
    lstImport->setAccessibleName(jvlbl9->text());
    lstImport->setFont(DesignFont(13));
    lstImport->setFrameShape(QFrame::NoFrame);
    lstImport->setItemDelegate(new QStyledItemDelegate(lstImport));
    // The whole text on one line, read by scrolling sideways.
    lstImport->setTextElideMode(Qt::ElideNone);
    lstImport->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The list's background uses the highlight colour, found by the widget's object name set
    // above.
    lstImport->setStyleSheet(QStringLiteral("#lstImport { background: %1; }").arg(HighlightColor().name()));
    const QSize checkBox = lstImport->style()->sizeFromContents(QStyle::CT_CheckBox, nullptr, QSize(0, 0),
                                                                lstImport);
    // Each row is one line of text plus two pixels, or the check box's height if that is taller,
    // so the box is never cut off.
    lstImport->setUniformRowHeight(qMax(QFontMetrics(lstImport->font()).height() + 2, checkBox.height()));
    lstImport->setModel(importModel);
    panelLayout->addWidget(lstImport);
    connect(importModel, &ImportListModel::ticksChanged, this, &TForm1::ShowTickedCount);
    // The preview follows the current row. The reset connection below refreshes it when SetSource
    // swaps or drops the source test.
    connect(lstImport->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TForm1::ShowImportPreview);
    connect(importModel, &QAbstractItemModel::modelReset, this, &TForm1::ShowImportPreview);

    txtImportPreview = new QTextBrowser(ts4);
    txtImportPreview->setObjectName(QStringLiteral("txtImportPreview"));
    txtImportPreview->setAccessibleName(QStringLiteral("Podgląd pytania"));
    txtImportPreview->setFont(DesignFont(13));
    layout->addWidget(txtImportPreview, QRect(8, 343, 873, 114),
                      AnchorLayout::Left | AnchorLayout::Right | AnchorLayout::Bottom);

    lblTicked = new QLabel(ts4);
    lblTicked->setObjectName(QStringLiteral("lblTicked"));
    lblTicked->setFont(DesignFont(13));
    layout->addWidget(lblTicked, QRect(130, 470, 300, 22), AnchorLayout::Left | AnchorLayout::Bottom);

    auto* imgWylosuj = new PictureButton(QStringLiteral("wylosuj"), QStringLiteral("wylosuj"),
                                         {110, 32}, ts4);
    imgWylosuj->setObjectName(QStringLiteral("imgWylosuj"));
    layout->addWidget(imgWylosuj, QRect(8, 464, 110, 32), AnchorLayout::Left | AnchorLayout::Bottom);
    OnClick(imgWylosuj, &TForm1::imgWylosujClick);

    auto* imgAnuluj = new PictureButton(QStringLiteral("anuluj"), QStringLiteral("anuluj"),
                                        {110, 32}, ts4);
    imgAnuluj->setObjectName(QStringLiteral("imgAnuluj"));
    layout->addWidget(imgAnuluj, QRect(640, 464, 110, 32), AnchorLayout::Right | AnchorLayout::Bottom);
    OnClick(imgAnuluj, &TForm1::imgAnulujClick);

    auto* imgImportuj = new PictureButton(QStringLiteral("importuj"), QStringLiteral("importuj"),
                                          {110, 32}, ts4);
    imgImportuj->setObjectName(QStringLiteral("imgImportuj"));
    layout->addWidget(imgImportuj, QRect(768, 464, 110, 32), AnchorLayout::Right | AnchorLayout::Bottom);
    OnClick(imgImportuj, &TForm1::imgImportujClick);

    setTabOrder(lstImport, txtImportPreview);
    setTabOrder(txtImportPreview, imgWylosuj);
    setTabOrder(imgWylosuj, imgAnuluj);
    setTabOrder(imgAnuluj, imgImportuj);
}

void TForm1::imgImportQuestionClick()
{
    ChooseImportSource();
}

// Asks for a file, reads it, and only then replaces the source and switches to the page. A
// cancelled or unreadable file therefore changes nothing.
void TForm1::ChooseImportSource()
{
    QString filter;
    const QString path = AskImportFileName(filter);
    if (path.isEmpty())
        return;
    // Read before anything changes: a file that cannot be read leaves the
    // editor as it was.
    auto source = ReadImportSource(path, filter);
    if (!source)
        return;

    // The model lets go of the old test before the assignment below frees it, so it never points
    // at a deleted test.
    importModel->SetSource(nullptr);
    ImportSource = std::move(source);
    ShowPage(ImportPage);

    jvlblImpTestTitle->setText(FromCp1250(ImportSource->Title));
    importModel->SetSource(ImportSource.get());
    // The widest text sets the horizontal scroll, beside its check box.
    const QSize checkBox = lstImport->style()->sizeFromContents(QStyle::CT_CheckBox, nullptr, QSize(0, 0),
                                                                lstImport);
    // The content width is the widest question plus its check box plus 12 pixels of leeway. This
    // sets how far the list scrolls sideways.
    lstImport->setContentsWidth(WidestText(*ImportSource, lstImport->font()) + checkBox.width() + 12);
    // Selecting the first row shows that question in the preview.
    lstImport->setCurrentRow(0);
}

void TForm1::ShowTickedCount()
{
    // The plural form follows the total number of rows, not the ticked count. With 5 rows and 3
    // ticked this reads "Zaznaczono 3 z 5 pytań".
    const int rows = importModel->rowCount();
    lblTicked->setText(QStringLiteral("Zaznaczono %1 z %2 %3")
                           .arg(importModel->TickedCount())
                           .arg(rows)
                           .arg(PolishPlural(rows, QStringLiteral("pytania"), QStringLiteral("pytań"),
                                             QStringLiteral("pytań"))));
}

void TForm1::ShowImportPreview()
{
    const TQuestion* question = importModel->Question(lstImport->currentRow());
    // If the model has no question for the current row, the preview is emptied instead of showing
    // the previous question.
    if (!question) {
        txtImportPreview->clear();
        return;
    }
    const QString html = PreviewHtml(*question);
    // The wrap mode is chosen from the HTML itself before it is shown.
    txtImportPreview->setWordWrapMode(WrapModeFor(html));
    txtImportPreview->setHtml(html);
}

QString TForm1::AskImportFileName(QString& filter)
{
    // Starts in the folder of the last import, or in the tests folder if nothing has been imported
    // yet. The chosen filter comes back through `filter` so that reading can use it.
    const QString folder = LastImportFolder.isEmpty() ? TestsFolder : LastImportFolder;
    QString path = Prompts::Current().OpenImportFileName(this, folder, LastOpenedFileName, ImportFilters(), filter);
    if (path.isEmpty())
        return path;
    // A test named without its extension is found as "Otwórz test" finds it.
    if (QFileInfo(path).suffix().isEmpty() && !QFileInfo::exists(path) && IsOwnTestFile(path, filter))
        path += QStringLiteral(".test");
    LastOpenedFileName = QFileInfo(path).fileName();
    // Sources are often taken one after another from one folder, such as
    // a platform's downloads.
    LastImportFolder = QFileInfo(path).absolutePath();
    return path;
}

// The program's own test files are read directly, with their errors reported. Any other file goes
// through the exchange import, and its report is shown before the result is judged.
std::unique_ptr<TTest> TForm1::ReadImportSource(const QString& path, const QString& filter)
{
    if (IsOwnTestFile(path, filter))
        return ReadTestFile(path, [this](const std::string& message) { ReportReadingError(message); });
    const TFileBytes bytes = ReadRegularFile(path);
    const std::optional<TExchangeFormat> format = ImportFormatOf(path, filter, bytes.View());
    auto source = std::make_unique<TTest>();
    TImportReport report;
    ImportTest(std::string(bytes.View()), *format, *source, report);
    const int imported = int(source->Questions.size());
    const ImportMessage message = ImportReportMessage(report, imported, QFileInfo(path).fileName());
    // A summary with no details gets a plain message. Details get the full report. When both are
    // empty, nothing is shown.
    if (message.Details.isEmpty() && !message.Summary.isEmpty())
        Prompts::Current().Message(this, message.Summary);
    else if (!message.Details.isEmpty())
        Prompts::Current().Report(this, message.Summary, message.Details);
    // A null result tells ChooseImportSource to leave the editor as it was.
    if (imported == 0)
        return nullptr;
    // A file without a category is known by its name.
    if (source->Title.empty())
        source->Title = ToCp1250(QFileInfo(path).completeBaseName());
    return source;
}

void TForm1::imgWylosujClick()
{
    const int count = importModel->rowCount();
    std::mt19937 generator = ClockSeededGenerator();
    // The dialog is created on first use and kept for later draws.
    if (!Form2)
        Form2 = new TForm2(this);
    // Suggests ten questions, or fewer if the list is shorter: with 4 questions it suggests 4.
    Form2->SetValue(qMin(10, count));
    if (Form2->exec() != QDialog::Accepted)
        return;
    const int wanted = Form2->Value();
    // A count below one draws nothing, and the ticks stay as they were.
    if (wanted < 1)
        return;
    importModel->SetTicks(DrawPositions(count, wanted, generator));
}

void TForm1::imgAnulujClick()
{
    LeaveImportPage();
}

void TForm1::LeaveImportPage()
{
    // The model is detached before the source is freed, for the same reason as in
    // ChooseImportSource.
    importModel->SetSource(nullptr);
    ImportSource.reset();
    ShowPage(QuestionsPage);
}

void TForm1::imgImportujClick()
{
    // A test just created still holds only its placeholder question; the
    // first imported question takes its place.
    const bool fresh = lstQuestions->count() == 1 && CurrentTest()->QuestionCount == 1
                       && CurrentTest()->Questions[0]->Text == "Pytanie nr 1";
    const std::vector<const TQuestion*> ticked = importModel->Ticked();
    // The whole import is one step; the last copy is shown, as if each had
    // been added and shown in turn.
    if (!ticked.empty()) {
        // The beep signals that the placeholder is being replaced rather than kept.
        if (fresh)
            Prompts::Current().Beep();
        m_document->ImportQuestions(ticked, fresh);
        // Shows the last question in the list, which is the last imported copy.
        ShowQuestion(lstQuestions->count() - 1);
    }
    // The page is left whether or not anything was ticked.
    LeaveImportPage();
}
