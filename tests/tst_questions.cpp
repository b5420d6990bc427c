// The question editor: the question list, the question text, the answers
// with their inline editor and radio buttons, adding and deleting questions
// and the splitter.

#include "Fixtures.h"
#include "MainWindow.h"
#include "TestSupport.h"

#include "app/QuestionListModel.h"
#include "app/TForm1.h"
#include "app/TestDocument.h"
#include "ui/QuestionItemDelegate.h"
#include "ui/QuestionList.h"
#include "ui/WrapLabel.h"
#include "ui/WrappedText.h"

#include <QAccessible>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

// Holds one answer for QuestionBlock: the text goes into the file bytes as given, so it must
// already be in the file's encoding and hold no CR LF of its own, or it would split the answer's
// line in two.
struct Answer
{
    QByteArray text;
    // Written as a decimal number. In these tests a nonzero score marks the answer whose radio
    // button shows checked, and scores such as 2 or 3 check that showing or re-clicking keeps the
    // number instead of resetting it to 1.
    int score;
};

// One question block of a test file (Windows-1250, CR LF).
QByteArray QuestionBlock(const QByteArray& text, const QList<Answer>& answers)
{
    // The answer-count line is derived from answers.size(), so a block always declares exactly as
    // many answers as follow it; three answers give "3" and three answer sub-blocks. The two,
    // four, six and eight space indents match the saved fragments the tests search for.
    QByteArray block = "  [PYTANIE]\r\n"
                       "    [TRE\x8C\xC6_PYTANIA]" + text + "\r\n"
                       "    [RODZAJ_PYTANIA]Jednokrotnego wyboru\r\n"
                       "    [ROZMIAR_CZCIONKI]0\r\n"
                       "    [ILE_ODPOWIEDZI]" + QByteArray::number(answers.size()) + "\r\n";
    // Each answer contributes a header line, then its text line, then its score line, in that
    // order; savedFile checks look for a text line directly followed by its score line.
    for (const Answer& answer : answers) {
        block += "      [ODPOWIED\x8F]\r\n"
                 "        [TRE\x8C\xC6_ODPOWIEDZI]" + answer.text + "\r\n"
                 "        [PUNKTACJA_ODPOWIEDZI]" + QByteArray::number(answer.score) + "\r\n";
    }
    // The end-of-answers marker closes the block even for an empty answer list.
    return block + "    [ODPOWIEDZI_KONIEC]\r\n";
}

// A whole test file holding the given question blocks.
QByteArray TestFile(const QList<QByteArray>& questions)
{
    // The head of the default test, titled "Próba".
    QByteArray file = DefaultTestFile.left(DefaultTestFile.indexOf("[ILE_PYTA\xD1]"));
    // The literal is split in two so that the hex escape ends after its two digits; written as one
    // literal, the following "ba" would be read as more hex digits of the same escape.
    file.replace("Tytu\xB3 testu", "Pr\xF3" "ba");
    // The question count comes from questions.size(), so TestFile({}) gives a count of 0, the case
    // testWithoutQuestions relies on.
    file += "[ILE_PYTA\xD1]" + QByteArray::number(questions.size()) + "\r\n";
    // Blocks are appended in list order, so questions[n] becomes row n of the question list once
    // the file is opened.
    for (const QByteArray& question : questions)
        file += question;
    // Both closing markers follow the last block, so they are also written when there are no
    // questions.
    return file + "  [PYTANIA_KONIEC]\r\n"
                  "[TEST_KONIEC]\r\n";
}

// "Q1" ... "Qn", each with A correct.
QByteArray NumberedTest(int count)
{
    // The questions are given texts "Q1" to "Qn". For example, count 5 gives Q1 to Q5, which the
    // delete and drag tables name by rows 0 to 4.
    QList<QByteArray> questions;
    for (int n = 1; n <= count; ++n)
        questions << QuestionBlock("Q" + QByteArray::number(n), {{"a", 1}, {"b", 0}, {"c", 0}});
    return TestFile(questions);
}

// Types text key by key; QTest::keyClicks takes Latin-1 only.
void Type(QWidget* widget, const QString& text)
{
    // Each QChar goes as its own key event carrying only event text, with no key code to trigger
    // shortcuts. A character outside the Basic Multilingual Plane would go as two surrogate
    // events.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

// Lists the scores in answer order; comparing against a whole expected list also checks the number
// of answers.
QList<int> Scores(const TQuestion* question)
{
    QList<int> scores;
    for (const auto& answer : question->Answers)
        scores << answer->Score;
    return scores;
}

} // namespace

// init gives each test function, and each data row, a fresh MainWindow, and cleanup destroys it,
// so no widget state, queued prompt answer or message passes from one case to the next. The *_data
// slots feed rows to the test of the same name.
class tst_Questions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void enterWalksQuestionAndAnswers();
    void clickedAnswerOpensTheEditorOverIt();
    void answersShowTheyAreEditable_data();
    void answersShowTheyAreEditable();
    void answersMakeRoomWhileALongAnswerIsTyped_data();
    void answersMakeRoomWhileALongAnswerIsTyped();
    void radioButtonChoosesTheCorrectAnswer();
    void userSelectionShowsTheQuestionOnce();
    void deletingSelectsTheQuestionInItsPlace_data();
    void deletingSelectsTheQuestionInItsPlace();
    void lastQuestionCannotBeDeleted();
    void addingSelectsTheNewQuestion();
    void draggedQuestionMovesInOneStep_data();
    void draggedQuestionMovesInOneStep();
    void typingUpdatesTheQuestionAndItsItem();
    void pastedLineBreaksAreKept();
    void itemHeightsFollowTheWrappedText();
    void splitterReleaseMeasuresTheListAnew();
    void buttonsStayWholeAndReachable_data();
    void buttonsStayWholeAndReachable();
    void showingAQuestionKeepsItsScores();
    void questionWithoutCorrectAnswerChecksNoRadio();
    void testWithoutQuestions();
    void questionsWithOtherAnswerCounts_data();
    void questionsWithOtherAnswerCounts();
    void sixAnswersEditedAndKeyedThroughTheWindow();
    void enterAndNewQuestionSelectPlaceholders();
    void charactersTheFileCannotHoldAreNamed();

private:
    // Opens `fileBytes` as a test and walks to the question editor.
    void openOnQuestionsPage(const QByteArray& fileBytes);
    // Steps back to the properties page, which writes the file.
    QByteArray savedFile();
    // Looks a widget up by object name under the window each time it is called, so the helpers
    // below never hold a pointer across page changes.
    template<typename T = QWidget>
    T* child(const char* name) const;
    QuestionList* list() const { return child<QuestionList>("lstQuestions"); }
    // Reads the display role of column 0. The tests expect this text to be the question text
    // followed by one '\n'.
    QString itemText(int row) const { return list()->model()->index(row, 0).data().toString(); }
    // Gives the row's rectangle in viewport coordinates, the frame used for clicks, drop points
    // and item heights.
    QRect itemRect(int row) const { return list()->visualRect(list()->model()->index(row, 0)); }
    // The question text memo, which the tests click into, type into and check after each question
    // is shown.
    QPlainTextEdit* mmo1() const { return child<QPlainTextEdit>("mmo1"); }
    // The inline answer editor, which the tests expect to be shown over the answer label being
    // edited and hidden otherwise.
    QPlainTextEdit* mmoOdp() const { return child<QPlainTextEdit>("mmoOdp"); }
    // The object name is "jvlblOdp" plus the letter, so 'C' looks up "jvlblOdpC";
    // questionsWithOtherAnswerCounts scans the letters 'A' to 'J'.
    WrapLabel* label(char answer) const;
    // Tags are 1-based positions: tag 1 belongs to answer A, so "rb3" is the button of answer C.
    QRadioButton* radio(int tag) const;
    // Selects through a real mouse click at the row's centre, so the row must lie inside the
    // viewport.
    void selectRow(int row);
    void pressEnter(QWidget* widget);

    // Owns the window under test; resetting it in cleanup destroys every widget the helpers look
    // up.
    std::unique_ptr<MainWindow> m_window;
    // The one file each test writes, opens and, through savedFile, reads back.
    QString m_path;
};

