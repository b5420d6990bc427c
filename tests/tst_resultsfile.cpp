// The teacher's results file: the bytes of its header and lines, the name
// of the verdict's column, lines that follow the header of a file written
// before, and appending to it: header once, earlier lines kept, concurrent
// runners, and failed writes.
#include "model/ResultsCsv.h"
#include "runner/ResultsFile.h"
#include "text/Cp1250.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>
#include <vector>

namespace {

// Byte order mark that ResultsCsvHeader puts first; the concurrent test counts it to prove that
// the header was written only once.
const QByteArray kBom("\xEF\xBB\xBF");

// Returns an empty array when the file cannot be opened, so a missing file shows up as a mismatch
// in the comparison rather than as an error here.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Every call gives the same fields except the name, and their values appear verbatim in the
// expected lines of lineFields; the last three columns are not set here, and the expected lines
// show what ResultsCsvLine writes for them (komputer and two empty fields).
TResultRecord Record(const std::string& name)
{
    TResultRecord record;
    record.Time = "2026-05-04T10:15:00";
    record.Name = name;
    record.ClassName = "3b";
    record.Points = 2;
    record.Maximum = 3;
    record.Percent = 66;
    record.Verdict = "Test zaliczony";
    record.Choices = "B,A,-";
    record.Seed = "4021";
    return record;
}

// Appends `record` with the default verdict column; the error, if any.
QString Append(const QString& path, const TResultRecord& record)
{
    QString error;
    // A failure reported with an empty message is given one, so callers that test only isEmpty()
    // still see it; an empty result therefore always means success.
    if (!AppendResult(path, record, kGradeColumn, error) && error.isEmpty())
        error = QStringLiteral("failed without a reason");
    return error;
}

} // namespace

// Each slot is one test, and all of them share the temporary folder m_dir, which is not emptied
// between tests; each test therefore picks its own file name, and the data-driven append test
// names its file after the row tag.
class tst_ResultsFile : public QObject
{
    Q_OBJECT

private slots:
    void headerIsUtf8WithBomAndSemicolons();
    void lineFields_data();
    void lineFields();
    void choiceLetters_data();
    void choiceLetters();
    void fileNameSitsBesideTheTest();
    void verdictColumnIsNamedForWhatItHolds_data();
    void verdictColumnIsNamedForWhatItHolds();
    void lineFollowsAnExistingHeader_data();
    void lineFollowsAnExistingHeader();

    void headerOnceThenLinesAppended();
    void earlierLinesAreNeverRewritten();
    void lastLineWithoutEndIsNotJoined();
    void concurrentWritersLoseNoLine();
    void failedWritesGiveTheReason_data();
    void failedWritesGiveTheReason();

private:
    // Removed with its contents when the test object is destroyed, after the last slot has run.
    QTemporaryDir m_dir;
};

void tst_ResultsFile::headerIsUtf8WithBomAndSemicolons()
{
    const QByteArray header = QByteArray::fromStdString(ResultsCsvHeader());
    // The mark is three bytes long, which is why the comparisons below look at mid(3).
    QVERIFY(header.startsWith(kBom));
    // Twelve columns, eleven semicolons and CRLF at the end; without an argument, the verdict
    // column is named Ocena.
    QCOMPARE(header.mid(3), QByteArray("Data i godzina;Imię i nazwisko;Klasa;Punkty;Maksimum;"
                                       "Procent;Ocena;Odpowiedzi;Ziarno kolejności;Źródło;Grupa;Karta\r\n"));
    // Passing kVerdictColumn renames only the seventh column, to Wynik; the rest of the header
    // stays the same.
    QCOMPARE(QByteArray::fromStdString(ResultsCsvHeader(kVerdictColumn)).mid(3),
             QByteArray("Data i godzina;Imię i nazwisko;Klasa;Punkty;Maksimum;Procent;Wynik;"
                        "Odpowiedzi;Ziarno kolejności;Źródło;Grupa;Karta\r\n"));
}

