// Reading results files back: the runner's own, the same after a
// spreadsheet (no byte order mark, ",", quotes, Windows-1250), columns by
// name, broken lines with their number and reason, several files merged
// without exact duplicates, and the letters turned back into answers.
#include "model/ResultsCsv.h"
#include "model/ResultsReader.h"

#include <QtTest>

namespace {

// Seed is left unset, and only the name and the answers vary between calls.
TResultRecord Record(const std::string& name, const std::string& choices)
{
    TResultRecord record;
    record.Time = "2026-05-04T10:15:00";
    record.Name = name;
    record.ClassName = "3b";
    record.Points = 2;
    record.Maximum = 3;
    record.Percent = 66;
    record.Verdict = "dobry";
    record.Choices = choices;
    return record;
}

// Names of the kept rows, in the order the table holds them.
QStringList Names(const TResultsTable& table)
{
    QStringList names;
    for (const TResultRow& row : table.Rows)
        names << QString::fromStdString(row.Name);
    return names;
}

// One entry per problem in the form line number, colon, reason; line numbers count physical lines
// from 1, including the header and any separator line.
QStringList Problems(const TResultsTable& table)
{
    QStringList problems;
    for (const TResultsProblem& problem : table.Problems)
        problems << QStringLiteral("%1: %2").arg(problem.Line).arg(QString::fromStdString(problem.Reason));
    return problems;
}

} // namespace

class tst_ResultsReader : public QObject
{
    Q_OBJECT

private slots:
    void files_data();
    void files();
    void runnerLinesReadBackWhole();
    void columnsFoundByName();
    void mergingDropsExactDuplicatesOnly();
    void letters_data();
    void letters();
};

void tst_ResultsReader::files_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QStringList>("problems");

    // An eight-column header with semicolons and CRLF, which the rows without a mark build on.
    const QByteArray header("Data i godzina;Imi\xc4\x99 i nazwisko;Klasa;Punkty;Maksimum;Procent;Ocena;Odpowiedzi\r\n");
    // The writer's own output, mark included; both rows come back with no problem.
    QTest::newRow("runner's file, byte order mark")
        << QByteArray(ResultsCsvHeader().c_str()) + ResultsCsvLine(Record("Ala", "A,B")).c_str()
               + ResultsCsvLine(Record("Ola", "-,C")).c_str()
        << QStringList{"Ala", "Ola"} << QStringList{"A,B", "-,C"} << QStringList{};
    // No mark and bare LF line ends, with an empty verdict field.
    QTest::newRow("no mark, LF only") << header + "t;Ala;3b;1;2;50;;A,B\n"
        << QStringList{"Ala"} << QStringList{"A,B"} << QStringList{};
    // Commas as the separator; a quoted field keeps its comma, and doubled quotes turn into one.
    QTest::newRow("commas, quoted fields")
        << QByteArray("Data i godzina,Imi\xc4\x99 i nazwisko,Klasa,Punkty,Maksimum,Procent,Ocena,Odpowiedzi\r\n"
                      "t,\"Kowalski, \"\"Jan\"\"\",3b,1,2,50,,\"A,B\"\r\n")
        << QStringList{"Kowalski, \"Jan\""} << QStringList{"A,B"} << QStringList{};
    QTest::newRow("Excel's separator line") << "sep=,\r\n" + QByteArray(header).replace(';', ',') + "t,Ala,3b,1,2,50,,\"A,B\"\r\nt,Ola\r\n"
        << QStringList{"Ala"} << QStringList{"A,B"} << QStringList{QStringLiteral("4: za mało pól: 2 zamiast 8")};
    const QString unicode = QStringLiteral("Imię i nazwisko\tOdpowiedzi\r\nŻaneta 😀\tA,B\r\n");
    // Tab-separated, with only the name and answers columns, which is enough for a row; the byte
    // count is 2 * size() because size() counts UTF-16 units, so the emoji's surrogate pair is
    // copied whole.
    QTest::newRow("UTF-16 with tabs, as \"Unicode text\"")
        << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(unicode.utf16()), 2 * unicode.size())
        << QStringList{QStringLiteral("Żaneta 😀")} << QStringList{"A,B"} << QStringList{};
    // Bytes that are not UTF-8 come back as the Polish letters of the expected name.
    QTest::newRow("Windows-1250 from an older spreadsheet")
        << QByteArray("Data i godzina;Imi\xea i nazwisko;Klasa;Punkty;Maksimum;Procent;Ocena;Odpowiedzi\r\n"
                      "t;Za\xbf\xf3\xb3\xe6 G\xea\x9cl\xb9;3b;1;2;50;;A,B\r\n")
        << QStringList{QStringLiteral("Zażółć Gęślą")} << QStringList{"A,B"} << QStringList{};
    QTest::newRow("broken lines, counted past a quoted line break")
        << header + "t;\"Ala\r\nNowak\";3b;1;2;50;;A,B\r\n"
                    "t;Ola;3b;1;2;50;A,B\r\n"
                    "t;Ela;3b;x;2;50;;A,B\r\n"
                    "\r\n"
                    "t;Iza;3b;1;2;50;;A,B;;\r\n"
                    "t;Ewa;3b;1;2;50;;A,B;7\r\n"
                    "t;\"Ula;3b;1;2;50;;A,B\r\n"
        << QStringList{"Ala\r\nNowak", "Iza"} << QStringList{"A,B", "A,B"}
        << QStringList{QStringLiteral("4: za mało pól: 7 zamiast 8"),
                       QStringLiteral("5: w kolumnie „Punkty” nie ma liczby („x”)"),
                       QStringLiteral("8: za dużo pól: 9 zamiast 8"),
                       QStringLiteral("9: cudzysłów otwarty i niezamknięty do końca pliku")};
    QTest::newRow("no results file") << QByteArray("Imi\xc4\x99;Klasa\r\nAla;3b\r\n")
        << QStringList{} << QStringList{}
        << QStringList{QStringLiteral("1: to nie jest plik wyników: pierwszy wiersz nie ma kolumny „Odpowiedzi”")};
}

