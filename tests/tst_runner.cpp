// The test runner's window: refusing tests it cannot run, the start screen,
// answering by mouse and keys, finishing, the result with its review, and
// storing the attempt in the results file; the lab settings (an order per
// student, the time limit, the hidden key) and going on after a crash.
#include "FakeRunnerPrompts.h"
#include "TestSupport.h"

#include "model/AttemptJournal.h"
#include "model/Baza.h"
#include "runner/JournalFile.h"
#include "runner/QuestionFont.h"
#include "runner/RunnerOptions.h"
#include "runner/TRunner.h"
#include "runner/TestLoading.h"
#include "text/Cp1250.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// One answer of the fixture: its text and the points it earns; in kQuestions the right answer
// scores 1 and the others score 0.
struct Answer
{
    QString text;
    int score;
};

struct Question
{
    QString text;
    // A size of 0 gives the question no size of its own, so the test's size of 14 applies; 60 lies
    // above the limit, and questionScreenShowsEveryAnswer expects it shown at 48.
    int fontSize;
    QList<Answer> answers;
};

// Three questions of 3, 4 and 2 answers; B, C and A are right.
const QList<Question> kQuestions{
    {QStringLiteral("Stolica Polski to"), 0,
     {{QStringLiteral("Kraków"), 0}, {QStringLiteral("Warszawa"), 1}, {QStringLiteral("Gdańsk"), 0}}},
    {QStringLiteral("Najdłuższa rzeka Polski"), 20,
     {{QStringLiteral("Odra"), 0}, {QStringLiteral("Warta"), 0}, {QStringLiteral("Wisła"), 1},
      {QStringLiteral("Bug"), 0}}},
    {QStringLiteral("Najwyższy szczyt Polski"), 60,
     {{QStringLiteral("Rysy"), 1}, {QStringLiteral("Śnieżka"), 0}}},
};

// The bytes the results file must begin with: its column names, separated by semicolons and ended
// with CRLF. The tests cut this off and compare only the attempt's line that follows.
const QByteArray kHeader = "\xEF\xBB\xBF" "Data i godzina;Imię i nazwisko;Klasa;Punkty;Maksimum;"
                          "Procent;Wynik;Odpowiedzi;Ziarno kolejności;Źródło;Grupa;Karta\r\n";

using Ranges = QList<QStringList>;  // lower, upper, description
// Percent bounds: 0–59 fails and 60–100 passes. For example, 2 of 3 points gives 66 and passes,
// and 1 of 3 gives 33 and fails.
const Ranges kPassFail{{"0", "59", "Test niezaliczony"}, {"60", "100", "Test zaliczony"}};

// Builds a TTest in memory with Cp1250 texts, font size 14 and percentage scoring, adds every
// range and question, and saves it as lines to path. Tests that need other ranges call it again
// over m_testPath.
void WriteTest(const QString& path, const QList<Question>& questions, const Ranges& ranges)
{
    TTest test;
    test.Title = ToCp1250(QStringLiteral("Sprawdzian z geografii"));
    test.Description = ToCp1250(QStringLiteral("Czas: 10 minut."));
    test.FontSize = 14;
    test.Percentage = true;
    // Each range is three strings (lower, upper, description) written as text, so a bound that is
    // no number, such as "sto" in noMatchingRangeShowsNoVerdict, can still reach the file.
    for (const QStringList& range : ranges) {
        TScoreRange* added = test.AddRange();
        added->LowerBound = ToCp1250(range[0]);
        added->UpperBound = ToCp1250(range[1]);
        added->Description = ToCp1250(range[2]);
    }
    for (const Question& question : questions) {
        TQuestion* added = test.AddQuestion();
        added->Text = ToCp1250(question.text);
        added->FontSize = question.fontSize;
        // The list and its count are emptied before adding, so the saved question holds exactly
        // the fixture's answers, whatever AddQuestion put there.
        added->Answers.clear();
        added->AnswerCount = 0;
        for (const Answer& answer : question.answers) {
            TAnswer* addedAnswer = added->AddAnswer();
            addedAnswer->Text = ToCp1250(answer.text);
            addedAnswer->Score = answer.score;
        }
    }
    TLines lines;
    test.SaveToLines(lines);
    // The path goes through the file system's encoding because the temporary folder and the file
    // names may hold non-ASCII characters.
    SaveLinesToFile(QFile::encodeName(path).toStdString(), lines);
}

} // namespace

// Each slot gets its own temporary folder, fake prompts, fixture test and shown runner from
// init(), and cleanup() tears them down, so no slot sees another's files or answers.
class tst_Runner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusesTestsItCannotRun_data();
    void refusesTestsItCannotRun();
    void declaredCountsBeyondTheFileAskWhatItHolds();
    void withoutAFileTheStudentChoosesOne();
    void startScreenShowsTheTestAndWantsAName();
    void questionScreenShowsEveryAnswer_data();
    void questionScreenShowsEveryAnswer();
    void fontSizeOfAQuestion_data();
    void fontSizeOfAQuestion();
    void keysChooseAndMove_data();
    void keysChooseAndMove();
    void mouseChoosesAndTheStripJumps();
    void finishingWithUnansweredQuestionsAsks();
    void resultScreenScoresAndReviews_data();
    void resultScreenScoresAndReviews();
    void noMatchingRangeShowsNoVerdict();
    void closingDuringTheTestAsks();
    void failedResultsWriteOffersSaveAs();
    void resultScreenIsLeftByKeyboard_data();
    void resultScreenIsLeftByKeyboard();
    void labSettingsBesideTheTestAndOverrides_data();
    void labSettingsBesideTheTestAndOverrides();
    void shuffledAttemptIsScoredAndRecordedAsTheTestsOrder_data();
    void shuffledAttemptIsScoredAndRecordedAsTheTestsOrder();
    void commandLine_data();
    void commandLine();
    void timeLimitCountsDownWarnsAndFinishes();
    void resumeFromAJournal_data();
    void resumeFromAJournal();
    void killedRunnerIsResumed();

private:
    // Opens the fixture test, types the name and class and starts.
    void start(const QString& name = QStringLiteral("Jan Kowalski"),
               const QString& className = QStringLiteral("3b"));
    // Answers question i of the test with choices[i] by its letter key (-1
    // skips it), then finishes.
    void answerAndFinish(const QList<int>& choices);
    // Sends the key to whichever widget holds the focus, as a student's keyboard would, so a slot
    // only passes if the runner keeps the focus where its keys are handled.
    void key(int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); }
    // Looks a runner widget up by object name and stops the whole run with qFatal when none
    // exists, so a renamed widget shows up as a named message, not a null dereference.
    template<typename T = QWidget>
    T* child(const QString& name) const
    {
        auto* widget = m_runner->findChild<T*>(name);
        if (!widget)
            qFatal("no widget %s", qPrintable(name));
        return widget;
    }
    QString labelText(const char* name) const { return child<QLabel>(name)->text(); }
    // Copies Choices() into a QList<int> so that QCOMPARE can match it against literal lists; -1
    // stands for a question left unanswered, as every data row shows.
    QList<int> choices() const
    {
        return QList<int>(m_runner->Choices().begin(), m_runner->Choices().end());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    // The slots queue answers here (confirmAnswers, openAnswers, saveAnswers) and afterwards read
    // back what the runner asked, reported or proposed (questions, errors, messages, openFolders,
    // saveProposal).
    std::unique_ptr<FakeRunnerPrompts> m_prompts;
    std::unique_ptr<TRunner> m_runner;
    QString m_testPath;
    // Only the slots move it, so the time limit is tested without waiting for real minutes.
    qint64 m_now = 0;  // the fake clock of the time limit, in milliseconds
};