// The rows cover quoting: a field with the separator or quotes is wrapped in quotes with its inner
// quotes doubled, and a line break inside a field is kept within quotes; a leading = gets an
// apostrophe so a spreadsheet keeps it as text, and an empty verdict leaves an empty field between
// two separators.
void tst_ResultsFile::lineFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("plain, Polish letters")
        << "Zażółć Gęś" << "Test zaliczony"
        << QByteArray("2026-05-04T10:15:00;Zażółć Gęś;3b;2;3;66;Test zaliczony;B,A,-;4021;komputer;;\r\n");
    QTest::newRow("separator and quotes are quoted")
        << "Jan \"Kowal\"; syn" << "Dobrze"
        << QByteArray("2026-05-04T10:15:00;\"Jan \"\"Kowal\"\"; syn\";3b;2;3;66;Dobrze;B,A,-;4021;komputer;;\r\n");
    QTest::newRow("line break in a verdict is quoted")
        << "Ala" << "Zaliczony\r\nGratulacje"
        << QByteArray("2026-05-04T10:15:00;Ala;3b;2;3;66;\"Zaliczony\r\nGratulacje\";B,A,-;4021;komputer;;\r\n");
    QTest::newRow("formula-like name stays text")
        << "=SUMA(A1)" << "Dobrze"
        << QByteArray("2026-05-04T10:15:00;'=SUMA(A1);3b;2;3;66;Dobrze;B,A,-;4021;komputer;;\r\n");
    QTest::newRow("no verdict") << "Ola" << ""
                                << QByteArray("2026-05-04T10:15:00;Ola;3b;2;3;66;;B,A,-;4021;komputer;;\r\n");
}

void tst_ResultsFile::lineFields()
{
    QFETCH(QString, name);
    QFETCH(QString, verdict);
    QFETCH(QByteArray, line);
    // Only the name and the verdict vary; every other field comes from Record, so the expected
    // lines differ only in those two places.
    TResultRecord record = Record(name.toStdString());
    record.Verdict = verdict.toStdString();
    QCOMPARE(QByteArray::fromStdString(ResultsCsvLine(record)), line);
}

void tst_ResultsFile::choiceLetters_data()
{
    // Each index becomes a letter counted from A and -1 becomes a dash, joined with commas; for
    // example, {1, 0, -1, 2} gives B,A,-,C and an empty list gives an empty string.
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<QString>("letters");

    QTest::newRow("mixed") << QList<int>{1, 0, -1, 2} << "B,A,-,C";
    QTest::newRow("none answered") << QList<int>{-1, -1} << "-,-";
    QTest::newRow("one") << QList<int>{4} << "E";
    QTest::newRow("no questions") << QList<int>{} << "";
}

void tst_ResultsFile::choiceLetters()
{
    QFETCH(QList<int>, choices);
    QFETCH(QString, letters);
    QCOMPARE(QString::fromStdString(ChoiceLetters(TChoices(choices.begin(), choices.end()))),
             letters);
}

void tst_ResultsFile::fileNameSitsBesideTheTest()
{
    // The title is kept as given, spaces included, and is followed by an en dash and wyniki.csv.
    QCOMPARE(QString::fromStdString(ResultsFileName("Historia Polski")),
             QStringLiteral("Historia Polski – wyniki.csv"));
}

// The rows expect Wynik for a pass/fail pair, for a single range or none, and for texts that only
// begin like a grade or hold a number that is no grade; they expect Ocena for three or more
// ranges, or for two ranges that look like school grades in words, digits or abbreviations.
void tst_ResultsFile::verdictColumnIsNamedForWhatItHolds_data()
{
    QTest::addColumn<QStringList>("ranges");
    QTest::addColumn<QString>("column");

    QTest::newRow("pass or fail") << QStringList{"Test niezaliczony", "Test zaliczony"} << "Wynik";
    QTest::newRow("one range") << QStringList{"Dobrze"} << "Wynik";
    QTest::newRow("no ranges") << QStringList() << "Wynik";
    QTest::newRow("a grade scale of six") << QStringList{"1", "2", "3", "4", "5", "6"} << "Ocena";
    QTest::newRow("three verdicts are a scale")
        << QStringList{"Słabo", "Średnio", "Świetnie"} << "Ocena";
    QTest::newRow("two grades in words")
        << QStringList{"niedostateczny", "Celujący"} << "Ocena";
    QTest::newRow("two grades as digits") << QStringList{"2", "5+"} << "Ocena";
    QTest::newRow("abbreviated grades") << QStringList{"ndst", "dst"} << "Ocena";
    QTest::newRow("a verdict starting like a grade")
        << QStringList{"Dobrze, zaliczone", "Do poprawy"} << "Wynik";
    QTest::newRow("a number that is no grade") << QStringList{"10 punktów", "zaliczony"} << "Wynik";
}