void tst_Questions::init()
{
    m_window = std::make_unique<MainWindow>();
    // The file name is fixed, so each test overwrites the same file in the form's tests folder.
    m_path = m_window->form->TestsFolder + QStringLiteral("Próba.test");
}

void tst_Questions::cleanup()
{
    m_window.reset();
}

template<typename T>
T* tst_Questions::child(const char* name) const
{
    return m_window->child<T>(name);
}

WrapLabel* tst_Questions::label(char answer) const
{
    // The temporary QByteArray lives until the end of the full expression, so constData() is valid
    // for the whole lookup.
    return child<WrapLabel>(QByteArray("jvlblOdp").append(answer).constData());
}

QRadioButton* tst_Questions::radio(int tag) const
{
    return child<QRadioButton>(QByteArray("rb").append(QByteArray::number(tag)).constData());
}

void tst_Questions::openOnQuestionsPage(const QByteArray& fileBytes)
{
    // The order matters: the file must exist and its path must be queued as the answer to the open
    // prompt before img1 is clicked, and that click is expected to open it and land on the summary
    // page.
    WriteBytes(m_path, fileBytes);
    m_window->prompts.openAnswers << m_path;
    ClickChild(m_window->form.get(), "img1");
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));
    // From the summary page, imgEdytujTest and then imgNext must lead to the question editor,
    // which the page check confirms.
    ClickChild(m_window->form.get(), "imgEdytujTest");
    ClickChild(m_window->form.get(), "imgNext");
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::QuestionsPage));
}

QByteArray tst_Questions::savedFile()
{
    // Stepping back from the question editor writes the file, so reading after the click sees
    // every edit. qFatal is used because QVERIFY expands to a bare return, which does not compile
    // in a function returning a value.
    ClickChild(m_window->form.get(), "imgPrev");
    if (m_window->form->PageIndex() != TForm1::PropertiesPage)
        qFatal("stepping back did not reach the properties page");
    return ReadBytes(m_path);
}

void tst_Questions::selectRow(int row)
{
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, itemRect(row).center());
}

void tst_Questions::pressEnter(QWidget* widget)
{
    QTest::keyClick(widget, Qt::Key_Return);
}

void tst_Questions::enterWalksQuestionAndAnswers()
{
    // One question whose first answer is correct; all three answers are non-empty, so each Enter
    // loads a different text.
    openOnQuestionsPage(TestFile({QuestionBlock("Stolica Polski", {{"Warszawa", 1}, {"Krak\xF3w", 0}, {"Gniezno", 0}})}));
    // The pointer is kept across the edits; the later checks rely on the editor changing this same
    // question object in place.
    const TQuestion* question = m_window->form->CurrentQuestion();
    QTest::mouseClick(mmo1()->viewport(), Qt::LeftButton);
    // QTRY_VERIFY polls because focus may only arrive after further events are processed.
    QTRY_VERIFY(mmo1()->hasFocus());

    // Enter in the question memo must open the editor on answer A rather than insert a line break,
    // which the unchanged text below confirms.
    pressEnter(mmo1());
    QCOMPARE(mmo1()->toPlainText(), QStringLiteral("Stolica Polski"));  // no line break typed
    QVERIFY(mmoOdp()->isVisible());
    QVERIFY(mmoOdp()->hasFocus());
    QCOMPARE(mmoOdp()->toPlainText(), QStringLiteral("Warszawa"));
    // The editor sits 4 pixels left of and 2 pixels above the label it edits; the same offset is
    // checked for every answer and in the layout test.
    QCOMPARE(mmoOdp()->geometry().topLeft(), label('A')->geometry().topLeft() + QPoint(-4, -2));

    // A second Enter moves the same editor on to answer B.
    pressEnter(mmoOdp());
    QCOMPARE(mmoOdp()->toPlainText(), QStringLiteral("Kraków"));
    QCOMPARE(mmoOdp()->geometry().topLeft(), label('B')->geometry().topLeft() + QPoint(-4, -2));
    // Every key reaches the answer and its label at once.
    Type(mmoOdp(), QStringLiteral(" i Łódź"));
    // The stored answer is compared as bytes of the file's encoding, written after each key and
    // not on leaving the editor.
    QCOMPARE(question->Answers[1]->Text, std::string("Krak\xF3w i \xA3\xF3" "d\x9F"));
    QCOMPARE(label('B')->text(), QStringLiteral("Kraków i Łódź"));
    // The editor reaches at most to the panel's right border.
    QVERIFY(mmoOdp()->geometry().right() <= child("jvpnl3")->width());

    pressEnter(mmoOdp());
    QCOMPARE(mmoOdp()->toPlainText(), QStringLiteral("Gniezno"));
    QCOMPARE(mmoOdp()->geometry().topLeft(), label('C')->geometry().topLeft() + QPoint(-4, -2));

    // Enter on the last answer closes the editor and hands focus back to the question memo.
    pressEnter(mmoOdp());
    QVERIFY(!mmoOdp()->isVisible());
    QVERIFY(mmo1()->hasFocus());
    // The walk itself changed no text: A, C and the question keep what the file held.
    QCOMPARE(question->Answers[0]->Text, std::string("Warszawa"));
    QCOMPARE(question->Answers[2]->Text, std::string("Gniezno"));
    QCOMPARE(question->Text, std::string("Stolica Polski"));

    // A click in the question text closes an open editor.
    QTest::mouseClick(label('C'), Qt::LeftButton);
    // A click on answer C's label opens the editor directly, without going through Enter.
    QVERIFY(mmoOdp()->isVisible());
    QTest::mouseClick(mmo1()->viewport(), Qt::LeftButton);
    QVERIFY(!mmoOdp()->isVisible());
}

void tst_Questions::clickedAnswerOpensTheEditorOverIt()
{
    openOnQuestionsPage(TestFile({QuestionBlock("Q", {{"pierwsza", 1}, {"druga", 0}, {"trzecia", 0}})}));
    WrapLabel* b = label('B');
    // The click lands at (5, 5) inside label B, clear of its edges.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(mmoOdp()->isVisible());
    QCOMPARE(mmoOdp()->geometry().topLeft(), b->geometry().topLeft() + QPoint(-4, -2));
    // The editor must cover the label entirely, not just start at its corner.
    QVERIFY(mmoOdp()->geometry().contains(b->geometry()));
    QCOMPARE(mmoOdp()->toPlainText(), QStringLiteral("druga"));

    // keyClicks is enough here because "!" is Latin-1.
    QTest::keyClicks(mmoOdp(), QStringLiteral("!"));
    QCOMPARE(m_window->form->CurrentQuestion()->Answers[1]->Text, std::string("druga!"));
    // Loading the editor wrote nothing into the other answers.
    QCOMPARE(m_window->form->CurrentQuestion()->Answers[0]->Text, std::string("pierwsza"));
    QCOMPARE(m_window->form->CurrentQuestion()->Answers[2]->Text, std::string("trzecia"));

    // The edit also reaches the file: answer B's line now ends in "!".
    QVERIFY(savedFile().contains("[TRE\x8C\xC6_ODPOWIEDZI]druga!\r\n"));
}

void tst_Questions::answersShowTheyAreEditable_data()
{
    QTest::addColumn<char>("answer");

    // One row per answer, so the hover frame, tooltip and Enter sequence are checked from each
    // starting answer.
    QTest::newRow("A") << 'A';
    QTest::newRow("B") << 'B';
    QTest::newRow("C") << 'C';
}

