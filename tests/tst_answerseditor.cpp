// The answers editor through its window: two to ten answers shown and
// scrolled, typed in place with the Enter walk, added and removed, the
// correct one chosen by click and by Alt+letter, and a text the program
// wrote selected so that typing replaces it. The owner of the answers is
// played here by a small fake that applies what the widget asks.

#include "ui/AnswersEditor.h"
#include "ui/Memo.h"
#include "ui/ReturnKeyMemo.h"
#include "ui/WrapLabel.h"

#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// Builds count texts "Odpowiedź A", "Odpowiedź B" and so on, the letter being 'A' + n, so a count
// of 10 ends at "Odpowiedź J"; the tests compare labels and edited texts against these strings.
QStringList Answers(int count)
{
    QStringList texts;
    for (int n = 0; n < count; ++n)
        texts << QStringLiteral("Odpowiedź %1").arg(QChar(u'A' + n));
    return texts;
}

// Applies every request of the widget to its own list and tells it back,
// as the document does.
struct Owner
{
    // Connects every request before the first tell(), so the widget starts out showing the owner's
    // list with answer A (correct = 0) marked right; each lambda uses the editor as its context,
    // so the connections go away with the editor.
    explicit Owner(AnswersEditor& editor, int count)
        : editor(editor), texts(Answers(count))
    {
        // Text edits only update the owner's list and, unlike add and remove, are not sent back
        // through setAnswers.
        QObject::connect(&editor, &AnswersEditor::answerTextEdited, &editor,
                         [this](int n, const QString& text) { texts[n] = text; });
        QObject::connect(&editor, &AnswersEditor::correctChosen, &editor, [this](int n) { correct = n; });
        QObject::connect(&editor, &AnswersEditor::addRequested, &editor, [this] {
            texts << QString();
            tell();
        });
        QObject::connect(&editor, &AnswersEditor::removeRequested, &editor, [this](int n) {
            texts.removeAt(n);
            // Keeps the correct mark on the same answer after the list shrinks: with correct 3,
            // removing 1 gives 2, removing 3 gives -1 (none), and removing 4 leaves 3.
            correct = correct == n ? -1 : correct > n ? correct - 1 : correct;
            tell();
        });
        tell();
    }
    // Sends the whole list and the correct index; tests that change correct directly must call
    // this afterwards for the widget to see it.
    void tell() { editor.setAnswers(texts, correct); }

    AnswersEditor& editor;
    QStringList texts;
    int correct = 0;
};

} // namespace

class tst_AnswersEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsEveryAnswerAndScrolls_data();
    void showsEveryAnswerAndScrolls();
    void chooseTheCorrectAnswer_data();
    void chooseTheCorrectAnswer();
    void addOpensTheNewAnswerUpToTen();
    void aFontGivenLaterKeepsTheCaptionWhole();
    void removeByButtonAndByKeyDownToTwo();
    void enterWalksThroughTheAnswers();
    void placeholderIsSelectedUsersTextIsNot_data();
    void placeholderIsSelectedUsersTextIsNot();

private:
    // Looks a widget up by object name anywhere under the editor; qFatal stops the whole run, not
    // just the current test, when a name is not found.
    template <typename T = QWidget>
    T* child(const QString& name) const
    {
        auto* found = m_editor->findChild<T*>(name);
        if (!found)
            qFatal("no %s", qPrintable(name));
        return found;
    }
    // The answer being typed is edited in this one memo; the tests use its focus and visibility to
    // see which answer is open, if any.
    ReturnKeyMemo* memo() const { return child<ReturnKeyMemo>(QStringLiteral("mmoOdp")); }
    // Scrolls the label into view first, since with six or more answers the lower ones can lie
    // outside the viewport and a click there would not reach them; clicking near the label's
    // top-left corner opens that answer for typing.
    void clickAnswer(QChar letter)
    {
        auto* label = child<WrapLabel>(QStringLiteral("jvlblOdp") + letter);
        m_editor->ensureWidgetVisible(label);
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, 4));
    }

    // The window owns the editor as its child, so resetting it deletes both; m_editor is only a
    // pointer into it.
    std::unique_ptr<QWidget> m_window;
    AnswersEditor* m_editor = nullptr;
};