void tst_ResultsFile::verdictColumnIsNamedForWhatItHolds()
{
    QFETCH(QStringList, ranges);
    QFETCH(QString, column);
    TTest test;
    // Descriptions go through ToCp1250 before being stored, so VerdictColumnName sees the texts in
    // that form rather than as QString.
    for (const QString& text : ranges)
        test.AddRange()->Description = ToCp1250(text);
    QCOMPARE(QString::fromStdString(VerdictColumnName(test)), column);
}

// The expected line follows the header it is given: an older eight-column header gets eight
// fields, and Wynik in the verdict place still receives the verdict; a resaved header with commas
// and an unknown Uwagi column gets comma-separated fields in its own order, with Uwagi empty and
// the answers quoted for their commas; a header with none of the known columns gets the full
// standard line.
void tst_ResultsFile::lineFollowsAnExistingHeader_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("ours") << QByteArray::fromStdString(ResultsCsvHeader())
                          << QByteArray::fromStdString(ResultsCsvLine(Record("Ala")));
    QTest::newRow("before the seed, with Ocena")
        << QByteArray("\xEF\xBB\xBF" "Data i godzina;Imię i nazwisko;Klasa;Punkty;Maksimum;Procent;"
                      "Ocena;Odpowiedzi\r\n")
        << QByteArray("2026-05-04T10:15:00;Ala;3b;2;3;66;Test zaliczony;B,A,-\r\n");
    QTest::newRow("Wynik where we would write Ocena")
        << QByteArray("Data i godzina;Imię i nazwisko;Klasa;Punkty;Maksimum;Procent;Wynik;"
                      "Odpowiedzi;Ziarno kolejności;Źródło;Grupa;Karta\r\n")
        << QByteArray("2026-05-04T10:15:00;Ala;3b;2;3;66;Test zaliczony;B,A,-;4021;komputer;;\r\n");
    QTest::newRow("saved again by a spreadsheet: commas, quotes, a column of its own")
        << QByteArray("\"Imię i nazwisko\",Klasa,Uwagi,Procent,Odpowiedzi\n")
        << QByteArray("Ala,3b,,66,\"B,A,-\"\r\n");
    QTest::newRow("none of our columns") << QByteArray("dawne;wyniki\r\n")
                                         << QByteArray::fromStdString(ResultsCsvLine(Record("Ala")));
}

void tst_ResultsFile::lineFollowsAnExistingHeader()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, line);
    // ResultsCsvLineFor takes the existing header bytes, including the mark when present, and
    // takes the separator and column order from them.
    QCOMPARE(QByteArray::fromStdString(ResultsCsvLineFor(header.toStdString(), Record("Ala"))), line);

    // Appended under that header, which stays as it was.
    const QString path = m_dir.filePath(QStringLiteral("%1.csv").arg(QTest::currentDataTag()));
    {
        // The file holds only the header, so Append finds a non-empty file and must add its line
        // without writing a header or mark of its own.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(header);
    }
    QCOMPARE(Append(path, Record("Ala")), QString());
    // Exact equality proves that nothing was inserted before the line and that the header bytes
    // were not touched.
    QCOMPARE(ReadAll(path), header + line);
}

void tst_ResultsFile::headerOnceThenLinesAppended()
{
    // The file does not exist yet and its name has a non-ASCII dash, so the first call must create
    // it under that name.
    const QString path = m_dir.filePath(QStringLiteral("nowy – wyniki.csv"));
    const std::string first = ResultsCsvLine(Record("Ala"));
    const std::string second = ResultsCsvLine(Record("Ola"));
    QString error;
    QVERIFY2(AppendResult(path, Record("Ala"), kVerdictColumn, error), qPrintable(error));
    QVERIFY2(AppendResult(path, Record("Ola"), kVerdictColumn, error), qPrintable(error));
    // The header appears once, with the column named by kVerdictColumn, followed by both lines in
    // call order.
    QCOMPARE(ReadAll(path), QByteArray::fromStdString(ResultsCsvHeader(kVerdictColumn) + first + second));
}

void tst_ResultsFile::earlierLinesAreNeverRewritten()
{
    // Whatever the teacher keeps in the file stays, byte for byte.
    const QString path = m_dir.filePath(QStringLiteral("stary.csv"));
    // Neither line is a known header, and the second holds non-ASCII bytes; both must survive
    // unchanged.
    const QByteArray before("dawne;wyniki\r\nz r\xC4\x99ki;1\r\n");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    const std::string line = ResultsCsvLine(Record("Ala"));
    QCOMPARE(Append(path, Record("Ala")), QString());
    // Because the existing first line has none of the known columns, the appended line is the
    // standard one, matching the corresponding row of lineFollowsAnExistingHeader.
    QCOMPARE(ReadAll(path), before + QByteArray::fromStdString(line));
}