void tst_ResultsReader::files()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QFETCH(QStringList, choices);
    QFETCH(QStringList, problems);

    TResultsTable table;
    // The second argument is the name under which rows and problems report the file.
    table.AddFile(bytes.toStdString(), "wyniki.csv");
    QCOMPARE(Names(table), names);
    QStringList letters;
    for (const TResultRow& row : table.Rows)
        letters << QString::fromStdString(row.Choices);
    // Answers are kept as the letter text, not turned into indices.
    QCOMPARE(letters, choices);
    QCOMPARE(Problems(table), problems);
    // A file counts as read even when it gives no rows, as in the last row.
    QCOMPARE(table.Files, 1);
}

void tst_ResultsReader::runnerLinesReadBackWhole()
{
    // What the runner guarded against a spreadsheet's formulas comes back
    // as typed.
    TResultRecord record = Record("=SUMA(A1)", "-,A");
    // A leading minus and negative numbers are values the writer must guard in the file; each
    // field is compared with what was put in.
    record.ClassName = "-3b";
    record.Points = -1;
    record.Percent = -33;
    TResultsTable table;
    table.AddFile(ResultsCsvHeader() + ResultsCsvLine(record), "w.csv");
    QCOMPARE(table.Rows.size(), size_t(1));
    const TResultRow& row = table.Rows[0];
    QCOMPARE(row.Time, record.Time);
    QCOMPARE(row.Name, record.Name);
    QCOMPARE(row.ClassName, record.ClassName);
    QCOMPARE(row.Points, record.Points);
    QCOMPARE(row.Maximum, record.Maximum);
    QCOMPARE(row.Percent, record.Percent);
    QCOMPARE(row.Verdict, record.Verdict);
    QCOMPARE(row.Choices, record.Choices);
    QCOMPARE(row.Line, 2);
    QCOMPARE(row.File, std::string("w.csv"));
}

void tst_ResultsReader::columnsFoundByName()
{
    // Columns moved, one left out, and the columns other tools add.
    TResultsTable table;
    // The columns are in another order, the name column's header is in capitals, there is no time
    // or class column, and Werdykt is read as the verdict; the columns the reader does not place
    // are kept as extras.
    table.AddFile("Odpowiedzi;Ziarno;IMI\xc4\x98 I NAZWISKO;\xc5\xb9r\xc3\xb3" "d\xc5\x82o;Punkty;Grupa;Werdykt\r\n"
                  "B,A;12345;Ala;karta;1;B;zaliczony\r\n",
                  "karty.csv");
    QCOMPARE(table.Rows.size(), size_t(1));
    const TResultRow& row = table.Rows[0];
    QCOMPARE(row.Name, std::string("Ala"));
    QCOMPARE(row.Choices, std::string("B,A"));
    QCOMPARE(row.Points, int64_t(1));
    QCOMPARE(row.Verdict, std::string("zaliczony"));
    // Extras are looked up regardless of case, and a column that is absent gives an empty string.
    QCOMPARE(row.ExtraValue("grupa"), std::string("B"));
    QCOMPARE(row.ExtraValue("Ziarno"), std::string("12345"));
    QCOMPARE(row.ExtraValue("\xc5\xb9r\xc3\xb3" "d\xc5\x82o"), std::string("karta"));
    QCOMPARE(row.ExtraValue("Klasa"), std::string());
}

