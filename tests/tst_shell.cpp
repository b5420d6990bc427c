// The main window's shell: start-up, page navigation, the bottom strip and
// when the current test reaches the disk.

#include "MainWindow.h"
#include "TestSupport.h"

#include "app/TForm1.h"
#include "app/TestFiles.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

// Each test slot gets a new MainWindow from init() and loses it in cleanup(), so no window, tests
// folder, written file or queued prompt answer carries over from one test to the next.
class tst_Shell : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsOnTheStartPage();
    void startPageStaysCentredOnResize();
    void pagesMadeAfterAResizeFitTheWindow();
    void stepsBackWritingTheTestEachTime();
    void bottomStripFollowsThePage_data();
    void bottomStripFollowsThePage();
    void closingTheWindowWritesTheOpenTest();
    void typedCharactersTheFileCannotHoldBecomeQuestionMarks();
    void closingTheWindowOnTheStartPageWritesNothing();
    void failedWriteOnAStepBackKeepsThePage();
    void failedWriteOnClosingAsksBeforeDiscarding_data();
    void failedWriteOnClosingAsksBeforeDiscarding();

private:
    // Opens a fresh copy of the default test through "Otwórz test".
    void openTest();
    // Looks up a control of the form by object name through the window fixture; it is used for
    // buttons and also for labels and panels such as "lblHeading" or "jvpnl6".
    QWidget* button(const char* name) const { return m_window->child(name); }
    void click(const char* name) const { m_window->click(name); }

    std::unique_ptr<MainWindow> m_window;
    // File that openTest() writes and opens; later checks read its bytes back to see what the
    // shell wrote.
    QString m_testPath;
};

void tst_Shell::init()
{
    m_window = std::make_unique<MainWindow>();
    // The tests folder is a "Testy" folder inside the fixture's temporary dir, with a trailing
    // '/', because paths such as m_testPath are built by plain concatenation onto TestsFolder.
    QVERIFY(QDir(m_window->dir.path()).mkdir(QStringLiteral("Testy")));
    m_window->form->TestsFolder = m_window->dir.filePath(QStringLiteral("Testy")) + QLatin1Char('/');
    m_testPath = m_window->form->TestsFolder + QStringLiteral("Próba.test");
}

void tst_Shell::cleanup()
{
    m_window.reset();
}

void tst_Shell::openTest()
{
    // The default test is written again on each call, so every test starts from the same file; the
    // queued path is what the open prompt returns when "img1" is clicked.
    WriteTestFile(*NewTestWithDefaults(), m_testPath);
    m_window->prompts.openAnswers << m_testPath;
    click("img1");
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));
    QVERIFY(m_window->form->CurrentTest());
}

void tst_Shell::startsOnTheStartPage()
{
    QCOMPARE(m_window->form->windowTitle(), QStringLiteral("Testarion"));
    QCOMPARE(m_window->form->size(), QSize(908, 616));
    QCOMPARE(m_window->form->minimumSize(), QSize(800, 600));
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::StartPage));
    QVERIFY(!m_window->form->CurrentTest());
    // On the start page the bottom strip (back, next, close test) is hidden and only the start
    // buttons show.
    for (const char* name : {"imgPrev", "imgNext", "imgExit"})
        QVERIFY2(!button(name)->isVisible(), name);
    for (const char* name : {"img1", "img2", "imgOpenFolder"})
        QVERIFY2(button(name)->isVisible(), name);

    // The tests folder is "Testy" beside the executable.
    TForm1 fresh;
    QCOMPARE(QDir::cleanPath(fresh.TestsFolder),
             QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/Testy")));
    QVERIFY(fresh.TestsFolder.endsWith(QLatin1Char('/')));
}

void tst_Shell::startPageStaysCentredOnResize()
{
    const auto* pages = m_window->form->findChild<QStackedWidget*>(QStringLiteral("pcPages"));
    // The gap is measured once at the starting size, and the last size in the loop is that
    // starting size again.
    const int bottomGap = pages->height() - button("imgOpenFolder")->y();
    for (const QSize size : {QSize(1200, 700), QSize(800, 600), QSize(908, 616)}) {
        m_window->form->resize(size);
        // QTRY_COMPARE polls because a window system may apply a resize later than the call.
        QTRY_COMPARE(m_window->form->size(), size);
        const int pageWidth = pages->contentsRect().width();
        for (const char* name : {"lblHeading", "img1", "img2", "imgOpenFolder"}) {
            const QWidget* control = button(name);
            // Centring uses integer division: a page 1000 wide and a control 301 wide give x =
            // (1000 - 301) / 2 = 349.
            QCOMPARE(control->x(), (pageWidth - control->width()) / 2);
        }
        // The buttons keep their distance to the bottom edge.
        QCOMPARE(pages->height() - button("imgOpenFolder")->y(), bottomGap);
    }
}