// Order matters here: XDG_DATA_HOME is set before the runner exists, the fixture is written before
// anything opens it, and the window is shown and made active so that key() finds a focus widget.
void tst_Runner::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The journals go to the user's state folder: one of the test's own.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("stan"))));
    m_prompts = std::make_unique<FakeRunnerPrompts>();
    m_testPath = m_dir->filePath(QStringLiteral("Sprawdzian.test"));
    WriteTest(m_testPath, kQuestions, kPassFail);
    m_runner = std::make_unique<TRunner>();
    m_now = 0;
    // The runner reads the time only through this lambda, so time passes just when a slot assigns
    // m_now.
    m_runner->SetClock([this] { return m_now; });
    m_runner->show();
    m_runner->activateWindow();
    // QApplication::focusWidget(), which key() relies on, stays null until the window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_runner.get()));
}

void tst_Runner::cleanup()
{
    // Nothing to ask when the window goes at the end of a test.
    m_prompts->confirmAnswers = QList<bool>(4, true);
    // The runner goes first, while the prompts it may still use to confirm and the folder holding
    // its files both exist; the four queued answers accept any confirmation its closing asks for.
    m_runner.reset();
    m_prompts.reset();
    m_dir.reset();
}

// Fails the slot unless the fixture opens and the start click reaches the question screen. Because
// QVERIFY returns only from this helper, the calling slot goes on after a failure here.
void tst_Runner::start(const QString& name, const QString& className)
{
    QVERIFY(m_runner->OpenTest(m_testPath));
    TypeText(child("edtName"), name);
    TypeText(child("edtClass"), className);
    QTest::mouseClick(child("imgStart"), Qt::LeftButton);
    QCOMPARE(m_runner->ScreenIndex(), int(TRunner::QuestionScreen));
}

// answers is indexed by the test's own question order. Each strip position i is clicked, mapped to
// its question with QuestionAt, and answered with the letter that ShownAnswer gives. Unshuffled,
// {1, 2, 0} presses B, C and A. The single true accepts a prompt about unanswered questions if one
// comes.
void tst_Runner::answerAndFinish(const QList<int>& answers)
{
    // By the letters the answers are shown under, in whatever order.
    const TAttemptOrder& order = m_runner->Order();
    for (int i = 0; i < answers.size(); ++i) {
        QTest::mouseClick(child(QStringLiteral("btnQuestion%1").arg(i + 1)), Qt::LeftButton);
        const int question = order.QuestionAt(i);
        if (answers[question] >= 0)
            key(Qt::Key_A + order.ShownAnswer(question, answers[question]));
    }
    m_prompts->confirmAnswers = {true};
    QTest::mouseClick(child("imgFinishTest"), Qt::LeftButton);
    QCOMPARE(m_runner->ScreenIndex(), int(TRunner::ResultScreen));
}

// Each row gives the bytes to write and the start of the error expected; "%1" in a reason is
// replaced by the path before comparing.
void tst_Runner::refusesTestsItCannotRun_data()
{
    QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << QByteArray() << "Nie można otworzyć pliku „%1”: nie ma takiego pliku.";
    QTest::newRow("a folder") << QByteArray("folder") << "Nie można otworzyć pliku „%1”: to jest folder.";
    // The file breaks off while it is being read; only the start "Błąd w linii " is compared,
    // since the text after it varies.
    QTest::newRow("reading error") << QByteArray("[TEST]\r\n[TYTU\xA3]Niedoko\xF1" "czony\r\n")
                                   << "Błąd w linii ";
    // A file that is well formed but declares and holds no questions.
    QTest::newRow("no questions")
        << QByteArray("[TEST]\r\n[TYTU\xA3]Pusty\r\n[ILE_ZAKRES\xD3W]0\r\n[ZAKRESY_KONIEC]\r\n"
                      "[ILE_PYTA\xD1]0\r\n  [PYTANIA_KONIEC]\r\n[TEST_KONIEC]\r\n")
        << "Ten test nie zawiera żadnych pytań.";
}

// Sets up the row's case (nothing for empty bytes, a folder for "folder", a written file
// otherwise), then expects exactly one error that starts with the reason and ends with the fixed
// closing sentence.
void tst_Runner::refusesTestsItCannotRun()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = m_dir->filePath(QStringLiteral("zły.test"));
    // "folder" is a marker, not file content: it makes a folder by the name of the test instead.
    const bool folder = bytes == "folder";
    if (folder)
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("zły.test")));
    else if (!bytes.isEmpty())
        WriteBytes(path, bytes);

    QVERIFY(!m_runner->OpenTest(path));
    QCOMPARE(m_prompts->errors.size(), 1);
    if (reason.contains(QLatin1String("%1")))
        reason = reason.arg(path);
    QVERIFY2(m_prompts->errors[0].startsWith(reason), qPrintable(m_prompts->errors[0]));
    QVERIFY(m_prompts->errors[0].endsWith(QStringLiteral("\nTego testu nie można uruchomić.")));
    // The runner only reads.
    if (!bytes.isEmpty() && !folder)
        QCOMPARE(ReadBytes(path), bytes);
    // Sprawdzian.test is always there, and QDir::Files does not count a folder, so the count is 1
    // without a written file and 2 with one; any file the runner left behind would raise it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), bytes.isEmpty() || folder ? 1 : 2);
}

// The file's declared counts are near the int maximum, one of them written with a leading $, while
// it holds one question with two answers and one range without bounds.
void tst_Runner::declaredCountsBeyondTheFileAskWhatItHolds()
{
    // The counts promise far more than the file holds: one question with two
    // answers is what there is to ask.
    WriteBytes(m_testPath, "[TEST]\r\n[ILE_ZAKRES\xD3W]2147483647\r\n[ZAKRES]\r\n[ZAKRESY_KONIEC]\r\n"
                           "[ILE_PYTA\xD1]$7FFFFFFF\r\n[PYTANIE]\r\n[TRE\x8C\xC6_PYTANIA]Jedyne\r\n"
                           "[ILE_ODPOWIEDZI]2147483647\r\n[ODPOWIED\x8F]\r\n"
                           "[PUNKTACJA_ODPOWIEDZI]1\r\n[ODPOWIED\x8F]\r\n[ODPOWIEDZI_KONIEC]\r\n"
                           "[PYTANIA_KONIEC]\r\n[TEST_KONIEC]\r\n");
    start();
    QCOMPARE(labelText("lblQuestionNumber"), QStringLiteral("Pytanie 1 z 1"));
    QCOMPARE(labelText("lblQuestionText"), QStringLiteral("Jedyne"));
    QCOMPARE(child("answers")->findChildren<QRadioButton*>().size(), 2);
    // A picks the first answer, the one scoring 1. Return on the only question finishes, and no
    // prompt comes because nothing is left unanswered.
    key(Qt::Key_A);
    key(Qt::Key_Return);
    QCOMPARE(m_runner->ScreenIndex(), int(TRunner::ResultScreen));
    // One point of one gives 100%.
    QCOMPARE(labelText("lblScore"), QStringLiteral("Wynik: 1 z 1 pkt (100%)"));
    // The one range has no bounds to hold a result.
    QVERIFY(!child("lblVerdict")->isVisible());
}

