// The note in the bottom strip after each write of the test or of its answer
// key, and Ctrl+S, which writes the test at once.

#include "MainWindow.h"
#include "TestSupport.h"

#include "app/TForm1.h"
#include "app/TestFiles.h"
#include "ui/FadingNote.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTime>
#include <QtTest>

// init builds a fresh window with its own tests folder before every test function and row, and
// cleanup destroys it, so no note, prompt queue or file carries over.
class tst_SaveNote : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ctrlSWritesTheTestAtOnce_data();
    void ctrlSWritesTheTestAtOnce();
    void everyWriteLeavesANote_data();
    void everyWriteLeavesANote();
    void noteFadesAfterAFewSeconds();
    void longNameGivesWayTheTimeStaysWhole();
    void noNoteOutlivesItsTest_data();
    void noNoteOutlivesItsTest();

private:
    void openTest();
    void pressCtrlS() const;
    // The note in sight says `lead` the file `fileName` at a time between
    // `before` and now.
    void expectNote(const QString& lead, const QString& fileName, FadingNote::Kind kind,
                    const QTime& before) const;

    std::unique_ptr<MainWindow> m_window;
    // Set in init under TestsFolder. longNameGivesWayTheTimeStaysWhole replaces it before openTest
    // writes the file.
    QString m_testPath;
};

void tst_SaveNote::init()
{
    m_window = std::make_unique<MainWindow>();
    QVERIFY(QDir(m_window->dir.path()).mkdir(QStringLiteral("Testy")));
    // Paths below are built by plain concatenation, so the folder keeps a trailing slash.
    m_window->form->TestsFolder = m_window->dir.filePath(QStringLiteral("Testy")) + QLatin1Char('/');
    m_testPath = m_window->form->TestsFolder + QStringLiteral("Próba.test");
}

void tst_SaveNote::cleanup()
{
    m_window.reset();
}

void tst_SaveNote::openTest()
{
    // Writes a default test, queues its path as the answer to the open prompt that img1 raises,
    // and requires the summary page afterwards.
    WriteTestFile(*NewTestWithDefaults(), m_testPath);
    m_window->prompts.openAnswers << m_testPath;
    m_window->click("img1");
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));
}

void tst_SaveNote::pressCtrlS() const
{
    // Ctrl+S goes where a user's key press would go. With nothing focused it falls back to the
    // form, so the shortcut still reaches the window.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window->form.get();
    QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
}

void tst_SaveNote::expectNote(const QString& lead, const QString& fileName, FadingNote::Kind kind,
                              const QTime& before) const
{
    const auto* note = m_window->child<FadingNote>("lblSaveNote");
    QVERIFY(note->isVisible());
    QCOMPARE(note->kind(), kind);
    // Lead and name are escaped so their dots and spaces match literally, followed by the time in
    // parentheses. For example, "Zapisano: Próba.test (14:05)" matches and captures "14:05".
    const QRegularExpression pattern(QRegularExpression::escape(lead + QStringLiteral(": ") + fileName)
                                     + QStringLiteral(" \\((\\d\\d:\\d\\d)\\)"));
    const QRegularExpressionMatch match = pattern.match(note->text());
    QVERIFY2(match.hasMatch(), qPrintable(note->text()));
    const QTime shown = QTime::fromString(match.captured(1), QStringLiteral("HH:mm"));
    const QTime now = QTime::currentTime();
    // The shown time has only minutes, so `before` is cut to whole minutes. For example, a start
    // at 14:05:40 becomes 14:05, and a shown 14:05 passes.
    QVERIFY(shown >= QTime(before.hour(), before.minute()) && shown <= now);
    // The note lies in the bottom strip, clear of its buttons.
    for (const char* button : {"imgExit", "imgPrev", "imgNext"}) {
        const QWidget* widget = m_window->child(button);
        // A hidden button is exempt, since only buttons in sight can be covered.
        QVERIFY(!widget->isVisible() || !widget->geometry().intersects(note->geometry()));
    }
}

void tst_SaveNote::ctrlSWritesTheTestAtOnce_data()
{
    QTest::addColumn<int>("page");

    QTest::newRow("summary") << int(TForm1::SummaryPage);
    QTest::newRow("properties") << int(TForm1::PropertiesPage);
    QTest::newRow("questions") << int(TForm1::QuestionsPage);
}

void tst_SaveNote::ctrlSWritesTheTestAtOnce()
{
    QFETCH(int, page);

    openTest();
    // Steps forward until the page index reaches `page`, which relies on summary, properties and
    // questions having rising indexes.
    while (m_window->form->PageIndex() < page)
        m_window->click("imgNext");
    QCOMPARE(m_window->form->PageIndex(), page);
    // The title is changed in the document itself, so only the save can carry it into the file
    // checked next.
    m_window->form->Document().SetTitle("Po zmianie");
    const QTime before = QTime::currentTime();

    pressCtrlS();
    // The file bytes must already hold the new title line after the key press alone, without any
    // page change.
    QVERIFY(ReadBytes(m_testPath).contains("[TYTU\xA3]Po zmianie\r\n"));
    expectNote(QStringLiteral("Zapisano"), QStringLiteral("Próba.test"), FadingNote::Information,
               before);
    QCOMPARE(m_window->form->PageIndex(), page);
    QVERIFY(m_window->prompts.errors.isEmpty());
}

