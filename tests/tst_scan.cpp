// Answer sheets: the code, the layout, and the round trip from the drawn
// sheet through a filled, photographed page back to the answers.
#include "SheetSimulator.h"
#include "scan/ScanInput.h"
#include "scan/SheetBatch.h"
#include "scan/SheetCode.h"
#include "scan/SheetReader.h"
#include "scan/SheetResults.h"

#include <QPainter>
#include <QtTest>

#include <opencv2/imgcodecs.hpp>

namespace {

// A test of `count` questions with `answers` answers each; the correct
// answer of question i is answer i % answers.
std::unique_ptr<TTest> MakeTest(int count, int answers)
{
    auto test = std::make_unique<TTest>();
    test->Title = "Sprawdzian";
    for (int i = 0; i < count; ++i) {
        TQuestion* question = test->AddQuestion();
        // Growing with a while loop rather than a fixed run of AddAnswer calls reaches exactly
        // `answers` answers from any smaller starting size.
        while (int(question->Answers.size()) < answers)
            question->AddAnswer();
        // Example: with 3 answers, question 4 scores only answer 1 (4 % 3). A sheet with every
        // question right therefore totals `count` points.
        for (int a = 0; a < answers; ++a)
            question->GetAnswer(a)->Score = a == i % answers ? 1 : 0;
    }
    return test;
}

// The rows of a sheet in a shuffled order, answers reversed on odd rows.
std::vector<TSheetQuestion> Shuffled(int count, int answers)
{
    std::vector<TSheetQuestion> rows;
    for (int i = 0; i < count; ++i) {
        TSheetQuestion row;
        // This maps sheet row i to test question (i * 7 + 3) % count. For example, with count 40,
        // rows 0, 1 and 5 show test questions 3, 10 and 38.
        row.TestQuestion = (i * 7 + 3) % count;
        for (int a = 0; a < answers; ++a)
            row.Answers.push_back(i % 2 ? answers - 1 - a : a);
        rows.push_back(row);
    }
    return rows;
}

// Plans group 'B', copy 4, and keeps only the first page of the plan. Rows that do not fit on that
// page are dropped, so a large count yields one full page.
TSheetPage FirstPage(const std::string& fingerprint, int count, int answers, TPaper paper = TPaper::A4)
{
    return PlanSheet(fingerprint, 'B', 4, paper, Shuffled(count, answers)).front();
}

// Marks on every row the printed letter behind the test's answer `row % answers`.
TStudentWork Answering(const TSheetPage& page, TPenMark pen = TPenMark::Full)
{
    TStudentWork work;
    // Every simulated student writes this number. Later checks expect it back as the read student
    // number and inside the result name.
    work.Number = "07";
    for (size_t row = 0; row < page.Questions.size(); ++row) {
        const std::vector<int>& answers = page.Questions[row].Answers;
        // The wanted test answer comes from the row's TestQuestion, not from the row index: it is
        // TestQuestion % answer count, the answer MakeTest scores as correct for that question.
        const int wanted = page.Questions[row].TestQuestion % int(answers.size());
        // The printed letter is the position of that test answer in the row's Answers. For
        // example, with the reversed order {3, 2, 1, 0}, test answer 1 is letter 1 (B).
        const int letter = int(std::find(answers.begin(), answers.end(), wanted) - answers.begin());
        work.Marks.push_back({int(row), letter, pen});
    }
    return work;
}

// The same sixteen characters appear in codeRejects' rows, where only the four-character one is
// labelled short.
const char* const kFingerprint = "0123456789ABCDEF";

} // namespace

// Registers TDistortion with Qt's metatype system, so QTest::addColumn<TDistortion> and QFETCH can
// carry it through data rows.
Q_DECLARE_METATYPE(TDistortion)