// The first queued path does not exist, so it is refused with one error and the dialog opens again
// in the same folder; the second opens the fixture on its start screen.
void tst_Runner::withoutAFileTheStudentChoosesOne()
{
    // A refused test asks again; a cancelled dialog gives up.
    m_prompts->openAnswers = {m_dir->filePath(QStringLiteral("brak.test")), m_testPath};
    QVERIFY(m_runner->cmdChooseTest(m_dir->path()));
    QCOMPARE(m_prompts->openFolders, QStringList(2, m_dir->path()));
    QCOMPARE(m_prompts->errors.size(), 1);
    QCOMPARE(m_runner->ScreenIndex(), int(TRunner::StartScreen));
    QCOMPARE(labelText("lblTitle"), QStringLiteral("Sprawdzian z geografii"));

    // The queued paths are used up, so this third dialog is the cancelled one: cmdChooseTest
    // returns false and only the folder count grows.
    QVERIFY(!m_runner->cmdChooseTest(m_dir->path()));
    QCOMPARE(m_prompts->openFolders.size(), 3);
}

// Besides the start screen's texts and focus, it checks that the file's bytes are unchanged even
// after the attempt starts.
void tst_Runner::startScreenShowsTheTestAndWantsAName()
{
    const QByteArray before = ReadBytes(m_testPath);
    QVERIFY(m_runner->OpenTest(m_testPath));
    QCOMPARE(m_runner->ScreenIndex(), int(TRunner::StartScreen));
    QCOMPARE(labelText("lblTitle"), QStringLiteral("Sprawdzian z geografii"));
    QCOMPARE(labelText("lblDescription"), QStringLiteral("Czas: 10 minut."));
    QCOMPARE(labelText("lblQuestionCount"), QStringLiteral("Liczba pytań: 3"));
    // QTRY because the focus may move only after pending events are handled.
    QTRY_COMPARE(QApplication::focusWidget(), child("edtName"));

    // A name of spaces is no name.
    TypeText(child("edtName"), QStringLiteral("   "));
    QTest::mouseClick(child("imgStart"), Qt::LeftButton);
    QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("Wpisz imię i nazwisko.")});
    QCOMPARE(m_runner->ScreenIndex(), int(TRunner::StartScreen));

    // Enter walks from the name to the class and starts from there.
    TypeText(child("edtName"), QStringLiteral("Zażółć Gęślą"));
    QTest::keyClick(child("edtName"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child("edtClass"));
    QTest::keyClick(child("edtClass"), Qt::Key_Return);
    QCOMPARE(m_runner->ScreenIndex(), int(TRunner::QuestionScreen));
    QCOMPARE(ReadBytes(m_testPath), before);
}

// Question 0 has no size of its own and shows the test's 14; question 1 its own 20; question 2
// asks for 60 and is held at 48.
void tst_Runner::questionScreenShowsEveryAnswer_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("points");

    QTest::newRow("three answers, the test's size") << 0 << 14;
    QTest::newRow("four answers, its own size") << 1 << 20;
    QTest::newRow("two answers, size held at 48") << 2 << 48;
}

// Strip buttons are numbered from 1 while answer widgets are numbered from 0. Each radio shows
// only its letter and a dot, and its text sits in the label beside it; Previous is hidden on the
// first question and Next on the last of the three.
void tst_Runner::questionScreenShowsEveryAnswer()
{
    QFETCH(int, question);
    QFETCH(int, points);
    start();
    QTest::mouseClick(child(QStringLiteral("btnQuestion%1").arg(question + 1)), Qt::LeftButton);

    QCOMPARE(labelText("lblQuestionNumber"), QStringLiteral("Pytanie %1 z 3").arg(question + 1));
    QCOMPARE(labelText("lblQuestionText"), kQuestions[question].text);
    QVERIFY(child<QLabel>("lblQuestionText")->wordWrap());
    QCOMPARE(child<QLabel>("lblQuestionText")->font().pointSize(), points);
    const QList<Answer>& answers = kQuestions[question].answers;
    QCOMPARE(child("answers")->findChildren<QRadioButton*>().size(), answers.size());
    for (int i = 0; i < answers.size(); ++i) {
        auto* radio = child<QRadioButton>(QStringLiteral("rbAnswer%1").arg(i));
        QCOMPARE(radio->text(), QString(QChar('A' + i)) + QLatin1Char('.'));
        QVERIFY(!radio->isChecked());
        auto* text = child<QLabel>(QStringLiteral("lblAnswer%1").arg(i));
        QCOMPARE(text->text(), answers[i].text);
        QVERIFY(text->wordWrap());
        QCOMPARE(text->font().pointSize(), points);
    }
    QCOMPARE(child("imgPrevious")->isVisible(), question > 0);
    QCOMPARE(child("imgNext")->isVisible(), question < 2);
}

// Columns are the question's size, the test's size and the expected points. A size of 0 or less
// counts as none, the question's size comes before the test's, and the result is held between 8
// and 48; for example, 3 with 14 gives 8.
void tst_Runner::fontSizeOfAQuestion_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("test");
    QTest::addColumn<int>("points");

    QTest::newRow("question's own") << 20 << 14 << 20;
    QTest::newRow("test's when the question has none") << 0 << 14 << 14;
    QTest::newRow("default when neither has one") << 0 << 0 << kDefaultQuestionPoints;
    QTest::newRow("negative sizes count as none") << -5 << -1 << kDefaultQuestionPoints;
    QTest::newRow("too small held at 8") << 3 << 14 << 8;
    QTest::newRow("too large held at 48") << 0 << 200 << 48;
    QTest::newRow("limits themselves") << 48 << 8 << 48;
}

// QuestionFontPoints is a plain function, so no window takes part in this slot.
void tst_Runner::fontSizeOfAQuestion()
{
    QFETCH(int, question);
    QFETCH(int, test);
    QFETCH(int, points);
    QCOMPARE(QuestionFontPoints(question, test), points);
}

// Letters from A and digits from 1 choose an answer by its shown place; Right, PgDn and Enter move
// on, and Left and PgUp go back. In "Enter goes on", B picks answer 1 on question 0, Return moves
// on, D picks answer 3 of the four on question 1, and Enter moves to question 2, which is left at
// -1.
void tst_Runner::keysChooseAndMove_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<int>("current");

    QTest::newRow("letters, Right moves on")
        << QList<int>{Qt::Key_B, Qt::Key_Right, Qt::Key_C, Qt::Key_Right, Qt::Key_A}
        << QList<int>{1, 2, 0} << 2;
    QTest::newRow("digits, PgDn moves on")
        << QList<int>{Qt::Key_2, Qt::Key_PageDown, Qt::Key_4, Qt::Key_PageDown, Qt::Key_1}
        << QList<int>{1, 3, 0} << 2;
    QTest::newRow("Enter goes on") << QList<int>{Qt::Key_B, Qt::Key_Return, Qt::Key_D, Qt::Key_Enter}
                                   << QList<int>{1, 3, -1} << 2;
    QTest::newRow("Left and PgUp go back")
        << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_A, Qt::Key_PageUp,
                      Qt::Key_C}
        << QList<int>{2, 0, -1} << 0;
    QTest::newRow("a later key changes the choice") << QList<int>{Qt::Key_A, Qt::Key_C}
                                                    << QList<int>{2, -1, -1} << 0;
    // Question 0 has three answers, so D and 4 do nothing; question 2 has two, so C and 3 do
    // nothing there either.
    QTest::newRow("keys past the answers do nothing")
        << QList<int>{Qt::Key_D, Qt::Key_4, Qt::Key_Right, Qt::Key_Right, Qt::Key_C, Qt::Key_3}
        << QList<int>{-1, -1, -1} << 2;
    // Left and PgUp stay on question 0; the third Right and the PgDn stay on question 2, and
    // unlike Enter, PgDn there does not finish.
    QTest::newRow("no way before the first or past the last")
        << QList<int>{Qt::Key_Left, Qt::Key_PageUp, Qt::Key_A, Qt::Key_Right, Qt::Key_Right,
                      Qt::Key_Right, Qt::Key_PageDown}
        << QList<int>{0, -1, -1} << 2;
}

