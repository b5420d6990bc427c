// The window never writes a test blindly: not over a file it did not read
// whole, not over one someone else changed, not when nothing changed, not
// into a file the user may not write, and it reads and writes only regular
// files, following links. The same holds for answer-key files.

#include "MainWindow.h"
#include "Fixtures.h"
#include "TestSupport.h"

#include "app/TForm1.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The default test with a score that is no number in answer B: reading
// stops there, with the question's first answer read.
QByteArray PartlyReadableFile()
{
    QByteArray file = DefaultTestFile;
    const qsizetype at = file.indexOf("[PUNKTACJA_ODPOWIEDZI]0");
    file.replace(at, qsizetype(strlen("[PUNKTACJA_ODPOWIEDZI]0")), "[PUNKTACJA_ODPOWIEDZI]abc");
    // The hundred lines appended after the bad score lie past where reading stops, so any rewrite
    // built only from what was read would drop them.
    return file + QByteArray("[TYTU\xA3]never read\r\n").repeated(100);
}

int LineOf(const QByteArray& file, const QByteArray& text)
{
    return int(file.left(file.indexOf(text)).count("\r\n")) + 1;
}

// The same test as DefaultTestFile in another program's layout: LF ends,
// keys in lower case, no indentation and lines the reader skips.
QByteArray ForeignLayoutFile()
{
    QByteArray file = DefaultTestFile;
    // The order matters: CRLF becomes LF first, then double blanks are removed, and only then is
    // the skipped comment line put in front of the lower-case header.
    file.replace("\r\n", "\n").replace("  ", "").replace("[TEST]", "; z innego programu\n[test]");
    return file;
}

} // namespace

class tst_FileSafety : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void partlyReadFileIsReplacedOnlyWithConsent_data();
    void partlyReadFileIsReplacedOnlyWithConsent();
    void unchangedTestIsNeverWritten();
    void vanishedFileIsWrittenAgainWithoutAsking();
    void fileChangedOnDiskIsReplacedOnlyWithConsent_data();
    void fileChangedOnDiskIsReplacedOnlyWithConsent();
    void readOnlyFileIsAnError();
    void linkedTestIsWrittenThroughTheLink();
    void specialFilesAreRefusedAtOnce_data();
    void specialFilesAreRefusedAtOnce();
    void answerKeyTargets_data();
    void answerKeyTargets();

private:
    // Appends the name straight to TestsFolder and adds no separator.
    QString testPath(const char* name) const { return m_window->form->TestsFolder + QLatin1String(name); }
    void open(const QString& path);
    // Runs one of the steps that end or leave a test.
    void step(const QString& how);
    void click(const char* name) const { m_window->click(name); }
    FakePrompts& prompts() const { return m_window->prompts; }

    std::unique_ptr<MainWindow> m_window;
};

void tst_FileSafety::init()
{
    m_window = std::make_unique<MainWindow>();
}

void tst_FileSafety::cleanup()
{
    m_window.reset();
}

void tst_FileSafety::open(const QString& path)
{
    // The path is queued as the answer to the next open-file prompt. It must be in place before
    // the click on img1, which takes it.
    prompts().openAnswers << path;
    click("img1");
}

void tst_FileSafety::step(const QString& how)
{
    // "zamknij test" clicks imgExit and "wstecz" clicks imgPrev. Any other text closes the whole
    // form, and the window must accept that close.
    if (how == QLatin1String("zamknij test"))
        click("imgExit");
    else if (how == QLatin1String("wstecz"))
        click("imgPrev");
    else
        QVERIFY(m_window->form->close());
}

void tst_FileSafety::partlyReadFileIsReplacedOnlyWithConsent_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("consent");
    QTest::addColumn<QString>("backup");

    // Each of the three ways out is tried unedited, edited with "Nie", and edited with "Tak". Only
    // an accepted edit expects a backup file.
    for (const char* how : {"zamknij test", "wstecz", "closing the window"}) {
        QTest::addRow("%s, unedited", how) << how << false << false << "";
        QTest::addRow("%s, edited, Nie", how) << how << true << false << "";
        QTest::addRow("%s, edited, Tak", how) << how << true << true << "Ćwiczenie.test.bak";
    }
    // This row occupies the plain .bak name beforehand, so the backup must go to the next free
    // name instead.
    QTest::addRow("older backup kept") << "zamknij test" << true << true << "Ćwiczenie.test.1.bak";
}