class tst_Scan : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each slot that has a _data partner once per newRow of that partner, pairing them
    // by name.
    void codeRoundTrip();
    void codeRejects_data();
    void codeRejects();
    void layoutStaysOnThePage_data();
    void layoutStaysOnThePage();
    void roundTrip_data();
    void roundTrip();
    void doubtfulRows_data();
    void doubtfulRows();
    void damagedCodeFlagsThePage();
    void batchKeepsGoing();
    void everyPageOfAScannersTiff();
    void phonePhotoTurnedUpright_data();
    void phonePhotoTurnedUpright();
    void scoresThroughTheGroupsOrder();
    void resultsLineFollowsTheFilesColumns();
    void classList();
};

void tst_Scan::codeRoundTrip()
{
    // Letter paper and rows of ten answers make Paper and the answer lists differ from FirstPage's
    // A4 default, so matching values show they really went through the code.
    TSheetPage page = FirstPage(kFingerprint, 40, 10, TPaper::Letter);
    // One row with no answers at all checks that an empty list survives encoding and keeps the
    // rows after it aligned.
    page.Questions[3].Answers = {};
    TSheetPage back;
    QVERIFY(DecodeSheetCode(EncodeSheetCode(page), back));
    QCOMPARE(back.Fingerprint, page.Fingerprint);
    QCOMPARE(back.Group, 'B');
    QCOMPARE(back.Copy, 4);
    QCOMPARE(back.Paper, TPaper::Letter);
    // FirstNumber is 1 because this is the first page of the plan.
    QCOMPARE(back.FirstNumber, 1);
    QCOMPARE(back.Questions.size(), page.Questions.size());
    for (size_t i = 0; i < page.Questions.size(); ++i) {
        QCOMPARE(back.Questions[i].TestQuestion, page.Questions[i].TestQuestion);
        QCOMPARE(back.Questions[i].Answers, page.Questions[i].Answers);
    }
}

void tst_Scan::codeRejects_data()
{
    QTest::addColumn<QString>("text");
    // Every row must be refused, from text that is nothing like a sheet code to well-formed text
    // with one field changed.
    QTest::newRow("empty") << "";
    QTest::newRow("a web address") << "https://example.org/";
    QTest::newRow("short fingerprint") << "TS1:0123:A:1:1/1:A:1:0-012";
    QTest::newRow("page past the count") << "TS1:0123456789ABCDEF:A:1:3/2:A:1:0-012";
    QTest::newRow("letter not a digit") << "TS1:0123456789ABCDEF:A:1:1/1:A:1:0-0X2";
    QTest::newRow("unknown paper") << "TS1:0123456789ABCDEF:A:1:1/1:Q:1:0-012";
    QTest::newRow("missing field") << "TS1:0123456789ABCDEF:A:1:1/1:A:0-012";
}

void tst_Scan::codeRejects()
{
    QFETCH(QString, text);
    TSheetPage page;
    // Only the bool result is checked; the contents of page after a refusal are not relied on.
    QVERIFY(!DecodeSheetCode(text.toStdString(), page));
}

void tst_Scan::layoutStaysOnThePage_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("answers");
    // Each row has enough questions to need more than one page, which the test asserts below.
    QTest::newRow("A4, 3 answers") << int(TPaper::A4) << 130 << 3;
    QTest::newRow("A4, A to J") << int(TPaper::A4) << 70 << 10;
    QTest::newRow("Letter, 5 answers") << int(TPaper::Letter) << 90 << 5;
}

