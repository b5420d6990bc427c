// One question per screen: its text, its answers as radio buttons, the
// buttons that move between questions, and a strip of question numbers.

#include "runner/TRunner.h"

#include "model/PolishPlural.h"

#include "model/AttemptJournal.h"
#include "runner/QuestionFont.h"
#include "runner/RunnerPrompts.h"
#include "runner/screens/Common.h"
#include "text/Cp1250.h"
#include "ui/Fonts.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The one size shared by the previous, next and finish buttons, so the three line up at 149 by 32.
constexpr QSize kMoveButton(149, 32);

// Makes a frameless scroll area whose inner widget is stretched to the area's width, so wrapped
// text reflows instead of scrolling sideways; the Window role lets the screen's colour show
// through.
QScrollArea* MakeScrollArea(QWidget* parent, const char* name)
{
    auto* area = new QScrollArea(parent);
    area->setObjectName(QLatin1String(name));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setBackgroundRole(QPalette::Window);
    return area;
}

// The strip's look, set once on its holder: a button's state is two
// properties, so that a change restyles that button alone.
const char* const kStripStyle =
    "QPushButton { background: #fffbf0; color: #000080; border: 1px solid #2f6aab;"
    " border-radius: 4px; font-weight: bold; }"
    "QPushButton[answered=\"true\"] { background: #000080; color: white; }"
    "QPushButton[current=\"true\"] { border: 3px solid #e87e1c; }";

// Returns early when both properties already hold, so only a button whose state changed is
// restyled; moving from question 2 to 3 with no new answer touches just buttons 2 and 3.
void SetStripState(QPushButton* button, bool answered, bool current)
{
    if (button->property("answered").toBool() == answered
        && button->property("current").toBool() == current)
        return;
    button->setProperty("answered", answered);
    button->setProperty("current", current);
    // Unpolishing and polishing again is what makes the style sheet read the new property values;
    // setting the properties alone leaves the old look.
    button->style()->unpolish(button);
    button->style()->polish(button);
}

} // namespace

// Builds the question page once, with no answer rows and no strip numbers yet; ShowQuestion and
// UpdateStrip fill those in for each question. The page goes into m_screens at the position named
// by the QuestionScreen value.
void TRunner::BuildQuestionScreen()
{
    m_questionScreen = new QWidget(m_screens);
    m_questionScreen->setObjectName(QStringLiteral("questionScreen"));
    // The screen itself holds the focus, so that the keys reach it.
    m_questionScreen->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(m_questionScreen);
    layout->setContentsMargins(24, 16, 24, 16);

    auto* stripArea = MakeScrollArea(m_questionScreen, "stripArea");
    // The strip only scrolls sideways: the 32-pixel buttons and the 4-pixel margins above and
    // below them take 40 of the 54 pixels.
    stripArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripArea->setFixedHeight(54);
    auto* stripHolder = new QWidget(stripArea);
    stripHolder->setStyleSheet(QLatin1String(kStripStyle));
    m_strip = new QHBoxLayout(stripHolder);
    m_strip->setContentsMargins(0, 4, 0, 4);
    m_strip->setSpacing(4);
    // This stretch stays last, because UpdateStrip inserts each number at its own index in front
    // of it, so the numbers stay packed to the left.
    m_strip->addStretch(1);
    stripArea->setWidget(stripHolder);
    // The style sheet gives the holder a palette of its own: the window's
    // colour shows through instead.
    stripHolder->setAutoFillBackground(false);
    layout->addWidget(stripArea);

    auto* numberRow = new QHBoxLayout;
    lblQuestionNumber = MakeLabel(m_questionScreen, "lblQuestionNumber", 16, true, false);
    numberRow->addWidget(lblQuestionNumber);
    numberRow->addStretch(1);
    // The countdown of a test with a time limit, and its warning at one
    // minute; hidden without a limit.
    lblTimeLeft = MakeLabel(m_questionScreen, "lblTimeLeft", 16, true, false);
    lblTimeLeft->setAccessibleName(QStringLiteral("Pozostały czas"));
    lblTimeLeft->hide();
    numberRow->addWidget(lblTimeLeft);
    layout->addLayout(numberRow);
    lblTimeWarning = MakeLabel(m_questionScreen, "lblTimeWarning", 16, true, true);
    QPalette red = lblTimeWarning->palette();
    red.setColor(QPalette::WindowText, QColor(170, 0, 0));
    lblTimeWarning->setPalette(red);
    lblTimeWarning->hide();
    layout->addWidget(lblTimeWarning);

    auto* questionArea = MakeScrollArea(m_questionScreen, "questionArea");
    // Clicking or tabbing into the scroll area does not take the focus from the screen, which
    // holds it for the keys.
    questionArea->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(questionArea);
    auto* contentLayout = new QVBoxLayout(content);
    // The right margin keeps the text clear of the vertical scroll bar.
    contentLayout->setContentsMargins(0, 0, 8, 0);
    contentLayout->setSpacing(12);
    lblQuestionText = MakeLabel(content, "lblQuestionText", 16, true, true);
    // The question text cannot be selected and does not take clicks.
    lblQuestionText->setTextInteractionFlags(Qt::NoTextInteraction);
    contentLayout->addWidget(lblQuestionText);
    m_answers = new QWidget(content);
    m_answers->setObjectName(QStringLiteral("answers"));
    m_answerRows = new QVBoxLayout(m_answers);
    m_answerRows->setContentsMargins(0, 0, 0, 0);
    m_answerRows->setSpacing(10);
    contentLayout->addWidget(m_answers);
    // Keeps the question and its answers at the top when they are shorter than the area.
    contentLayout->addStretch(1);
    questionArea->setWidget(content);
    layout->addWidget(questionArea, 1);

    // The group's ids are the shown positions 0, 1, 2…, so Choose receives the row the student
    // clicked, not the answer's index in the test; as an exclusive group, it unchecks the other
    // rows.
    m_answerGroup = new QButtonGroup(this);
    connect(m_answerGroup, &QButtonGroup::idClicked, this, &TRunner::Choose);

    auto* buttons = new QHBoxLayout;
    imgPrevious = MakeButton(m_questionScreen, "imgPrevious", "poprzednie",
                             QStringLiteral("poprzednie"), kMoveButton);
    imgNext = MakeButton(m_questionScreen, "imgNext", "nastepne", QStringLiteral("następne"),
                         kMoveButton);
    auto* imgFinishTest = MakeButton(m_questionScreen, "imgFinishTest", "zakoncz_test",
                                     QStringLiteral("zakończ test"), kMoveButton);
    buttons->addWidget(imgPrevious);
    buttons->addWidget(imgNext);
    buttons->addStretch(1);
    buttons->addWidget(imgFinishTest);
    layout->addLayout(buttons);
    connect(imgPrevious, &PictureButton::clicked, this, &TRunner::imgPreviousClick);
    connect(imgNext, &PictureButton::clicked, this, &TRunner::imgNextClick);
    connect(imgFinishTest, &PictureButton::clicked, this, &TRunner::imgFinishTestClick);

    m_screens->insertWidget(QuestionScreen, m_questionScreen);
}