void tst_FileSafety::partlyReadFileIsReplacedOnlyWithConsent()
{
    QFETCH(QString, how);
    QFETCH(bool, edited);
    QFETCH(bool, consent);
    QFETCH(QString, backup);

    // Keep the whole byte array: the file must be compared against these bytes, including the
    // hundred lines after the bad score that the reader never reaches.
    const QByteArray original = PartlyReadableFile();
    const QString path = testPath("Ćwiczenie.test");
    WriteBytes(path, original);
    const QByteArray olderBackup("an older copy");
    // Puts other bytes under the plain .bak name. They must still be there at the end, which
    // proves the program chose a new backup name rather than overwriting this one.
    if (backup.contains(QLatin1String(".1.")))
        WriteBytes(path + QStringLiteral(".bak"), olderBackup);
    // A snapshot of the folder, used later to prove that no backup or temporary file appears when
    // nothing is saved.
    const QStringList entriesBefore = QDir(m_window->form->TestsFolder).entryList(QDir::Files);

    const int line = LineOf(original, "[PUNKTACJA_ODPOWIEDZI]abc");
    open(path);
    // Opening reports the bad score line once, with its number taken from LineOf. The messages are
    // cleared so later checks see only what the save step produced.
    QCOMPARE(prompts().messages, QStringList{QStringLiteral("Błąd w linii %1").arg(line)});
    prompts().messages.clear();
    if (edited)
        m_window->form->Document().SetTitle("Zmieniony");
    // One consent is queued for the single expected confirmation. An unedited test must ask
    // nothing, which leaves the answer unused.
    prompts().confirmAnswers << consent;
    step(how);

    // Every step closes the test, whatever was answered.
    QVERIFY(!m_window->form->CurrentTest() || !m_window->form->isVisible());
    QCOMPARE(prompts().questions.size(), edited ? 1 : 0);
    if (edited) {
        QVERIFY2(prompts().questions.first().contains(path), qPrintable(prompts().questions.first()));
        // The question names both the file and the failing line, so the user knows what would be
        // lost.
        QVERIFY(prompts().questions.first().contains(QStringLiteral("linii %1").arg(line)));
    }
    QVERIFY(prompts().errors.isEmpty());
    // Without consent or edits, the file stays byte for byte as it was and the folder listing is
    // unchanged.
    if (backup.isEmpty()) {
        QCOMPARE(ReadBytes(path), original);
        QCOMPARE(QDir(m_window->form->TestsFolder).entryList(QDir::Files), entriesBefore);
        QVERIFY(prompts().messages.isEmpty());
        return;
    }
    // The backup name comes from the data row as a QString, but testPath takes a char pointer, so
    // it is passed as UTF-8.
    const QString backupPath = testPath(backup.toUtf8().constData());
    QCOMPARE(ReadBytes(backupPath), original);
    QCOMPARE(prompts().messages, QStringList{QStringLiteral("Oryginalny plik zachowano jako „%1”.").arg(backupPath)});
    // The replaced file carries the edited title, while the backup holds the original bytes
    // unchanged.
    QVERIFY(ReadBytes(path).contains("[TYTU\xA3]Zmieniony\r\n"));
    if (backup.contains(QLatin1String(".1.")))
        QCOMPARE(ReadBytes(path + QStringLiteral(".bak")), olderBackup);
}

void tst_FileSafety::unchangedTestIsNeverWritten()
{
    const QString path = testPath("Obcy.test");
    WriteBytes(path, ForeignLayoutFile());
    // A fixed modification time in the past. Any rewrite, even one that writes identical bytes,
    // would move lastModified away from it.
    const QDateTime longAgo(QDate(2020, 1, 2), QTime(3, 4, 5));
    {
        // The scope closes the QFile before the window opens the same path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }

    // Through every page and back, twice, with every closing step.
    open(path);
    // The net movement is one step back from where opening lands, so the last imgPrev leaves the
    // test for the start page that is checked next.
    for (const char* name : {"imgNext", "imgNext", "imgPrev", "imgPrev", "imgNext", "imgPrev", "imgPrev"})
        click(name);
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::StartPage));
    // The same file is then left once by imgExit and once by closing the window. None of the three
    // ways out may ask a question or write.
    open(path);
    click("imgExit");
    open(path);
    QVERIFY(m_window->form->close());

    QVERIFY(prompts().questions.isEmpty());
    QVERIFY(prompts().errors.isEmpty());
    QCOMPARE(ReadBytes(path), ForeignLayoutFile());
    QCOMPARE(QFileInfo(path).lastModified(), longAgo);
}

