// The question editor: the question list, the selected question's text, its
// answers and the choice of the correct one, adding, deleting, moving and
// duplicating questions. Every edit is a step of the current test's
// document; a step undone or redone shows its question here.

#include "app/TForm1.h"

#include "app/CharsetWarning.h"
#include "app/Guarded.h"
#include "app/Prompts.h"
#include "app/QuestionListModel.h"
#include "app/TestDocument.h"
#include "text/Cp1250.h"
#include "ui/AnchorLayout.h"
#include "ui/AnswersEditor.h"
#include "ui/FadingNote.h"
#include "ui/Fonts.h"
#include "ui/HoverHighlight.h"
#include "ui/Memo.h"
#include "ui/Panel.h"
#include "ui/PictureButton.h"
#include "ui/QuestionList.h"
#include "ui/ReturnKeyMemo.h"
#include "ui/Splitter.h"
#include "ui/WrappedText.h"

#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr QSize kPageDesign(892, 529);
constexpr int kPanelMinimumWidth = 300;
constexpr int kHandleWidth = 5;
constexpr QSize kLeftPanelDesign(kPanelMinimumWidth, 529);
constexpr QSize kRightPanelDesign(892 - kPanelMinimumWidth - kHandleWidth, 529);
const QColor kHandleColor(192, 192, 192);

// The three buttons under the answers: in one row while the panel is wide
// enough, otherwise the third goes under the first two, and the answers
// give up the room of one row for it. The panel never gets narrower than
// two buttons.
constexpr QSize kButtonSize(183, 32);
constexpr int kButtonLefts[] = {9, 201, 392};
constexpr int kButtonRowTop = 456;
constexpr int kButtonRowStep = 39;
constexpr int kButtonRightMargin = 9;
constexpr int kOneRowWidth = kButtonLefts[2] + kButtonSize.width() + kButtonRightMargin;
constexpr int kTwoRowsWidth = kButtonLefts[1] + kButtonSize.width() + kButtonRightMargin;
constexpr QRect kAnswersDesign(5, 152, 572, 297);

// What the program writes into a new question and answer until the user
// types over it: such a text is selected when it opens for typing.
QString AnswerPlaceholder(int n)
{
    return QStringLiteral("Odpowiedź %1").arg(QChar(u'A' + n));
}

bool IsQuestionPlaceholder(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("^Pytanie nr \\d+$"));
    return placeholder.match(text).hasMatch();
}

// Text in the program's navy, as in the rest of the window.
void SetTextColor(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, TextColor());
    widget->setPalette(palette);
}

} // namespace