// The index is a position in the student's order; one out of range is ignored, so the first
// question and the last are edges to stop at. m_current is set before ShowAnswers, which reads it.
void TRunner::ShowQuestion(int index)
{
    if (index < 0 || index >= static_cast<int>(m_asked.size()))
        return;
    m_current = index;
    // QuestionAt maps the position to the test's own question: if position 0 maps to question 3,
    // the screen reads "Pytanie 1 z N" over question 3.
    const TAskedQuestion& asked = m_asked[m_order.QuestionAt(index)];
    lblQuestionNumber->setText(
        QStringLiteral("Pytanie %1 z %2").arg(index + 1).arg(m_asked.size()));
    QFont font = lblQuestionText->font();
    // The point size comes from the question's own font size together with the test's default.
    font.setPointSize(QuestionFontPoints(asked.Question->FontSize, m_test->FontSize));
    lblQuestionText->setFont(font);
    lblQuestionText->setText(FromCp1250(asked.Question->Text));
    ShowAnswers(asked);
    // With 5 questions, position 0 hides "poprzednie" and position 4 hides "następne", since 4 + 1
    // < 5 fails.
    imgPrevious->setVisible(index > 0);
    imgNext->setVisible(index + 1 < static_cast<int>(m_asked.size()));
    UpdateStrip();
    // The focus goes back to the screen, because the radio that held it may just have been
    // deleted.
    m_questionScreen->setFocus();
}