void tst_FileSafety::vanishedFileIsWrittenAgainWithoutAsking()
{
    const QString path = testPath("Zniknie.test");
    WriteBytes(path, DefaultTestFile);
    open(path);
    // The file is deleted while open. On exit it is written anew in the program's own layout, with
    // "[TEST]" and CRLF, and no question is asked.
    QVERIFY(QFile::remove(path));
    click("imgExit");
    QVERIFY(prompts().questions.isEmpty());
    QVERIFY(ReadBytes(path).startsWith("[TEST]\r\n[TYTU\xA3]Tytu\xB3 testu\r\n"));
}

void tst_FileSafety::fileChangedOnDiskIsReplacedOnlyWithConsent_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("consent");

    for (const char* how : {"zamknij test", "wstecz", "closing the window"}) {
        // Every row but the last has edits. The unedited row shows that a file changed by someone
        // else still leads to one question.
        QTest::addRow("%s, Nie", how) << how << true << false;
        QTest::addRow("%s, Tak", how) << how << true << true;
    }
    QTest::addRow("unedited, Nie") << "zamknij test" << false << false;
}

void tst_FileSafety::fileChangedOnDiskIsReplacedOnlyWithConsent()
{
    QFETCH(QString, how);
    QFETCH(bool, edited);
    QFETCH(bool, consent);

    const QString path = testPath("Wspólny.test");
    WriteBytes(path, DefaultTestFile);
    open(path);
    // Saved once by the program, then replaced by another one.
    click("imgNext");
    m_window->form->Document().SetTitle("Nasz");
    click("imgPrev");
    QVERIFY(ReadBytes(path).contains("[TYTU\xA3]Nasz\r\n"));
    QByteArray theirs = DefaultTestFile;
    theirs.replace("Tytu\xB3 testu", "Ich");
    // A second writer now replaces the file behind the window's back.
    WriteBytes(path, theirs);

    if (edited)
        m_window->form->Document().SetTitle("Nasz po zmianie");
    prompts().confirmAnswers << consent;
    step(how);

    // Exactly one question naming the path is asked, whether or not the title was edited
    // afterwards.
    QCOMPARE(prompts().questions.size(), 1);
    QVERIFY2(prompts().questions.first().contains(path), qPrintable(prompts().questions.first()));
    QVERIFY(!m_window->form->CurrentTest() || !m_window->form->isVisible());
    // "Tak" overwrites with this window's title. "Nie" leaves the other writer's bytes exactly as
    // they were.
    if (consent)
        QVERIFY(ReadBytes(path).contains("[TYTU\xA3]Nasz po zmianie\r\n"));
    else
        QCOMPARE(ReadBytes(path), theirs);
    QVERIFY(prompts().errors.isEmpty());
}

void tst_FileSafety::readOnlyFileIsAnError()
{
    const QString path = testPath("Tylko do odczytu.test");
    WriteBytes(path, DefaultTestFile);
    // Read bits only, for owner, group and others.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(path, readOnly));
    open(path);
    m_window->form->Document().SetTitle("Zmieniony");

    // The same way out as a failed write: the error, then whether to close
    // without saving; "Nie" keeps the test open.
    click("imgExit");
    // The error gives the path and the system's reason. It comes before the question whether to
    // close without saving.
    QCOMPARE(prompts().errors,
             QStringList{QStringLiteral("Cannot create file %1: Permission denied.").arg(path)});
    QCOMPARE(prompts().questions.size(), 1);
    // No answer was queued for the question, and the test stays open on the summary page with the
    // file untouched.
    QVERIFY(m_window->form->CurrentTest());
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));
    QCOMPARE(ReadBytes(path), DefaultTestFile);
    // The user bits are masked out because they mirror the owner bits for the current user. What
    // remains must equal the read-only set that was written.
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), readOnly);
}

void tst_FileSafety::linkedTestIsWrittenThroughTheLink()
{
    // The real file sits in a subfolder, and a symbolic link to it is made in the tests folder.
    QVERIFY(QDir(m_window->dir.path()).mkdir(QStringLiteral("Prawdziwe")));
    const QString target = m_window->dir.filePath(QStringLiteral("Prawdziwe/Test.test"));
    WriteBytes(target, DefaultTestFile);
    const QString link = testPath("Skrót.test");
    QVERIFY(QFile::link(target, link));

    open(link);
    m_window->form->Document().SetTitle("Przez skr\xF3t");
    // Going back from the opened test saves without a question and returns to the start page. The
    // link must remain a link, and its target must receive the new title.
    click("imgPrev");

    QCOMPARE(m_window->form->PageIndex(), int(TForm1::StartPage));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QVERIFY(ReadBytes(target).contains("[TYTU\xA3]Przez skr\xF3t\r\n"));
    QVERIFY(prompts().questions.isEmpty());
}