void tst_ResultsFile::lastLineWithoutEndIsNotJoined()
{
    const QString path = m_dir.filePath(QStringLiteral("bez końca.csv"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // No line end after the last field.
        file.write("naglowek;bez konca");
    }
    const std::string line = ResultsCsvLine(Record("Ala"));
    QCOMPARE(Append(path, Record("Ala")), QString());
    // A CRLF goes before the new line; without it, the line would continue the unfinished last
    // line.
    QCOMPARE(ReadAll(path), "naglowek;bez konca\r\n" + QByteArray::fromStdString(line));
}

void tst_ResultsFile::concurrentWritersLoseNoLine()
{
    // Each writer opens the file on its own, as two runners would.
    const QString path = m_dir.filePath(QStringLiteral("klasa – wyniki.csv"));
    // 8 writers times 50 lines gives 400 lines expected at the end.
    constexpr int kWriters = 8;
    constexpr int kLinesEach = 50;
    std::vector<std::thread> writers;
    // One counter per writer, indexed by w, so no two threads ever increment the same element.
    std::vector<int> failures(kWriters, 0);
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < kLinesEach; ++i) {
                // The writer and line numbers make every name unique, which lets the set at the
                // end detect lost or repeated lines.
                const std::string name = "Uczeń " + std::to_string(w) + "-" + std::to_string(i);
                if (!Append(path, Record(name)).isEmpty())
                    ++failures[w];
            }
        });
    for (std::thread& writer : writers)
        writer.join();
    QCOMPARE(failures, std::vector<int>(kWriters, 0));

    const QByteArray bytes = ReadAll(path);
    QVERIFY(bytes.startsWith(QByteArray::fromStdString(ResultsCsvHeader())));
    // A second mark would mean that two writers each found the file empty and both wrote a header.
    QCOMPARE(bytes.count(kBom), 1);
    // Everything after the single header is split at LF; because the file ends with a line end,
    // the last piece must be empty.
    QList<QByteArray> lines = bytes.mid(QByteArray::fromStdString(ResultsCsvHeader()).size())
                                  .split('\n');
    QCOMPARE(lines.takeLast(), QByteArray());
    QCOMPARE(lines.size(), kWriters * kLinesEach);
    QSet<QByteArray> seen;
    for (const QByteArray& line : lines) {
        // Each line must still end in CR, and 11 semicolons mean 12 fields, so no line was cut
        // short or mixed with another; the generated names contain no semicolon.
        QVERIFY2(line.endsWith('\r'), line.constData());
        QCOMPARE(line.count(';'), 11);
        seen.insert(line);
    }
    // 400 distinct lines means no line was written twice in place of another.
    QCOMPARE(seen.size(), kWriters * kLinesEach);
}

void tst_ResultsFile::failedWritesGiveTheReason_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");

    // The first row's parent folder is missing; the second row's target is a folder that is
    // created under the file's own name; the third row's target is a device on which writes fail
    // for lack of space.
    QTest::newRow("no such folder") << QStringLiteral("brak/wyniki.csv") << "folder nie istnieje";
    QTest::newRow("a folder in the way") << QStringLiteral("folder.csv") << "to jest folder";
    QTest::newRow("full disk") << QStringLiteral("/dev/full") << "brak miejsca na dysku";
}

void tst_ResultsFile::failedWritesGiveTheReason()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    // A row that needs a device the system lacks is skipped rather than failed.
    if (path == QLatin1String("/dev/full") && !QFile::exists(path))
        QSKIP("this system has no /dev/full");
    // mkpath also succeeds when the folder already exists, so every row can run it.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.csv")));
    // absoluteFilePath leaves an absolute path as it is, so the device path reaches Append
    // unchanged.
    const QString target = QDir(m_dir.path()).absoluteFilePath(path);
    const QString error = Append(target, Record("Ala"));
    // The message must name both the full path and the reason in words.
    QVERIFY2(error.contains(target), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

QTEST_GUILESS_MAIN(tst_ResultsFile)
#include "tst_resultsfile.moc"
