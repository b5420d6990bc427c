// "drukuj test" for a class in groups: every group's sheet holds every
// question once, with all its answers, in an order of its own, and every
// group's key follows that group's order. Printing never changes the test.

#include "MainWindow.h"
#include "TestSupport.h"

#include "app/PrintedVersion.h"
#include "dialogs/PrintOptionsDialog.h"
#include "app/TForm1.h"
#include "app/TestPrintout.h"
#include "app/TestFiles.h"
#include "scan/ScanInput.h"
#include "scan/SheetReader.h"
#include "text/Cp1250.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPrinter>
#include <QMap>
#include <QRegularExpression>
#include <QSpinBox>
#include <random>
#include <QtTest>

namespace {

constexpr int kQuestions = 8;

// Question `n` (1-based) has 2, 3, 4, 5, 6, 2, … answers.
int AnswerCount(int n)
{
    return 2 + (n - 1) % 5;
}

QList<QChar> Letters(int count)
{
    QList<QChar> letters;
    for (int i = 0; i < count; ++i)
        letters << QChar(u'A' + i);
    return letters;
}

// The answer of question `n` that scores one, the last of them in turn.
QChar CorrectAnswer(int n)
{
    return QChar(u'A' + (n * 3) % AnswerCount(n));
}

// One group's sheet as printed.
struct Sheet
{
    QList<int> questions;                  // the test's question numbers, in printed order
    QMap<int, QMap<QChar, QChar>> letters; // question number: its answer's letter -> printed letter
};

Sheet ReadSheet(const QString& text)
{
    Sheet sheet;
    const QRegularExpression question(QStringLiteral("(\\d+)\\. Pytanie nr (\\d+)"));
    for (const QRegularExpressionMatch& match : question.globalMatch(text)) {
        if (match.captured(1).toInt() != sheet.questions.size() + 1)
            qFatal("question numbers out of order");
        sheet.questions << match.captured(2).toInt();
    }
    const QRegularExpression answer(QStringLiteral("\u2610 ([A-J])\\. Odpowiedź (\\d+)([A-J])"));
    for (const QRegularExpressionMatch& match : answer.globalMatch(text))
        sheet.letters[match.captured(2).toInt()][match.captured(3).at(0)] = match.captured(1).at(0);
    return sheet;
}

// A key page: printed question number -> letter.
QMap<int, QChar> ReadKey(const QString& text)
{
    QMap<int, QChar> key;
    // pdftotext may drop the narrow spaces around the dash.
    const QRegularExpression line(QStringLiteral("(?:^|\\s)(\\d+) ?\u2013 ?([A-J])(?=\\s|$)"));
    for (const QRegularExpressionMatch& match : line.globalMatch(text))
        key[match.captured(1).toInt()] = match.captured(2).at(0);
    return key;
}

// What a teacher sets in the groups dialog by keyboard: the groups, the key,
// the answer sheets and their copies; OK clicked.
PrintOptions ChosenInDialog(int groups, PrintOptions::Sheets sheets, int copies)
{
    PrintOptionsDialog dialog;
    dialog.show();
    const auto retype = [](QSpinBox* box, int value) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::number(value));
    };
    retype(dialog.findChild<QSpinBox*>(QStringLiteral("seGroups")), groups);
    QTest::keyClick(dialog.findChild<QCheckBox*>(QStringLiteral("cbIncludeKey")), Qt::Key_Space);
    auto* sheetsBox = dialog.findChild<QComboBox*>(QStringLiteral("cbAnswerSheets"));
    auto* copiesBox = dialog.findChild<QSpinBox*>(QStringLiteral("seSheetCopies"));
    // The copies ask for nothing until sheets are chosen.
    if (copiesBox->isEnabled())
        qFatal("copies of no sheets can be set");
    for (int step = 0; step < int(sheets); ++step)
        QTest::keyClick(sheetsBox, Qt::Key_Down);
    retype(copiesBox, copies);
    QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("img2")), Qt::LeftButton);
    if (dialog.result() != QDialog::Accepted)
        qFatal("the dialog was not accepted");
    return dialog.Options();
}