// After the keys it checks the choices, the current question, and that no key left the question
// screen; then only the radio of the shown question's choice may be checked, and none when that
// choice is -1.
void tst_Runner::keysChooseAndMove()
{
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, chosen);
    QFETCH(int, current);
    start();
    for (int k : keys)
        key(k);
    QCOMPARE(choices(), chosen);
    QCOMPARE(m_runner->CurrentQuestion(), current);
    QCOMPARE(m_runner->ScreenIndex(), int(TRunner::QuestionScreen));
    // The screen shows the choice of the question it shows.
    const int shown = chosen[current];
    for (QRadioButton* radio : child("answers")->findChildren<QRadioButton*>())
        QCOMPARE(radio->isChecked(), radio->objectName() == QStringLiteral("rbAnswer%1").arg(shown));
}

// Strip buttons carry the dynamic properties "answered" and "current", which this slot reads to
// follow both.
void tst_Runner::mouseChoosesAndTheStripJumps()
{
    start();
    QTest::mouseClick(child("rbAnswer1"), Qt::LeftButton);
    QCOMPARE(choices(), (QList<int>{1, -1, -1}));
    // A click on the answer's text chooses it too.
    QTest::mouseClick(child("lblAnswer2"), Qt::LeftButton);
    QCOMPARE(choices(), (QList<int>{2, -1, -1}));
    QVERIFY(child<QRadioButton>("rbAnswer2")->isChecked());
    QVERIFY(child("btnQuestion1")->property("answered").toBool());
    QVERIFY(!child("btnQuestion2")->property("answered").toBool());

    QVERIFY(child("btnQuestion1")->property("current").toBool());
    QTest::mouseClick(child("btnQuestion3"), Qt::LeftButton);
    QCOMPARE(m_runner->CurrentQuestion(), 2);
    QVERIFY(child("btnQuestion3")->property("current").toBool());
    QVERIFY(!child("btnQuestion1")->property("current").toBool());
    QTest::mouseClick(child("imgPrevious"), Qt::LeftButton);
    QCOMPARE(m_runner->CurrentQuestion(), 1);
    // Question index 1 has four answers, so rbAnswer3 is its D, shown in the choices as 3.
    QTest::mouseClick(child("rbAnswer3"), Qt::LeftButton);
    QTest::mouseClick(child("imgNext"), Qt::LeftButton);
    QCOMPARE(m_runner->CurrentQuestion(), 2);
    QCOMPARE(choices(), (QList<int>{2, 3, -1}));
    QVERIFY(child("btnQuestion2")->property("answered").toBool());

    // Going back shows the answer chosen before.
    QTest::mouseClick(child("btnQuestion1"), Qt::LeftButton);
    QVERIFY(child<QRadioButton>("rbAnswer2")->isChecked());
}

// B answers only question 0, so the prompt counts 2 unanswered; declining keeps the question
// screen and writes no results file.
void tst_Runner::finishingWithUnansweredQuestionsAsks()
{
    start();
    key(Qt::Key_B);
    m_prompts->confirmAnswers = {false};
    QTest::mouseClick(child("imgFinishTest"), Qt::LeftButton);
    QCOMPARE(m_prompts->questions,
             QStringList{QStringLiteral("Nie odpowiedziano na 2 pytania. Zakończyć test?")});
    QCOMPARE(m_runner->ScreenIndex(), int(TRunner::QuestionScreen));
    QVERIFY(!QFile::exists(m_runner->ResultsPath()));

    // Enter on the last question finishes as the button does.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_A);
    m_prompts->confirmAnswers = {true};
    key(Qt::Key_Return);
    QCOMPARE(m_prompts->questions.size(), 2);
    QCOMPARE(m_prompts->questions[1], QStringLiteral("Nie odpowiedziano na 1 pytanie. Zakończyć test?"));
    QCOMPARE(m_runner->ScreenIndex(), int(TRunner::ResultScreen));
}

// csvTail starts at the first semicolon after the date and time: name, class, points, maximum,
// percent, verdict, a letter per question in test order ('-' for none), then an empty seed, the
// source, and empty group and sheet columns. In "one unanswered", only C on question 1 is right,
// so 1 of 3 gives 33 and fails.
void tst_Runner::resultScreenScoresAndReviews_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QStringList>("chosenTexts");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QByteArray>("csvTail");  // the line after the date and time

    const QStringList correct{"B. Warszawa", "C. Wisła", "A. Rysy"};
    QTest::newRow("all right") << QList<int>{1, 2, 0} << "Wynik: 3 z 3 pkt (100%)"
                               << "Test zaliczony" << correct
                               << QStringList{"dobrze", "dobrze", "dobrze"}
                               << QByteArray(";Jan Kowalski;3b;3;3;100;Test zaliczony;B,C,A;;komputer;;\r\n");
    // 2 of 3 is shown as 66, not 67, so the percent is cut down, not rounded.
    QTest::newRow("two of three") << QList<int>{1, 0, 0} << "Wynik: 2 z 3 pkt (66%)"
                                  << "Test zaliczony"
                                  << QStringList{"B. Warszawa", "A. Odra", "A. Rysy"}
                                  << QStringList{"dobrze", "źle", "dobrze"}
                                  << QByteArray(";Jan Kowalski;3b;2;3;66;Test zaliczony;B,A,A;;komputer;;\r\n");
    QTest::newRow("one unanswered") << QList<int>{-1, 2, 1} << "Wynik: 1 z 3 pkt (33%)"
                                    << "Test niezaliczony"
                                    << QStringList{"brak odpowiedzi", "C. Wisła", "B. Śnieżka"}
                                    << QStringList{"źle", "dobrze", "źle"}
                                    << QByteArray(";Jan Kowalski;3b;1;3;33;Test niezaliczony;-,C,B;;komputer;;\r\n");
}