void tst_Shell::pagesMadeAfterAResizeFitTheWindow()
{
    // The pages of a test are made when the first one is opened: in a
    // window resized before that, they sit as if resized with it.
    const QSize size(1200, 700);
    m_window->form->resize(size);
    QTRY_COMPARE(m_window->form->size(), size);
    openTest();
    const char* const summary[] = {"jvpnl6", "jvpnl5", "sgKlucz", "lbl2", "img4", "imgKluczDrukuj"};
    const char* const properties[] = {"edtTestTitle", "mmoTestDescription", "se1"};
    // Takes a plain array of names and returns each control's geometry in its parent, so two
    // layouts can be compared as a whole.
    const auto places = [this](const auto& names) {
        QList<QRect> rects;
        for (const char* name : names)
            rects << button(name)->geometry();
        return rects;
    };
    const QList<QRect> summaryAsMade = places(summary);
    click("imgEdytujTest");
    // The properties controls are measured after moving to that page, just as the summary ones
    // were measured on theirs.
    const QList<QRect> propertiesAsMade = places(properties);

    m_window->form->resize(908, 616);
    QTRY_COMPARE(m_window->form->size(), QSize(908, 616));
    m_window->form->resize(size);
    QTRY_COMPARE(m_window->form->size(), size);
    // After shrinking and growing back to 1200x700, each control must sit exactly where it did
    // when the pages were made.
    QCOMPARE(places(properties), propertiesAsMade);
    click("imgPrev");
    QCOMPARE(places(summary), summaryAsMade);
    // Equal geometry would also hold if the pages ignored every resize; this width bound on the
    // first summary control rules that case out.
    QVERIFY(summaryAsMade.first().width() > 857);
}

void tst_Shell::stepsBackWritingTheTestEachTime()
{
    openTest();
    // From the summary, two "imgNext" steps pass the properties page and reach the questions page.
    click("imgNext");
    click("imgNext");
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::QuestionsPage));

    const auto expectWritten = [this](const char* title) {
        const QByteArray bytes = ReadBytes(m_testPath);
        // The title line must end in "\r\n"; on failure the whole file is printed.
        QVERIFY2(bytes.contains(QByteArray("[TYTU\xA3]") + title + "\r\n"), bytes.constData());
    };

    // The title is changed through the document before each step back, so each check sees that
    // step's write and not an earlier one.
    m_window->form->Document().SetTitle("Pierwszy");
    click("imgPrev");
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::PropertiesPage));
    expectWritten("Pierwszy");

    m_window->form->Document().SetTitle("Drugi");
    click("imgPrev");
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));
    expectWritten("Drugi");

    m_window->form->Document().SetTitle("Trzeci");
    click("imgPrev");
    // A step back from the summary closes the test as well as writing it: no test, no path, and
    // the strip hidden.
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::StartPage));
    expectWritten("Trzeci");
    QVERIFY(!m_window->form->CurrentTest());
    QVERIFY(m_window->form->CurrentTestPath().isEmpty());
    for (const char* name : {"imgPrev", "imgNext", "imgExit"})
        QVERIFY2(!button(name)->isVisible(), name);
}

void tst_Shell::bottomStripFollowsThePage_data()
{
    QTest::addColumn<QStringList>("clicks");
    // Page numbers follow the other tests: 0 start, 1 summary (where opening lands), 2 properties
    // and 3 questions.
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("prev");
    QTest::addColumn<bool>("next");
    QTest::addColumn<bool>("exit");

    QTest::newRow("opened") << QStringList() << 1 << true << false << true;
    QTest::newRow("dalej") << QStringList{"imgNext"} << 2 << true << true << true;
    QTest::newRow("dalej twice") << QStringList{"imgNext", "imgNext"} << 3 << true << false << true;
    QTest::newRow("back from questions") << QStringList{"imgNext", "imgNext", "imgPrev"}
                                         << 2 << true << true << true;
    QTest::newRow("zamknij test") << QStringList{"imgNext", "imgExit"} << 0 << false << false << false;
}

void tst_Shell::bottomStripFollowsThePage()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, page);
    QFETCH(bool, prev);
    QFETCH(bool, next);
    QFETCH(bool, exit);

    openTest();
    for (const QString& name : clicks)
        click(name.toLatin1().constData());
    QCOMPARE(m_window->form->PageIndex(), page);
    QCOMPARE(button("imgPrev")->isVisible(), prev);
    QCOMPARE(button("imgNext")->isVisible(), next);
    QCOMPARE(button("imgExit")->isVisible(), exit);
    // A test is open exactly when the page is not the start page.
    QCOMPARE(bool(m_window->form->CurrentTest()), page != 0);
}