void tst_FileSafety::specialFilesAreRefusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("named pipe") << "fifo";
    // A symbolic link to a device tests that links are followed and the kind of the target is
    // judged, not the kind of the link.
    QTest::newRow("link to /dev/zero") << "device";
}

void tst_FileSafety::specialFilesAreRefusedAtOnce()
{
    QFETCH(QString, kind);

    const QString path = testPath("x.test");
    if (kind == QLatin1String("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    const QString refusal = QStringLiteral("„%1” nie jest zwykłym plikiem.").arg(path);

    open(path);
    // The refusal leaves the window on the start page with no current test and no remembered path.
    QCOMPARE(prompts().errors, QStringList{refusal});
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::StartPage));
    QVERIFY(!m_window->form->CurrentTest());
    QVERIFY(m_window->form->CurrentTestPath().isEmpty());

    // The second half tries the same special path as a source for importing a question while an
    // ordinary test is being edited.
    const QString own = testPath("Własny.test");
    WriteBytes(own, DefaultTestFile);
    open(own);
    click("imgNext");
    click("imgNext");
    prompts().openAnswers << path;
    click("imgImportQuestion");
    // The errors accumulate, so the same refusal now appears twice.
    QCOMPARE(prompts().errors, (QStringList{refusal, refusal}));
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::QuestionsPage));
    // No import source is kept, and closing leaves the ordinary test's file unchanged.
    QVERIFY(!m_window->form->ImportSource);
    QVERIFY(m_window->form->close());
    QCOMPARE(ReadBytes(own), DefaultTestFile);
}

void tst_FileSafety::answerKeyTargets_data()
{
    QTest::addColumn<QString>("kind");
    // The reason is the text expected after the path in the error message.
    QTest::addColumn<QString>("reason");  // empty: the key is written

    QTest::newRow("read-only file") << "read-only" << "Permission denied";
    QTest::newRow("named pipe") << "fifo" << "not a regular file";
    QTest::newRow("link") << "link" << "";
}

void tst_FileSafety::answerKeyTargets()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    const QString key = testPath("Klucz.txt");
    const QString real = m_window->dir.filePath(QStringLiteral("Klucz prawdziwy.txt"));
    // A read-only file is given owner read only. A FIFO is made at the key's path. A link points
    // to a real file in the window's folder.
    if (kind == QLatin1String("read-only")) {
        WriteBytes(key, "old");
        QVERIFY(QFile::setPermissions(key, QFile::ReadOwner));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(key).constData(), 0644), 0);
    } else {
        WriteBytes(real, "old");
        QVERIFY(QFile::link(real, key));
    }
    const QString test = testPath("Test.test");
    WriteBytes(test, DefaultTestFile);
    open(test);
    prompts().saveAnswers << key;
    // img4 saves the answer key to the path queued as the save answer.
    click("img4");

    if (reason.isEmpty()) {
        QVERIFY(prompts().errors.isEmpty());
        QVERIFY(QFileInfo(key).isSymLink());
        // The key stays a link, and the key text lands in the real file behind it.
        QCOMPARE(ReadBytes(real), QByteArray("Tytu\xB3 testu\r\n1 \x96 A\r\n"));
    } else {
        QCOMPARE(prompts().errors,
                 QStringList{QStringLiteral("Cannot create file %1: %2.").arg(key, reason)});
        if (kind == QLatin1String("read-only"))
            QCOMPARE(ReadBytes(key), QByteArray("old"));
        else
            QVERIFY(QFileInfo(key).exists() && !QFileInfo(key).isFile());
    }
    // Nothing left behind beside the key.
    QStringList entries = QDir(m_window->form->TestsFolder)
                              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Sorted, the listing includes hidden and system entries, so any temporary file left by a
    // write attempt would break the comparison.
    entries.sort();
    QStringList expected{"Klucz.txt", "Test.test"};
    if (kind == QLatin1String("link"))
        expected.prepend(QStringLiteral("Klucz prawdziwy.txt"));
    QCOMPARE(entries, expected);
}

QTEST_MAIN(tst_FileSafety)
#include "tst_filesafety.moc"