// Runs before every test function and every data row, so no answers, focus or scroll position
// carry over from the previous one.
void tst_AnswersEditor::init()
{
    m_window = std::make_unique<QWidget>();
    // At 560x260 the data rows expect four answers to fit without scrolling and six to need the
    // scroll bar.
    m_window->resize(560, 260);
    m_editor = new AnswersEditor(m_window.get());
    m_editor->setGeometry(0, 0, 560, 260);
    m_window->show();
    // Key clicks and focus checks only reach the widgets once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void tst_AnswersEditor::cleanup()
{
    m_window.reset();
}

// Rows give the number of answers, the index of the correct one (-1 for none) and whether the list
// must scroll.
void tst_AnswersEditor::showsEveryAnswerAndScrolls_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("correct");
    QTest::addColumn<bool>("scrolls");

    QTest::newRow("true/false") << 2 << 1 << false;
    QTest::newRow("A-D, D right") << 4 << 3 << false;
    QTest::newRow("A-F, F right") << 6 << 5 << true;
    QTest::newRow("A-J, none right") << 10 << -1 << true;
}

void tst_AnswersEditor::showsEveryAnswerAndScrolls()
{
    QFETCH(int, count);
    QFETCH(int, correct);
    QFETCH(bool, scrolls);

    m_editor->setAnswers(Answers(count), correct);
    // Goes over all kMaxAnswers slots, not just count, so the slots past the last answer are
    // checked to be hidden; radios are numbered from 1 (rb1 for A) while labels carry the letter.
    for (int n = 0; n < AnswersEditor::kMaxAnswers; ++n) {
        const QChar letter(u'A' + n);
        auto* radio = child<QRadioButton>(QStringLiteral("rb%1").arg(n + 1));
        auto* label = child<WrapLabel>(QStringLiteral("jvlblOdp") + letter);
        QCOMPARE(radio->isVisible(), n < count);
        QCOMPARE(label->isVisible(), n < count);
        if (n >= count)
            continue;
        QCOMPARE(radio->text(), QString(letter));
        QCOMPARE(radio->isChecked(), n == correct);
        QCOMPARE(label->text(), QStringLiteral("Odpowiedź %1").arg(letter));
        // Each radio's tooltip names its Alt+letter shortcut.
        QVERIFY(radio->toolTip().contains(QStringLiteral("Alt+") + letter));
        // No two answers overlap.
        if (n > 0)
            QVERIFY(label->y() > child<WrapLabel>(QStringLiteral("jvlblOdp") + QChar(u'A' + n - 1))->geometry().bottom());
    }
    // A scroll bar maximum above zero means the answers are taller than the viewport.
    QCOMPARE(m_editor->verticalScrollBar()->maximum() > 0, scrolls);
    // Even with the fewest answers, none can be removed.
    QCOMPARE(child<QToolButton>(QStringLiteral("btnRemoveAnswerA"))->isEnabled(), count > 2);
    // Adding stops at ten answers.
    QCOMPARE(child<QPushButton>(QStringLiteral("btnAddAnswer"))->isEnabled(), count < 10);
}

void tst_AnswersEditor::chooseTheCorrectAnswer_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("fromTheAnswerText");

    QTest::newRow("click on F") << false << false;
    QTest::newRow("Alt+F") << true << false;
    QTest::newRow("Alt+F while typing an answer") << true << true;
}

