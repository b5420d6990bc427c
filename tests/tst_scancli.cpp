// testarion-scan as a user runs it: sheets printed to PDF with their layout,
// filled pages read back to JSON and to the results file, and the messages
// for a user's mistakes.
#include "SheetSimulator.h"
#include "model/Baza.h"
#include "scan/ScanInput.h"
#include "scan/SheetReader.h"

#include <QtTest>

#include <opencv2/imgcodecs.hpp>

namespace {

// Output of one run of the scan program: its exit code, raw standard output and decoded standard
// error.
struct TRun
{
    // Stays -1 when the process does not finish within the wait, which sets a timeout apart from
    // any exit code the program returns.
    int Code = -1;
    QByteArray Out;
    QString Err;
};

TRun Run(const QStringList& arguments)
{
    QProcess process;
    // TESTARION_SCAN is a compile-time definition that names the program under test.
    process.start(QStringLiteral(TESTARION_SCAN), arguments);
    TRun run;
    // Waits at most 120 000 ms, two minutes.
    if (!process.waitForFinished(120000))
        return run;
    run.Code = process.exitCode();
    // Standard output stays as raw bytes because it is parsed as JSON lines; standard error is
    // decoded as UTF-8 for message matching.
    run.Out = process.readAllStandardOutput();
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Twelve questions of three answers; the correct one of question i is i % 3.
void WriteTest(const QString& path, const std::string& title)
{
    TTest test;
    test.Title = title;
    for (int i = 0; i < 12; ++i) {
        TQuestion* question = test.AddQuestion();
        for (int a = 0; a < 3; ++a)
            question->GetAnswer(a)->Score = a == i % 3 ? 1 : 0;
    }
    // Both test files written in initTestCase have this same content and differ only in title.
    SaveTestToFile(QFile::encodeName(path).toStdString(), test);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_ScanCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printReadAndRecord();
    void helpNamesEveryExitCode();
    void mistakes_data();
    void mistakes();

private:
    // Every file of the run lives in the temporary directory, which QTemporaryDir removes with the
    // test object.
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void tst_ScanCli::initTestCase()
{
    QVERIFY(m_dir.isValid());
    WriteTest(Path("Fizyka.test"), "Fizyka");
    WriteTest(Path("Chemia.test"), "Chemia");
}

void tst_ScanCli::printReadAndRecord()
{
    // Two groups of one copy each. The 12 questions must fit one page per group, giving the two
    // pages checked next.
    const TRun sheets = Run({"sheets", Path("Fizyka.test"), "--groups", "2", "--copies", "1", "--paper",
                             "a4", "--out", Path("karty.pdf"), "--layout", Path("uklad.json"), "--seed", "3"});
    QVERIFY2(sheets.Code == 0, qPrintable(sheets.Err));

    const QJsonObject layout = QJsonDocument::fromJson(ReadAll(Path("uklad.json"))).object();
    QCOMPARE(layout["paper"].toString(), QStringLiteral("a4"));
    QCOMPARE(layout["unit"].toString(), QStringLiteral("mm"));
    const QJsonArray pages = layout["pages"].toArray();
    QCOMPARE(pages.size(), 2);

    QStringList scans;
    QStringList problems;
    const std::vector<TScanPicture> printed = ListScanPictures({Path("karty.pdf")}, problems);
    QCOMPARE(int(printed.size()), 2);
    std::mt19937 random(1);
    for (int i = 0; i < 2; ++i) {
        QString error;
        // Reading the printed, unfilled page recovers its code, with the group and row order that
        // the layout file and the filled copy are checked against.
        const TPageReading blank = ReadSheetPage(LoadScanPicture(printed[size_t(i)], error));
        QVERIFY2(blank.Readable, blank.Reason.c_str());
        // The layout file says what the code on the printed page says.
        const QJsonObject page = pages[i].toObject();
        QCOMPARE(page["group"].toString(), QString(QChar(blank.Code.Group)));
        // Four corner marks, 20 student-number boxes, and 36 answer boxes (12 questions of 3
        // answers).
        QCOMPARE(page["marks"].toArray().size(), 4);
        QCOMPARE(page["student"].toArray().size(), 20);
        const QJsonArray boxes = page["boxes"].toArray();
        QCOMPARE(boxes.size(), 36);
        for (const QJsonValue& value : boxes) {
            const QJsonObject box = value.toObject();
            // Question numbers in the layout count from 1, hence the - 1, and test_question is
            // compared the same way with + 1.
            const TSheetQuestion& row = blank.Code.Questions[size_t(box["question"].toInt() - 1)];
            QCOMPARE(box["test_question"].toInt(), row.TestQuestion + 1);
            QCOMPARE(box["test_letter"].toString(),
                     QString(QChar('A' + row.Answers[size_t(box["letter"].toString()[0].unicode() - 'A')])));
        }
        // Both mark the right answers; the second leaves question 1 empty.
        TStudentWork work;
        // The class list writes the first number as 3. It still matches "03", because numbers are
        // padded to two digits as in classList.
        work.Number = i == 0 ? "03" : "17";
        for (size_t r = 0; r < blank.Code.Questions.size(); ++r) {
            const TSheetQuestion& row = blank.Code.Questions[r];
            // On the second sheet, test question 0, shown as question 1 in messages, is left
            // blank.
            if (row.TestQuestion == 0 && i == 1)
                continue;
            const auto letter = std::find(row.Answers.begin(), row.Answers.end(), row.TestQuestion % 3);
            work.Marks.push_back({int(r), int(letter - row.Answers.begin()), TPenMark::Full});
        }
        const cv::Mat filled = Distorted(FilledPage(blank.Code, 150, work, random), {}, random);
        scans << Path(QStringLiteral("skan%1.png").arg(i));
        QVERIFY(cv::imwrite(QFile::encodeName(scans.last()).toStdString(), filled));
    }
    QFile list(Path("3b.txt"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("3;Anna Zaj\xC4\x85" "c\r\n17;Piotr Lis\r\n");
    list.close();

    const QStringList read{"read", Path("Fizyka.test"), scans[0], scans[1], "--json", "--class", list.fileName(),
                           "--csv", Path("wyniki.csv")};
    const TRun first = Run(read);
    // This run must exit with 4, given one certain sheet and one that needs checking.
    QCOMPARE(first.Code, 4);
    QVERIFY2(first.Err.contains(scans[1] + QStringLiteral(", strona 1: wymaga sprawdzenia: pytanie 1 (puste)")),
             qPrintable(first.Err));
    // Only the second scan may be flagged, so the phrase must appear exactly once.
    QCOMPARE(first.Err.count(QStringLiteral("wymaga sprawdzenia")), 1);
    // One JSON object per page, each on its own line.
    const QList<QByteArray> lines = first.Out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    for (const QByteArray& line : lines) {
        const QJsonObject page = QJsonDocument::fromJson(line).object();
        QVERIFY(page["readable"].toBool());
        const bool second = page["student"].toString() == QStringLiteral("17");
        QVERIFY(second || page["student"].toString() == QStringLiteral("03"));
        const QJsonArray questions = page["questions"].toArray();
        QCOMPARE(questions.size(), 12);
        for (const QJsonValue& value : questions) {
            const QJsonObject question = value.toObject();
            const int number = question["question"].toInt();
            const bool empty = second && number == 1;
            QCOMPARE(question["doubtful"].toBool(), empty);
            // Question number n expects letter (n - 1) % 3; for example, question 5 expects B.
            QCOMPARE(question["letters"].toString(), empty ? QString() : QString(QChar('A' + (number - 1) % 3)));
        }
    }
    // The certain sheet is recorded, the doubtful one waits for a person.
    const QByteArray csv = ReadAll(Path("wyniki.csv"));
    const QList<QByteArray> records = csv.split('\n');
    // The header, one record, and the empty piece after the final newline.
    QCOMPARE(records.size(), 3);  // header, one line, the empty rest
    QVERIFY(records[0].endsWith("Odpowiedzi;Ziarno kolejno\xC5\x9B" "ci;\xC5\xB9r\xC3\xB3" "d\xC5\x82o;Grupa;Karta\r"));
    // 12 of 12 points and 100 percent, with the name taken from the class list.
    QVERIFY2(records[1].contains(";Anna Zaj\xC4\x85" "c;;12;12;100;;A,B,C,A,B,C,A,B,C,A,B,C;;karta;"), records[1].constData());

    // Read again: the same sheet is not counted twice, the doubtful one still waits.
    const TRun again = Run(read);
    // A second read of the same scans must exit with 3 instead of 4.
    QCOMPARE(again.Code, 3);
    QVERIFY(again.Err.contains(QStringLiteral("już jest w pliku wyników")));
    QVERIFY(again.Err.contains(QStringLiteral("wymaga sprawdzenia: pytanie 1 (puste)")));
    // The results file must stay byte for byte as before.
    QCOMPARE(ReadAll(Path("wyniki.csv")), csv);

    // The teacher has looked: the doubtful sheet is written as read, question 1 unanswered.
    const TRun accepted = Run(read + QStringList{"--accept-doubtful"});
    // Still 3, because the certain sheet is already in the file.
    QCOMPARE(accepted.Code, 3);  // the certain sheet is in the file already
    QVERIFY2(accepted.Err.contains(QStringLiteral("przyjęto jak odczytano: pytanie 1 (puste)")),
             qPrintable(accepted.Err));
    QVERIFY(!accepted.Err.contains(QStringLiteral("wymaga sprawdzenia")));
    const QList<QByteArray> after = ReadAll(Path("wyniki.csv")).split('\n');
    QCOMPARE(after.size(), 4);
    // 11 of 12 is 91.67 percent, written as 91. The "-" in the choices stands for the unanswered
    // question 1.
    QVERIFY2(after[2].contains(";Piotr Lis;;11;12;91;;-,B,C,A,B,C,A,B,C,A,B,C;;karta;"), after[2].constData());
}

void tst_ScanCli::helpNamesEveryExitCode()
{
    const TRun help = Run({"--help"});
    QCOMPARE(help.Code, 0);
    const QString text = QString::fromUtf8(help.Out);
    QVERIFY2(text.contains(QStringLiteral("--accept-doubtful")), qPrintable(text));
    // Each exit code from 0 to 4 must start a line after two spaces and be followed by two spaces.
    for (int code = 0; code <= 4; ++code)
        QVERIFY2(text.contains(QStringLiteral("\n  %1  ").arg(code)), qPrintable(text));
}

void tst_ScanCli::mistakes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Usage mistakes must exit with 1 and missing files with 2, each with a message containing the
    // given text.
    QTest::newRow("unknown command") << QStringList{"drukuj"} << 1 << "nieznane";
    QTest::newRow("unknown option") << QStringList{"read", "Fizyka.test", "a.png", "--szybko"} << 1 << "nieznana opcja --szybko";
    QTest::newRow("no scans") << QStringList{"read", "Fizyka.test"} << 1 << "użycie";
    QTest::newRow("missing test") << QStringList{"read", "Brak.test", "a.png"} << 2 << "nie można otworzyć pliku testu";
    QTest::newRow("missing scan") << QStringList{"read", "Fizyka.test", "nie-ma.png"} << 2 << "nie ma takiego pliku";
    QTest::newRow("bad paper") << QStringList{"sheets", "Fizyka.test", "--paper", "a3", "--out", "x.pdf"} << 1 << "użycie";
}

void tst_ScanCli::mistakes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    // Any argument with a dot is taken as a file name and moved into the temporary directory.
    // Fizyka.test then finds the file from initTestCase, while the other names point at absent
    // files there.
    for (QString& argument : arguments)
        if (argument.contains('.'))
            argument = Path(argument);
    const TRun run = Run(arguments);
    QCOMPARE(run.Code, code);
    QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
}

QTEST_MAIN(tst_ScanCli)
#include "tst_scancli.moc"