void TForm1::BuildQuestionsPage()
{
    // Handlers of this page run under the top-level error handler, like the
    // picture buttons' clicks.
    const auto guarded = [this](void (TForm1::*handler)()) {
        return [this, handler] { RunGuarded(this, [this, handler] { (this->*handler)(); }); };
    };

    spl1 = new Splitter(Qt::Horizontal, kHandleColor, ts3);
    spl1->setObjectName(QStringLiteral("spl1"));
    spl1->setHandleWidth(kHandleWidth);
    spl1->setChildrenCollapsible(false);
    static_cast<AnchorLayout*>(ts3->layout())->addWidget(spl1, QRect(QPoint(0, 0), kPageDesign),
                                                         AnchorLayout::All);

    // Left: the question list. Both panels are made inside the splitter, so
    // that their labels take their sizes in the page's font.
    jvpnl1 = new Panel(Qt::white, false, spl1);
    jvpnl1->setObjectName(QStringLiteral("jvpnl1"));
    jvpnl1->setMinimumWidth(kPanelMinimumWidth);
    auto* left = new AnchorLayout(kLeftPanelDesign, jvpnl1);
    auto* lblQuestionList = new QLabel(QStringLiteral("Lista pytań"), jvpnl1);
    lblQuestionList->setObjectName(QStringLiteral("lblQuestionList"));
    left->addWidget(lblQuestionList, QRect(5, 8, 0, 0));
    // The model lives and dies with the document it shows.
    questionModel = new QuestionListModel(*m_document, m_document);
    connect(questionModel, &QuestionListModel::changed, this, &TForm1::ShowQuestionCount);
    lstQuestions = new QuestionList(jvpnl1);
    lstQuestions->setObjectName(QStringLiteral("lstQuestions"));
    lstQuestions->setAccessibleName(lblQuestionList->text());
    lstQuestions->setFont(DesignFont(13));
    SetTextColor(lstQuestions);
    lstQuestions->setModel(questionModel);
    lstQuestions->setTextLengthRole(QuestionListModel::TextLengthRole);
    left->addWidget(lstQuestions, QRect(0, 32, 292, 465), AnchorLayout::All);
    connect(lstQuestions, &QuestionList::itemChosen, this, guarded(&TForm1::lstQuestionsClick));

    // Right: the selected question.
    jvpnl2 = new Panel(Qt::white, false, spl1);
    jvpnl2->setObjectName(QStringLiteral("jvpnl2"));
    jvpnl2->setMinimumWidth(qMax(kPanelMinimumWidth, kTwoRowsWidth));
    auto* right = new AnchorLayout(kRightPanelDesign, jvpnl2);

    jvlbl5 = new QLabel(QStringLiteral("Pytanie"), jvpnl2);
    jvlbl5->setObjectName(QStringLiteral("jvlbl5"));
    // Wide enough for "Pytanie 10000/10000"; the label draws no background.
    right->addWidget(jvlbl5, QRect(4, 8, 300, 0));

    mmo1 = new ReturnKeyMemo(jvpnl2);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setFont(DesignFont(16));
    SetTextColor(mmo1);
    mmo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmo1->setTabChangesFocus(true);
    HighlightOnHover(mmo1, HighlightColor(), HighlightColor());
    right->addWidget(mmo1, QRect(4, 32, 572, 89),
                     AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right);
    connect(mmo1, &QPlainTextEdit::textChanged, this, guarded(&TForm1::mmo1Change));
    connect(mmo1, &ReturnKeyMemo::clicked, this, guarded(&TForm1::mmo1Click));
    connect(mmo1, &ReturnKeyMemo::returnPressed, this, guarded(&TForm1::mmo1KeyPress));

    auto* jvlbl8 = new QLabel(QStringLiteral("Odpowiedzi"), jvpnl2);
    jvlbl8->setObjectName(QStringLiteral("jvlbl8"));
    right->addWidget(jvlbl8, QRect(8, 128, 0, 0));

    jvpnl3 = new Panel(HighlightColor(), true, jvpnl2);
    jvpnl3->setObjectName(QStringLiteral("jvpnl3"));
    jvpnl3->setFont(DesignFont(16));
    right->addWidget(jvpnl3, kAnswersDesign, AnchorLayout::All);
    answersEditor = new AnswersEditor(jvpnl3);
    answersEditor->setObjectName(QStringLiteral("answersEditor"));
    answersEditor->setAccessibleName(jvlbl8->text());
    // Tab goes to the answers themselves, never to the area round them.
    answersEditor->setFocusPolicy(Qt::NoFocus);
    SetTextColor(answersEditor->answerField());
    auto* answersLayout = new QVBoxLayout(jvpnl3);
    // Inside the panel's one-pixel border.
    answersLayout->setContentsMargins(1, 1, 1, 1);
    answersLayout->addWidget(answersEditor);
    connect(answersEditor, &AnswersEditor::answerTextEdited, this, [this](int n, const QString& text) {
        RunGuarded(this, [this, n, text] { mmoOdpChange(n, text); });
    });
    connect(answersEditor, &AnswersEditor::correctChosen, this,
            [this](int n) { RunGuarded(this, [this, n] { rb1Click(n); }); });
    connect(answersEditor, &AnswersEditor::addRequested, this, guarded(&TForm1::btnAddAnswerClick));
    connect(answersEditor, &AnswersEditor::removeRequested, this,
            [this](int n) { RunGuarded(this, [this, n] { btnRemoveAnswerClick(n); }); });
    connect(answersEditor, &AnswersEditor::walkedPastLast, this, guarded(&TForm1::mmoOdpKeyPress));

    // What the test file cannot hold of the question, beside its number,
    // and of the answer being typed, beside "Odpowiedzi".
    auto* lblQuestionCharset = new CharsetWarning(jvpnl2);
    lblQuestionCharset->setObjectName(QStringLiteral("lblQuestionCharset"));
    lblQuestionCharset->setFont(DesignFont(11));
    right->addWidget(lblQuestionCharset, QRect(308, 0, 268, 32),
                     AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right);
    lblQuestionCharset->Attach(mmo1);
    auto* lblAnswerCharset = new CharsetWarning(jvpnl2);
    lblAnswerCharset->setObjectName(QStringLiteral("lblAnswerCharset"));
    lblAnswerCharset->setFont(DesignFont(11));
    right->addWidget(lblAnswerCharset, QRect(120, 122, 456, 30),
                     AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right);
    lblAnswerCharset->Attach(answersEditor->answerField());

    const auto addButton = [&](PictureButton*& button, const char* name, const char* picture,
                               const QString& caption, int x, void (TForm1::*handler)()) {
        button = new PictureButton(QLatin1String(picture), caption, kButtonSize, jvpnl2);
        button->setObjectName(QLatin1String(name));
        right->addWidget(button, QRect(QPoint(x, kButtonRowTop), kButtonSize),
                         AnchorLayout::Left | AnchorLayout::Bottom);
        OnClick(button, handler);
    };
    addButton(imgAddQuestion, "imgAddQuestion", "dodaj_pytanie", QStringLiteral("dodaj pytanie"),
              kButtonLefts[0], &TForm1::imgAddQuestionClick);
    addButton(imgDeleteQuestion, "imgDeleteQuestion", "usun_pytanie", QStringLiteral("usuń pytanie"),
              kButtonLefts[1], &TForm1::imgDeleteQuestionClick);
    addButton(imgImportQuestion, "imgImportQuestion", "importuj_pytania",
              QStringLiteral("importuj pytania"), kButtonLefts[2], &TForm1::imgImportQuestionClick);
    connect(jvpnl2, &Panel::resized, this, &TForm1::ArrangeQuestionButtons);

    spl1->addWidget(jvpnl1);
    spl1->addWidget(jvpnl2);
    // The list keeps its width when the window grows; the editor takes the rest.
    spl1->setStretchFactor(0, 0);
    spl1->setStretchFactor(1, 1);
    spl1->setSizes({kLeftPanelDesign.width(), kRightPanelDesign.width()});
    connect(spl1, &Splitter::handleReleased, this, guarded(&TForm1::spl1Moved));

    // The question a step puts in, takes out or changes is shown, as if
    // chosen in the list.
    connect(m_document, &TestDocument::questionsInserted, this, [this](int, int last) { ShowQuestion(last); });
    connect(m_document, &TestDocument::questionsRemoved, this,
            [this](int first) { ShowQuestion(qMin(first, lstQuestions->count() - 1)); });
    connect(m_document, &TestDocument::questionToShow, this, &TForm1::ShowQuestion);
    // A step of this question, made here or undone, shows in its answers.
    connect(m_document, &TestDocument::questionChanged, this, [this](int row) {
        if (row == lstQuestions->currentRow())
            ShowAnswers();
    });
    // Leaving for an earlier page ends typing an answer.
    connect(pcPages, &QStackedWidget::currentChanged, this, [this](int index) {
        if (index < QuestionsPage)
            HideAnswerEditor();
    });

    // Moving and duplicating, from the keyboard anywhere on the page and
    // from the list's menu.
    const auto addAction = [&](const char* name, const QString& text, const QKeySequence& key,
                               const std::function<void()>& command) {
        auto* action = new QAction(text, ts3);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        ts3->addAction(action);
        lstQuestions->addAction(action);
        connect(action, &QAction::triggered, this, [this, command] { RunGuarded(this, command); });
    };
    addAction("actAddQuestion", QStringLiteral("Dodaj pytanie"), QKeySequence(Qt::CTRL | Qt::Key_N),
              [this] { imgAddQuestionClick(); });
    imgAddQuestion->setToolTip(QStringLiteral("Dodaj pytanie (Ctrl+N)"));
    addAction("actMoveUp", QStringLiteral("Przenieś wyżej"), QKeySequence(Qt::CTRL | Qt::Key_Up),
              [this] { cmdMoveQuestion(-1); });
    addAction("actMoveDown", QStringLiteral("Przenieś niżej"), QKeySequence(Qt::CTRL | Qt::Key_Down),
              [this] { cmdMoveQuestion(1); });
    addAction("actDuplicate", QStringLiteral("Powiel pytanie"), QKeySequence(Qt::CTRL | Qt::Key_D),
              [this] { cmdDuplicateQuestion(); });
    lstQuestions->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Dragged within the list, a question moves. The model takes its own
    // drags only (see QuestionListModel), so the list does not ask the
    // platform whether it started the drag itself, as an internal move
    // would.
    lstQuestions->setDragEnabled(true);
    lstQuestions->setDragDropMode(QAbstractItemView::DragDrop);
    lstQuestions->setDefaultDropAction(Qt::MoveAction);
}