void tst_ResultsReader::mergingDropsExactDuplicatesOnly()
{
    // Two attempts, which every later file repeats or varies.
    const std::string first = ResultsCsvHeader() + ResultsCsvLine(Record("Ala", "A,B"))
                            + ResultsCsvLine(Record("Ola", "B,B"));
    // The same attempt again, once in the same file and once in a file whose
    // columns a spreadsheet reordered; an attempt differing in one answer
    // stays.
    const std::string second = ResultsCsvHeader() + ResultsCsvLine(Record("Ala", "A,B"))
                             + ResultsCsvLine(Record("Ala", "A,C"));
    // Comma-separated, with LF endings, the columns in reverse order and fewer of them; its single
    // line holds the same attempt as the first file's second line.
    const std::string reordered = "\xc5\xb9r\xc3\xb3" "d\xc5\x82o,Odpowiedzi,Ocena,Procent,Maksimum,Punkty,Klasa,"
                                  "Imi\xc4\x99 i nazwisko,Data i godzina\n"
                                  "komputer,\"B,B\",dobry,66,3,2,3b,Ola,2026-05-04T10:15:00\n";
    TResultsTable table;
    table.AddFile(first, "1.csv");
    table.AddFile(second, "2.csv");
    table.AddFile(reordered, "3.csv");
    // Three of the six lines are kept, in reading order; the one that differs only in its last
    // answer comes third.
    QCOMPARE(Names(table), (QStringList{"Ala", "Ola", "Ala"}));
    QCOMPARE(table.Rows[2].Choices, std::string("A,C"));
    // One duplicate comes from the second file and one from the reordered third.
    QCOMPARE(table.Duplicates, 2);
    QCOMPARE(table.Files, 3);
    QVERIFY(table.Problems.empty());
}

// Letters count from A and continue with two letters past Z, so AB is index 27 (Z is 25, AA is
// 26); this is allowed here only because the first question has 30 answers. Spaces and lower case
// are accepted, and a refused row leaves choices empty while its reason must match exactly.
void tst_ResultsReader::letters_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QList<int>>("answerCounts");
    QTest::addColumn<QList<int>>("choices");  // empty: refused
    QTest::addColumn<QString>("reason");

    QTest::newRow("plain") << "B,A,-,C" << QList<int>{3, 3, 3, 3} << QList<int>{1, 0, -1, 2} << QString();
    QTest::newRow("blanks, lower case") << " b , - ,a" << QList<int>{3, 3, 3} << QList<int>{1, -1, 0}
                                        << QString();
    QTest::newRow("past Z") << "AB,A" << QList<int>{30, 2} << QList<int>{27, 0} << QString();
    QTest::newRow("no questions") << "" << QList<int>{} << QList<int>{} << QString();
    QTest::newRow("too few") << "A,B" << QList<int>{3, 3, 3} << QList<int>{}
                             << QStringLiteral("odpowiedzi do 2 pytań, a test ma 3");
    QTest::newRow("too many") << "A,B,C" << QList<int>{3, 3} << QList<int>{}
                              << QStringLiteral("odpowiedź „C” w pytaniu 3, którego test nie ma");
    QTest::newRow("answer the question lacks") << "A,D" << QList<int>{3, 3} << QList<int>{}
                                               << QStringLiteral("odpowiedź „D” w pytaniu 2, które ma odpowiedzi: 3");
    QTest::newRow("no letter") << "A,7" << QList<int>{3, 3} << QList<int>{}
                               << QStringLiteral("odpowiedź „7” w pytaniu 2, które ma odpowiedzi: 3");
}

void tst_ResultsReader::letters()
{
    QFETCH(QString, letters);
    QFETCH(QList<int>, answerCounts);
    QFETCH(QList<int>, choices);
    QFETCH(QString, reason);

    std::vector<int> read;
    std::string why;
    const bool ok = ChoicesFromLetters(letters.toStdString(),
                                       std::vector<int>(answerCounts.begin(), answerCounts.end()), read, why);
    // Success must come with an empty reason, and failure with a reason given.
    QCOMPARE(ok, reason.isEmpty());
    QCOMPARE(QString::fromStdString(why), reason);
    // The read answers are checked only on success, since refused rows give none.
    if (ok)
        QCOMPARE(QList<int>(read.begin(), read.end()), choices);
}

QTEST_APPLESS_MAIN(tst_ResultsReader)
#include "tst_resultsreader.moc"