// Every question on exactly one page, every box inside the page and clear
// of the marks, the code and the other boxes.
void tst_Scan::layoutStaysOnThePage()
{
    QFETCH(int, paper);
    QFETCH(int, questions);
    QFETCH(int, answers);
    // pages.size() > 1 guarantees that numbering and layout are checked across at least one page
    // break.
    const std::vector<TSheetPage> pages = PlanSheet(kFingerprint, 'A', 1, TPaper(paper), Shuffled(questions, answers));
    QVERIFY(pages.size() > 1);
    const TPaperSize size = PaperSize(TPaper(paper));
    // Strict comparisons mean rectangles that only share an edge do not overlap. Example: X spans
    // 0..10 and 10..20 give 10 < 10, which is false.
    const auto overlap = [](const TRectMm& a, const TRectMm& b) {
        return a.X < b.X + b.W && b.X < a.X + a.W && a.Y < b.Y + b.H && b.Y < a.Y + a.H;
    };
    // next is the number the next page must start at. Page 1 starts at 1 and each page adds its
    // row count, so a 40-row first page makes the second start at 41.
    int next = 1;
    for (const TSheetPage& page : pages) {
        QCOMPARE(page.FirstNumber, next);
        QCOMPARE(page.PageCount, int(pages.size()));
        next += int(page.Questions.size());
        const TPageLayout layout = LayOutPage(page);
        // Corner marks and the code are fixed items that no box may touch.
        std::vector<TRectMm> fixed(layout.Marks.begin(), layout.Marks.end());
        fixed.push_back(layout.Code);
        std::vector<TRectMm> boxes;
        for (const auto& row : layout.Boxes)
            boxes.insert(boxes.end(), row.begin(), row.end());
        // Student-number digit boxes join the answer boxes, so the spacing rule holds between the
        // two groups as well.
        for (const auto& digits : layout.Student)
            boxes.insert(boxes.end(), digits.begin(), digits.end());
        for (size_t i = 0; i < boxes.size(); ++i) {
            const TRectMm& box = boxes[i];
            // Strict bounds against 0 and the paper size in mm keep each box wholly inside the
            // page, never touching its edge.
            QVERIFY(box.X > 0 && box.Y > 0 && box.X + box.W < size.Width && box.Y + box.H < size.Height);
            for (const TRectMm& other : fixed)
                QVERIFY(!overlap(box, other));
            // Room for a circle between neighbours.
            for (size_t j = i + 1; j < boxes.size(); ++j)
                QVERIFY(!overlap({box.X - 1.5, box.Y - 1.5, box.W + 3, box.H + 3}, boxes[j]));
        }
    }
    // After the last page, next is one past the last question number. This shows no question was
    // dropped or counted twice across pages.
    QCOMPARE(next, questions + 1);
}

void tst_Scan::roundTrip_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<TDistortion>("distortion");
    QTest::addColumn<int>("answers");
    // A default-constructed TDistortion with none of its fields set here.
    TDistortion plain;
    QTest::newRow("scanner, 150 dpi") << int(TPaper::A4) << 150 << plain << 4;
    QTest::newRow("scanner, 150 dpi, a full page of A to J") << int(TPaper::A4) << 150 << plain << 10;
    TDistortion turned;
    // Rotation is given in degrees, as the row names read.
    turned.Rotation = 4;
    turned.Noise = 6;
    QTest::newRow("scanner, turned 4 degrees, noise") << int(TPaper::Letter) << 200 << turned << 4;
    TDistortion upsideDown;
    upsideDown.UpsideDown = true;
    upsideDown.Rotation = -2;
    QTest::newRow("upside down") << int(TPaper::A4) << 150 << upsideDown << 4;
    TDistortion phone;
    phone.Tilt = 25;
    phone.Rotation = 12;
    phone.UnevenLight = true;
    phone.Blur = 1.0;
    // Phone pictures are also saved as JPEG at quality 50 before reading.
    phone.JpegQuality = 50;
    QTest::newRow("phone: tilt, turn, shadow, blur, JPEG") << int(TPaper::A4) << 200 << phone << 4;
    QTest::newRow("phone, a full page of A to J") << int(TPaper::A4) << 200 << phone << 10;
    TDistortion folded;
    // With one corner mark folded away, the page must still be Readable, so reading cannot depend
    // on all four marks.
    folded.FoldedCorner = true;
    folded.Tilt = 15;
    QTest::newRow("a corner mark folded away") << int(TPaper::A4) << 200 << folded << 4;
}