QList<int> InOrder()
{
    QList<int> order;
    for (int n = 1; n <= kQuestions; ++n)
        order << n;
    return order;
}

} // namespace

class tst_PrintGroups : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyGroupGetsItsOwnOrderAndKey_data();
    void everyGroupGetsItsOwnOrderAndKey();
    void longSheetsNameTheirGroupOnEveryPage();
    void cancelledOptionsPrintNothing();
    void answerSheetsShareTheTestsPrint_data();
    void answerSheetsShareTheTestsPrint();

private:
    // Prints with `options` and returns the printed pages.
    QStringList print(const PrintOptions& options);

    std::unique_ptr<MainWindow> m_window;
    QString m_testPath;
};

void tst_PrintGroups::init()
{
    m_window = std::make_unique<MainWindow>();
    m_testPath = m_window->dir.filePath(QStringLiteral("Grupy.test"));
    auto test = NewTestWithDefaults();
    test->Title = ToCp1250(QStringLiteral("Grupy"));
    test->DeleteQuestion(0);
    for (int n = 1; n <= kQuestions; ++n) {
        TQuestion* question = test->AddQuestion();
        while (int(question->Answers.size()) > AnswerCount(n))
            question->Answers.pop_back();
        while (int(question->Answers.size()) < AnswerCount(n))
            question->AddAnswer();
        question->AnswerCount = AnswerCount(n);
        for (int i = 0; i < AnswerCount(n); ++i) {
            question->GetAnswer(i)->Text = ToCp1250(QStringLiteral("Odpowiedź %1%2").arg(n).arg(QChar(u'A' + i)));
            question->GetAnswer(i)->Score = QChar(u'A' + i) == CorrectAnswer(n) ? 1 : 0;
        }
    }
    WriteTestFile(*test, m_testPath);
    m_window->prompts.openAnswers << m_testPath;
    m_window->click("img1");
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));
}

void tst_PrintGroups::cleanup()
{
    m_window.reset();
}

QStringList tst_PrintGroups::print(const PrintOptions& options)
{
    m_window->prompts.printOptionsAnswers << options;
    m_window->click("imgDrukujTest");
    if (!m_window->prompts.printRender)
        return {};
    const QString text = PrintedText(m_window->prompts.printRender, m_window->dir.path());
    return text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

void tst_PrintGroups::everyGroupGetsItsOwnOrderAndKey_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<bool>("shuffleQuestions");
    QTest::addColumn<bool>("shuffleAnswers");
    QTest::addColumn<bool>("includeKey");

    QTest::newRow("three groups, both orders, keys") << 3 << true << true << true;
    QTest::newRow("two groups, questions only") << 2 << true << false << true;
    QTest::newRow("two groups, answers only") << 2 << false << true << true;
    QTest::newRow("six groups, no keys") << 6 << true << true << false;
    QTest::newRow("one group as it stands") << 1 << false << false << true;
    QTest::newRow("one group, one shuffled version") << 1 << true << true << true;
    QTest::newRow("one group, answers shuffled") << 1 << false << true << true;
}

