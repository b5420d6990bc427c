/*
 * Shows up to ten answer rows that are built once and then shown, hidden and laid out by hand,
 * plus one shared inline editor placed over the row being typed. Every user action goes out as a
 * signal and only becomes real when the owner calls setAnswers() or setAnswerText() back. The
 * m_awaited flag carries an add or a remove across that round trip so that the right row reopens.
 * Arrange() runs after each change, and PlaceEditor() sets the editor's geometry from the labels
 * it has just placed.
 */
#include "AnswersEditor.h"

#include "HoverHighlight.h"
#include "Memo.h"
#include "ReturnKeyMemo.h"
#include "WrapLabel.h"
#include "WrappedText.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>

namespace {

constexpr int kRadioLeft = 14;
constexpr int kFirstTop = 8;
constexpr int kGap = 18;
constexpr int kLabelGapAfterRadio = 6;
constexpr int kRightMargin = 8;
constexpr int kRemoveSize = 22;
// The editor stands a little round its answer's text and a line below it,
// so that what is typed wraps as the answer will show it.
constexpr int kEditorOverhang = 4;
constexpr int kEditorExtraHeight = 30;

// Maps a row index to its letter: 0 gives 'A' and 9 gives 'J', which covers kMaxAnswers.
QChar Letter(int n)
{
    return QChar(u'A' + n);
}

} // namespace

AnswersEditor::AnswersEditor(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("wAnswers"));
    m_content->setAutoFillBackground(false);
    setWidget(m_content);

    // Radio ids are the row indices, which lets eventFilter() find the row of a focused radio
    // through id().
    m_radios = new QButtonGroup(this);
    for (int n = 0; n < kMaxAnswers; ++n)
        AddRow(n);

    mmoAnswer = new ReturnKeyMemo(m_content);
    mmoAnswer->setObjectName(QStringLiteral("mmoOdp"));
    mmoAnswer->setTabChangesFocus(true);
    mmoAnswer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmoAnswer->setToolTip(QStringLiteral("Enter – następna odpowiedź, Alt+Delete – usuń odpowiedź, "
                                         "Esc – zakończ edycję"));
    HighlightOnHover(mmoAnswer, Qt::white, Qt::white);
    mmoAnswer->installEventFilter(this);
    mmoAnswer->hide();
    connect(mmoAnswer, &QPlainTextEdit::textChanged, this, &AnswersEditor::mmoAnswerChange);
    connect(mmoAnswer, &ReturnKeyMemo::returnPressed, this, &AnswersEditor::mmoAnswerKeyPress);

    btnAddAnswer = new QPushButton(QStringLiteral("+ dodaj odpowiedź"), m_content);
    btnAddAnswer->setObjectName(QStringLiteral("btnAddAnswer"));
    btnAddAnswer->setAccessibleName(QStringLiteral("Dodaj odpowiedź"));
    btnAddAnswer->setToolTip(QStringLiteral("Dodaj odpowiedź (najwyżej %1)").arg(kMaxAnswers));
    btnAddAnswer->setAutoDefault(false);
    connect(btnAddAnswer, &QPushButton::clicked, this, &AnswersEditor::btnAddAnswerClick);

    // With an empty list, count() is 0, so every row and shortcut starts hidden and disabled.
    setAnswers({}, -1);
}

void AnswersEditor::AddRow(int n)
{
    Row row;
    const QString letter(Letter(n));
    row.radio = new QRadioButton(letter, m_content);
    // The design named the three of old rb1 to rb3 and jvlblOdpA to C.
    row.radio->setObjectName(QStringLiteral("rb%1").arg(n + 1));
    row.radio->setAccessibleName(QStringLiteral("Odpowiedź %1 jest poprawna").arg(letter));
    row.radio->setToolTip(QStringLiteral("Poprawna odpowiedź – Alt+%1; Enter lub F2 – edytuj odpowiedź").arg(letter));
    row.radio->installEventFilter(this);
    m_radios->addButton(row.radio, n);
    // Only a choice of the user tells the owner: a click on the answer
    // already checked changes nothing.
    connect(row.radio, &QAbstractButton::clicked, this, [this, n] { rbAnswerClick(n); });

    row.label = new WrapLabel(m_content);
    row.label->setObjectName(QStringLiteral("jvlblOdp%1").arg(letter));
    row.label->setToolTip(QStringLiteral("Kliknij, aby edytować odpowiedź %1").arg(letter));
    connect(row.label, &WrapLabel::clicked, this, [this, n] { lblAnswerClick(n); });

    row.remove = new QToolButton(m_content);
    row.remove->setObjectName(QStringLiteral("btnRemoveAnswer%1").arg(letter));
    row.remove->setText(QStringLiteral("×"));
    row.remove->setAutoRaise(true);
    row.remove->setAccessibleName(QStringLiteral("Usuń odpowiedź %1").arg(letter));
    row.remove->setToolTip(QStringLiteral("Usuń odpowiedź %1 (w edytowanej odpowiedzi: Alt+Delete)").arg(letter));
    row.remove->setFocusPolicy(Qt::StrongFocus);
    row.remove->resize(kRemoveSize, kRemoveSize);
    connect(row.remove, &QToolButton::clicked, this, [this, n] { btnRemoveAnswerClick(n); });

    // The window's key, so that the correct answer can be set from the
    // question's text as well; only while the answers are shown.
    row.choose = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_A + n)), this);
    row.choose->setContext(Qt::WindowShortcut);
    connect(row.choose, &QShortcut::activated, this, [this, n] { ChooseCorrect(n); });
    m_rows.push_back(row);
}