void tst_Scan::roundTrip()
{
    QFETCH(int, paper);
    QFETCH(int, dpi);
    QFETCH(TDistortion, distortion);
    QFETCH(int, answers);
    // A fixed seed repeats FilledPage's and Distorted's random choices on every run. Both share
    // this generator, so their call order fixes which numbers each gets.
    std::mt19937 random(7);
    // As many rows as the first page holds.
    const TSheetPage page = FirstPage(kFingerprint, 100, answers, TPaper(paper));
    const TStudentWork work = Answering(page);
    // Draws the page at dpi with the student's marks, distorts it, then reads it.
    const TPageReading reading = ReadSheetPage(Distorted(FilledPage(page, dpi, work, random), distortion, random));
    QVERIFY2(reading.Readable, reading.Reason.c_str());
    QCOMPARE(reading.Code.Paper, TPaper(paper));
    QCOMPARE(reading.Student, std::string("07"));
    QVERIFY(!reading.StudentDoubtful);
    // The expected answer TestQuestion % answers ignores the row's letter order. This requires
    // TestAnswersOf to map printed letters back through each row's Answers to the test's own
    // indices.
    const std::vector<TQuestionAnswer> read = TestAnswersOf(reading);
    QCOMPARE(read.size(), page.Questions.size());
    for (const TQuestionAnswer& answer : read) {
        QVERIFY2(!answer.Doubtful, qPrintable(QString::number(answer.TestQuestion)));
        QCOMPARE(answer.TestAnswers, std::vector<int>{answer.TestQuestion % answers});
        // 0.65 is the same lower bound doubtfulRows sets for rows that are not doubtful.
        QVERIFY(answer.Confidence >= 0.65);
    }
}

void tst_Scan::doubtfulRows_data()
{
    // Each list gives one pen mark per printed letter A to D, and -1 leaves that box untouched.
    QTest::addColumn<QList<int>>("pens");  // per printed letter A, B, C, D: -1 none
    QTest::addColumn<QString>("letters");  // printed letters read
    QTest::addColumn<bool>("doubtful");
    const int full = int(TPenMark::Full);
    QTest::newRow("one full box") << QList<int>{-1, full, -1, -1} << "B" << false;
    // Partial alone is read as certain while Half alone is read but flagged, so these two marks
    // sit on either side of the fill the reader accepts.
    QTest::newRow("60 % filled") << QList<int>{int(TPenMark::Partial), -1, -1, -1} << "A" << false;
    QTest::newRow("light pencil") << QList<int>{-1, -1, int(TPenMark::LightPencil), -1} << "C" << false;
    QTest::newRow("half filled alone") << QList<int>{-1, int(TPenMark::Half), -1, -1} << "B" << true;
    QTest::newRow("nothing marked") << QList<int>{-1, -1, -1, -1} << "" << true;
    QTest::newRow("two boxes") << QList<int>{full, -1, full, -1} << "AC" << true;
    QTest::newRow("changed: the circled one counts")
        << QList<int>{full, -1, -1, int(TPenMark::Circled)} << "D" << false;
    QTest::newRow("two circled") << QList<int>{int(TPenMark::Circled), -1, -1, int(TPenMark::Circled)}
                                 << "AD" << true;
    QTest::newRow("a cross alone") << QList<int>{-1, -1, int(TPenMark::Cross), -1} << "C" << false;
    QTest::newRow("a tick alone") << QList<int>{int(TPenMark::Tick), -1, -1, -1} << "A" << false;
    QTest::newRow("a cross beside a full box")
        << QList<int>{int(TPenMark::Cross), full, -1, -1} << "AB" << true;
    QTest::newRow("half filled beside a full box")
        << QList<int>{full, int(TPenMark::Partial), -1, -1} << "AB" << true;
    QTest::newRow("changed, but the old box only half filled")
        << QList<int>{int(TPenMark::Partial), int(TPenMark::Circled), -1, -1} << "AB" << true;
    QTest::newRow("erased and another filled")
        << QList<int>{int(TPenMark::Erased), full, -1, -1} << "B" << false;
    QTest::newRow("erased alone") << QList<int>{-1, -1, int(TPenMark::Erased), -1} << "" << true;
}