void tst_PrintGroups::everyGroupGetsItsOwnOrderAndKey()
{
    QFETCH(int, groups);
    QFETCH(bool, shuffleQuestions);
    QFETCH(bool, shuffleAnswers);
    QFETCH(bool, includeKey);

    const QByteArray before = ReadBytes(m_testPath);
    const QStringList pages = print({groups, shuffleQuestions, shuffleAnswers, includeKey});
    // Each group's sheet is a page of its own here, each key too.
    QCOMPARE(pages.size(), groups * (includeKey ? 2 : 1));

    QList<Sheet> sheets;
    for (int group = 0; group < groups; ++group) {
        // One group is not named; several are, on every page.
        const QString name = groups > 1 ? QStringLiteral("Grupa %1").arg(QChar(u'A' + group)) : QString();
        const QString& page = pages[group];
        if (groups > 1)
            QVERIFY2(page.contains(name + QStringLiteral(" \u2013 Strona 1 z 1")), qPrintable(page));
        else
            QVERIFY2(!pages.join(QString()).contains(QStringLiteral("Grupa")), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("Strona 1 z 1")));
        QVERIFY(!page.contains(QStringLiteral("Klucz")));
        const Sheet sheet = ReadSheet(page.simplified());
        // Every question once, every answer once.
        QList<int> sorted = sheet.questions;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, InOrder());
        if (!shuffleQuestions)
            QCOMPARE(sheet.questions, InOrder());
        bool asItStands = sheet.questions == InOrder();
        for (int n = 1; n <= kQuestions; ++n) {
            const QMap<QChar, QChar>& letters = sheet.letters.value(n);
            QList<QChar> printed = letters.values();
            std::sort(printed.begin(), printed.end());
            QCOMPARE(printed, Letters(AnswerCount(n)));
            for (const QChar letter : Letters(AnswerCount(n))) {
                asItStands = asItStands && letters.value(letter) == letter;
                if (!shuffleAnswers)
                    QCOMPARE(letters.value(letter), letter);
            }
        }
        // 8! question orders, and 2 × 3! × 4! × … answer orders: drawing the
        // test's own order is all but impossible.
        QCOMPARE(asItStands, !shuffleQuestions && !shuffleAnswers);
        for (const Sheet& other : std::as_const(sheets)) {
            QVERIFY2(other.questions != sheet.questions || other.letters != sheet.letters,
                     qPrintable(name + QStringLiteral(" repeats an earlier group")));
        }
        sheets << sheet;

        if (!includeKey)
            continue;
        const QString& keyPage = pages[groups + group];
        const QString heading = groups > 1 ? QStringLiteral("Klucz odpowiedzi \u2013 ") + name
                                           : QStringLiteral("Klucz odpowiedzi");
        QVERIFY2(keyPage.contains(heading), qPrintable(keyPage));
        const QMap<int, QChar> key = ReadKey(keyPage.simplified());
        QCOMPARE(key.size(), kQuestions);
        for (int position = 1; position <= kQuestions; ++position) {
            const int n = sheet.questions[position - 1];
            QCOMPARE(key.value(position), sheet.letters.value(n).value(CorrectAnswer(n)));
        }
    }
    // The test is as it was, in the file and in the editor.
    QCOMPARE(ReadBytes(m_testPath), before);
    for (int i = 0; i < kQuestions; ++i) {
        const TQuestion* question = m_window->form->CurrentTest()->GetQuestion(i);
        QCOMPARE(FromCp1250(question->Text), QStringLiteral("Pytanie nr %1").arg(i + 1));
        QCOMPARE(FromCp1250(question->GetAnswer(0)->Text), QStringLiteral("Odpowiedź %1A").arg(i + 1));
    }
}

