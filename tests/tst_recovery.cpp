// Crash recovery: a session killed mid-edit (SIGKILL, in a process of its
// own) leaves its changes in the journal, and the next start offers them
// back; restored over a file changed meanwhile, they go into a copy.

#include "Fixtures.h"
#include "MainWindow.h"
#include "TestSupport.h"

#include "app/EditJournal.h"
#include "app/TestFiles.h"

#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QtTest>

#include <iostream>

namespace {

// The session to be killed: opens the test at `path`, journaling into
// `folder`, makes some changes, says so on its output and waits.
int KilledSession(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString path = QString::fromLocal8Bit(argv[3]);
    TForm1 form;
    form.Document().UseJournalFolder(folder);
    TestFileRecord record;
    auto test = ReadTestFile(path, [](const std::string&) {}, &record);
    TestDocument& document = form.Document();
    document.Open(std::move(test), path, record);
    document.SetTitle("Po awarii");
    for (const char* text : {"K", "Ko", "Kot"})
        document.SetQuestionText(0, text);
    document.AppendQuestion();
    document.SetCorrectAnswer(1, 2);
    document.DuplicateQuestion(0);
    document.SetGradeScale({{"0", "2", "ndst"}, {"3", "4", "dst"}}, false);
    document.RemoveQuestion(2);
    document.UndoStack()->undo();  // the removal comes back
    std::cout << "ready" << std::endl;
    return application.exec();
}

TLines Lines(const TTest& test)
{
    TLines lines;
    test.SaveToLines(lines);
    return lines;
}

} // namespace

class tst_Recovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void killedSessionIsRestored();
    void changedFileGetsACopy();
    void declinedJournalIsDiscarded();
    void eachJournalIsOffered();
    void savingRemovesTheJournal();

private:
    // Runs a session, kills it once it made its changes, and returns the
    // test it held as its file would hold it.
    TLines killSession();
    QStringList journals() const;

    std::unique_ptr<MainWindow> m_window;
    QTemporaryDir m_state;
    QString m_path;
};

void tst_Recovery::init()
{
    m_window = std::make_unique<MainWindow>();
    m_path = m_window->form->TestsFolder + QStringLiteral("Próba.test");
    WriteBytes(m_path, DefaultTestFile);
    for (const QString& journal : journals())
        QFile::remove(journal);
}

void tst_Recovery::cleanup()
{
    m_window.reset();
}

QStringList tst_Recovery::journals() const
{
    QStringList found;
    QDirIterator it(m_state.path(), {QStringLiteral("*.journal")}, QDir::Files);
    while (it.hasNext())
        found << it.next();
    return found;
}

TLines tst_Recovery::killSession()
{
    QProcess session;
    session.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--killed-session"), m_state.path(), m_path});
    QByteArray said;
    while (!said.contains("ready") && session.waitForReadyRead(30000))
        said += session.readAllStandardOutput();
    if (!said.contains("ready"))
        qFatal("the session did not make its changes: %s", session.readAllStandardError().constData());
    session.kill();  // SIGKILL: nothing of the session runs any more
    session.waitForFinished();

    // The same changes, made here, give the test the session held.
    TestDocument document;
    TestFileRecord record;
    document.Open(ReadTestFile(m_path, [](const std::string&) {}, &record), m_path, record);
    document.SetTitle("Po awarii");
    document.SetQuestionText(0, "Kot");
    document.AppendQuestion();
    document.SetCorrectAnswer(1, 2);
    document.DuplicateQuestion(0);
    document.SetGradeScale({{"0", "2", "ndst"}, {"3", "4", "dst"}}, false);
    return Lines(*document.CurrentTest());
}