// ShowKey makes review columns 2 (the chosen answer) and 3 (the right one) visible. Each row shows
// the number, the question, the chosen letter and text, the right one, and the mark.
void tst_Runner::resultScreenScoresAndReviews()
{
    QFETCH(QList<int>, answers);
    QFETCH(QString, score);
    QFETCH(QString, verdict);
    QFETCH(QStringList, chosenTexts);
    QFETCH(QStringList, marks);
    QFETCH(QByteArray, csvTail);
    LabOverrides showKey;
    showKey.ShowKey = true;
    m_runner->SetOverrides(showKey);
    start();
    answerAndFinish(answers);

    QCOMPARE(labelText("lblStudent"), QStringLiteral("Jan Kowalski, klasa 3b"));
    QCOMPARE(labelText("lblScore"), score);
    QCOMPARE(labelText("lblVerdict"), verdict);
    QVERIFY(child("lblVerdict")->isVisible());
    auto* review = child<QTableWidget>("tblReview");
    QCOMPARE(review->rowCount(), 3);
    QVERIFY(!review->isColumnHidden(2));
    QVERIFY(!review->isColumnHidden(3));
    const QStringList correct{"B. Warszawa", "C. Wisła", "A. Rysy"};
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(review->item(row, 0)->text(), QString::number(row + 1));
        QCOMPARE(review->item(row, 1)->text(), kQuestions[row].text);
        QCOMPARE(review->item(row, 2)->text(), chosenTexts[row]);
        QCOMPARE(review->item(row, 3)->text(), correct[row]);
        QCOMPARE(review->item(row, 4)->text(), marks[row]);
    }

    // The attempt is in the teacher's file beside the test.
    QCOMPARE(m_runner->ResultsPath(), m_dir->filePath(QStringLiteral("Sprawdzian – wyniki.csv")));
    // Stored at once on finishing, so no error is reported and the save-as button stays hidden.
    QVERIFY(m_runner->ResultsSaved());
    QVERIFY(m_prompts->errors.isEmpty());
    QVERIFY(!child("imgSaveAs")->isVisible());
    const QByteArray csv = ReadBytes(m_runner->ResultsPath());
    QVERIFY(csv.startsWith(kHeader));
    const QByteArray line = csv.mid(kHeader.size());
    // The real time of writing starts the line, so only its shape is checked; everything from the
    // first semicolon is compared exactly.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d"))
                 .match(QString::fromUtf8(line)).hasMatch(), line.constData());
    QCOMPARE(line.mid(line.indexOf(';')), csvTail);

    // Nothing is left unsaved, so "Zakończ" closes at once.
    const int asked = m_prompts->questions.size();
    QTest::mouseClick(child("imgClose"), Qt::LeftButton);
    QCOMPARE(m_prompts->questions.size(), asked);
    QTRY_VERIFY(!m_runner->isVisible());
}

// 33% lies outside 90–100, and the second range has no number as its upper bound, so no verdict is
// shown and the verdict column stays empty between the percent and the answers.
void tst_Runner::noMatchingRangeShowsNoVerdict()
{
    WriteTest(m_testPath, kQuestions, {{"90", "100", "Celujący"}, {"0", "sto", "Zły zakres"}});
    start();
    answerAndFinish({1, 0, 1});
    QCOMPARE(labelText("lblScore"), QStringLiteral("Wynik: 1 z 3 pkt (33%)"));
    QVERIFY(!child("lblVerdict")->isVisible());
    QVERIFY(ReadBytes(m_runner->ResultsPath()).endsWith(";1;3;33;;B,A,B;;komputer;;\r\n"));
}

// On the start screen the window closes without asking, even though the queued answer would have
// declined.
void tst_Runner::closingDuringTheTestAsks()
{
    // Nothing to lose on the start screen.
    QVERIFY(m_runner->OpenTest(m_testPath));
    m_prompts->confirmAnswers = {false};
    QVERIFY(m_runner->close());
    QVERIFY(m_prompts->questions.isEmpty());

    // close() only hid the window, so the same runner is shown again and an attempt started.
    m_runner->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_runner.get()));
    start();
    key(Qt::Key_A);
    // Declining keeps the window and the choice made; accepting closes it without writing any
    // results.
    m_prompts->confirmAnswers = {false};
    QVERIFY(!m_runner->close());
    QCOMPARE(m_prompts->questions.size(), 1);
    QVERIFY(m_runner->isVisible());
    QCOMPARE(choices(), (QList<int>{0, -1, -1}));

    m_prompts->confirmAnswers = {true};
    QVERIFY(m_runner->close());
    QVERIFY(!m_runner->isVisible());
    QVERIFY(!QFile::exists(m_runner->ResultsPath()));
}

// A folder by the results file's name makes the write fail; the score is still shown, with the
// save-as button and a hint pointing to it.
void tst_Runner::failedResultsWriteOffersSaveAs()
{
    // A folder where the results file should be: the write fails.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Sprawdzian – wyniki.csv")));
    start();
    answerAndFinish({1, 2, 0});
    QCOMPARE(m_prompts->errors.size(), 1);
    QVERIFY2(m_prompts->errors[0].contains(QStringLiteral("to jest folder")),
             qPrintable(m_prompts->errors[0]));
    QVERIFY(!m_runner->ResultsSaved());
    QVERIFY(child("imgSaveAs")->isVisible());
    QVERIFY(labelText("lblSaved").contains(QStringLiteral("Zapisz wyniki jako…")));
    QCOMPARE(labelText("lblScore"), QStringLiteral("Wynik: 3 z 3 pkt (100%)"));

    // Closing now would lose the result: the runner asks.
    m_prompts->confirmAnswers = {false};
    QVERIFY(!m_runner->close());
    QCOMPARE(m_prompts->questions,
             QStringList{QStringLiteral("Wyniki nie zostały zapisane. Zamknąć mimo to?")});

    // A cancelled dialog changes nothing; another file takes the line.
    QTest::mouseClick(child("imgSaveAs"), Qt::LeftButton);
    // The dialog proposes the default results path; the queued save answers are used up, so it
    // counts as cancelled and nothing is stored.
    QCOMPARE(m_prompts->saveProposal, m_dir->filePath(QStringLiteral("Sprawdzian – wyniki.csv")));
    QVERIFY(!m_runner->ResultsSaved());
    const QString other = m_dir->filePath(QStringLiteral("inne.csv"));
    // A second click with a path queued writes the line there, makes it the results path and hides
    // the button again.
    m_prompts->saveAnswers = {other};
    QTest::mouseClick(child("imgSaveAs"), Qt::LeftButton);
    QVERIFY(m_runner->ResultsSaved());
    QCOMPARE(m_runner->ResultsPath(), other);
    QVERIFY(!child("imgSaveAs")->isVisible());
    QVERIFY(ReadBytes(other).endsWith(";Jan Kowalski;3b;3;3;100;Test zaliczony;B,C,A;;komputer;;\r\n"));
    // The new file gave no further error.
    QCOMPARE(m_prompts->errors.size(), 1);
    QVERIFY(m_runner->close());
}

// Keys are QKeySequence names; Qt reports Shift+Tab as Backtab with Shift held. focus names the
// widget the focus should land on, and an empty one means the window must close.
void tst_Runner::resultScreenIsLeftByKeyboard_data()
{
    QTest::addColumn<bool>("failedWrite");  // "Zapisz wyniki jako…" shown then
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("focus");  // where the focus ends; empty: the window closed

    QTest::newRow("Tab reaches Zakończ") << false << QStringList{"Tab"} << "imgClose";
    QTest::newRow("Ctrl+Tab too") << false << QStringList{"Ctrl+Tab"} << "imgClose";
    QTest::newRow("Shift+Tab leaves backwards") << false << QStringList{"Shift+Backtab"} << "imgClose";
    // After a failed write the save-as button comes before Zakończ in the tab order.
    QTest::newRow("Tab reaches Zapisz jako first") << true << QStringList{"Tab"} << "imgSaveAs";
    QTest::newRow("Enter on Zakończ closes") << false << QStringList{"Tab", "Return"} << "";
    QTest::newRow("Escape finishes") << false << QStringList{"Esc"} << "";
    QTest::newRow("Enter finishes") << false << QStringList{"Return"} << "";
    QTest::newRow("keypad Enter finishes") << false << QStringList{"Enter"} << "";
}