void tst_Shell::closingTheWindowWritesTheOpenTest()
{
    openTest();
    m_window->form->Document().SetTitle("Przy zamykaniu");
    QVERIFY(m_window->form->close());
    QVERIFY(ReadBytes(m_testPath).contains("[TYTU\xA3]Przy zamykaniu\r\n"));
    QVERIFY(m_window->prompts.errors.isEmpty());
}

void tst_Shell::typedCharactersTheFileCannotHoldBecomeQuestionMarks()
{
    openTest();
    click("imgNext");
    auto* title = m_window->form->findChild<QLineEdit*>(QStringLiteral("edtTestTitle"));
    title->selectAll();
    // TypeText replaces the selected title; in the expected bytes each character takes one byte,
    // and the two that the file's encoding cannot hold become '?'.
    TypeText(title, QStringLiteral("Żuk ж 漢 € koniec"));
    click("imgPrev");
    QVERIFY(ReadBytes(m_testPath).contains("[TYTU\xA3]\xAFuk ? ? \x80 koniec\r\n"));
}

void tst_Shell::closingTheWindowOnTheStartPageWritesNothing()
{
    openTest();
    click("imgExit");
    // The test was written when it was closed; removing that file means any write on closing the
    // window would leave the folder non-empty.
    QVERIFY(QFile::remove(m_testPath));
    QVERIFY(m_window->form->close());
    QVERIFY(QDir(m_window->form->TestsFolder).isEmpty());
}

void tst_Shell::failedWriteOnAStepBackKeepsThePage()
{
    openTest();
    click("imgNext");
    const QByteArray before = ReadBytes(m_testPath);
    // The folder disappears while the test is open (a removed USB stick).
    const QString moved = m_window->dir.filePath(QStringLiteral("Gdzie indziej"));
    // Moving the folder away while the test is open makes the next write fail, because the file's
    // folder no longer exists.
    QVERIFY(QDir().rename(QDir::cleanPath(m_window->form->TestsFolder), moved));
    m_window->form->Document().SetTitle("Zmieniony");

    click("imgPrev");
    QCOMPARE(m_window->prompts.errors.size(), 1);
    QVERIFY(m_window->prompts.errors.first().startsWith(QStringLiteral("Cannot create file ")));
    QVERIFY(m_window->prompts.errors.first().endsWith(QLatin1Char('.')));
    // After the failed write, the page stays on properties with the test still open, and the moved
    // copy keeps its bytes from before.
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::PropertiesPage));
    QVERIFY(m_window->form->CurrentTest());
    QCOMPARE(ReadBytes(moved + QStringLiteral("/Próba.test")), before);
}

void tst_Shell::failedWriteOnClosingAsksBeforeDiscarding_data()
{
    // closeWindow chooses between closing the window and "imgExit"; discard is the answer queued
    // for the question asked after the write fails.
    QTest::addColumn<bool>("closeWindow");
    QTest::addColumn<bool>("discard");

    QTest::newRow("window, keep") << true << false;
    QTest::newRow("window, discard") << true << true;
    QTest::newRow("zamknij test, keep") << false << false;
    QTest::newRow("zamknij test, discard") << false << true;
}

void tst_Shell::failedWriteOnClosingAsksBeforeDiscarding()
{
    QFETCH(bool, closeWindow);
    QFETCH(bool, discard);

    openTest();
    QVERIFY(QDir(m_window->form->TestsFolder).removeRecursively());
    m_window->prompts.confirmAnswers << discard;

    // The comma operator clicks "imgExit" and then takes "no test open" as whether closing
    // happened.
    const bool closed = closeWindow ? m_window->form->close() : (click("imgExit"), !m_window->form->CurrentTest());
    QCOMPARE(m_window->prompts.errors.size(), 1);
    QVERIFY(m_window->prompts.errors.first().startsWith(QStringLiteral("Cannot create file ")));
    QCOMPARE(m_window->prompts.questions.size(), 1);
    QCOMPARE(closed, discard);
    if (!closeWindow)
        QCOMPARE(m_window->form->PageIndex(), discard ? int(TForm1::StartPage) : int(TForm1::SummaryPage));
    // Neither answer recreates the file once the folder is gone.
    QVERIFY(!QFile::exists(m_testPath));
}

QTEST_MAIN(tst_Shell)
#include "tst_shell.moc"
