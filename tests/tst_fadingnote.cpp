// The bottom strip's note: always whole, a file name in it shortened in its
// middle only, and gone at once when cleared.

#include "ui/FadingNote.h"

#include <QFontMetrics>
#include <QtTest>

// Checks FadingNote through its public calls only. ShowNote with a pattern and a file name fills
// in the pattern and keeps the whole text in the tooltip and accessible name. The shown text must
// fit the label's contents width, with only the name shortened, and a wider label must show the
// whole text again. ShowNote with a single text shows it unchanged with word wrap on. Clear must
// hide the note and empty its text, tooltip and fullText.
class tst_FadingNote : public QObject
{
    Q_OBJECT

private slots:
    void nameGivesWayAndTheWordsStay_data();
    void nameGivesWayAndTheWordsStay();
    void plainTextWraps();
    void clearTakesTheNoteOffAtOnce();
};

void tst_FadingNote::nameGivesWayAndTheWordsStay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("short name, shown whole") << QStringLiteral("Próba.test") << false;
    QTest::newRow("long key name, its middle left out")
        << QStringLiteral("Klucz do testu z geografii dla klas pierwszych i drugich liceum – wersja ostateczna.txt")
        << true;
}

void tst_FadingNote::nameGivesWayAndTheWordsStay()
{
    QFETCH(QString, name);
    QFETCH(bool, shortened);
    QWidget window;
    window.resize(600, 100);
    FadingNote note(&window);
    // The note gets a fixed 476-pixel width inside a real window, so the fit is measured against
    // the geometry it is shown in.
    note.setGeometry(60, 40, 476, 32);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QString pattern = QStringLiteral("Zapisano: %1 (10:05)");
    note.ShowNote(pattern, name);
    const QString whole = pattern.arg(name);
    QCOMPARE(note.toolTip(), whole);
    QCOMPARE(note.accessibleName(), whole);
    // The shown text differs from the whole one only in the rows expected to be shortened.
    QCOMPARE(note.text() != whole, shortened);
    // What the note says around the name is never cut, at either end.
    QVERIFY(note.text().startsWith(QStringLiteral("Zapisano: ")));
    QVERIFY(note.text().endsWith(QStringLiteral(" (10:05)")));
    QVERIFY(QFontMetrics(note.font()).horizontalAdvance(note.text()) <= note.contentsRect().width());
    if (shortened) {
        // U+2026 is the ellipsis; the kept start and extension show that the cut falls inside the
        // name.
        QVERIFY(note.text().contains(QChar(0x2026)));
        QVERIFY(note.text().contains(QStringLiteral("Klucz")));
        QVERIFY(note.text().contains(QStringLiteral(".txt")));
    }

    // A wider strip shows the whole name again.
    note.setGeometry(0, 40, 1200, 32);
    window.resize(1300, 100);
    // QTRY_COMPARE polls, because the label may update its text only after the resize.
    QTRY_COMPARE(note.text(), whole);
}

void tst_FadingNote::plainTextWraps()
{
    FadingNote note;
    note.resize(200, 40);
    const QString text = QStringLiteral("Usunięto pytanie 12 (Ctrl+Z cofa) i jeszcze kilka słów");
    note.ShowNote(text);
    QCOMPARE(note.text(), text);
    QVERIFY(note.wordWrap());
}

void tst_FadingNote::clearTakesTheNoteOffAtOnce()
{
    FadingNote note;
    note.ShowNote(QStringLiteral("Zapisano: %1 (10:05)"), QStringLiteral("Stary.test"));
    QVERIFY(!note.isHidden());
    note.Clear();
    QVERIFY(note.isHidden());
    QVERIFY(note.text().isEmpty());
    QVERIFY(note.toolTip().isEmpty());
    QVERIFY(note.fullText().isEmpty());
}

QTEST_MAIN(tst_FadingNote)
#include "tst_fadingnote.moc"
