// The note beside a text field of the characters the test file cannot hold,
// as a person types, pastes and deletes.

#include "app/CharsetWarning.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>

// Each slot builds and owns its own widgets, so no state carries over between the test functions.
class tst_CharsetWarning : public QObject
{
    Q_OBJECT

private slots:
    void notesWhatIsTyped_data();
    void notesWhatIsTyped();
    void notesWhatIsPastedAndWhatWasThere();
};

namespace {

// Types like a keyboard: characters beyond Latin-1 as key events with text.
void Type(QWidget* field, const QString& text)
{
    // Sends one UTF-16 unit per key event; every typed row here holds only characters that fit in
    // one unit, so each event carries a whole character.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

// Every row runs twice, once on a QLineEdit and once on a QPlainTextEdit; a character typed twice
// is named once ("∫ f(x) ∫" gives the one-character note), and when both kinds occur the
// unwritable sentence comes first, joined by one space to the look-alike sentence.
void tst_CharsetWarning::notesWhatIsTyped_data()
{
    QTest::addColumn<bool>("memo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("note");
    const QString one = QStringLiteral("Znaku „∫” nie da się zapisać w pliku testu; zostanie zastąpiony przez „?”.");
    const QString two = QStringLiteral("Znaków „∫ ж” nie da się zapisać w pliku testu; zostaną zastąpione przez „?”.");
    const QString lookAlike = QStringLiteral("W pliku testu zamiast „≤” będzie „<=”, zamiast „−” będzie „-”.");
    for (const bool memo : {false, true}) {
        // The prefix keeps the row names of the two field kinds distinct.
        const char* field = memo ? "memo: " : "line: ";
        QTest::newRow(qPrintable(field + QStringLiteral("polish and euro"))) << memo << QStringLiteral("Żółć – 5 €") << QString();
        QTest::newRow(qPrintable(field + QStringLiteral("one character"))) << memo << QStringLiteral("∫ f(x) ∫") << one;
        QTest::newRow(qPrintable(field + QStringLiteral("two characters"))) << memo << QStringLiteral("∫ ж ∫ ж") << two;
        QTest::newRow(qPrintable(field + QStringLiteral("look-alikes"))) << memo << QStringLiteral("x ≤ −1") << lookAlike;
        QTest::newRow(qPrintable(field + QStringLiteral("both")))
            << memo << QStringLiteral("∫ ≤ −") << one + QLatin1Char(' ') + lookAlike;
    }
}

void tst_CharsetWarning::notesWhatIsTyped()
{
    QFETCH(bool, memo);
    QFETCH(QString, typed);
    QFETCH(QString, note);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The cast gives both branches of the conditional the same type.
    QWidget* field = memo ? static_cast<QWidget*>(new QPlainTextEdit(&window)) : new QLineEdit(&window);
    auto* warning = new CharsetWarning(&window);
    layout->addWidget(field);
    layout->addWidget(warning);
    // Attach has an overload for each field type, so the field is cast back to choose it.
    if (memo)
        warning->Attach(static_cast<QPlainTextEdit*>(field));
    else
        warning->Attach(static_cast<QLineEdit*>(field));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // An empty field has nothing to warn of, so the note starts hidden.
    QVERIFY(warning->isHidden());

    // At once: no event has to be processed between typing and the note.
    Type(field, typed);
    QCOMPARE(warning->text(), note);
    QCOMPARE(warning->isVisible(), !note.isEmpty());

    // Deleted again, the text has nothing left to warn of.
    for (qsizetype i = 0; i < typed.size(); ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    QVERIFY(warning->isHidden());
    QCOMPARE(warning->text(), QString());
}

void tst_CharsetWarning::notesWhatIsPastedAndWhatWasThere()
{
    // The text is already there before Attach, so the note must come from the existing contents
    // and not only from later edits.
    QLineEdit line(QStringLiteral("a ≠ b"));
    CharsetWarning warning;
    warning.Attach(&line);
    QCOMPARE(warning.text(), QStringLiteral("W pliku testu zamiast „≠” będzie „!=”."));

    QPlainTextEdit memo;
    CharsetWarning memoWarning;
    memoWarning.Attach(&memo);
    QVERIFY(memoWarning.text().isEmpty());
    // Inserting through code stands in for a paste; the emoji counts as one character although it
    // spans two UTF-16 units, "²" goes to the look-alike sentence, and the line break draws no
    // note.
    memo.insertPlainText(QStringLiteral("Wzór: E = mc² 😀\nkoniec"));
    QCOMPARE(memoWarning.text(),
             QStringLiteral("Znaku „😀” nie da się zapisać w pliku testu; zostanie zastąpiony przez „?”. "
                            "W pliku testu zamiast „²” będzie „^2”."));
}

QTEST_MAIN(tst_CharsetWarning)
#include "tst_charsetwarning.moc"