// A click on a review cell puts the focus in the table the way a student would; then each name is
// parsed and its first key combination sent to the focused widget.
void tst_Runner::resultScreenIsLeftByKeyboard()
{
    QFETCH(bool, failedWrite);
    QFETCH(QStringList, keys);
    QFETCH(QString, focus);
    if (failedWrite)
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Sprawdzian – wyniki.csv")));
    start();
    answerAndFinish({1, 2, 0});
    auto* review = child<QTableWidget>("tblReview");
    QTest::mouseClick(review->viewport(), Qt::LeftButton, {},
                      review->visualRect(review->model()->index(1, 1)).center());
    QTRY_COMPARE(QApplication::focusWidget(), review);
    for (const QString& name : keys) {
        const QKeyCombination combination = QKeySequence(name)[0];
        QTest::keyClick(QApplication::focusWidget(), combination.key(),
                        combination.keyboardModifiers());
    }
    if (focus.isEmpty()) {
        QTRY_VERIFY(!m_runner->isVisible());
    } else {
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(m_runner->isVisible());
    }
}

// file is the settings file beside the test, named from the test's base name plus " –
// ustawienia.ini". The last row has no section line, a value other than "tak" and a limit of 9999,
// and expects the defaults.
void tst_Runner::labSettingsBesideTheTestAndOverrides_data()
{
    QTest::addColumn<QByteArray>("file");  // empty: none
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("shuffle");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("showKey");

    const QByteArray all = "[Testarion]\r\nlosowa_kolejnosc=tak\r\nlimit_czasu_minut=20\r\n"
                           "pokazuj_poprawne_odpowiedzi=tak\r\n";
    QTest::newRow("nothing: the test's order, no limit, no key")
        << QByteArray() << QStringList() << false << 0 << false;
    QTest::newRow("the file beside the test") << all << QStringList() << true << 20 << true;
    QTest::newRow("options override the file")
        << all << QStringList{"--no-shuffle", "--time-limit", "0", "--hide-key"} << false << 0 << false;
    QTest::newRow("options without a file")
        << QByteArray() << QStringList{"--shuffle", "--time-limit=5", "--show-key"} << true << 5 << true;
    QTest::newRow("the later of two opposites wins")
        << QByteArray() << QStringList{"--show-key", "--shuffle", "--no-shuffle", "--hide-key"}
        << false << 0 << false;
    QTest::newRow("values not understood keep the defaults")
        << QByteArray("losowa_kolejnosc=chyba\nlimit_czasu_minut=9999\n") << QStringList() << false
        << 0 << false;
}

// The command line is parsed as the real program would get it: program name, options, then the
// test path. The overrides are set before start() opens the test.
void tst_Runner::labSettingsBesideTheTestAndOverrides()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(bool, shuffle);
    QFETCH(int, limit);
    QFETCH(bool, showKey);
    if (!file.isEmpty())
        WriteBytes(m_dir->filePath(QStringLiteral("Sprawdzian – ustawienia.ini")), file);
    RunnerCommandLine line;
    QString message;
    QCOMPARE(ParseRunnerCommandLine(QStringList{"testarion-runner"} + options + QStringList{m_testPath},
                                    line, message),
             CommandLineOutcome::Run);
    QCOMPARE(line.TestPath, m_testPath);
    m_runner->SetOverrides(line.Overrides);
    start();
    QCOMPARE(m_runner->Settings().Shuffle, shuffle);
    QCOMPARE(m_runner->Settings().TimeLimitMinutes, limit);
    QCOMPARE(m_runner->Settings().ShowKey, showKey);
    // The countdown label exists only with a limit and starts at the full minutes, e.g. "5:00".
    QCOMPARE(child("lblTimeLeft")->isVisible(), limit > 0);
    if (limit > 0)
        QCOMPARE(labelText("lblTimeLeft"), QStringLiteral("Pozostały czas: %1:00").arg(limit));
    answerAndFinish({1, 2, 0});
    auto* review = child<QTableWidget>("tblReview");
    // Without the key only right or wrong is shown.
    QCOMPARE(review->isColumnHidden(2), !showKey);
    QCOMPARE(review->isColumnHidden(3), !showKey);
    QVERIFY(!review->isColumnHidden(4));
    // The mark column stays shown whatever the key setting.
    QCOMPARE(review->item(0, 4)->text(), QStringLiteral("dobrze"));
}

// Each row gives the arguments after the program name, the outcome expected, and a piece the
// message must contain.
void tst_Runner::commandLine_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");

    QTest::newRow("--help") << QStringList{"--help"} << int(CommandLineOutcome::Help) << "--time-limit MIN";
    QTest::newRow("-h") << QStringList{"-h"} << int(CommandLineOutcome::Help) << "Użycie: testarion-runner";
    QTest::newRow("a limit that is no number") << QStringList{"--time-limit", "pół"}
                                               << int(CommandLineOutcome::Error) << "Limit czasu";
    QTest::newRow("a limit too long") << QStringList{"--time-limit", "601"}
                                      << int(CommandLineOutcome::Error) << "od 0 do 600";
    QTest::newRow("a limit without its value") << QStringList{"--time-limit"}
                                               << int(CommandLineOutcome::Error) << "Nieznana lub niepełna";
    QTest::newRow("an unknown option") << QStringList{"--losuj"} << int(CommandLineOutcome::Error)
                                       << "Nieznana lub niepełna";
    QTest::newRow("two tests") << QStringList{"a.test", "b.test"} << int(CommandLineOutcome::Error)
                               << "tylko jeden plik";
}

void tst_Runner::commandLine()
{
    QFETCH(QStringList, options);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    RunnerCommandLine line;
    QString text;
    // The enum class is turned into int to match the data column.
    QCOMPARE(int(ParseRunnerCommandLine(QStringList{"testarion-runner"} + options, line, text)), outcome);
    QVERIFY2(text.contains(message), qPrintable(text));
}

// answers is in the test's own order. csvTail runs through the answers column and its closing
// semicolon, right before the seed. In "wrong ones", C, D and B are all wrong, so 0 of 3 gives 0%.
void tst_Runner::shuffledAttemptIsScoredAndRecordedAsTheTestsOrder_data()
{
    QTest::addColumn<QList<int>>("answers");  // in the test's own order
    QTest::addColumn<QString>("score");
    QTest::addColumn<QByteArray>("csvTail");  // after the time, before the seed

    QTest::newRow("all right") << QList<int>{1, 2, 0} << "Wynik: 3 z 3 pkt (100%)"
                               << QByteArray(";Jan Kowalski;3b;3;3;100;Test zaliczony;B,C,A;");
    QTest::newRow("one unanswered") << QList<int>{-1, 2, 1} << "Wynik: 1 z 3 pkt (33%)"
                                    << QByteArray(";Jan Kowalski;3b;1;3;33;Test niezaliczony;-,C,B;");
    QTest::newRow("wrong ones") << QList<int>{2, 3, 1} << "Wynik: 0 z 3 pkt (0%)"
                                << QByteArray(";Jan Kowalski;3b;0;3;0;Test niezaliczony;C,D,B;");
}