void tst_Scan::doubtfulRows()
{
    QFETCH(QList<int>, pens);
    QFETCH(QString, letters);
    QFETCH(bool, doubtful);
    std::mt19937 random(11);
    // Three rows, all showing test question 0 with letters in identity order. Printed letter n is
    // then test answer n, so read letters compare directly with the column.
    std::vector<TSheetQuestion> rows(3, TSheetQuestion{0, {0, 1, 2, 3}});
    const TSheetPage page = PlanSheet(kFingerprint, 'A', 1, TPaper::A4, rows).front();
    TStudentWork work;
    work.Number = "12";
    // The row under test in the middle, plain rows around it.
    work.Marks = {{0, 0, TPenMark::Full}, {2, 3, TPenMark::Full}};
    for (int letter = 0; letter < pens.size(); ++letter)
        if (pens[letter] >= 0)
            work.Marks.push_back({1, letter, TPenMark(pens[letter])});
    TDistortion scan;
    scan.Rotation = 1.5;
    const TPageReading reading = ReadSheetPage(Distorted(FilledPage(page, 200, work, random), scan, random));
    QVERIFY2(reading.Readable, reading.Reason.c_str());
    const TRowDecision& decision = reading.Rows[1].Decision;
    QString read;
    // Marked holds letter indices; 'A' + index turns {0, 2} into "AC", the form of the letters
    // column.
    for (int letter : decision.Marked)
        read += QChar('A' + letter);
    QString fills;
    // fills records each box's Fill, Strokes, Quarters, PalestQuarter and Ring. It is used only as
    // the failure message, so a wrong decision shows the measures behind it.
    for (const TBoxMeasure& box : decision.Boxes)
        fills += QStringLiteral("%1/%2/%3/%4/%5 ").arg(box.Fill, 0, 'f', 2).arg(box.Strokes, 0, 'f', 2)
                     .arg(box.Quarters).arg(box.PalestQuarter, 0, 'f', 2).arg(box.Ring, 0, 'f', 2);
    QVERIFY2(decision.Doubtful == doubtful, qPrintable(fills));
    QVERIFY2(read == letters, qPrintable(fills));
    QVERIFY(!reading.Rows[0].Decision.Doubtful && !reading.Rows[2].Decision.Doubtful);
    // Confidence must fall on the matching side of a gap: at most 0.5 when doubtful, at least 0.65
    // when not. A value between the two fails either way.
    QVERIFY(doubtful ? decision.Confidence <= 0.5 : decision.Confidence >= 0.65);
}

void tst_Scan::damagedCodeFlagsThePage()
{
    std::mt19937 random(3);
    const TSheetPage page = FirstPage(kFingerprint, 10, 3);
    QImage image = FilledPage(page, 150, Answering(page), random);
    {
        // Ink spilt over a third of the code.
        const TRectMm code = LayOutPage(page).Code;
        QPainter painter(&image);
        // Scaling by 150 / 25.4 lets the painter work in mm on a 150 dpi image. For example, a 30
        // mm wide code has its middle 10 mm, about 59 px, blacked out.
        painter.scale(150 / 25.4, 150 / 25.4);
        painter.fillRect(QRectF(code.X + code.W / 3, code.Y, code.W / 3, code.H), Qt::black);
    }
    // {} passes a default TDistortion, so the ink is the only damage.
    const TPageReading reading = ReadSheetPage(Distorted(image, {}, random));
    QVERIFY(!reading.Readable);
    // The reason is matched as a substring of the reader's message, so rewording that message
    // changes what this test needs.
    QVERIFY(QString::fromStdString(reading.Reason).contains(QStringLiteral("kodu")));
}

