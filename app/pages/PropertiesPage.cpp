// The properties page: title, description, pass threshold, the font size of
// the test and its grade scale. Every control
// changes the current test, through its document, as soon as it changes; the
// controls follow the document when a step is undone or redone. The test
// reaches the disk only on the next step back or on closing.

#include "app/TForm1.h"

#include "app/CharsetWarning.h"
#include "app/GradeScaleEditor.h"
#include "app/TestDocument.h"
#include "app/TestFiles.h"
#include "model/GradeScale.h"

#include "text/Cp1250.h"
#include "ui/AnchorLayout.h"
#include "ui/Fonts.h"
#include "ui/HoverHighlight.h"
#include "ui/LooseSpinBox.h"
#include "ui/Memo.h"

#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kThresholdAtStart = 51;
constexpr int kSmallestFontSize = 8;
constexpr int kLargestFontSize = 48;
// The font size and the grade scale, under the threshold's explanation;
// they scroll when the window is too low for them.
constexpr QRect kMoreDesign(16, 356, 857, 165);
// The grade scale's table shows a 1–6 scale whole.
constexpr int kGradeScaleHeight = 260;
constexpr AnchorLayout::Anchors kFullWidth = AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right;

// The two lines under the threshold control. The typed value may lie
// outside 1..100, so one below it is taken in 64 bits.
QString ThresholdExplanation(int threshold)
{
    return QStringLiteral("0–%1% – test niezaliczony\n%2–100% – test zaliczony")
        .arg(QString::number(qint64(threshold) - 1), QString::number(threshold));
}