void tst_Recovery::killedSessionIsRestored()
{
    const TLines held = killSession();
    QCOMPARE(journals().size(), 1);
    QCOMPARE(ReadBytes(m_path), DefaultTestFile);  // the file was never written

    m_window->prompts.confirmAnswers << true;
    m_window->form->OfferRecovery(m_state.path());
    QCOMPARE(m_window->prompts.questions.size(), 1);
    // The title, the question typed in three keys, the new question, its
    // answer, the copy, a grade scale in points, the removal and its undoing.
    QVERIFY2(m_window->prompts.questions.first().startsWith(
                 QStringLiteral("Przywrócić niezapisane zmiany testu „Próba.test” (8 zmian, ostatnia o ")),
             qPrintable(m_window->prompts.questions.first()));
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));
    QCOMPARE(m_window->form->CurrentTest()->Title, std::string("Po awarii"));
    QVERIFY(!m_window->form->CurrentTest()->Percentage);
    QVERIFY(m_window->form->Document().IsModified());

    // Killed again before saving, nothing is lost: the journal goes on.
    QCOMPARE(journals().size(), 1);
    m_window->click("imgPrev");  // saved and closed
    QVERIFY(journals().isEmpty());
    QVERIFY(Lines(*ReadTestFile(m_path, [](const std::string&) {})) == held);
}

void tst_Recovery::changedFileGetsACopy()
{
    const TLines held = killSession();
    QByteArray other = DefaultTestFile;
    other.replace("Tytu\xB3 testu", "Inna wersja");
    WriteBytes(m_path, other);

    m_window->prompts.confirmAnswers << true;
    m_window->form->OfferRecovery(m_state.path());
    QCOMPARE(m_window->prompts.messages.size(), 1);
    QVERIFY(m_window->prompts.messages.first().contains(QStringLiteral("Próba (przywrócony).test")));
    QCOMPARE(ReadBytes(m_path), other);
    const QString copy = m_window->form->TestsFolder + QStringLiteral("Próba (przywrócony).test");
    QCOMPARE(m_window->form->CurrentTestPath(), copy);
    // The changes went over the other version, which had the same questions.
    QVERIFY(Lines(*ReadTestFile(copy, [](const std::string&) {})) == held);
    QVERIFY(journals().isEmpty());
}

void tst_Recovery::declinedJournalIsDiscarded()
{
    killSession();
    m_window->prompts.confirmAnswers << false;
    m_window->form->OfferRecovery(m_state.path());
    QCOMPARE(m_window->prompts.questions.size(), 1);
    QVERIFY(!m_window->form->CurrentTest());
    QVERIFY(journals().isEmpty());
    QCOMPARE(ReadBytes(m_path), DefaultTestFile);
}

void tst_Recovery::eachJournalIsOffered()
{
    killSession();
    const QString first = m_path;
    m_path = m_window->form->TestsFolder + QStringLiteral("Drugi.test");
    WriteBytes(m_path, DefaultTestFile);
    const TLines second = killSession();
    QCOMPARE(journals().size(), 2);

    m_window->prompts.confirmAnswers << true << true;
    m_window->form->OfferRecovery(m_state.path());
    QCOMPARE(m_window->prompts.questions.size(), 2);
    // The first restored test was written before the second was opened.
    QVERIFY(Lines(*ReadTestFile(first, [](const std::string&) {})) == second);
    QCOMPARE(m_window->form->CurrentTestPath(), m_path);
    QCOMPARE(m_window->form->CurrentTest()->QuestionCount, 3);
    QCOMPARE(journals().size(), 1);
}

void tst_Recovery::savingRemovesTheJournal()
{
    m_window->form->OfferRecovery(m_state.path());
    m_window->prompts.openAnswers << m_path;
    m_window->click("img1");
    QVERIFY(journals().isEmpty());  // nothing journaled before the first change
    m_window->click("imgEdytujTest");
    auto* title = m_window->child<QLineEdit>("edtTestTitle");
    title->setFocus();
    TypeText(title, QStringLiteral("!"));
    QCOMPARE(journals().size(), 1);
    QTest::keyClick(title, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(journals().isEmpty());
    TypeText(title, QStringLiteral("?"));
    QCOMPARE(journals().size(), 1);
    m_window->click("imgExit");
    QVERIFY(journals().isEmpty());
}

int main(int argc, char* argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--killed-session") == 0)
        return KilledSession(argc, argv);
    QApplication application(argc, argv);
    tst_Recovery test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