void tst_PrintGroups::longSheetsNameTheirGroupOnEveryPage()
{
    // Ten answers to every question: each group's sheet runs over pages.
    auto test = NewTestWithDefaults();
    TQuestion* question = test->GetQuestion(0);
    for (char letter = 'D'; letter <= 'J'; ++letter)
        question->AddAnswer()->Text = ToCp1250(QStringLiteral("Odpowiedź %1").arg(QChar(letter)));
    for (int n = 2; n <= 12; ++n)
        test->AddQuestion()->CopyFrom(*question);
    test->GetQuestion(3)->GetAnswer(0)->Score = 0;
    test->GetQuestion(3)->GetAnswer(9)->Score = 1;
    PrintOptions options;
    options.groups = 2;
    std::mt19937 generator(7);
    const std::vector<PrintedVersion> versions = DrawVersions(*test, options, generator);
    QStringList documents;
    for (const PrintedVersion& version : versions)
        documents << StudentSheetHtml(*test, version);
    documents << AnswerKeySheetHtml(*test, OriginalVersion(*test));
    const QStringList pages = PrintedText([&documents](QPrinter* printer) { PrintHtml(documents, printer); },
                                          m_window->dir.path())
                                  .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    int named = 0;
    for (const QString& page : pages) {
        for (const QString& group : {QStringLiteral("Grupa A"), QStringLiteral("Grupa B")}) {
            const QRegularExpression footer(group + QStringLiteral(" \u2013 Strona (\\d) z (\\d)"));
            const QRegularExpressionMatch match = footer.match(page);
            named += match.hasMatch() && match.captured(2).toInt() > 1;
        }
    }
    QVERIFY2(named == pages.size() - 1 && named >= 4, qPrintable(pages.join(QStringLiteral("\n----\n"))));
    // The whole of a ten-answer question reaches the paper, and J its key.
    const QString first = pages.first().simplified();
    QVERIFY(first.contains(QStringLiteral("\u2610 J. ")) && first.contains(QStringLiteral("Odpowiedź J")));
    QVERIFY(ReadKey(pages.last().simplified()).value(4) == u'J');
}

void tst_PrintGroups::cancelledOptionsPrintNothing()
{
    m_window->prompts.printOptionsAnswers << std::nullopt;
    m_window->click("imgDrukujTest");
    QCOMPARE(m_window->prompts.printOptionsProposed.size(), 1);
    QVERIFY(!m_window->prompts.printRender);
}

QTEST_MAIN(tst_PrintGroups)
#include "tst_printgroups.moc"

void tst_PrintGroups::answerSheetsShareTheTestsPrint_data()
{
    QTest::addColumn<int>("sheets");
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("twoSided");
    for (const PrintOptions::Sheets sheets : {PrintOptions::Sheets::WithTest, PrintOptions::Sheets::Only}) {
        const char* mode = sheets == PrintOptions::Sheets::WithTest ? "with the test" : "sheets only";
        for (int groups = 1; groups <= 3; ++groups)
            for (int copies = 1; copies <= 2; ++copies) {
                // Letter for the two-group rows, so that both papers go through.
                const QPageSize::PageSizeId paper = groups == 2 ? QPageSize::Letter : QPageSize::A4;
                QTest::addRow("%s, %d groups, %d copies, %s", mode, groups, copies, groups == 2 ? "Letter" : "A4")
                    << int(sheets) << groups << copies << int(paper) << false;
            }
        QTest::addRow("%s, 2 groups, 2 copies, A4, two-sided", mode) << int(sheets) << 2 << 2 << int(QPageSize::A4)
                                                                     << true;
    }
}