void tst_SaveNote::everyWriteLeavesANote_data()
{
    QTest::addColumn<bool>("key");
    QTest::addColumn<bool>("fails");

    QTest::newRow("test, step back") << false << false;
    QTest::newRow("test, step back, fails") << false << true;
    QTest::newRow("key file") << true << false;
    QTest::newRow("key file, fails") << true << true;
}

void tst_SaveNote::everyWriteLeavesANote()
{
    QFETCH(bool, key);
    QFETCH(bool, fails);

    openTest();
    const QTime before = QTime::currentTime();
    QString fileName = QStringLiteral("Próba.test");
    if (key) {
        fileName = QStringLiteral("Klucz.txt");
        // A folder that is not there cannot take the key.
        const QString folder = fails ? QStringLiteral("Brak/") : QString();
        // The queued path answers the save prompt that img4 raises.
        m_window->prompts.saveAnswers << m_window->form->TestsFolder + folder + fileName;
        m_window->click("img4");
    } else {
        m_window->click("imgNext");
        // An unchanged test is not written again; an edit makes the step back write.
        QTest::keyClick(m_window->child<QLineEdit>("edtTestTitle"), Qt::Key_X);
        if (fails)
            QVERIFY(QDir(m_window->form->TestsFolder).removeRecursively());
        m_window->click("imgPrev");
    }
    // A failed write must raise exactly one error prompt, and a successful one none.
    QCOMPARE(m_window->prompts.errors.size(), fails ? 1 : 0);
    expectNote(fails ? QStringLiteral("Nie udało się zapisać") : QStringLiteral("Zapisano"), fileName,
               fails ? FadingNote::Failure : FadingNote::Information, before);
}

void tst_SaveNote::noteFadesAfterAFewSeconds()
{
    openTest();
    pressCtrlS();
    const auto* note = m_window->child<FadingNote>("lblSaveNote");
    QVERIFY(note->isVisible());
    // Polls until the note hides, failing after 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), 10000);
}

void tst_SaveNote::longNameGivesWayTheTimeStaysWhole()
{
    // The name is "Sprawdzian z historii " six times plus "koniec.test", long enough that the note
    // must shorten it.
    m_testPath = m_window->form->TestsFolder + QStringLiteral("Sprawdzian z historii ").repeated(6) + QStringLiteral("koniec.test");
    openTest();
    m_window->form->Document().SetTitle("Po zmianie");
    pressCtrlS();
    const auto* note = m_window->child<FadingNote>("lblSaveNote");
    QVERIFY(note->isVisible());
    // The whole line shows: the name is cut in its middle, the time is not.
    QVERIFY(note->fontMetrics().horizontalAdvance(note->text()) <= note->contentsRect().width());
    QVERIFY2(note->text().contains(QStringLiteral("…")), qPrintable(note->text()));
    QVERIFY(note->text().startsWith(QStringLiteral("Zapisano: Sprawdzian")));
    QVERIFY(QRegularExpression(QStringLiteral("koniec\\.test \\(\\d\\d:\\d\\d\\)$")).match(note->text()).hasMatch());
    // fullText keeps the uncut file name even when the shown text is shortened.
    QVERIFY(note->fullText().contains(QFileInfo(m_testPath).fileName()));
}

void tst_SaveNote::noNoteOutlivesItsTest_data()
{
    QTest::addColumn<bool>("thenNewTest");

    QTest::newRow("closed") << false;
    QTest::newRow("closed, then a new test") << true;
}

void tst_SaveNote::noNoteOutlivesItsTest()
{
    QFETCH(bool, thenNewTest);

    openTest();
    m_window->click("imgNext");
    // Closing writes the edited test, and the note of it goes with the test.
    QTest::keyClick(m_window->child<QLineEdit>("edtTestTitle"), Qt::Key_X);
    m_window->click("imgPrev");
    const auto* note = m_window->child<FadingNote>("lblSaveNote");
    QVERIFY(note->isVisible());
    m_window->click("imgExit");
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::StartPage));
    // Exiting must write the edited title before the start page shows, and the note from the
    // earlier write must vanish with the test.
    QVERIFY(ReadBytes(m_testPath).contains("[TYTU\xA3]Tytu\xB3 testux\r\n"));
    QVERIFY(!note->isVisible());
    QVERIFY(!note->text().contains(QStringLiteral("Próba")));
    if (thenNewTest) {
        // Registers a handler that clicks img2 in the modal dialog the new-test click opens, so
        // that the properties page follows.
        WhenModalShown([](QDialog* dialog) { ClickChild(dialog, "img2"); });
        m_window->click("img2");
        QCOMPARE(m_window->form->PageIndex(), int(TForm1::PropertiesPage));
        // A note may show for the new test, but never one naming the closed test.
        QVERIFY(!note->isVisible() || !note->fullText().contains(QStringLiteral("Próba")));
    }
}

QTEST_MAIN(tst_SaveNote)
#include "tst_savenote.moc"