// Shuffle and ShowKey are set together, so the review shows letters that can be checked against
// the shuffled order.
void tst_Runner::shuffledAttemptIsScoredAndRecordedAsTheTestsOrder()
{
    QFETCH(QList<int>, answers);
    QFETCH(QString, score);
    QFETCH(QByteArray, csvTail);
    LabOverrides overrides;
    overrides.Shuffle = true;
    overrides.ShowKey = true;
    m_runner->SetOverrides(overrides);
    start();
    // A copy taken right after the start, before any answer, so later checks compare against the
    // order the student met.
    const TAttemptOrder order = m_runner->Order();
    // The student answers each question as shown, by the letter it is shown under.
    for (int position = 0; position < answers.size(); ++position) {
        const int question = order.QuestionAt(position);
        QCOMPARE(labelText("lblQuestionText"), kQuestions[question].text);
        const int answer = answers[question];
        // AnswerAt maps a shown place to the test's answer, and ShownAnswer maps back. Each shown
        // label must carry the test's answer the order puts there.
        for (int shown = 0; shown < kQuestions[question].answers.size(); ++shown)
            QCOMPARE(labelText(qPrintable(QStringLiteral("lblAnswer%1").arg(shown))),
                     kQuestions[question].answers[order.AnswerAt(question, shown)].text);
        if (answer >= 0)
            key(Qt::Key_A + order.ShownAnswer(question, answer));
        // On the last position Right stays put, as keysChooseAndMove shows, so the loop ends on
        // the last question.
        key(Qt::Key_Right);
    }
    m_prompts->confirmAnswers = {true};
    QTest::mouseClick(child("imgFinishTest"), Qt::LeftButton);
    QCOMPARE(m_runner->ScreenIndex(), int(TRunner::ResultScreen));
    // The choices come back in the test's order, equal to answers, whatever the shown order was.
    QCOMPARE(choices(), answers);
    QCOMPARE(labelText("lblScore"), score);

    const QByteArray csv = ReadBytes(m_runner->ResultsPath());
    QVERIFY(csv.startsWith(kHeader));
    const QByteArray line = csv.mid(kHeader.size());
    const QByteArray tail = line.mid(line.indexOf(';'));
    QVERIFY2(tail.startsWith(csvTail), tail.constData());
    QVERIFY(tail.endsWith("\r\n"));
    // The seed is the first column after the answers; the sheets' columns follow.
    const QByteArray seed = tail.mid(csvTail.size()).chopped(2).split(';').value(0);
    // The seed in the file gives the order the student met.
    bool number = false;
    // The seed must parse as an unsigned 64-bit integer; chopped(2) above removed the CRLF before
    // splitting.
    const qulonglong value = seed.toULongLong(&number);
    QVERIFY2(number, seed.constData());
    QString refusal;
    // The test is loaded again on its own and the order rebuilt from QuestionsToAsk and the seed
    // alone; equal question and answer orders show that the stored seed is enough to rebuild the
    // attempt.
    const std::unique_ptr<TTest> test = LoadTestToTake(m_testPath, refusal);
    QVERIFY(test);
    const TAttemptOrder again = ShuffledOrder(QuestionsToAsk(*test), value);
    QCOMPARE(again.Questions, order.Questions);
    QCOMPARE(again.Answers, order.Answers);

    // The review follows the student's order and letters.
    auto* review = child<QTableWidget>("tblReview");
    // Rows follow the shown positions, and the chosen column starts with the letter the answer was
    // shown under.
    for (int row = 0; row < 3; ++row) {
        const int question = order.QuestionAt(row);
        QCOMPARE(review->item(row, 1)->text(), kQuestions[question].text);
        const int answer = answers[question];
        if (answer >= 0)
            QVERIFY(review->item(row, 2)->text().startsWith(
                QString(QChar('A' + order.ShownAnswer(question, answer))) + QLatin1Char('.')));
    }
}