void tst_Questions::answersShowTheyAreEditable()
{
    QFETCH(char, answer);

    openOnQuestionsPage(TestFile({QuestionBlock("Q", {{"pierwsza", 1}, {"druga", 0}, {"trzecia", 0}})}));
    WrapLabel* shown = label(answer);
    // Each label's tooltip names its own letter.
    QCOMPARE(shown->toolTip(), QStringLiteral("Kliknij, aby edytować odpowiedź %1").arg(QLatin1Char(answer)));

    // The left edge, clear of the text, is framed only under the pointer.
    const QColor frame(0x7f, 0x9d, 0xb9);
    // Samples a fresh grab at x = 0, half-way down, so each call sees the hover state of that
    // moment.
    const auto edge = [shown] { return shown->grab().toImage().pixelColor(0, shown->height() / 2); };
    QVERIFY(edge() != frame);
    QTest::mouseMove(shown, QPoint(shown->width() / 2, shown->height() / 2));
    // underMouse follows enter and leave events, so the test polls until the move has been
    // delivered.
    QTRY_VERIFY(shown->underMouse());
    QCOMPARE(edge(), frame);
    // Moving onto the memo takes the pointer off the label.
    QTest::mouseMove(mmo1()->viewport(), QPoint(5, 5));
    QTRY_VERIFY(!shown->underMouse());
    QVERIFY(edge() != frame);

    // How to go on is told while the editor is open, from any answer to the last.
    QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(mmoOdp()->isVisible());
    QVERIFY(mmoOdp()->toolTip().startsWith(QStringLiteral("Enter – następna odpowiedź")));
    // Presses Enter once for each answer after the clicked one; 'A' presses twice to reach C, and
    // 'C' presses none, so the Enter below always starts from C.
    for (char next = answer; next < 'C'; ++next) {
        pressEnter(mmoOdp());
        QVERIFY(mmoOdp()->isVisible());
    }
    // Enter on C closes the editor and returns focus to the question memo, whichever answer was
    // opened first.
    pressEnter(mmoOdp());
    QVERIFY(!mmoOdp()->isVisible());
    QVERIFY(mmo1()->hasFocus());
}

void tst_Questions::answersMakeRoomWhileALongAnswerIsTyped_data()
{
    QTest::addColumn<char>("edited");
    QTest::addColumn<QSize>("windowSize");  // empty: as the window opens

    // The default QSize is invalid, so these rows skip the resize and use the window's opening
    // size.
    QTest::newRow("A") << 'A' << QSize();
    QTest::newRow("B") << 'B' << QSize();
    QTest::newRow("C, the last") << 'C' << QSize();
    // Wider than the design, the answer is typed narrower than it is shown.
    QTest::newRow("B, wide window") << 'B' << QSize(1280, 800);
}