// The description is a single line of the file: each line break typed into
// the memo becomes one space.
std::string DescriptionIn(const QPlainTextEdit* memo)
{
    return ToCp1250(MemoText(memo).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

} // namespace

void TForm1::BuildPropertiesPage()
{
    auto* layout = static_cast<AnchorLayout*>(ts2->layout());
    // Typed text in the program's navy, as everywhere else in the window.
    QPalette navyText = ts2->palette();
    navyText.setColor(QPalette::Text, TextColor());
    ts2->setPalette(navyText);

    // A label takes the size of its text in its font, so the font comes first.
    const auto addLabel = [this, layout](const char* name, const QString& text, const QFont& font,
                                         const QRect& design) {
        auto* label = new QLabel(text, ts2);
        label->setObjectName(QLatin1String(name));
        label->setFont(font);
        layout->addWidget(label, design);
        return label;
    };
    const QFont headingFont = DesignFont(16, true);

    QLabel* jvlbl2 = addLabel("jvlbl2", QStringLiteral("Tytuł testu:"), headingFont, QRect(16, 16, 0, 0));
    edtTestTitle = new QLineEdit(QStringLiteral("Nowy test"), ts2);
    edtTestTitle->setObjectName(QStringLiteral("edtTestTitle"));
    edtTestTitle->setFont(DesignFont(16));
    HighlightOnHover(edtTestTitle, Qt::white, HighlightColor());
    jvlbl2->setBuddy(edtTestTitle);
    layout->addWidget(edtTestTitle, QRect(16, 48, 857, 28), kFullWidth);
    connect(edtTestTitle, &QLineEdit::textChanged, this, &TForm1::edtTestTitleChange);
    // What the file cannot hold is named beside the heading, right of it.
    auto* lblTitleCharset = new CharsetWarning(ts2);
    lblTitleCharset->setObjectName(QStringLiteral("lblTitleCharset"));
    layout->addWidget(lblTitleCharset, QRect(200, 12, 673, 34), kFullWidth);
    lblTitleCharset->Attach(edtTestTitle);

    QLabel* jvlbl3 = addLabel("jvlbl3", QStringLiteral("Opis testu:"), headingFont, QRect(16, 96, 0, 0));
    mmoTestDescription = new QPlainTextEdit(ts2);
    mmoTestDescription->setObjectName(QStringLiteral("mmoTestDescription"));
    mmoTestDescription->setFont(DesignFont(16));
    mmoTestDescription->setTabChangesFocus(true);
    HighlightOnHover(mmoTestDescription, Qt::white, HighlightColor());
    jvlbl3->setBuddy(mmoTestDescription);
    layout->addWidget(mmoTestDescription, QRect(16, 120, 857, 145), kFullWidth);
    connect(mmoTestDescription, &QPlainTextEdit::textChanged, this, &TForm1::mmoTestDescriptionChange);
    auto* lblDescriptionCharset = new CharsetWarning(ts2);
    lblDescriptionCharset->setObjectName(QStringLiteral("lblDescriptionCharset"));
    layout->addWidget(lblDescriptionCharset, QRect(200, 84, 673, 34), kFullWidth);
    lblDescriptionCharset->Attach(mmoTestDescription);

    // The design's face is narrower than the one standing in for it; drawn a
    // touch tighter, this label ends clear of the spin edit beside it.
    QFont tighterHeading = headingFont;
    tighterHeading.setLetterSpacing(QFont::PercentageSpacing, 98.5);
    QLabel* jvlbl6 = addLabel("jvlbl6", QStringLiteral("Procent poprawnych odpowiedzi aby zaliczyć test:"),
                              tighterHeading, QRect(16, 288, 0, 0));
    se1 = new LooseSpinBox(1, 100, kThresholdAtStart, ts2);
    se1->setObjectName(QStringLiteral("se1"));
    QPalette highlighted = se1->palette();
    highlighted.setColor(QPalette::Base, HighlightColor());
    se1->setPalette(highlighted);
    jvlbl6->setBuddy(se1);
    layout->addWidget(se1, QRect(412, 285, 57, 32));
    connect(se1, &LooseSpinBox::valueChanged, this, &TForm1::se1Change);

    // Its top runs beside the spin edit's bottom edge, so it ends left of
    // the spin edit (which keeps its clicks) yet holds any typed number.
    jvlbl7 = addLabel("jvlbl7", ThresholdExplanation(kThresholdAtStart), DesignFont(13),
                      QRect(16, 312, 396, 0));

    BuildFontSizeAndGradeScale();

    // Leaving the page ends typing in the threshold as losing the focus does.
    // The focus leaves a hidden control only in the active window, so the
    // page change corrects it too, before any later command can run.
    connect(pcPages, &QStackedWidget::currentChanged, se1, [this](int index) {
        if (index != PropertiesPage)
            se1->bringWithinLimits();
    });

    // An undone or redone step shows here; what the controls hold already
    // is left alone, so that typing keeps its cursor.
    connect(m_document, &TestDocument::titleChanged, this, [this] {
        const QString title = FromCp1250(CurrentTest()->Title);
        if (edtTestTitle->text() != title)
            PutText(edtTestTitle, title);
    });
    connect(m_document, &TestDocument::descriptionChanged, this, [this] {
        if (DescriptionIn(mmoTestDescription) != CurrentTest()->Description)
            PutText(mmoTestDescription, FromCp1250(CurrentTest()->Description));
    });
    connect(m_document, &TestDocument::rangesChanged, this, [this] {
        int32_t threshold = 0;
        if (ReadPassThreshold(*CurrentTest(), threshold) && threshold != se1->value())
            ShowThreshold(threshold, false);
        ShowGradeScale(false);
    });
    connect(m_document, &TestDocument::fontSizeChanged, this, &TForm1::ShowFontSize);
    // The most points a scale in points must reach follow the questions;
    // the rows stay as they are, so that a change elsewhere (an undo, say)
    // never takes a row the teacher is still typing.
    connect(m_document, &TestDocument::questionChanged, gradeScale, &GradeScaleEditor::recheck);
    connect(m_document, &TestDocument::questionsInserted, gradeScale, &GradeScaleEditor::recheck);
    connect(m_document, &TestDocument::questionsRemoved, gradeScale, &GradeScaleEditor::recheck);
}

void TForm1::BuildFontSizeAndGradeScale()
{
    auto* scroll = new QScrollArea(ts2);
    scroll->setObjectName(QStringLiteral("scrPropertiesMore"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes to the controls inside, and the area scrolls to them.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    static_cast<AnchorLayout*>(ts2->layout())->addWidget(scroll, kMoreDesign, AnchorLayout::All);
    auto* more = new QWidget;
    more->setObjectName(QStringLiteral("wPropertiesMore"));
    auto* column = new QVBoxLayout(more);
    column->setContentsMargins(0, 0, 0, 0);

    auto* fontRow = new QHBoxLayout;
    auto* lblFontSize = new QLabel(QStringLiteral("Rozmiar czcionki w teście:"), more);
    // In the page's own font, as every heading of the page and the grade
    // scale's "Skala ocen:" below it.
    lblFontSize->setObjectName(QStringLiteral("lblFontSize"));
    seFontSize = new QSpinBox(more);
    seFontSize->setObjectName(QStringLiteral("seFontSize"));
    seFontSize->setAccessibleName(QStringLiteral("Rozmiar czcionki w teście"));
    seFontSize->setRange(kSmallestFontSize, kLargestFontSize);
    lblFontSize->setBuddy(seFontSize);
    connect(seFontSize, qOverload<int>(&QSpinBox::valueChanged), this, &TForm1::seFontSizeChange);
    fontRow->addWidget(lblFontSize);
    fontRow->addWidget(seFontSize);
    fontRow->addStretch(1);
    column->addLayout(fontRow);

    gradeScale = new GradeScaleEditor(more);
    gradeScale->setMinimumHeight(kGradeScaleHeight);
    gradeScale->setMaximumPoints([this] {
        const TTest* test = CurrentTest();
        return test ? MaximumPoints(*test) : int64_t(0);
    });
    connect(gradeScale, &GradeScaleEditor::scaleEdited, this, &TForm1::gradeScaleEdited);
    column->addWidget(gradeScale, 1);
    scroll->setWidget(more);
}

void TForm1::ShowFontSize()
{
    const QSignalBlocker blocker(seFontSize);
    seFontSize->setValue(CurrentTest()->FontSize);
}

void TForm1::ShowGradeScale(bool always)
{
    const TTest* test = CurrentTest();
    if (!test)
        return;
    // A scale just edited is left as it stands, with its current cell.
    const std::vector<TScoreRange> ranges = ScoreRangesOf(*test);
    if (!always && test->Percentage == gradeScale->percentage() && SameRanges(ranges, gradeScale->ranges()))
        return;
    gradeScale->setScale(ranges, test->Percentage);
}

void TForm1::seFontSizeChange(int value)
{
    m_document->SetFontSize(value);
}

void TForm1::gradeScaleEdited(const std::vector<TScoreRange>& ranges, bool percentage)
{
    m_document->SetGradeScale(ranges, percentage);
}

void TForm1::ShowTitleAndDescription()
{
    const QString title = FromCp1250(CurrentTest()->Title);
    // The edit already holds the test's title as far as the document is
    // concerned; page 1 shows it all the same.
    if (edtTestTitle->text() != title)
        PutText(edtTestTitle, title);
    SetTitleLabel();
    // The memo gets the description as one line followed by a line break,
    // which its change handler stores as a trailing space.
    EmptyMemo(mmoTestDescription);
    PutText(mmoTestDescription, FromCp1250(CurrentTest()->Description) + QLatin1Char('\n'));
}

void TForm1::ShowThreshold(int percent, bool writeRanges)
{
    if (writeRanges) {
        se1->setValue(percent);
        return;
    }
    const QSignalBlocker blocker(se1);
    se1->setValue(percent);
    jvlbl7->setText(ThresholdExplanation(se1->value()));
}

void TForm1::edtTestTitleChange()
{
    m_document->SetTitle(ToCp1250(edtTestTitle->text()));
}

void TForm1::mmoTestDescriptionChange()
{
    m_document->SetDescription(DescriptionIn(mmoTestDescription));
}

void TForm1::se1Change(int value)
{
    // The explanation follows the control even when no test is open any
    // more: a correction can come after the test was closed, and then it
    // must not reach any test.
    jvlbl7->setText(ThresholdExplanation(value));
    m_document->SetPassThreshold(value);
}