// A two-minute limit on the fake clock. QTRY waits until the runner's own timing reads the new
// m_now.
void tst_Runner::timeLimitCountsDownWarnsAndFinishes()
{
    LabOverrides overrides;
    overrides.TimeLimitMinutes = 2;
    m_runner->SetOverrides(overrides);
    start();
    QCOMPARE(labelText("lblTimeLeft"), QStringLiteral("Pozostały czas: 2:00"));
    QVERIFY(child("lblTimeLeft")->isVisible());
    QVERIFY(!child("lblTimeWarning")->isVisible());
    key(Qt::Key_B);

    // 58,500 ms used leaves 61.5 s, shown as 1:02, so the remaining seconds are rounded up.
    m_now = 58'500;
    QTRY_COMPARE(labelText("lblTimeLeft"), QStringLiteral("Pozostały czas: 1:02"));
    QVERIFY(!child("lblTimeWarning")->isVisible());
    // At 60,000 ms exactly one minute is left, and the warning appears.
    m_now = 60'000;
    QTRY_VERIFY(child("lblTimeWarning")->isVisible());
    QCOMPARE(labelText("lblTimeLeft"), QStringLiteral("Pozostały czas: 1:00"));
    QVERIFY(labelText("lblTimeWarning").startsWith(QStringLiteral("Została minuta.")));
    key(Qt::Key_Right);
    key(Qt::Key_A);

    // Time is up: the test ends with what was answered, asking nothing.
    m_now = 120'000;
    QTRY_COMPARE(m_runner->ScreenIndex(), int(TRunner::ResultScreen));
    QVERIFY(m_prompts->questions.isEmpty());
    QCOMPARE(labelText("lblScore"), QStringLiteral("Wynik: 1 z 3 pkt (33%)"));
    QVERIFY(labelText("lblStudent").contains(QStringLiteral("Czas minął")));
    QVERIFY(ReadBytes(m_runner->ResultsPath()).endsWith(";1;3;33;Test niezaliczony;B,A,-;;komputer;;\r\n"));
    QCOMPARE(m_runner->UsedMs(), 120'000);
    // No more keys count.
    key(Qt::Key_C);
    QCOMPARE(choices(), (QList<int>{1, 0, -1}));
}

// questionCount is written into the journal's start line; events follow it as tab-separated lines.
// accept answers the resume prompt. timeLeft, when not empty, is the countdown expected after
// resuming under a two-minute limit.
void tst_Runner::resumeFromAJournal_data()
{
    QTest::addColumn<int>("questionCount");  // as the journal knows the test
    QTest::addColumn<QByteArray>("events");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<QString>("timeLeft");

    // The last line was being written when the runner died: it does not count.
    const QByteArray answered = "odp\t0\t1\t30000\nodp\t1\t2\t45000\nczas\t90000\nodp\t2\t0";
    QTest::newRow("two answered, the time counted")
        << 3 << answered << true << int(TRunner::QuestionScreen) << QList<int>{1, 2, -1}
        << "Pozostały czas: 0:30";
    QTest::newRow("declined: kept aside, a fresh start")
        << 3 << answered << false << int(TRunner::StartScreen) << QList<int>{-1, -1, -1} << "";
    // A finished journal is stored straight away: B on question 0 alone gives 1 of 3, 33%.
    QTest::newRow("finished, not stored: stored now")
        << 3 << QByteArray("odp\t0\t1\t30000\nkoniec\t50000\n") << true << int(TRunner::ResultScreen)
        << QList<int>{1, -1, -1} << "";
    // The journal expects five questions while the file holds three, so nothing is offered and the
    // journal is set aside.
    QTest::newRow("the test changed since: not offered")
        << 5 << answered << true << int(TRunner::StartScreen) << QList<int>{-1, -1, -1} << "";
    QTest::newRow("no journal at all")
        << 3 << QByteArray("to nie jest dziennik\n") << true << int(TRunner::StartScreen)
        << QList<int>{-1, -1, -1} << "";
}

// The journal goes where JournalFile::PathFor puts it, under the XDG_DATA_HOME set in init(). The
// "to nie" row gets its bytes alone, with no start line written before them.
void tst_Runner::resumeFromAJournal()
{
    QFETCH(int, questionCount);
    QFETCH(QByteArray, events);
    QFETCH(bool, accept);
    QFETCH(int, screen);
    QFETCH(QList<int>, chosen);
    QFETCH(QString, timeLeft);
    TJournalStart attempt;
    attempt.TestPath = m_testPath.toStdString();
    attempt.QuestionCount = questionCount;
    attempt.Name = "Anna Nowak";
    attempt.ClassName = "2a";
    const QString journal = JournalFile::PathFor(m_testPath);
    QVERIFY(QDir().mkpath(QFileInfo(journal).absolutePath()));
    const bool ours = !events.startsWith("to nie");
    WriteBytes(journal, (ours ? QByteArray::fromStdString(JournalStartText(attempt)) : QByteArray()) + events);

    LabOverrides overrides;
    overrides.TimeLimitMinutes = 2;
    m_runner->SetOverrides(overrides);
    m_prompts->confirmAnswers = {accept};
    QVERIFY(m_runner->OpenTest(m_testPath));
    // Resuming is offered only for a readable journal whose question count matches the test.
    const bool offered = ours && questionCount == 3;
    QCOMPARE(m_prompts->questions.size(), offered ? 1 : 0);
    if (offered)
        QVERIFY2(m_prompts->questions[0].contains(QStringLiteral("Anna Nowak (klasa 2a)")),
                 qPrintable(m_prompts->questions[0]));
    QCOMPARE(m_runner->ScreenIndex(), screen);
    QCOMPARE(choices(), chosen);
    // With 0:30 left the one-minute warning already shows; the runner comes back on question index
    // 1 with the name restored.
    if (!timeLeft.isEmpty()) {
        QCOMPARE(labelText("lblTimeLeft"), timeLeft);
        QVERIFY(child("lblTimeWarning")->isVisible());
        QCOMPARE(m_runner->CurrentQuestion(), 1);
        QCOMPARE(child<QLineEdit>("edtName")->text(), QStringLiteral("Anna Nowak"));
    }
    if (screen == TRunner::ResultScreen)
        QVERIFY(ReadBytes(m_runner->ResultsPath()).endsWith(";Anna Nowak;2a;1;3;33;Test niezaliczony;B,-,-;;komputer;;\r\n"));
    // Nothing is lost: a journal not gone on with is set aside, one stored is gone.
    const QStringList kept = QDir(QFileInfo(journal).absolutePath()).entryList(QDir::Files);
    if (screen == TRunner::QuestionScreen)
        QCOMPARE(kept, QStringList{QFileInfo(journal).fileName()});
    else if (screen == TRunner::ResultScreen)
        QVERIFY(kept.isEmpty());
    else
        QVERIFY2(kept.size() == 1 && kept[0].contains(QStringLiteral(".odlozony-")), qPrintable(kept.join(',')));
}

// The same test binary is started with --answer-and-wait, so main() runs AnswerAndWait. QProcess
// passes on this process's environment, XDG_DATA_HOME included, so the child's journal lands where
// this runner looks.
void tst_Runner::killedRunnerIsResumed()
{
    // A runner of its own, in a process of its own, answers two questions
    // and is killed outright, as a crash or a pulled plug would end it.
    QProcess other;
    other.setProgram(QCoreApplication::applicationFilePath());
    other.setArguments({QStringLiteral("--answer-and-wait"), m_testPath});
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QByteArray said;
    connect(&other, &QProcess::readyReadStandardOutput, this,
            [&] { said += other.readAllStandardOutput(); });
    other.start();
    QVERIFY(other.waitForStarted());
    // Waits up to 30 s for the child's "answered" line, or for its end; the next check fails if
    // the child ended first.
    QTRY_VERIFY_WITH_TIMEOUT(said.contains("answered") || other.state() == QProcess::NotRunning, 30000);
    QCOMPARE(other.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(other.processId()), SIGKILL);
    QVERIFY(other.waitForFinished());
    QCOMPARE(other.exitStatus(), QProcess::CrashExit);

    m_prompts->confirmAnswers = {true};
    // The one resume prompt names the student and the 2 of 3 answers from the child; after
    // accepting, the choices hold B and A, and the runner is on question index 1.
    QVERIFY(m_runner->OpenTest(m_testPath));
    QCOMPARE(m_prompts->questions.size(), 1);
    QVERIFY2(m_prompts->questions[0].contains(QStringLiteral("Jan Kowalski (klasa 3b), odpowiedzi: 2 z 3")),
             qPrintable(m_prompts->questions[0]));
    QCOMPARE(m_runner->ScreenIndex(), int(TRunner::QuestionScreen));
    QCOMPARE(choices(), (QList<int>{1, 0, -1}));
    // Right reaches the last question and A answers it. With nothing unanswered no prompt comes,
    // and 2 of 3 gives 66%, a pass.
    key(Qt::Key_Right);
    key(Qt::Key_A);
    QTest::mouseClick(child("imgFinishTest"), Qt::LeftButton);
    QCOMPARE(m_runner->ScreenIndex(), int(TRunner::ResultScreen));
    QVERIFY(ReadBytes(m_runner->ResultsPath()).endsWith(";Jan Kowalski;3b;2;3;66;Test zaliczony;B,A,A;;komputer;;\r\n"));
    // Once stored, the journal is gone.
    QVERIFY(!QFile::exists(JournalFile::PathFor(m_testPath)));
}

// The runner that killedRunnerIsResumed kills: it starts the test, answers
// the first two questions and says so on its output, then waits.
int AnswerAndWait(int argc, char* argv[])
{
    // The child has its own application and fake prompts, so no real dialog can block it before it
    // is killed.
    QApplication application(argc, argv);
    FakeRunnerPrompts prompts;
    TRunner runner;
    runner.show();
    runner.activateWindow();
    // A refusal or an inactive window ends the child with 1; the parent then sees it not running
    // and fails. argv[2] holds the test path.
    if (!QTest::qWaitForWindowActive(&runner) || !runner.OpenTest(QString::fromLocal8Bit(argv[2])))
        return 1;
    QTest::keyClicks(runner.findChild<QWidget*>(QStringLiteral("edtName")), QStringLiteral("Jan Kowalski"));
    QTest::keyClicks(runner.findChild<QWidget*>(QStringLiteral("edtClass")), QStringLiteral("3b"));
    QTest::mouseClick(runner.findChild<QWidget*>(QStringLiteral("imgStart")), Qt::LeftButton);
    // B on question 0, a move on, and A on question 1: the {1, 0} the parent expects to find after
    // resuming.
    for (Qt::Key key : {Qt::Key_B, Qt::Key_Right, Qt::Key_A})
        QTest::keyClick(QApplication::focusWidget(), key);
    // Flushing at once matters, because standard output into a pipe is buffered and the parent
    // waits for this line.
    std::fputs("answered\n", stdout);
    std::fflush(stdout);
    // The event loop keeps the child alive until the parent kills it.
    return application.exec();
}

// A main of its own, since the same binary also serves as the child: exactly two arguments after
// the program name, the first the flag, select that mode.
int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--answer-and-wait") == 0)
        return AnswerAndWait(argc, argv);
    QApplication application(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    tst_Runner test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_runner.moc"