// One preview, one print: each group's test followed by that group's answer
// sheets (or the sheets alone, copy by copy), then the keys. Every sheet
// carries the order of the test it follows, laid out for the printer's paper.
// Printed on both sides, each test and each sheet starts on a sheet of paper
// of its own.
void tst_PrintGroups::answerSheetsShareTheTestsPrint()
{
    QFETCH(int, sheets);
    QFETCH(int, groups);
    QFETCH(int, copies);
    QFETCH(int, paper);
    QFETCH(bool, twoSided);
    const PrintOptions options = ChosenInDialog(groups, PrintOptions::Sheets(sheets), copies);
    QCOMPARE(options.answerSheets, PrintOptions::Sheets(sheets));
    QCOMPARE(options.sheetCopies, copies);
    m_window->prompts.printOptionsAnswers << options;
    m_window->click("imgDrukujTest");
    QCOMPARE(m_window->prompts.printRenders.size(), 1);

    // Every page ends in a form feed, a blank one too.
    QStringList pages = PrintedText(m_window->prompts.printRender, m_window->dir.path(),
                                    QPageSize::PageSizeId(paper), twoSided)
                            .split(QLatin1Char('\f'));
    pages.removeLast();

    // What each page is: "T" a test, "S" a sheet (with its copy), "K" a key,
    // and its group; "-" a blank page.
    const QRegularExpression sheetHeader(QStringLiteral("Karta odpowiedzi \u2013 grupa ([A-F]).*Karta nr (\\d+)"));
    const QRegularExpression groupFooter(QStringLiteral("Grupa ([A-F]) \u2013 Strona"));
    QStringList printed;
    for (const QString& page : pages) {
        const QString text = page.simplified();
        const QRegularExpressionMatch sheet = sheetHeader.match(text);
        const QRegularExpressionMatch footer = groupFooter.match(text);
        const QString group = footer.hasMatch() ? footer.captured(1) : QStringLiteral("A");
        if (sheet.hasMatch())
            printed << QStringLiteral("S") + sheet.captured(1) + sheet.captured(2);
        else if (text.contains(QStringLiteral("Klucz odpowiedzi")))
            printed << QStringLiteral("K") + group;
        else if (text.contains(QStringLiteral("Pytanie nr")))
            printed << QStringLiteral("T") + group;
        else if (text.isEmpty())
            printed << QStringLiteral("-");
        else
            printed << text;
    }
    const auto letter = [](int group) { return QString(QChar(u'A' + group)); };
    // Every test, sheet and key here is one page long.
    QStringList expected;
    const auto add = [&](const QString& page) {
        if (twoSided && expected.size() % 2 == 1)
            expected << QStringLiteral("-");
        expected << page;
    };
    if (options.answerSheets == PrintOptions::Sheets::WithTest) {
        for (int group = 0; group < groups; ++group) {
            add(QStringLiteral("T") + letter(group));
            for (int copy = 1; copy <= copies; ++copy)
                add(QStringLiteral("S%1%2").arg(letter(group)).arg(copy));
        }
    } else {
        for (int copy = 1; copy <= copies; ++copy)
            for (int group = 0; group < groups; ++group)
                add(QStringLiteral("S%1%2").arg(letter(group)).arg(copy));
    }
    for (int group = 0; group < groups; ++group)
        add(QStringLiteral("K") + letter(group));
    QCOMPARE(printed, expected);

    // The code of every sheet holds the order of its group as printed.
    QStringList problems;
    const std::vector<TScanPicture> scans =
        ListScanPictures({m_window->dir.filePath(QStringLiteral("wydruk.pdf"))}, problems);
    QCOMPARE(int(scans.size()), pages.size());
    QMap<char, Sheet> tests;
    for (int i = 0; i < pages.size(); ++i) {
        if (printed[i].startsWith(u'T'))
            tests[char(printed[i][1].unicode())] = ReadSheet(pages[i].simplified());
        if (!printed[i].startsWith(u'S'))
            continue;
        QString error;
        const TPageReading reading = ReadSheetPage(LoadScanPicture(scans[size_t(i)], error));
        QVERIFY2(reading.Readable, reading.Reason.c_str());
        QCOMPARE(QStringLiteral("S%1%2").arg(QChar(reading.Code.Group)).arg(reading.Code.Copy), printed[i]);
        QCOMPARE(reading.Code.Paper, paper == int(QPageSize::Letter) ? TPaper::Letter : TPaper::A4);
        QCOMPARE(int(reading.Code.Questions.size()), kQuestions);
        if (!tests.contains(reading.Code.Group))
            continue;
        const Sheet& test = tests[reading.Code.Group];
        for (int row = 0; row < kQuestions; ++row) {
            const TSheetQuestion& question = reading.Code.Questions[size_t(row)];
            QCOMPARE(question.TestQuestion + 1, test.questions[row]);
            QCOMPARE(int(question.Answers.size()), AnswerCount(test.questions[row]));
            for (int answer = 0; answer < int(question.Answers.size()); ++answer)
                QCOMPARE(test.letters[test.questions[row]][QChar(u'A' + question.Answers[size_t(answer)])],
                         QChar(u'A' + answer));
        }
    }
    QCOMPARE(tests.size(), options.answerSheets == PrintOptions::Sheets::WithTest ? groups : 0);
}