void TForm1::ShowQuestion(int row)
{
    if (row < 0 || row >= lstQuestions->count())
        return;
    lstQuestions->setCurrentRow(row);
    lstQuestionsClick();
}

const TQuestion* TForm1::CurrentQuestion() const
{
    return questionModel->Question(lstQuestions->currentRow());
}

void TForm1::lstQuestionsClick()
{
    const TQuestion* question = CurrentQuestion();
    // A test read from a file may hold no question: the editor then stays
    // empty and disabled until one is added.
    mmo1->setEnabled(question != nullptr);
    jvpnl3->setEnabled(question != nullptr);

    // Loading the text runs mmo1Change, which writes the same text back.
    EmptyMemo(mmo1);
    if (question) {
        const QString text = FromCp1250(question->Text);
        mmo1->setWordWrapMode(WrapModeFor(text));
        PutText(mmo1, text);
    }
    // Typing goes on at the end of the text, as in the answer editor.
    mmo1->moveCursor(QTextCursor::End);

    ShowAnswers();
    jvlbl5->setText(question ? QStringLiteral("Pytanie %1/%2")
                                   .arg(lstQuestions->currentRow() + 1)
                                   .arg(lstQuestions->count())
                             : QStringLiteral("Pytanie"));
    HideAnswerEditor();
}

