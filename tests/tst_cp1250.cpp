// The conversion between the model's Windows-1250 bytes and widget text.

#include "model/Cp1250.h"
#include "text/Cp1250.h"

#include <QtTest>

// Covers both directions of the conversion, the characters the code page lacks, and the look-alike
// forms written in their place.
class tst_Cp1250 : public QObject
{
    Q_OBJECT

private slots:
    void everyByteSurvivesAWidget();
    void convertsText_data();
    void convertsText();
    void textTheCodePageCannotHold_data();
    void textTheCodePageCannotHold();
    void lookAlikes_data();
    void lookAlikes();
};

void tst_Cp1250::everyByteSurvivesAWidget()
{
    // Whatever a file holds comes back unchanged from a widget, the bytes
    // the code page leaves undefined included. CR and LF stand apart: a
    // line read from a file never holds them, and in a widget either is a
    // line break, which the model keeps as CR LF.
    std::string all;
    // Byte 0 is left out as well, because a zero character written back becomes "?" (see the
    // "zero" row).
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != '\r' && byte != '\n')
            all += char(byte);
    }
    // The 253 remaining bytes (1 to 255, without CR and LF) must come back identical after a trip
    // to text and back.
    QCOMPARE(ToCp1250(FromCp1250(all)), all);
}

// Each row is checked both ways, bytes to text and text to bytes.
void tst_Cp1250::convertsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("polish letters") << QByteArray("\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF \xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF")
                                    << QStringLiteral("ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż");
    QTest::newRow("euro, dashes, quotes") << QByteArray("\x80 \x96 \x97 \x84" "a\x94")
                                          << QStringLiteral("€ – — „a”");
    // CR LF in the bytes is a single LF in the text, and writing it back restores CR LF.
    QTest::newRow("line break") << QByteArray("raz\r\ndwa") << QStringLiteral("raz\ndwa");
    // Empty input gives empty output in both directions.
    QTest::newRow("empty") << QByteArray() << QString();
}

void tst_Cp1250::convertsText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(FromCp1250(bytes.toStdString()), text);
    QCOMPARE(QByteArray::fromStdString(ToCp1250(text)), bytes);
}

// Only text to bytes is checked here: a "?" written in place of a character cannot be read back as
// that character.
void tst_Cp1250::textTheCodePageCannotHold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("cyrillic") << QStringLiteral("жук") << QByteArray("???");
    QTest::newRow("chinese among polish") << QStringLiteral("zażółć 漢字 gęślą")
                                          << QByteArray("za\xBF\xF3\xB3\xE6 ?? g\xEA\x9Cl\xB9");
    // A surrogate pair is one character and so yields a single "?".
    QTest::newRow("emoji is one character") << QStringLiteral("a😀b") << QByteArray("a?b");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    QTest::newRow("zero") << QString(QChar(0)) << QByteArray("?");
    // U+2029 is treated as a line break and written as CR LF, like "\n".
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << QByteArray("a\r\nb");
}

void tst_Cp1250::textTheCodePageCannotHold()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(ToCp1250(text)), bytes);
}

// A replacement may be longer than the character it stands for, as "≤" becomes "<=".
void tst_Cp1250::lookAlikes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // What changes, each character once: "character:written as", "|"-joined.
    QTest::addColumn<QString>("changes");

    QTest::newRow("minus and comparisons") << QStringLiteral("x − 1 ≤ 2 ≥ 0 ≠ 3")
                                           << QByteArray("x - 1 <= 2 >= 0 != 3") << "−:-|≤:<=|≥:>=|≠:!=";
    QTest::newRow("powers, pi and roots") << QStringLiteral("πr² a³ √2 x⁴") << QByteArray("pir^2 a^3 sqrt2 x^4")
                                          << "π:pi|²:^2|³:^3|√:sqrt|⁴:^4";
    QTest::newRow("subscripts and fractions") << QStringLiteral("H₂O ½") << QByteArray("H2O 1/2") << "₂:2|½:1/2";
    // A replacement can itself be a character the code page holds, as "‒" is written as "–".
    QTest::newRow("quotes and dashes the code page lacks")
        << QStringLiteral("‛a‟ 5′ 6″ ‒ ― ‐") << QByteArray("'a\" 5' 6\" \x96 \x97 -") << "‛:'|‟:\"|′:'|″:\"|‒:–|―:—|‐:-";
    // Characters the code page already holds are written as they are and never reported.
    QTest::newRow("quotes and dashes it has stay") << QStringLiteral("„a” ‘b’ – —")
                                                   << QByteArray("\x84" "a\x94 \x91" "b\x92 \x96 \x97") << "";
    QTest::newRow("arrows and dots") << QStringLiteral("a → b ⇒ c ∙ d") << QByteArray("a -> b => c \xB7 d")
                                     << "→:->|⇒:=>|∙:·";
    // "€" fits and is not listed; "∫" appears twice but is reported once, and the changes follow
    // the order of first appearance.
    QTest::newRow("no form: question mark, each listed once")
        << QStringLiteral("€ ∫ ∫ 😀 ж") << QByteArray("\x80 ? ? ? ?") << "∫:?|😀:?|ж:?";
    QTest::newRow("polish only") << QStringLiteral("zażółć gęślą jaźń") << QByteArray("za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1")
                                 << "";
}

void tst_Cp1250::lookAlikes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, changes);
    // Typed into a widget and read from a file of another program alike.
    QCOMPARE(QByteArray::fromStdString(ToCp1250(text)), bytes);
    // The UTF-8 path must give exactly the same bytes as the QString path.
    QCOMPARE(QByteArray::fromStdString(Utf8ToCp1250(text.toStdString())), bytes);
    QStringList reported;
    // Cp1250ChangesOf takes UTF-8; an empty list joins to an empty string, which matches the ""
    // rows.
    for (const TCp1250Change& change : Cp1250ChangesOf(text.toStdString()))
        reported << QString::fromStdString(change.Character + ":" + change.WrittenAs);
    QCOMPARE(reported.join(QLatin1Char('|')), changes);
}

QTEST_GUILESS_MAIN(tst_Cp1250)
#include "tst_cp1250.moc"