// A blank page, an empty picture, a page of another test, the same page
// twice and a page upside down: each is told apart, and the readable ones still count.
void tst_Scan::batchKeepsGoing()
{
    std::mt19937 random(5);
    const TSheetPage ours = FirstPage(kFingerprint, 12, 3);
    TSheetPage theirs = ours;
    theirs.Fingerprint = "FEDCBA9876543210";
    TDistortion upsideDown;
    upsideDown.UpsideDown = true;
    // Drawn once and used as the last batch entry. By then the upside-down copy of the same page
    // has been accepted, so this one arrives as a repeat.
    const cv::Mat ourPage = Distorted(FilledPage(ours, 150, Answering(ours), random), {}, random);
    // Each picture is paired with a substring its message must contain, and an empty string means
    // the page must be accepted with no message. The order matters for the repeat check.
    const std::vector<std::pair<cv::Mat, std::string>> batch{
        {cv::Mat(1650, 1240, CV_8U, cv::Scalar(250)), "znaczników"},
        {cv::Mat(), "pusty obraz"},
        {Distorted(FilledPage(theirs, 150, Answering(theirs), random), {}, random), "innego testu"},
        {Distorted(FilledPage(ours, 150, Answering(ours), random), upsideDown, random), ""},
        {ourPage, "już odczytana"}};
    TSheetCollector collector;
    for (const auto& [picture, reason] : batch) {
        // Add takes a reading and the fingerprint the batch expects, and returns an empty string
        // when it keeps the page.
        const std::string said = collector.Add(ReadSheetPage(picture), kFingerprint);
        QVERIFY2(reason.empty() ? said.empty() : said.find(reason) != std::string::npos, said.c_str());
    }
    // Only one sheet is kept: the page with the other fingerprint is refused, and the repeat is
    // not added again.
    QCOMPARE(collector.Sheets().size(), size_t(1));
    const TSheetAnswers& sheet = collector.Sheets().begin()->second;
    // Complete holds after a single page because FirstPage with 12 rows yields that sheet's only
    // page.
    QVERIFY(sheet.Complete());
    QCOMPARE(sheet.Student, std::string("07"));
    QVERIFY(sheet.DoubtfulQuestions().empty());
}

// A scanner's pile in one TIFF: each frame a page of its own.
void tst_Scan::everyPageOfAScannersTiff()
{
    QTemporaryDir dir;
    std::mt19937 random(8);
    // Copy 2 of group A. Sixty three-answer rows must plan to exactly two A4 pages, as the next
    // check demands.
    const std::vector<TSheetPage> pages = PlanSheet(kFingerprint, 'A', 2, TPaper::A4, Shuffled(60, 3));
    QCOMPARE(pages.size(), size_t(2));
    std::vector<cv::Mat> frames;
    for (const TSheetPage& page : pages)
        frames.push_back(Distorted(FilledPage(page, 150, Answering(page), random), {}, random));
    const QString path = dir.filePath(QStringLiteral("stos.tif"));
    // imwritemulti writes both frames into one multi-page TIFF, with the format chosen by the .tif
    // extension.
    QVERIFY(cv::imwritemulti(QFile::encodeName(path).toStdString(), frames));
    QStringList problems;
    // Given the folder, ListScanPictures must list each frame separately: two pictures from one
    // file, and no problems.
    const std::vector<TScanPicture> pictures = ListScanPictures({dir.path()}, problems);
    QVERIFY(problems.isEmpty());
    QCOMPARE(pictures.size(), size_t(2));
    TSheetCollector collector;
    for (const TScanPicture& picture : pictures) {
        QString error;
        // Each frame must be accepted with an empty message.
        QCOMPARE(collector.Add(ReadSheetPage(LoadScanPicture(picture, error)), kFingerprint), std::string());
    }
    // Complete only after both frames' pages have been added.
    QVERIFY(collector.Sheets().begin()->second.Complete());
}

void tst_Scan::phonePhotoTurnedUpright_data()
{
    QTest::addColumn<int>("orientation");
    // Both orientation values need a quarter turn, so in each case the 400 by 200 picture comes
    // out 200 wide and 400 tall.
    QTest::addColumn<QPoint>("corner");  // where the stored top left shows, in quarters of the upright picture
    QTest::newRow("6: turn right") << 6 << QPoint(1, 0);
    QTest::newRow("8: turn left") << 8 << QPoint(0, 1);
}