// Rebuilds one row per answer for the question at m_current, which ShowQuestion sets first; each
// row is a radio with the shown letter and a wrapping label with the answer's text.
void TRunner::ShowAnswers(const TAskedQuestion& question)
{
    // The rows of the previous question go; a question has its own number
    // of answers.
    for (QAbstractButton* button : m_answerGroup->buttons())
        m_answerGroup->removeButton(button);
    // Buttons leave the group before their rows are deleted, so the group keeps no deleted
    // buttons. Deleting a row also deletes its radio and label.
    while (QLayoutItem* item = m_answerRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The answers take the question's point size, but not its bold.
    QFont font = lblQuestionText->font();
    font.setBold(false);
    const int shownQuestion = m_order.QuestionAt(m_current);
    for (int i = 0; i < static_cast<int>(question.Answers.size()); ++i) {
        // i is the shown position and answer the test's index: if AnswerAt gives 2 for i = 0, the
        // row lettered A shows the test's third answer and its radio has id 0.
        const int answer = m_order.AnswerAt(shownQuestion, i);
        auto* row = new QWidget(m_answers);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        const QString letter = QString::fromStdString(AnswerLetter(i));
        auto* radio = new QRadioButton(letter + QLatin1Char('.'), row);
        radio->setObjectName(QStringLiteral("rbAnswer%1").arg(i));
        radio->setFont(font);
        auto* text = new QLabel(FromCp1250(question.Answers[answer]->Text), row);
        text->setObjectName(QStringLiteral("lblAnswer%1").arg(i));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setFont(font);
        // The label carries its shown position, and its events pass through TRunner::eventFilter,
        // which can tell from the property which row was meant.
        text->setProperty("answer", i);
        text->installEventFilter(this);
        radio->setAccessibleDescription(text->text());
        rowLayout->addWidget(radio, 0, Qt::AlignTop);
        rowLayout->addWidget(text, 1);
        m_answerGroup->addButton(radio, i);
        // A row is checked only when the stored choice, kept in the test's order, is this row's
        // answer; an unanswered question matches no row.
        radio->setChecked(m_choices[shownQuestion] == answer);
        m_answerRows->addWidget(row);
        // The row is shown explicitly, since it was added to a page that is already visible.
        row->show();
    }
    // Placed now rather than on the next pass of the event loop, so that a
    // click right away lands where the answer is drawn.
    lblQuestionText->parentWidget()->layout()->activate();
}

// Keeps one number per question, making or deleting buttons to match the question count, then
// marks each as answered or current. Numbers follow the student's order, while m_choices follows
// the test's, hence the QuestionAt lookup.
void TRunner::UpdateStrip()
{
    // One number per question, made when a test starts.
    while (m_stripButtons.size() < m_asked.size()) {
        const int index = static_cast<int>(m_stripButtons.size());
        auto* button = new QPushButton(QString::number(index + 1));
        button->setObjectName(QStringLiteral("btnQuestion%1").arg(index + 1));
        button->setAccessibleName(QStringLiteral("Pytanie %1").arg(index + 1));
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedSize(38, 32);
        m_strip->insertWidget(index, button);
        // Each button keeps its own position, so a click jumps straight to that question in the
        // student's order.
        connect(button, &QPushButton::clicked, this, [this, index] { ShowQuestion(index); });
        m_stripButtons.push_back(button);
    }
    while (m_stripButtons.size() > m_asked.size()) {
        delete m_stripButtons.back();
        m_stripButtons.pop_back();
    }
    for (size_t i = 0; i < m_stripButtons.size(); ++i)
        SetStripState(m_stripButtons[i], m_choices[m_order.QuestionAt(static_cast<int>(i))] >= 0,
                      static_cast<int>(i) == m_current);
}

// shown is the row's position on screen. Calls off the question screen, as after the result is
// shown, and positions past the answer count are ignored.
void TRunner::Choose(int shown)
{
    const int question = m_order.QuestionAt(m_current);
    if (ScreenIndex() != QuestionScreen || shown < 0
        || shown >= static_cast<int>(m_asked[question].Answers.size()))
        return;
    // Kept, and journaled, in the test's own order.
    const int answer = m_order.AnswerAt(question, shown);
    m_choices[question] = answer;
    // The radio is checked here as well, for when Choose is reached other than by a click on the
    // radio itself.
    if (QAbstractButton* radio = m_answerGroup->button(shown))
        radio->setChecked(true);
    UpdateStrip();
    // Each choice is journaled with the time used so far, so an attempt resumed after a crash
    // keeps it.
    Journal(JournalAnswerLine(question, answer, UsedMs()));
}

void TRunner::imgPreviousClick()
{
    ShowQuestion(m_current - 1);
}

void TRunner::imgNextClick()
{
    ShowQuestion(m_current + 1);
}

// Moves to the next question, or offers to finish after the last one.
void TRunner::GoOn()
{
    if (m_current + 1 < static_cast<int>(m_asked.size()))
        ShowQuestion(m_current + 1);
    else
        cmdFinishTest();
}

void TRunner::imgFinishTestClick()
{
    cmdFinishTest();
}

// Finishing with unanswered questions needs a confirmation, which names their count with the
// matching Polish plural; declining leaves the attempt running on the same question.
void TRunner::cmdFinishTest()
{
    const int unanswered = UnansweredCount(m_choices);
    if (unanswered > 0
        && !RunnerPrompts::Current().Confirm(
            this, QStringLiteral("Nie odpowiedziano na %1 %2. Zakończyć test?")
                      .arg(unanswered)
                      .arg(PolishPlural(unanswered, QStringLiteral("pytanie"), QStringLiteral("pytania"),
                                        QStringLiteral("pytań")))))
        return;
    // The time may have run out while the question was open.
    if (ScreenIndex() == QuestionScreen)
        ShowResult();
}