void TForm1::ShowAnswers()
{
    const TQuestion* question = CurrentQuestion();
    QStringList texts;
    QList<bool> placeholders;
    int correct = -1;
    if (question) {
        // Every answer held is shown; so are those the file declares and
        // does not hold, as their placeholders, and at least two.
        const int held = int(question->Answers.size());
        const int shown = qBound(AnswersEditor::kMinAnswers, qMax(held, int(question->AnswerCount)),
                                 AnswersEditor::kMaxAnswers);
        for (int i = 0; i < shown; ++i) {
            const TAnswer* answer = question->GetAnswer(i);
            QString text = answer ? FromCp1250(answer->Text) : AnswerPlaceholder(i);
            // The answer being typed keeps what was typed, characters the
            // file will replace included, so that its note stays in sight.
            if (answer && i == answersEditor->editedAnswer()
                && ToCp1250(answersEditor->answerText(i)) == answer->Text)
                text = answersEditor->answerText(i);
            texts << text;
            placeholders << (texts.last() == AnswerPlaceholder(i));
            // The last answer scoring above 0 is the one checked.
            if (answer && answer->Score > 0)
                correct = i;
        }
    }
    // Showing checks from the program, which writes no scores.
    answersEditor->setAnswers(texts, correct, placeholders);
}