void tst_AnswersEditor::chooseTheCorrectAnswer()
{
    QFETCH(bool, byKey);
    QFETCH(bool, fromTheAnswerText);

    // Starts with D (index 3) marked right, so choosing F (index 5) is a real change that the spy
    // must see exactly once.
    Owner owner(*m_editor, 6);
    owner.correct = 3;
    owner.tell();
    QSignalSpy chosen(m_editor, &AnswersEditor::correctChosen);
    // Opening B first puts focus in the memo, so the Alt+F row checks that the shortcut works
    // while typing.
    if (fromTheAnswerText)
        clickAnswer(u'B');
    auto* radioF = child<QRadioButton>(QStringLiteral("rb6"));
    const auto chooseF = [&] {
        if (byKey) {
            // Sends Alt+F to whichever widget holds focus, falling back to the editor, the way a
            // real key press would arrive.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_editor, Qt::Key_F,
                            Qt::AltModifier);
        } else {
            m_editor->ensureWidgetVisible(radioF);
            // Clicks near the radio's left edge, halfway down, after scrolling F into view.
            QTest::mouseClick(radioF, Qt::LeftButton, {}, QPoint(6, radioF->height() / 2));
        }
    };
    chooseF();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 5);
    QCOMPARE(owner.correct, 5);
    QVERIFY(radioF->isChecked());
    QVERIFY(!child<QRadioButton>(QStringLiteral("rb4"))->isChecked());
    // Typing goes on where it was.
    QCOMPARE(m_editor->editedAnswer(), fromTheAnswerText ? 1 : -1);
    // Choosing it again, or a letter beyond the answers, asks nothing.
    chooseF();
    // G would be the seventh answer, but only A to F exist, so this must not emit correctChosen
    // either.
    QTest::keyClick(m_window.get(), Qt::Key_G, Qt::AltModifier);
    QCOMPARE(chosen.count(), 1);
}

void tst_AnswersEditor::aFontGivenLaterKeepsTheCaptionWhole()
{
    Owner owner(*m_editor, 3);
    auto* add = child<QPushButton>(QStringLiteral("btnAddAnswer"));
    // The page gives its font once the editor has laid itself out.
    QFont large = m_editor->font();
    large.setPixelSize(22);
    m_editor->setFont(large);
    // QTRY waits for the relayout that follows the font change.
    QTRY_VERIFY(add->width() >= add->sizeHint().width());
    // The caption's advance being less than the button's width means no part of it is clipped.
    QVERIFY(add->fontMetrics().horizontalAdvance(add->text()) < add->width());
}

void tst_AnswersEditor::addOpensTheNewAnswerUpToTen()
{
    // Starting at eight lets one click and one key press reach the limit of ten.
    Owner owner(*m_editor, 8);
    QSignalSpy added(m_editor, &AnswersEditor::addRequested);
    auto* add = child<QPushButton>(QStringLiteral("btnAddAnswer"));
    m_editor->ensureWidgetVisible(add);
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(added.count(), 1);
    // The count is nine because Owner appended an empty text and told the editor back.
    QCOMPARE(m_editor->count(), 9);
    QCOMPARE(m_editor->editedAnswer(), 8);
    // QTRY allows focus to arrive after the click returns.
    QTRY_VERIFY(memo()->hasFocus());
    QTest::keyClicks(memo(), "Nic z tych");
    // Each key click emits answerTextEdited, and Owner stores the latest text at index 8, the
    // ninth answer, shown as label I.
    QCOMPARE(owner.texts.value(8), QStringLiteral("Nic z tych"));
    QCOMPARE(child<WrapLabel>(QStringLiteral("jvlblOdpI"))->text(), QStringLiteral("Nic z tych"));

    // By keyboard: Tab from the last answer reaches the button.
    add->setFocus();
    // Space on a focused push button clicks it.
    QTest::keyClick(add, Qt::Key_Space);
    QCOMPARE(m_editor->count(), 10);
    QCOMPARE(m_editor->editedAnswer(), 9);
    QVERIFY(!add->isEnabled());
    QCOMPARE(added.count(), 2);
}

void tst_AnswersEditor::removeByButtonAndByKeyDownToTwo()
{
    // D (index 3) is marked right before removing B, so Owner's index shift moves the mark to
    // index 2.
    Owner owner(*m_editor, 4);
    owner.correct = 3;
    owner.tell();
    QSignalSpy removed(m_editor, &AnswersEditor::removeRequested);
    // Each remove button carries its answer's letter; B is index 1.
    QTest::mouseClick(child<QToolButton>(QStringLiteral("btnRemoveAnswerB")), Qt::LeftButton);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).toInt(), 1);
    QCOMPARE(owner.texts, (QStringList{"Odpowiedź A", "Odpowiedź C", "Odpowiedź D"}));
    // D, now third, is still the correct one.
    QVERIFY(child<QRadioButton>(QStringLiteral("rb3"))->isChecked());

    // Alt+Delete while typing removes the answer typed; the next one opens
    // in its place.
    clickAnswer(u'A');
    // A is open in the memo, so Alt+Delete removes A; C, now at index 0, opens in the memo in its
    // place.
    QTest::keyClick(memo(), Qt::Key_Delete, Qt::AltModifier);
    QCOMPARE(removed.count(), 2);
    QCOMPARE(owner.texts, (QStringList{"Odpowiedź C", "Odpowiedź D"}));
    QCOMPARE(m_editor->editedAnswer(), 0);
    QCOMPARE(MemoText(memo()), QStringLiteral("Odpowiedź C"));

    // Two is the fewest.
    QTest::keyClick(memo(), Qt::Key_Delete, Qt::AltModifier);
    // With two answers left, Alt+Delete asks for nothing, so the spy stays at two and the remove
    // buttons are disabled.
    QVERIFY(!child<QToolButton>(QStringLiteral("btnRemoveAnswerA"))->isEnabled());
    QCOMPARE(removed.count(), 2);
    QCOMPARE(m_editor->count(), 2);
}