void tst_Questions::answersMakeRoomWhileALongAnswerIsTyped()
{
    QFETCH(char, edited);
    QFETCH(QSize, windowSize);

    openOnQuestionsPage(TestFile({QuestionBlock("Q", {{"pierwsza", 1}, {"druga", 0}, {"trzecia", 0}})}));
    // isValid is false for the default QSize, so the resize runs only for the wide-window row.
    if (windowSize.isValid()) {
        m_window->form->resize(windowSize);
        QTRY_COMPARE(m_window->form->size(), windowSize);
    }
    // The label tops are recorded before any edit, so the end of the test can check that the
    // layout comes back exactly.
    const QList<int> shortTops = {label('A')->y(), label('B')->y(), label('C')->y()};
    // One line of answer text sets the line unit for the wrap and radio checks.
    const int oneLine = label(edited)->height();
    QTest::mouseClick(label(edited), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(mmoOdp()->isVisible());

    // Checked after every word, not only once the answer is finished.
    const auto checkLayout = [&](const QByteArray& when) {
        const QRect shown = label(edited)->geometry();
        QVERIFY2(mmoOdp()->geometry().topLeft() == shown.topLeft() + QPoint(-4, -2), when.constData());
        QVERIFY2(mmoOdp()->geometry().contains(shown), when.constData());
        QVERIFY2(mmoOdp()->geometry().right() <= child("jvpnl3")->width(), when.constData());
        // Runs for each answer below the edited one and not at all for 'C'. Each label must start
        // below the one above, and the editor must end above it.
        for (char below = edited + 1; below <= 'C'; ++below) {
            const QRect above = label(char(below - 1))->geometry();
            QVERIFY2(label(below)->y() > above.bottom(), when.constData());
            // Each radio button stands beside the first line of its answer.
            const QRect radioBox = radio(below - 'A' + 1)->geometry();
            // The button must overlap the label's first line, the band from y to y + oneLine, and
            // not sit lower beside a wrapped line.
            QVERIFY2(radioBox.bottom() >= label(below)->y() && radioBox.top() < label(below)->y() + oneLine,
                     when.constData());
            QVERIFY2(mmoOdp()->geometry().bottom() < label(below)->y(), when.constData());
        }
    };
    // The cursor moves to the end so the typed words follow the existing answer.
    mmoOdp()->moveCursor(QTextCursor::End);
    // Thirty words of ten characters each append 300 characters, enough to wrap over several lines
    // at any tested width.
    for (int word = 0; word < 30; ++word) {
        Type(mmoOdp(), QStringLiteral(" odpowiedź"));
        checkLayout("typing word " + QByteArray::number(word));
        // A failing QVERIFY2 returns only from the lambda, so the loop must stop here, or the same
        // failure would be reported for every remaining word.
        if (QTest::currentTestFailed())
            return;
    }
    // At least three lines tall shows that the text really wrapped during typing.
    QVERIFY(label(edited)->height() >= 3 * oneLine);  // it did wrap

    // Closed, the answer shows every line at the width it is shown at.
    const QString typed = label(edited)->text();
    QTest::mouseClick(mmo1()->viewport(), Qt::LeftButton);
    QVERIFY(!mmoOdp()->isVisible());
    // Once closed, the label's height must match WrappedText for its text at its width less 2
    // pixels, so every wrapped line is shown.
    QCOMPARE(label(edited)->height(),
             WrappedText(typed, label(edited)->font(), label(edited)->width() - 2).size().height());
    QVERIFY(label(edited)->geometry().right() < child("jvpnl3")->width());
    QTest::mouseClick(label(edited), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(mmoOdp()->isVisible());

    // Taking the text back moves the answers below back up.
    mmoOdp()->selectAll();
    Type(mmoOdp(), QStringLiteral("x"));
    checkLayout("after shortening");
    if (QTest::currentTestFailed())
        return;
    // Back to one line, the label returns to its original height.
    QCOMPARE(label(edited)->height(), oneLine);
    QTest::mouseClick(mmo1()->viewport(), Qt::LeftButton);
    // After the editor closes, every label is exactly where it was before the edit.
    QCOMPARE((QList<int>{label('A')->y(), label('B')->y(), label('C')->y()}), shortTops);
}

void tst_Questions::radioButtonChoosesTheCorrectAnswer()
{
    // Q2's correct answer has score 3, so the keeping of a score other than 1 can be checked.
    openOnQuestionsPage(TestFile({QuestionBlock("Q1", {{"a", 1}, {"b", 0}, {"c", 0}}),
                                  QuestionBlock("Q2", {{"a", 0}, {"b", 0}, {"c", 3}})}));
    // Clicking C on Q1 gives the chosen answer 1 and clears A's 1, giving {0, 0, 1}.
    QTest::mouseClick(radio(3), Qt::LeftButton);
    QCOMPARE(Scores(m_window->form->CurrentQuestion()), QList<int>({0, 0, 1}));
    QVERIFY(radio(3)->isChecked());
    QVERIFY(!radio(1)->isChecked());

    // A click on the button already checked changes nothing.
    selectRow(1);
    QVERIFY(radio(3)->isChecked());
    QTest::mouseClick(radio(3), Qt::LeftButton);
    // A click on the button already checked keeps Q2's 3 instead of rewriting it to 1.
    QCOMPARE(Scores(m_window->form->CurrentQuestion()), QList<int>({0, 0, 3}));
    QTest::keyClick(radio(3), Qt::Key_Space);
    QCOMPARE(Scores(m_window->form->CurrentQuestion()), QList<int>({0, 0, 3}));
    // The arrow key moves the choice within the group, and that choice rewrites the scores: B gets
    // 1 and C's 3 is lost.
    QTest::keyClick(radio(3), Qt::Key_Up);  // the keyboard moves the choice to B
    QVERIFY(radio(2)->isChecked());
    QCOMPARE(Scores(m_window->form->CurrentQuestion()), QList<int>({0, 1, 0}));
}

void tst_Questions::userSelectionShowsTheQuestionOnce()
{
    // Showing a question loads its text into the memo once; a second run
    // would load it again.
    WriteBytes(m_path, NumberedTest(4));
    m_window->prompts.openAnswers << m_path;
    ClickChild(m_window->form.get(), "img1");
    ClickChild(m_window->form.get(), "imgEdytujTest");
    // The spy is connected before imgNext, so the load made on entering the page is counted.
    QSignalSpy loads(mmo1(), &QPlainTextEdit::textChanged);
    ClickChild(m_window->form.get(), "imgNext");
    // Exactly one textChanged means the first question was loaded once on entering the page.
    QCOMPARE(loads.count(), 1);
    QCOMPARE(mmo1()->toPlainText(), QStringLiteral("Q1"));

    loads.clear();
    selectRow(2);
    QCOMPARE(loads.count(), 1);
    QCOMPARE(mmo1()->toPlainText(), QStringLiteral("Q3"));
    // The counter reads the 1-based position over the count: row 2 of 4 shows "3/4".
    QCOMPARE(child<QLabel>("jvlbl5")->text(), QStringLiteral("Pytanie 3/4"));

    loads.clear();
    // Selection by keyboard must load once, just as selection by mouse does.
    QTest::keyClick(list(), Qt::Key_Down);
    QCOMPARE(loads.count(), 1);
    QCOMPARE(mmo1()->toPlainText(), QStringLiteral("Q4"));
    QCOMPARE(child<QLabel>("jvlbl5")->text(), QStringLiteral("Pytanie 4/4"));

    // A click on the question already shown closes the answer editor.
    QTest::mouseClick(label('A'), Qt::LeftButton);
    QVERIFY(mmoOdp()->isVisible());
    selectRow(3);
    QVERIFY(!mmoOdp()->isVisible());
}

void tst_Questions::deletingSelectsTheQuestionInItsPlace_data()
{
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<QString>("shownAfter");

    // Deleting the last row selects the new last row; deleting any other keeps the same row, which
    // now holds the next question. So row 2 shows Q4 and row 0 shows Q2.
    QTest::newRow("last of five") << 4 << 3 << QStringLiteral("Q4");
    QTest::newRow("third of five") << 2 << 2 << QStringLiteral("Q4");
    QTest::newRow("first of five") << 0 << 0 << QStringLiteral("Q2");
}

void tst_Questions::deletingSelectsTheQuestionInItsPlace()
{
    QFETCH(int, deleted);
    QFETCH(int, selectedAfter);
    QFETCH(QString, shownAfter);

    openOnQuestionsPage(NumberedTest(5));
    selectRow(deleted);
    // The answer editor is opened before the delete to check that deleting closes it.
    QTest::mouseClick(label('B'), Qt::LeftButton);
    ClickChild(m_window->form.get(), "imgDeleteQuestion");

    QVERIFY(!mmoOdp()->isVisible());
    QCOMPARE(m_window->form->CurrentTest()->QuestionCount, 4);
    QCOMPARE(list()->count(), 4);
    QCOMPARE(list()->currentRow(), selectedAfter);
    QCOMPARE(mmo1()->toPlainText(), shownAfter);
    QCOMPARE(child<QLabel>("jvlbl5")->text(), QStringLiteral("Pytanie %1/4").arg(selectedAfter + 1));
    // lbl4 shows the number of questions left.
    QCOMPARE(child<QLabel>("lbl4")->text(), QStringLiteral("4"));
    // Every item still shows and refers to the question in its place.
    for (int row = 0; row < 4; ++row) {
        const TQuestion* question = m_window->form->CurrentTest()->GetQuestion(row);
        // The texts here are ASCII, so Latin-1 decoding matches them; each item adds the trailing
        // '\n'.
        QCOMPARE(itemText(row), QString::fromLatin1(question->Text.c_str()) + QLatin1Char('\n'));
        // The role hands back the TQuestion pointer itself, so rows are checked by identity
        // against the document's objects after the removal.
        QCOMPARE(list()->model()->index(row, 0).data(QuestionListModel::QuestionRole).value<TQuestion*>(),
                 question);
    }
    // The next edit lands in the question shown, after its text.
    QTest::keyClicks(mmo1(), QStringLiteral("x"));
    QCOMPARE(m_window->form->CurrentTest()->GetQuestion(selectedAfter)->Text, (shownAfter + QLatin1Char('x')).toStdString());
}

void tst_Questions::lastQuestionCannotBeDeleted()
{
    openOnQuestionsPage(NumberedTest(1));
    ClickChild(m_window->form.get(), "imgDeleteQuestion");
    // Exactly one message is recorded, with this text.
    QCOMPARE(m_window->prompts.messages,
             QStringList{QStringLiteral("Test zawiera tylko jedno pytanie. Nie można go usunąć.")});
    QCOMPARE(m_window->form->CurrentTest()->QuestionCount, 1);
    QCOMPARE(list()->count(), 1);
    QCOMPARE(mmo1()->toPlainText(), QStringLiteral("Q1"));
    // The saved file still holds a count of 1 directly followed by the Q1 block.
    QVERIFY(savedFile().contains("[ILE_PYTA\xD1]1\r\n  [PYTANIE]\r\n    [TRE\x8C\xC6_PYTANIA]Q1\r\n"));
}

void tst_Questions::draggedQuestionMovesInOneStep_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("where");  // "on N", "above N" or "past the end"
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("selected");

    // Dropped on a row, the question takes that row's index once it is removed from its old place:
    // Q1 from row 0 dropped on row 3 ends at index 3.
    QTest::newRow("down onto a row") << 0 << "on 3" << QStringList{"Q2", "Q3", "Q4", "Q1", "Q5"} << 3;
    QTest::newRow("up onto a row") << 4 << "on 1" << QStringList{"Q1", "Q5", "Q2", "Q3", "Q4"} << 1;
    // Dropped above row 3, Q1 goes in before Q4; with Q1 removed from the front, that is index 2.
    QTest::newRow("down between two rows") << 0 << "above 3" << QStringList{"Q2", "Q3", "Q1", "Q4", "Q5"} << 2;
    QTest::newRow("up between two rows") << 3 << "above 1" << QStringList{"Q1", "Q4", "Q2", "Q3", "Q5"} << 1;
    // A drop below the last row moves the question to the end, index 4.
    QTest::newRow("below the last row") << 1 << "past the end" << QStringList{"Q1", "Q3", "Q4", "Q5", "Q2"} << 4;
}

void tst_Questions::draggedQuestionMovesInOneStep()
{
    QFETCH(int, from);
    QFETCH(QString, where);
    QFETCH(QStringList, order);
    QFETCH(int, selected);

    openOnQuestionsPage(NumberedTest(5));
    const QStringList before{"Q1", "Q2", "Q3", "Q4", "Q5"};
    // Reads the order from the document's own list of questions, independent of the view and its
    // model.
    const auto documentOrder = [this] {
        QStringList texts;
        for (const auto& question : m_window->form->CurrentTest()->Questions)
            texts << QString::fromStdString(question->Text);
        return texts;
    };
    // Reads the names through the accessibility interface, so the check covers the accessible
    // children being updated after a move, too.
    const auto accessibleOrder = [this] {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list());
        QStringList names;
        for (int row = 0; row < accessible->childCount(); ++row)
            names << accessible->child(row)->text(QAccessible::Name);
        return names;
    };
    QCOMPARE(accessibleOrder(), before);
    // The move must add exactly one undo step, counted from here.
    QUndoStack* steps = m_window->form->Document().UndoStack();
    const int stepsBefore = steps->count();

    // A drag starts with a press on the row, which shows its question, and
    // carries what the list itself puts in a drag of it. The drag's own
    // event loop belongs to the platform, so its events come straight to
    // the list, in the order a drag sends them.
    selectRow(from);
    QCOMPARE(mmo1()->toPlainText(), before[from]);
    // The model builds the drag data for the row. The test owns it, since no QDrag is created to
    // take it.
    std::unique_ptr<QMimeData> dragged(list()->model()->mimeData({list()->model()->index(from, 0)}));
    QVERIFY(dragged);
    const QStringList words = where.split(QLatin1Char(' '));
    // "past the end" targets a rectangle two item heights below row 4, where no item is; the other
    // forms use the row named by the second word.
    const QRect target = words[0] == QLatin1String("past") ? itemRect(4).translated(0, itemRect(4).height() * 2)
                                                           : itemRect(words[1].toInt());
    // "above N" aims one pixel below the row's top edge, at its border with the row above; "on"
    // and "past" aim at the centre.
    const QPoint point = words[0] == QLatin1String("above") ? QPoint(target.center().x(), target.top() + 1)
                                                            : target.center();
    // The drop point must lie inside the viewport, or the events would describe a drop outside the
    // list.
    QVERIFY(list()->viewport()->rect().contains(point));
    // The drag enters at the dragged row's own centre, as a drag started on it would.
    QDragEnterEvent enter(itemRect(from).center(), Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(list()->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(point, Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(list()->viewport(), &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(QPointF(point), Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(list()->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    // The list must report a move, not a copy, so the question exists once afterwards.
    QCOMPARE(drop.dropAction(), Qt::MoveAction);

    QCOMPARE(documentOrder(), order);
    QCOMPARE(list()->currentRow(), selected);
    QCOMPARE(mmo1()->toPlainText(), before[from]);
    QCOMPARE(itemText(selected), before[from] + QLatin1Char('\n'));
    QCOMPARE(accessibleOrder(), order);
    // The whole move is a single undo step, not a removal and an insertion.
    QCOMPARE(steps->count(), stepsBefore + 1);

    // One step takes it back, the question still selected in its old place.
    QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(documentOrder(), before);
    QCOMPARE(list()->currentRow(), from);
    QCOMPARE(mmo1()->toPlainText(), before[from]);
    QCOMPARE(accessibleOrder(), before);
}

void tst_Questions::addingSelectsTheNewQuestion()
{
    openOnQuestionsPage(NumberedTest(2));
    // The new question is appended as the third; its placeholder number follows the new count.
    ClickChild(m_window->form.get(), "imgAddQuestion");

    QCOMPARE(m_window->form->CurrentTest()->QuestionCount, 3);
    QCOMPARE(list()->count(), 3);
    QCOMPARE(list()->currentRow(), 2);
    QCOMPARE(itemText(2), QStringLiteral("Pytanie nr 3\n"));
    QCOMPARE(mmo1()->toPlainText(), QStringLiteral("Pytanie nr 3"));
    QCOMPARE(label('A')->text(), QStringLiteral("Odpowiedź A"));
    QCOMPARE(label('B')->text(), QStringLiteral("Odpowiedź B"));
    QCOMPARE(label('C')->text(), QStringLiteral("Odpowiedź C"));
    // The new question starts with answer A correct.
    QVERIFY(radio(1)->isChecked());
    QCOMPARE(child<QLabel>("jvlbl5")->text(), QStringLiteral("Pytanie 3/3"));
    QCOMPARE(child<QLabel>("lbl4")->text(), QStringLiteral("3"));
    // The form's current question is the very object at index 2.
    QCOMPARE(m_window->form->CurrentQuestion(), m_window->form->CurrentTest()->GetQuestion(2));
}

void tst_Questions::typingUpdatesTheQuestionAndItsItem()
{
    openOnQuestionsPage(NumberedTest(3));
    selectRow(1);
    QTest::mouseClick(mmo1()->viewport(), Qt::LeftButton);
    mmo1()->moveCursor(QTextCursor::End);
    const QString typed = QStringLiteral(" – żółw?");
    QString expected = QStringLiteral("Q2");
    // The item is checked after every key, so the list must follow the memo as it is typed, not
    // only on leaving.
    for (const QChar key : typed) {
        Type(mmo1(), QString(key));
        expected += key;
        QCOMPARE(itemText(1), expected + QLatin1Char('\n'));
    }
    // The stored text is compared as bytes of the file's encoding.
    QCOMPARE(m_window->form->CurrentTest()->GetQuestion(1)->Text, std::string("Q2 \x96 \xBF\xF3\xB3w?"));
    // The neighbouring item keeps its text.
    QCOMPARE(itemText(0), QStringLiteral("Q1\n"));
    QVERIFY(savedFile().contains("[TRE\x8C\xC6_PYTANIA]Q2 \x96 \xBF\xF3\xB3w?\r\n"));
}

void tst_Questions::pastedLineBreaksAreKept()
{
    openOnQuestionsPage(NumberedTest(1));
    mmo1()->moveCursor(QTextCursor::End);
    // insertPlainText is used here as a paste would be: the '\n' inside arrives in one insertion,
    // not as an Enter key.
    mmo1()->insertPlainText(QStringLiteral(" wiersz 1\nwiersz 2"));
    const TQuestion* question = m_window->form->CurrentQuestion();
    // In the question the break is stored as CR LF, while the item shows '\n' before its own
    // trailing '\n'.
    QCOMPARE(question->Text, std::string("Q1 wiersz 1\r\nwiersz 2"));
    QCOMPARE(itemText(0), QStringLiteral("Q1 wiersz 1\nwiersz 2\n"));

    QTest::mouseClick(label('A'), Qt::LeftButton);
    // The answer editor opened by the click above takes a pasted break too; its label shows it as
    // a second line.
    mmoOdp()->insertPlainText(QStringLiteral("\nb"));
    QCOMPARE(question->Answers[0]->Text, std::string("a\r\nb"));
    QCOMPARE(label('A')->text(), QStringLiteral("a\nb"));

    // The file holds each text on one line.
    const QByteArray saved = savedFile();
    // In the file each break turns into a single space.
    QVERIFY(saved.contains("[TRE\x8C\xC6_PYTANIA]Q1 wiersz 1 wiersz 2\r\n"));
    QVERIFY(saved.contains("[TRE\x8C\xC6_ODPOWIEDZI]a b\r\n"));
}

void tst_Questions::itemHeightsFollowTheWrappedText()
{
    const QByteArray twoLines = "Ile par chromosom\xF3w ma prawid\xB3owa kom\xF3rka somatyczna cz\xB3owieka?";
    // Sixty repeats of a sentence wrap far beyond the 255-pixel cap.
    const QByteArray huge = QByteArray("Bardzo d\xB3ugie pytanie. ").repeated(60);
    openOnQuestionsPage(TestFile({QuestionBlock("Kr\xF3tkie", {{"a", 1}, {"b", 0}, {"c", 0}}),
                                  QuestionBlock(twoLines, {{"a", 1}, {"b", 0}, {"c", 0}}),
                                  QuestionBlock(huge, {{"a", 1}, {"b", 0}, {"c", 0}})}));
    QuestionList* questions = list();
    // The list wraps at its viewport width less 2 pixels; the check ties the list's own value to
    // that.
    const int wrapWidth = questions->viewport()->width() - 2;
    QCOMPARE(questions->wrapWidth(), wrapWidth);
    const QFontMetrics metrics(questions->font());
    // A 100000-pixel limit keeps boundingRect from clipping the height it reports.
    const auto wrappedHeight = [&](const QString& text) {
        return metrics.boundingRect(QRect(0, 0, wrapWidth, 100000), Qt::TextWordWrap, text).height();
    };
    const auto itemHeight = [&](int row) { return itemRect(row).height(); };

    // One line is less than the least height; the trailing break adds no line.
    QCOMPARE(itemHeight(0), 20);
    QVERIFY(wrappedHeight(QStringLiteral("Krótkie")) < 20);
    const QString second = itemText(1);
    QVERIFY(wrappedHeight(second) > metrics.height());  // it does wrap
    // chopped(1) drops the trailing '\n', which adds no line to the item's height.
    QCOMPARE(itemHeight(1), wrappedHeight(second.chopped(1)));
    // A text taller than 255 pixels is cut off there.
    QVERIFY(wrappedHeight(itemText(2)) > 255);
    // The height stops at 255 pixels.
    QCOMPARE(itemHeight(2), 255);
    // Each item starts where the one above it ends.
    QCOMPARE(itemRect(1).top(),
             itemRect(0).bottom() + 1);
}

void tst_Questions::splitterReleaseMeasuresTheListAnew()
{
    const QByteArray wraps = "Ile par chromosom\xF3w ma prawid\xB3owa kom\xF3rka somatyczna cz\xB3owieka?";
    openOnQuestionsPage(TestFile({QuestionBlock("Q1", {{"a", 1}, {"b", 0}, {"c", 0}}),
                                  QuestionBlock(wraps, {{"a", 1}, {"b", 0}, {"c", 0}}),
                                  QuestionBlock("Q3", {{"a", 1}, {"b", 0}, {"c", 0}})}));
    // Wide enough that the editor beside the list has room to give.
    m_window->form->resize(1280, 800);
    QTRY_COMPARE(m_window->form->size(), QSize(1280, 800));
    selectRow(1);
    // The answer editor is opened so that, after the release, the test can show the question was
    // not reloaded.
    QTest::mouseClick(label('B'), Qt::LeftButton);
    QuestionList* questions = list();
    const auto itemHeight = [&] { return itemRect(1).height(); };
    const int narrowHeight = itemHeight();
    const int narrowWidth = questions->width();

    auto* splitter = child<QSplitter>("spl1");
    // Handle 1 is the one between the list side and the editor side.
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint start = handle->rect().center();
    // Mouse events are sent straight to the handle. Press and release carry LeftButton as the
    // button that changed, while a move carries none; the buttons argument gives the state held
    // during the event.
    const auto send = [&](QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, handle->mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(150, 0), Qt::LeftButton);
    // The list must take nearly all of the 150 pixels dragged, 140 at least.
    QVERIFY(questions->width() >= narrowWidth + 140);
    // Dragging resizes the list live, but its items keep their heights.
    QCoreApplication::processEvents();
    QCOMPARE(itemHeight(), narrowHeight);

    send(QEvent::MouseButtonRelease, start + QPoint(150, 0), Qt::NoButton);
    // The re-measure after the release may come later, hence the polling.
    QTRY_VERIFY(itemHeight() < narrowHeight);
    const QFontMetrics metrics(questions->font());
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, questions->viewport()->width() - 2, 100000),
                                               Qt::TextWordWrap, itemText(1).chopped(1));
    // The new height follows the same rule as before: the wrapped height, but never below 20.
    QCOMPARE(itemHeight(), qMax(20, wrapped.height()));
    // The selection stays and the question was not shown anew: the answer
    // editor is still open.
    QCOMPARE(questions->currentRow(), 1);
    QCOMPARE(m_window->form->CurrentQuestion(), m_window->form->CurrentTest()->GetQuestion(1));
    QVERIFY(mmoOdp()->isVisible());
    // The editor keeps room for two of its buttons side by side.
    send(QEvent::MouseButtonPress, handle->rect().center(), Qt::LeftButton);
    send(QEvent::MouseMove, handle->rect().center() + QPoint(2000, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, handle->rect().center(), Qt::NoButton);
    // The editor side stops shrinking at 393 pixels: two 183-pixel buttons and three 9-pixel gaps.
    QCOMPARE(splitter->widget(1)->width(), 9 + 183 + 9 + 183 + 9);
}

void tst_Questions::buttonsStayWholeAndReachable_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<int>("drag");  // how far the splitter is dragged right
    QTest::addColumn<bool>("oneRow");

    // oneRow says whether the third button shares a row with the first. The design size and
    // 1280x800 fit all three in one row, while 800x600 and a splitter dragged far right do not.
    QTest::newRow("design size") << QSize(908, 616) << 0 << true;
    QTest::newRow("design size, splitter right") << QSize(908, 616) << 2000 << false;
    QTest::newRow("800x600") << QSize(800, 600) << 0 << false;
    QTest::newRow("800x600, splitter right") << QSize(800, 600) << 2000 << false;
    QTest::newRow("800x600, splitter left") << QSize(800, 600) << -2000 << false;
    QTest::newRow("1280x800") << QSize(1280, 800) << 0 << true;
    QTest::newRow("1280x800, splitter right") << QSize(1280, 800) << 2000 << false;
    QTest::newRow("1280x800, splitter a little right") << QSize(1280, 800) << 300 << true;
}

void tst_Questions::buttonsStayWholeAndReachable()
{
    QFETCH(QSize, windowSize);
    QFETCH(int, drag);
    QFETCH(bool, oneRow);

    openOnQuestionsPage(NumberedTest(2));
    TForm1* form = m_window->form.get();
    form->resize(windowSize);
    QTRY_COMPARE(form->size(), windowSize);
    // A drag of 0 leaves the splitter where the layout put it.
    if (drag != 0) {
        QSplitterHandle* handle = child<QSplitter>("spl1")->handle(1);
        const QPoint start = handle->rect().center();
        const auto send = [&](QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons) {
            QMouseEvent event(type, local, handle->mapToGlobal(local),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(handle, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        // A drag of 2000 or -2000 pushes the splitter to its limit on that side.
        send(QEvent::MouseMove, start + QPoint(drag, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + QPoint(drag, 0), Qt::NoButton);
    }

    QWidget* panel = child("jvpnl2");
    // The panel itself is whole on the page.
    QVERIFY(child("spl1")->rect().contains(panel->geometry()));
    QVERIFY(child("ts3")->rect().contains(child("spl1")->geometry()));
    const QList<QWidget*> buttons = {child("imgAddQuestion"), child("imgDeleteQuestion"),
                                     child("imgImportQuestion")};
    for (QWidget* button : buttons) {
        const QByteArray name = button->objectName().toLatin1();
        QVERIFY2(button->isVisible(), name.constData());
        // Each button keeps its full 183 by 32 size at every window size.
        QVERIFY2(button->size() == QSize(183, 32), name.constData());
        QVERIFY2(panel->rect().contains(button->geometry()), name.constData());
        // No button may overlap the answers panel or another button.
        QVERIFY2(!button->geometry().intersects(child("jvpnl3")->geometry()), name.constData());
        for (QWidget* other : buttons)
            QVERIFY2(other == button || !button->geometry().intersects(other->geometry()), name.constData());
        // Nothing covers it: a click on its middle lands on it.
        const QPoint middle = button->mapTo(form, button->rect().center());
        // childAt at the button's centre must return the button or a child of it, so no sibling is
        // painted on top.
        QWidget* hit = form->childAt(middle);
        QVERIFY2(hit == button || button->isAncestorOf(hit), name.constData());
    }
    // The third button is on the first button's row exactly when the row expects one row.
    QCOMPARE(buttons[2]->y() == buttons[0]->y(), oneRow);
    // The answers keep their room above the buttons, and show the answers.
    QVERIFY(child("jvpnl3")->height() > 200);
    QVERIFY(child("jvpnl3")->rect().contains(label('C')->geometry()));
}

void tst_Questions::showingAQuestionKeepsItsScores()
{
    openOnQuestionsPage(TestFile({QuestionBlock("Q1", {{"a", 1}, {"b", 0}, {"c", 0}}),
                                  QuestionBlock("Q2", {{"a", 0}, {"b", 2}, {"c", 0}})}));
    QVERIFY(radio(1)->isChecked());
    selectRow(1);
    // Q2's correct answer has score 2, and its radio is still checked, so checking goes by a
    // nonzero score.
    QVERIFY(radio(2)->isChecked());
    QVERIFY(!radio(1)->isChecked());
    QCOMPARE(Scores(m_window->form->CurrentTest()->GetQuestion(1)), QList<int>({0, 2, 0}));
    selectRow(0);
    QCOMPARE(Scores(m_window->form->CurrentTest()->GetQuestion(0)), QList<int>({1, 0, 0}));
    // The file keeps B's score of 2 after both questions were shown.
    QVERIFY(savedFile().contains("[TRE\x8C\xC6_ODPOWIEDZI]b\r\n        [PUNKTACJA_ODPOWIEDZI]2\r\n"));
}

void tst_Questions::questionWithoutCorrectAnswerChecksNoRadio()
{
    // Q2 has no correct answer; every score is 0.
    openOnQuestionsPage(TestFile({QuestionBlock("Q1", {{"a", 0}, {"b", 0}, {"c", 1}}),
                                  QuestionBlock("Q2", {{"a", 0}, {"b", 0}, {"c", 0}})}));
    QVERIFY(radio(3)->isChecked());
    selectRow(1);
    for (int tag = 1; tag <= 3; ++tag)
        QVERIFY2(!radio(tag)->isChecked(), qPrintable(QString::number(tag)));
    QCOMPARE(Scores(m_window->form->CurrentQuestion()), QList<int>({0, 0, 0}));
    // The choice is then the user's, as on any question.
    QTest::mouseClick(radio(2), Qt::LeftButton);
    // A click on B then gives the usual 1 to the chosen answer.
    QCOMPARE(Scores(m_window->form->CurrentQuestion()), QList<int>({0, 1, 0}));
}

void tst_Questions::testWithoutQuestions()
{
    // The file declares 0 questions and holds no blocks.
    openOnQuestionsPage(TestFile({}));
    QCOMPARE(list()->count(), 0);
    // With no question, the counter has no numbers.
    QCOMPARE(child<QLabel>("jvlbl5")->text(), QStringLiteral("Pytanie"));
    QVERIFY(mmo1()->toPlainText().isEmpty());
    QVERIFY(!mmo1()->isEnabled());
    QVERIFY(!child("jvpnl3")->isEnabled());
    for (int tag = 1; tag <= 3; ++tag)
        QVERIFY(!radio(tag)->isChecked());

    // Deleting with nothing to delete shows one message and changes nothing.
    ClickChild(m_window->form.get(), "imgDeleteQuestion");  // nothing to delete
    QCOMPARE(m_window->prompts.messages.size(), 1);
    QCOMPARE(m_window->form->CurrentTest()->QuestionCount, 0);

    // Adding to an empty test enables the editor and shows the first placeholder, with answer A
    // checked.
    ClickChild(m_window->form.get(), "imgAddQuestion");
    QCOMPARE(m_window->form->CurrentTest()->QuestionCount, 1);
    QVERIFY(mmo1()->isEnabled());
    QVERIFY(child("jvpnl3")->isEnabled());
    QCOMPARE(mmo1()->toPlainText(), QStringLiteral("Pytanie nr 1"));
    QCOMPARE(child<QLabel>("jvlbl5")->text(), QStringLiteral("Pytanie 1/1"));
    QVERIFY(radio(1)->isChecked());
}

void tst_Questions::questionsWithOtherAnswerCounts_data()
{
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QString>("action");  // "", "click X", "Alt+X", "add" or "remove X"
    QTest::addColumn<QStringList>("labels");  // every answer shown
    QTest::addColumn<QChar>("checkedAfter");  // the letter, or a space for none
    QTest::addColumn<QList<int>>("scores");
    QTest::addColumn<QByteArray>("savedAnswers");

    // Builds the same answer lines as QuestionBlock, so the expected fragments match the saved
    // file byte for byte.
    const auto answer = [](const QByteArray& text, int score) {
        return "      [ODPOWIED\x8F]\r\n        [TRE\x8C\xC6_ODPOWIEDZI]" + text
               + "\r\n        [PUNKTACJA_ODPOWIEDZI]" + QByteArray::number(score) + "\r\n";
    };
    const QByteArray two = QuestionBlock("Q", {{"a", 1}, {"b", 0}});
    const QByteArray four = QuestionBlock("Q", {{"a", 0}, {"b", 0}, {"c", 0}, {"d", 1}});
    const QByteArray six = QuestionBlock("Q", {{"a", 1}, {"b", 0}, {"c", 0}, {"d", 0}, {"e", 0}, {"f", 0}});
    const QStringList twoLabels = {QStringLiteral("a"), QStringLiteral("b")};
    const QStringList fourLabels = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    QStringList sixLabels = fourLabels;
    sixLabels << QStringLiteral("e") << QStringLiteral("f");

    QTest::newRow("two, shown") << two << QString() << twoLabels << QChar('A') << QList<int>{1, 0}
                                << "[ILE_ODPOWIEDZI]2\r\n" + answer("a", 1) + answer("b", 0) + "    [ODPOWIEDZI_KONIEC]";
    // Clicking B moves the 1 from A to B.
    QTest::newRow("two, B clicked") << two << QStringLiteral("click B") << twoLabels << QChar('B') << QList<int>{0, 1}
                                    << "[ILE_ODPOWIEDZI]2\r\n" + answer("a", 0) + answer("b", 1)
                                           + "    [ODPOWIEDZI_KONIEC]";
    // An added answer gets a placeholder text and score 0, so A stays correct and the count
    // becomes 3.
    QTest::newRow("two, answer added") << two << QStringLiteral("add")
                                       << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Odpowiedź C")}
                                       << QChar('A') << QList<int>{1, 0, 0}
                                       << "[ILE_ODPOWIEDZI]3\r\n" + answer("a", 1) + answer("b", 0)
                                              + answer("Odpowied\x9F C", 0) + "    [ODPOWIEDZI_KONIEC]";
    QTest::newRow("four, shown") << four << QString() << fourLabels << QChar('D') << QList<int>{0, 0, 0, 1}
                                 << "[ILE_ODPOWIEDZI]4\r\n" + answer("a", 0) + answer("b", 0) + answer("c", 0)
                                        + answer("d", 1) + "    [ODPOWIEDZI_KONIEC]";
    QTest::newRow("four, A clicked") << four << QStringLiteral("click A") << fourLabels << QChar('A')
                                     << QList<int>{1, 0, 0, 0}
                                     << "[ILE_ODPOWIEDZI]4\r\n" + answer("a", 1) + answer("b", 0) + answer("c", 0)
                                            + answer("d", 0) + "    [ODPOWIEDZI_KONIEC]";
    QTest::newRow("six, shown") << six << QString() << sixLabels << QChar('A') << QList<int>{1, 0, 0, 0, 0, 0}
                                << "[ILE_ODPOWIEDZI]6\r\n" + answer("a", 1) + answer("b", 0) + answer("c", 0)
                                       + answer("d", 0) + answer("e", 0) + answer("f", 0) + "    [ODPOWIEDZI_KONIEC]";
    // Only the tail is compared: E at 0, F at 1, then the end marker.
    QTest::newRow("six, F clicked") << six << QStringLiteral("click F") << sixLabels << QChar('F')
                                    << QList<int>{0, 0, 0, 0, 0, 1}
                                    << answer("e", 0) + answer("f", 1) + "    [ODPOWIEDZI_KONIEC]";
    // The fragment checks that answer a is saved with score 0, so choosing F cleared A's 1.
    QTest::newRow("six, Alt+F") << six << QStringLiteral("Alt+F") << sixLabels << QChar('F')
                                << QList<int>{0, 0, 0, 0, 0, 1}
                                << QByteArray("[TRE\x8C\xC6_ODPOWIEDZI]a\r\n        [PUNKTACJA_ODPOWIEDZI]0\r\n");
    // Removing E moves F up into its place and brings the count to 5, with A still correct.
    QTest::newRow("six, E removed") << six << QStringLiteral("remove E")
                                    << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                                   QStringLiteral("d"), QStringLiteral("f")}
                                    << QChar('A') << QList<int>{1, 0, 0, 0, 0}
                                    << "[ILE_ODPOWIEDZI]5\r\n" + answer("a", 1) + answer("b", 0) + answer("c", 0)
                                           + answer("d", 0) + answer("f", 0) + "    [ODPOWIEDZI_KONIEC]";
}

void tst_Questions::questionsWithOtherAnswerCounts()
{
    QFETCH(QByteArray, question);
    QFETCH(QString, action);
    QFETCH(QStringList, labels);
    QFETCH(QChar, checkedAfter);
    QFETCH(QList<int>, scores);
    QFETCH(QByteArray, savedAnswers);

    openOnQuestionsPage(TestFile({question}));
    // The letter is the last character of the action, so "click F" gives 'F', which maps to radio
    // tag 6.
    const auto letterOf = [&action] { return action.back().toLatin1(); };
    if (action.startsWith(QLatin1String("click ")))
        QTest::mouseClick(radio(letterOf() - 'A' + 1), Qt::LeftButton);
    else if (action.startsWith(QLatin1String("Alt+")))
        QTest::keyClick(mmo1(), Qt::Key(Qt::Key_A + letterOf() - 'A'), Qt::AltModifier);
    else if (action == QLatin1String("add"))
        ClickChild(m_window->form.get(), "btnAddAnswer");
    else if (action.startsWith(QLatin1String("remove ")))
        ClickChild(m_window->form.get(), QByteArray("btnRemoveAnswer").append(letterOf()).constData());

    QStringList shown;
    // Only the visible labels among 'A' to 'J' are collected, so hidden labels beyond the answer
    // count are left out.
    for (char letter = 'A'; letter <= 'J'; ++letter)
        if (label(letter)->isVisible())
            shown << label(letter)->text();
    QCOMPARE(shown, labels);
    // A radio must be checked exactly when its letter equals checkedAfter; a space matches none.
    for (int tag = 1; tag <= int(labels.size()); ++tag)
        QCOMPARE(radio(tag)->isChecked(), QChar(u'A' + tag - 1) == checkedAfter);
    const TQuestion* current = m_window->form->CurrentQuestion();
    QCOMPARE(Scores(current), scores);
    // The question's own answer count must agree with the number of scores.
    QCOMPARE(current->AnswerCount, int(scores.size()));
    QVERIFY2(savedFile().contains(savedAnswers), savedAnswers.constData());
}

void tst_Questions::sixAnswersEditedAndKeyedThroughTheWindow()
{
    openOnQuestionsPage(TestFile({QuestionBlock("Q", {{"a", 1}, {"b", 0}, {"c", 0}, {"d", 0}, {"e", 0}, {"f", 0}})}));
    // The sixth answer is typed into, and chosen by its key.
    QTest::mouseClick(label('F'), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(mmoOdp()->isVisible());
    QTest::keyClicks(mmoOdp(), QStringLiteral("!"));
    QCOMPARE(m_window->form->CurrentQuestion()->Answers[5]->Text, std::string("f!"));
    QVERIFY(radio(6)->toolTip().contains(QStringLiteral("Alt+F")));
    // Alt+F, pressed while the answer editor has focus, still chooses answer F.
    QTest::keyClick(mmoOdp(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(Scores(m_window->form->CurrentQuestion()), QList<int>({0, 0, 0, 0, 0, 1}));
    QVERIFY(radio(6)->isChecked());

    // The key on the summary page names F.
    ClickChild(m_window->form.get(), "imgPrev");
    ClickChild(m_window->form.get(), "imgPrev");
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));
    // The whole key table is searched for a cell naming 'F'.
    const QAbstractItemModel* key = child<QTableView>("sgKlucz")->model();
    bool named = false;
    for (int row = 0; row < key->rowCount() && !named; ++row)
        for (int column = 0; column < key->columnCount() && !named; ++column)
            named = key->index(row, column).data().toString().contains(QLatin1Char('F'));
    QVERIFY(named);
    // Away from the answers, their keys choose nothing.
    QTest::keyClick(m_window->form.get(), Qt::Key_A, Qt::AltModifier);
    QCOMPARE(Scores(m_window->form->CurrentTest()->GetQuestion(0)), QList<int>({0, 0, 0, 0, 0, 1}));
}

void tst_Questions::enterAndNewQuestionSelectPlaceholders()
{
    openOnQuestionsPage(TestFile({QuestionBlock("Moje pytanie", {{"Moja odpowied\x9F", 1}, {"b", 0}, {"c", 0}})}));
    // Ctrl+N, shown in the button's tooltip, adds a question and puts the
    // keyboard into its text, the text the program wrote selected.
    QVERIFY(child("imgAddQuestion")->toolTip().contains(QStringLiteral("Ctrl+N")));
    // Ctrl+N is pressed in the memo, not on the button.
    QTest::keyClick(mmo1(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(list()->count(), 2);
    QTRY_VERIFY(mmo1()->hasFocus());
    // The new question's placeholder is selected, so typing replaces it.
    QCOMPARE(mmo1()->textCursor().selectedText(), QStringLiteral("Pytanie nr 2"));
    Type(mmo1(), QStringLiteral("Nowe"));
    QCOMPARE(m_window->form->CurrentQuestion()->Text, std::string("Nowe"));

    // Enter opens answer A with its placeholder selected: typing replaces it.
    pressEnter(mmo1());
    QCOMPARE(mmoOdp()->textCursor().selectedText(), QStringLiteral("Odpowiedź A"));
    Type(mmoOdp(), QStringLiteral("x"));
    QCOMPARE(m_window->form->CurrentQuestion()->Answers[0]->Text, std::string("x"));
    // B, C, then a third Enter on C closes the editor.
    pressEnter(mmoOdp());
    pressEnter(mmoOdp());
    pressEnter(mmoOdp());
    QVERIFY(mmo1()->hasFocus());
    // The user's own text is never selected: typing goes on at its end.
    QCOMPARE(mmo1()->textCursor().selectedText(), QString());
    selectRow(0);
    QTest::mouseClick(mmo1()->viewport(), Qt::LeftButton);
    pressEnter(mmo1());
    // An answer with the user's own text opens with nothing selected, and the typed "!" lands at
    // its end.
    QCOMPARE(mmoOdp()->textCursor().selectedText(), QString());
    Type(mmoOdp(), QStringLiteral("!"));
    QCOMPARE(m_window->form->CurrentQuestion()->Answers[0]->Text, std::string("Moja odpowied\x9F!"));
}

void tst_Questions::charactersTheFileCannotHoldAreNamed()
{
    openOnQuestionsPage(NumberedTest(1));
    const QLabel* questionNote = child<QLabel>("lblQuestionCharset");
    const QLabel* answerNote = child<QLabel>("lblAnswerCharset");
    QVERIFY(!questionNote->isVisible());
    mmo1()->moveCursor(QTextCursor::End);
    // The character cannot be held in the file's encoding; the note names it while the question
    // stores '?'.
    Type(mmo1(), QStringLiteral(" ∫"));
    QVERIFY(questionNote->isVisible());
    QVERIFY(questionNote->text().contains(QStringLiteral("∫")));
    QCOMPARE(m_window->form->CurrentQuestion()->Text, std::string("Q1 ?"));
    // The note is placed clear of the memo and of the counter label.
    QVERIFY(!questionNote->geometry().intersects(mmo1()->geometry()));
    QVERIFY(!questionNote->geometry().intersects(child("jvlbl5")->geometry()));

    // The answer being typed keeps the character, and its note stays.
    QTest::mouseClick(label('B'), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!answerNote->isVisible());
    Type(mmoOdp(), QStringLiteral("∫x"));
    // The editor keeps the character as typed, while the answer stores '?' in its place.
    QCOMPARE(mmoOdp()->toPlainText(), QStringLiteral("b∫x"));
    QCOMPARE(m_window->form->CurrentQuestion()->Answers[1]->Text, std::string("b?x"));
    QVERIFY(answerNote->isVisible());
    QVERIFY(answerNote->text().contains(QStringLiteral("∫")));
    QVERIFY(!answerNote->geometry().intersects(child("jvpnl3")->geometry()));
    QVERIFY(!answerNote->geometry().intersects(child("jvlbl8")->geometry()));
    // The next answer, loaded into the same editor, has nothing to note;
    // coming back brings the note back, and closing the editor takes it away.
    pressEnter(mmoOdp());
    // Enter loads answer C, which holds no such character, so the note hides.
    QCOMPARE(mmoOdp()->toPlainText(), QStringLiteral("c"));
    QVERIFY(!answerNote->isVisible());
    QTest::mouseClick(label('B'), Qt::LeftButton, {}, QPoint(3, 3));
    // Back on B the note shows again.
    QVERIFY(answerNote->isVisible());
    // Escape closes the editor, and the note closes with it.
    QTest::keyClick(mmoOdp(), Qt::Key_Escape);
    QVERIFY(!mmoOdp()->isVisible());
    QVERIFY(!answerNote->isVisible());
}

// QTEST_MAIN creates the application and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_Questions)
#include "tst_questions.moc"