// A phone stores its picture as the sensor lay and says in EXIF how to
// turn it: the picture is loaded upright.
void tst_Scan::phonePhotoTurnedUpright()
{
    QFETCH(int, orientation);
    QFETCH(QPoint, corner);
    // Stored sideways: wider than tall, a dark block at its top left.
    cv::Mat stored(200, 400, CV_8U, cv::Scalar(255));
    // The dark block is 100 wide and 50 tall. After a quarter turn it is 50 wide and 100 tall, the
    // size of the rectangles checked at the end.
    stored(cv::Rect(0, 0, 100, 50)).setTo(0);
    std::vector<uchar> bytes;
    QVERIFY(cv::imencode(".jpg", stored, bytes));
    // An APP1 segment: "Exif", a big-endian TIFF header and one entry,
    // Orientation (0x0112), a SHORT, put after the JFIF segment.
    const std::vector<uchar> exif{0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0,
                                  'M', 'M', 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,
                                  0x00, 0x01, 0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01,
                                  0x00, uchar(orientation), 0x00, 0x00,
                                  0x00, 0x00, 0x00, 0x00};
    // Checks that the table's size equals its own length field plus the two marker bytes.
    QCOMPARE(exif.size(), size_t(2 + 0x22));
    // The encoder's output must start with SOI and then the APP0 (0xE0) segment, so bytes 4 and 5
    // hold that segment's big-endian length.
    QCOMPARE(int(bytes[3]), 0xE0);
    // The APP0 length counts its own two bytes, so the segment ends at 4 + length. For example, a
    // length of 16 puts the new segment at byte 20.
    const size_t afterJfif = 4 + size_t(bytes[4]) * 256 + bytes[5];
    bytes.insert(bytes.begin() + long(afterJfif), exif.begin(), exif.end());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zdjecie.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();
    QString error;
    const cv::Mat upright = LoadScanPicture({path, 1}, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(upright.cols, 200);
    QCOMPARE(upright.rows, 400);
    // corner is scaled by 150 across and 300 down in the 200 by 400 upright picture. For
    // orientation 6, (1, 0) looks at x 150..200 and y 0..100, where the turned block should lie.
    const cv::Rect dark(corner.x() * 150, corner.y() * 300, 50, 100);
    QVERIFY(cv::mean(upright(dark))[0] < 30);
    // Swapping corner's x and y gives the corner where the opposite turn would have put the block.
    // It must stay near white, so a turn in the wrong direction fails.
    QVERIFY(cv::mean(upright(cv::Rect(corner.y() * 150, corner.x() * 300, 50, 100)))[0] > 220);
}

// Two groups with their own orders: both read back to the test's answers
// and score the same; a sheet of two pages only counts when both are in.
void tst_Scan::scoresThroughTheGroupsOrder()
{
    const std::unique_ptr<TTest> test = MakeTest(50, 3);
    // The fingerprint comes from the test itself, and the collector refuses pages whose
    // fingerprint differs from this one.
    const std::string fingerprint = SheetFingerprint(*test);
    std::mt19937 random(9);
    for (char group : {'A', 'B'}) {
        std::vector<TSheetQuestion> rows = Shuffled(50, 3);
        // Reversing group A's rows gives the two groups different row orders for the same
        // questions.
        if (group == 'A')
            std::reverse(rows.begin(), rows.end());
        const std::vector<TSheetPage> pages = PlanSheet(fingerprint, group, 1, TPaper::A4, rows);
        QCOMPARE(pages.size(), size_t(2));
        TSheetCollector collector;
        for (const TSheetPage& page : pages) {
            // While pages are still missing, the sheet must not report Complete.
            QVERIFY(collector.Sheets().empty() || !collector.Sheets().begin()->second.Complete());
            TStudentWork work = Answering(page);
            if (page.Page == 1)  // question 1 of the test left wrong
                for (TStudentMark& mark : work.Marks)
                    if (page.Questions[size_t(mark.Row)].TestQuestion == 1)
                        mark.Letter = (mark.Letter + 1) % 3;
            QCOMPARE(collector.Add(ReadSheetPage(Distorted(FilledPage(page, 150, work, random), {}, random)),
                                   fingerprint),
                     std::string());
        }
        const TSheetAnswers& sheet = collector.Sheets().begin()->second;
        QVERIFY(sheet.Complete());
        // Called with an empty class list, so the name falls back to the student number.
        const TResultRecord record = SheetRecord(*test, sheet, {}, "2026-12-13T10:00:00");
        QCOMPARE(record.Points, int64_t(49));
        QCOMPARE(record.Maximum, int64_t(50));
        QCOMPARE(record.Group, std::string(1, group));
        QCOMPARE(record.Source, std::string("karta"));
        QCOMPARE(record.Name, std::string("nr 07"));
        const QStringList choices = QString::fromStdString(record.Choices).split(QLatin1Char(','));
        QCOMPARE(choices.size(), 50);
        // Choices follow test order as test letters. Questions 2 to 5 have correct answers 2, 0,
        // 1, 2 (i % 3), which are C, A, B, C; question 0 is A, and question 1's correct B must be
        // missing.
        QCOMPARE(choices.mid(2, 4), (QStringList{"C", "A", "B", "C"}));
        QVERIFY(choices[0] == "A" && choices[1] != "B");
    }
}

void tst_Scan::resultsLineFollowsTheFilesColumns()
{
    TResultRecord record;
    record.Time = "2026-12-13T10:00:00";
    record.Name = "Ala Nowak";
    record.Points = 3;
    record.Maximum = 4;
    record.Percent = 75;
    record.Choices = "A,B";
    record.Source = "karta";
    record.Group = "B";
    record.Sheet = "01234567-B-4";
    // A new file: the usual line.
    QCOMPARE(ResultsLineFor("", record), ResultsCsvLine(record));
    // A file with a column this program does not know, in the middle, and
    // without the sheet's columns: the line follows its header.
    const std::string other = "\xEF\xBB\xBF" "Data i godzina;Ziarno;Imi\xC4\x99 i nazwisko;Punkty;Grupa\r\n"
                              "2026-12-01T08:00:00;42;Ola;1;\r\n";
    // The file's header has five columns, one of them unknown to the program. The line follows
    // those five columns: it leaves the unknown one empty and drops the program's fields that have
    // no column there.
    QCOMPARE(ResultsLineFor(other, record), std::string("2026-12-13T10:00:00;;Ala Nowak;3;B\r\n"));
    const std::string ours = ResultsCsvHeader() + ResultsCsvLine(record);
    // The program's own header carries the sheet column, so the sheet id is found; the foreign
    // file has no such column and yields none.
    QCOMPARE(SheetsInResults(ours), std::set<std::string>{"01234567-B-4"});
    QVERIFY(SheetsInResults(other).empty());
}

void tst_Scan::classList()
{
    // UTF-8 with a byte order mark, and Windows-1250 as Notepad saves it.
    const auto utf8 = ReadClassList("\xEF\xBB\xBF" "1;Zo\xC5\xBA" "ka Mazur\r\n7; Jan Kowalski \r\nnie;numer\r\n");
    // Of three lines, the last has no number and is skipped, which leaves two entries.
    QCOMPARE(utf8.size(), size_t(2));
    // Numbers are padded to two digits, 1 becoming "01", and the spaces around the second name are
    // trimmed.
    QCOMPARE(utf8.at("01"), std::string("Zo\xC5\xBA" "ka Mazur"));
    QCOMPARE(utf8.at("07"), std::string("Jan Kowalski"));
    const auto cp1250 = ReadClassList("12;\x9Cwi\xEAty Piotr\r\n");
    // Without a byte order mark these bytes are read as Windows-1250, and the result must be the
    // same name in UTF-8.
    QCOMPARE(cp1250.at("12"), std::string("\xC5\x9Bwi\xC4\x99ty Piotr"));
}

QTEST_MAIN(tst_Scan)
#include "tst_scan.moc"