void AnswersEditor::setAnswers(const QStringList& texts, int correct, const QList<bool>& placeholders)
{
    const int before = count();
    m_texts = texts.mid(0, kMaxAnswers);
    // The flags are cut or padded with false to exactly count() entries, because editAnswer() and
    // mmoAnswerChange() index them by row.
    m_placeholders = placeholders.mid(0, count());
    while (m_placeholders.size() < count())
        m_placeholders << false;
    // An index outside the shown rows, such as 3 with only 3 answers, falls back to -1 and no row
    // is checked.
    m_correct = correct >= 0 && correct < count() ? correct : -1;

    for (int n = 0; n < kMaxAnswers; ++n) {
        const Row& row = m_rows[size_t(n)];
        const bool shown = n < count();
        row.radio->setVisible(shown);
        row.label->setVisible(shown);
        row.remove->setVisible(shown);
        row.remove->setEnabled(count() > kMinAnswers);
        row.choose->setEnabled(shown);
        if (shown)
            row.label->setText(m_texts[n]);
    }
    btnAddAnswer->setEnabled(count() < kMaxAnswers);
    ShowCorrect();

    // The flag is cleared before editAnswer() runs, so a later setAnswers() unrelated to this
    // request cannot reopen a row.
    const Awaited awaited = m_awaited;
    m_awaited = Awaited::Nothing;
    if (awaited == Awaited::Added && count() > before) {
        editAnswer(count() - 1);
    } else if (awaited == Awaited::Removed && count() < before && count() > 0) {
        editAnswer(qMin(m_awaitedAnswer, count() - 1));
    } else if (m_edited >= count()) {
        closeEditor();
    } else if (m_edited >= 0 && MemoText(mmoAnswer) != m_texts[m_edited]) {
        // Blocked so that writing the owner's text does not call mmoAnswerChange(), which would
        // clear the placeholder flag and echo an edit straight back.
        const QSignalBlocker blocker(mmoAnswer);
        PutText(mmoAnswer, m_texts[m_edited]);
        mmoAnswer->moveCursor(QTextCursor::End);
    }
    Arrange();
}

void AnswersEditor::setAnswerText(int n, const QString& text, bool placeholder)
{
    if (n < 0 || n >= count())
        return;
    m_texts[n] = text;
    m_placeholders[n] = placeholder;
    m_rows[size_t(n)].label->setText(text);
    if (n == m_edited && MemoText(mmoAnswer) != text) {
        const QSignalBlocker blocker(mmoAnswer);
        PutText(mmoAnswer, text);
        mmoAnswer->moveCursor(QTextCursor::End);
    }
    Arrange();
}

void AnswersEditor::ShowCorrect()
{
    // Checking from here emits no clicked(): showing never asks anything.
    m_radios->setExclusive(false);
    for (int n = 0; n < kMaxAnswers; ++n)
        m_rows[size_t(n)].radio->setChecked(n == m_correct);
    m_radios->setExclusive(true);
}

void AnswersEditor::editAnswer(int n)
{
    if (n < 0 || n >= count())
        return;
    m_edited = n;
    {
        // Blocked so that loading the text is not taken for typing, which would clear the
        // placeholder flag and emit answerTextEdited().
        const QSignalBlocker blocker(mmoAnswer);
        mmoAnswer->setWordWrapMode(WrapModeFor(m_texts[n]));
        PutText(mmoAnswer, m_texts[n]);
    }
    mmoAnswer->setAccessibleName(QStringLiteral("Treść odpowiedzi %1").arg(Letter(n)));
    mmoAnswer->show();
    mmoAnswer->raise();
    // Arranged before the cursor is placed, so the row makes room and PlaceEditor() gives the
    // editor its size before it scrolls into view.
    Arrange();
    // A text the program wrote is there to be replaced; the user's own is
    // typed on at its end.
    if (m_placeholders[n])
        mmoAnswer->selectAll();
    else
        mmoAnswer->moveCursor(QTextCursor::End);
    mmoAnswer->setFocus();
    ensureWidgetVisible(mmoAnswer, 0, kGap);
}

QPlainTextEdit* AnswersEditor::answerField() const
{
    return mmoAnswer;
}

void AnswersEditor::closeEditor()
{
    if (m_edited < 0)
        return;
    const bool hadFocus = mmoAnswer->hasFocus();
    const int edited = m_edited;
    // Cleared before hiding, so that Arrange() below drops the extra height of the edited row. The
    // focus moves to the row's radio only if that row still exists.
    m_edited = -1;
    mmoAnswer->hide();
    if (hadFocus && edited < count())
        m_rows[size_t(edited)].radio->setFocus();
    Arrange();
}