void TForm1::HideAnswerEditor()
{
    answersEditor->closeEditor();
    LayoutAnswers();
}

void TForm1::LayoutAnswers()
{
    answersEditor->LayOut();
}

void TForm1::FocusQuestionText()
{
    mmo1->setFocus();
    // "Pytanie nr 2" is there to be typed over; the user's own text is
    // typed on at its end.
    if (IsQuestionPlaceholder(MemoText(mmo1)))
        mmo1->selectAll();
    else
        mmo1->moveCursor(QTextCursor::End);
}

void TForm1::mmo1Change()
{
    m_document->SetQuestionText(lstQuestions->currentRow(), ToCp1250(MemoText(mmo1)));
}

void TForm1::mmo1Click()
{
    HideAnswerEditor();
}

void TForm1::mmo1KeyPress()
{
    answersEditor->editAnswer(0);
}

void TForm1::mmoOdpChange(int n, const QString& text)
{
    m_document->SetAnswerText(lstQuestions->currentRow(), n, ToCp1250(text));
}

void TForm1::rb1Click(int n)
{
    m_document->SetCorrectAnswer(lstQuestions->currentRow(), n);
}

void TForm1::btnAddAnswerClick()
{
    m_document->AddAnswer(lstQuestions->currentRow());
}

void TForm1::btnRemoveAnswerClick(int n)
{
    m_document->RemoveAnswer(lstQuestions->currentRow(), n);
}

void TForm1::mmoOdpKeyPress()
{
    HideAnswerEditor();
    FocusQuestionText();
}

void TForm1::ArrangeQuestionButtons()
{
    auto* layout = static_cast<AnchorLayout*>(jvpnl2->layout());
    const bool oneRow = jvpnl2->width() >= kOneRowWidth;
    if (oneRow == (imgImportQuestion->y() == imgAddQuestion->y()))
        return;
    const int firstRowTop = oneRow ? kButtonRowTop : kButtonRowTop - kButtonRowStep;
    layout->setDesign(imgAddQuestion, QRect(QPoint(kButtonLefts[0], firstRowTop), kButtonSize));
    layout->setDesign(imgDeleteQuestion, QRect(QPoint(kButtonLefts[1], firstRowTop), kButtonSize));
    layout->setDesign(imgImportQuestion,
                      QRect(QPoint(oneRow ? kButtonLefts[2] : kButtonLefts[0], kButtonRowTop), kButtonSize));
    layout->setDesign(jvpnl3, oneRow ? kAnswersDesign : kAnswersDesign.adjusted(0, 0, 0, -kButtonRowStep));
}

void TForm1::spl1Moved()
{
    // Every item is measured anew at the new width; the question shown and
    // the selection stay as they are.
    lstQuestions->remeasureAll();
}

void TForm1::AppendQuestion()
{
    // The list shows the new question as the document puts it in.
    m_document->AppendQuestion();
}

void TForm1::RemoveQuestion()
{
    if (lstQuestions->count() <= 1) {
        Prompts::Current().Message(this,
                                   QStringLiteral("Test zawiera tylko jedno pytanie. Nie można go usunąć."));
        return;
    }
    const int row = lstQuestions->currentRow();
    if (row < 0)
        return;
    m_document->RemoveQuestion(row);
    // No question asked first: the step can be undone, and the note says how.
    lblSaveNote->ShowNote(QStringLiteral("Usunięto pytanie %1 (Ctrl+Z cofa)").arg(row + 1));
}

void TForm1::imgAddQuestionClick()
{
    HideAnswerEditor();
    AppendQuestion();
    FocusQuestionText();
}

void TForm1::imgDeleteQuestionClick()
{
    HideAnswerEditor();
    RemoveQuestion();
}

void TForm1::cmdMoveQuestion(int step)
{
    const int row = lstQuestions->currentRow();
    m_document->MoveQuestion(row, row + step);
}

void TForm1::cmdDuplicateQuestion()
{
    m_document->DuplicateQuestion(lstQuestions->currentRow());
}