void tst_AnswersEditor::enterWalksThroughTheAnswers()
{
    // Walks six answers with Return; after F the editor emits walkedPastLast once and closes the
    // memo.
    Owner owner(*m_editor, 6);
    QSignalSpy past(m_editor, &AnswersEditor::walkedPastLast);
    // Opening A by code starts the walk without a click.
    m_editor->editAnswer(0);
    for (int n = 0; n < 6; ++n) {
        QCOMPARE(m_editor->editedAnswer(), n);
        QTRY_VERIFY(memo()->hasFocus());
        // The open answer is in view, however far down it is.
        const QRect shown = memo()->geometry().translated(0, -m_editor->verticalScrollBar()->value());
        QVERIFY(m_editor->viewport()->rect().contains(shown.topLeft()));
        // End and then "!" append to each answer in turn, so F ends as "Odpowiedź F!".
        QTest::keyClick(memo(), Qt::Key_End);
        QTest::keyClicks(memo(), "!");
        QTest::keyClick(memo(), Qt::Key_Return);
    }
    QCOMPARE(past.count(), 1);
    QCOMPARE(m_editor->editedAnswer(), -1);
    QVERIFY(!memo()->isVisible());
    QCOMPARE(owner.texts.value(5), QStringLiteral("Odpowiedź F!"));
    // Enter on a radio button opens its answer.
    auto* radioC = child<QRadioButton>(QStringLiteral("rb3"));
    radioC->setFocus();
    // Return on a focused radio opens its answer: rb3 is C, index 2.
    QTest::keyClick(radioC, Qt::Key_Return);
    QCOMPARE(m_editor->editedAnswer(), 2);
}

void tst_AnswersEditor::placeholderIsSelectedUsersTextIsNot_data()
{
    QTest::addColumn<bool>("placeholder");
    QTest::addColumn<QString>("result");

    // Rows say whether B holds text the program wrote and what text must come out after typing
    // "Paris".
    QTest::newRow("the program's text is replaced") << true << "Paris";
    QTest::newRow("the user's text is typed on") << false << "Odpowiedź BParis";
}

void tst_AnswersEditor::placeholderIsSelectedUsersTextIsNot()
{
    QFETCH(bool, placeholder);
    QFETCH(QString, result);

    QSignalSpy edited(m_editor, &AnswersEditor::answerTextEdited);
    // The third argument marks, per answer, whether its text was written by the program; here only
    // B may be.
    m_editor->setAnswers(Answers(3), 0, {false, placeholder, false});
    clickAnswer(u'B');
    // A selected placeholder is replaced by the first key typed; the user's own text is not
    // selected, so typing goes on after it.
    QCOMPARE(memo()->textCursor().selectedText(), placeholder ? QStringLiteral("Odpowiedź B") : QString());
    QTest::keyClicks(memo(), "Paris");
    // The last emission carries B's index and its whole text after the five key clicks.
    QCOMPARE(edited.last().at(0).toInt(), 1);
    QCOMPARE(edited.last().at(1).toString(), result);
    // Once typed, the text is the user's: opened again, it is not selected.
    QTest::keyClick(memo(), Qt::Key_Escape);
    clickAnswer(u'B');
    QVERIFY(!memo()->textCursor().hasSelection());
}

QTEST_MAIN(tst_AnswersEditor)
#include "tst_answerseditor.moc"