void AnswersEditor::Arrange()
{
    const int width = viewport()->width();
    int top = kFirstTop;
    for (int n = 0; n < count(); ++n) {
        const Row& row = m_rows[size_t(n)];
        row.radio->adjustSize();
        const int labelLeft = kRadioLeft + row.radio->width() + kLabelGapAfterRadio;
        // Example: a viewport 400 wide and a radio 30 wide give labelLeft 14 + 30 + 6 = 50 and a
        // label width of 400 - 50 - 22 - 16 = 312. It never drops below 40.
        const int labelWidth = qMax(40, width - labelLeft - kRemoveSize - 2 * kRightMargin);
        // Measured at the width it may take, as its text wraps there.
        row.label->resize(labelWidth, row.label->height());
        row.label->setAutoSize(false);
        row.label->setAutoSize(true);
        row.label->move(labelLeft, top);
        // The radio is centred on the label's first text line, not on the whole wrapped label.
        row.radio->move(kRadioLeft, top + (QFontMetrics(font()).height() - row.radio->height()) / 2);
        row.remove->move(width - kRightMargin - kRemoveSize, top);
        int height = qMax(row.label->height(), row.radio->height());
        if (n == m_edited)
            height = qMax(height, row.label->height() + kEditorExtraHeight - kGap / 2);
        top += height + kGap;
    }
    btnAddAnswer->adjustSize();
    btnAddAnswer->move(kRadioLeft, top);
    // The content is resized by hand because setWidgetResizable(false) leaves its size to this
    // code. That size is what the scroll area scrolls over.
    m_content->resize(width, top + btnAddAnswer->height() + kFirstTop);
    PlaceEditor();
}

void AnswersEditor::PlaceEditor()
{
    if (m_edited < 0)
        return;
    const Row& row = m_rows[size_t(m_edited)];
    // The right edge works out to remove->x() - 2, so the editor never covers the remove button,
    // while its left edge stands kEditorOverhang before the label.
    const int width = row.remove->x() - row.label->x() + kEditorOverhang - 2;
    mmoAnswer->setGeometry(row.label->x() - kEditorOverhang, row.label->y() - 2, width,
                           row.label->height() + kEditorExtraHeight);
}

void AnswersEditor::ChooseCorrect(int n)
{
    if (n < 0 || n >= count())
        return;
    // Checked even when it is already correct, because the Alt shortcut reaches here without the
    // radio having been clicked.
    m_rows[size_t(n)].radio->setChecked(true);
    if (n == m_correct)
        return;
    m_correct = n;
    emit correctChosen(n);
}

void AnswersEditor::rbAnswerClick(int n)
{
    ChooseCorrect(n);
}

void AnswersEditor::lblAnswerClick(int n)
{
    editAnswer(n);
}

void AnswersEditor::btnRemoveAnswerClick(int n)
{
    // Alt+Delete in the editor also arrives here, with the edited row, so the minimum is checked
    // here as well.
    if (count() <= kMinAnswers)
        return;
    // The answer that was open reopens where it now stands.
    if (m_edited >= 0) {
        m_awaited = Awaited::Removed;
        m_awaitedAnswer = m_edited > n ? m_edited - 1 : m_edited;
    }
    emit removeRequested(n);
}

void AnswersEditor::btnAddAnswerClick()
{
    if (count() >= kMaxAnswers)
        return;
    m_awaited = Awaited::Added;
    emit addRequested();
}

void AnswersEditor::mmoAnswerChange()
{
    if (m_edited < 0)
        return;
    const QString text = MemoText(mmoAnswer);
    m_texts[m_edited] = text;
    // Once the user types, the text is theirs: reopening it later puts the cursor at its end
    // instead of selecting it all.
    m_placeholders[m_edited] = false;
    m_rows[size_t(m_edited)].label->setText(text);
    // A line more or less moves the answers below at once.
    Arrange();
    emit answerTextEdited(m_edited, text);
}

void AnswersEditor::mmoAnswerKeyPress()
{
    if (m_edited + 1 < count()) {
        editAnswer(m_edited + 1);
        return;
    }
    closeEditor();
    emit walkedPastLast();
}

void AnswersEditor::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    Arrange();
}

void AnswersEditor::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    // A font given after the parts were placed changes every size: the
    // "dodaj odpowiedź" button would cut its caption.
    if (event->type() == QEvent::FontChange)
        Arrange();
}

bool AnswersEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QScrollArea::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == mmoAnswer) {
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::AltModifier) {
            btnRemoveAnswerClick(m_edited);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            closeEditor();
            return true;
        }
        // Other keys go on to the editor, so Enter still reaches ReturnKeyMemo's returnPressed.
        return false;
    }
    // id() gives -1 for anything that is not one of the radios, including a null from the cast, so
    // only radios open an answer.
    const int n = m_radios->id(qobject_cast<QAbstractButton*>(watched));
    const bool opens = key->key() == Qt::Key_F2 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (n >= 0 && opens && key->modifiers() == Qt::NoModifier) {
        editAnswer(n);
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}
