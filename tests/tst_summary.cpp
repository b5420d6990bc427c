// The summary page: title and question count, the answer-key grid, the key
// file, running the test and the printed sheets.

#include "MainWindow.h"
#include "TestSupport.h"

#include "app/TForm1.h"
#include "app/TestFiles.h"
#include "model/GradeScale.h"
#include "text/Cp1250.h"
#include "ui/Fonts.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>


namespace {

// One score per answer, A first.
using Scores = QList<int>;

// Drives the summary page of the main window through its buttons and checks what it shows, saves
// and prints. init builds a new MainWindow for each test function, with a "Testy" folder in the
// window's dir. openTest writes a test file there, queues its path as the answer to the open
// prompt and clicks "img1", which must land on the summary page. The prompts object is filled with
// answers beforehand (openAnswers, saveAnswers) and read afterwards for what the window proposed
// or reported (saveProposal, errors, messages, printRender). Printed sheets are checked as plain
// text through printedText. kDash, an en dash with one space on either side, separates number and
// letter in grid cells such as "2 – B".
const QString kDash = QStringLiteral(" \u2013 ");

// Whether `phrase` stands in `text` with a line end or a space, or nothing,
// on either side: "1 – A" is not found in "11 – A".
bool ContainsPhrase(const QString& text, const QString& phrase)
{
    // The phrase is escaped, so dots in "1. Pytanie nr 1" match only dots. Without
    // MultilineOption, ^ and $ match only at the ends of the whole text, and a line end counts as
    // \s. So "1. Pytanie nr 1" is not found inside "11. Pytanie nr 11", because a digit comes
    // before it.
    const QRegularExpression standing(QStringLiteral("(^|\\s)") + QRegularExpression::escape(phrase)
                                      + QStringLiteral("($|\\s)"));
    return standing.match(text).hasMatch();
}

} // namespace

// QTest runs init before each private slot and cleanup after it, so every test function starts
// with a fresh window and an empty tests folder. Each *_data slot supplies rows that its namesake
// fetches with QFETCH.
class tst_Summary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTitleAndQuestionCount();
    void longTitleStaysClearOfTheCount_data();
    void longTitleStaysClearOfTheCount();
    void keyFileHoldsTitleAndKeyLines();
    void keyTextNamesTheFirstAnswerScoringOne_data();
    void keyTextNamesTheFirstAnswerScoringOne();
    void gridFillsColumnByColumn_data();
    void gridFillsColumnByColumn();
    void resizeRefillsTheGrid();
    void showingThePageAgainRefillsTheKey();
    void panelTakesTheHighlightUnderThePointer();
    void proposalSkipsNamesTakenBesideTheTest();
    void proposalReplacesCharactersNotAllowedInNames_data();
    void proposalReplacesCharactersNotAllowedInNames();
    void cancelledSaveWritesNothing();
    void failedKeySaveShowsTheErrorAndKeepsTheOldFile();
    void runAndEditButtons();
    void runWithoutADesktopProgramStartsTheRunner_data();
    void runWithoutADesktopProgramStartsTheRunner();
    void studentSheetHoldsEveryQuestionButNoKey();
    void keySheetHoldsEveryKeyLine_data();
    void keySheetHoldsEveryKeyLine();
    void keySheetShowsTheGradeScale();
    void longSheetsBreakIntoNumberedPages();
    void studentSheetTakesAboutTenQuestionsAPage();

private:
    // Writes a test with one question per entry of `scores`, with as many
    // answers as it has scores (answer texts "Odpowiedź <n><letter>"), and
    // opens it through "Otwórz test".
    void openTest(const QString& title, const QList<Scores>& scores,
                  const std::string& thresholdBound = "60", bool percentage = true);
    // Each of `count` questions gets three answers with only A scoring one, so every key line
    // reads "n – A".
    QList<Scores> uniform(int count) const { return QList<Scores>(count, Scores{1, 0, 0}); }
    // Resizes the window so that the grid shows exactly `rows` × `columns`
    // whole cells when it has no scroll bar.
    void setGridRoom(int rows, int columns);
    QString cell(int row, int column) const;
    int gridRows() const;
    int gridColumns() const;
    // The text of what `render` prints, through a PDF file and pdftotext.
    QString printedText(const std::function<void(QPrinter*)>& render);
    // Looks up a named widget of the window. T defaults to QWidget when only the name matters.
    template <typename T = QWidget>
    T* child(const char* name) const
    {
        return m_window->child<T>(name);
    }

    // Replaced in init and destroyed in cleanup. m_testPath is "Próba.test" inside the window's
    // Testy folder.
    std::unique_ptr<MainWindow> m_window;
    QString m_testPath;
};

void tst_Summary::init()
{
    m_window = std::make_unique<MainWindow>();
    QVERIFY(QDir(m_window->dir.path()).mkdir(QStringLiteral("Testy")));
    // The trailing slash matters: m_testPath and the other paths here are built by appending a
    // file name directly to TestsFolder.
    m_window->form->TestsFolder = m_window->dir.filePath(QStringLiteral("Testy")) + QLatin1Char('/');
    m_testPath = m_window->form->TestsFolder + QStringLiteral("Próba.test");
}

void tst_Summary::cleanup()
{
    m_window.reset();
}

void tst_Summary::openTest(const QString& title, const QList<Scores>& scores,
                           const std::string& thresholdBound, bool percentage)
{
    // The default test arrives with one question. It is deleted, so the file holds exactly
    // scores.size() questions in their given order.
    auto test = NewTestWithDefaults();
    test->Title = ToCp1250(title);
    test->Percentage = percentage;
    // Ranges[1] carries the pass threshold that the key sheet prints, either as a percentage or in
    // points, depending on `percentage`.
    test->Ranges[1]->LowerBound = thresholdBound;
    test->DeleteQuestion(0);
    for (const Scores& score : scores) {
        TQuestion* question = test->AddQuestion();
        // The answer list and its count are cleared together, so the question ends up with exactly
        // score.size() answers.
        question->Answers.clear();
        question->AnswerCount = 0;
        for (int i = 0; i < score.size(); ++i) {
            TAnswer* answer = question->AddAnswer();
            answer->Score = score[i];
            answer->Text = ToCp1250(QStringLiteral("Odpowiedź %1%2")
                                        .arg(test->QuestionCount)
                                        .arg(QChar('A' + i)));
        }
    }
    WriteTestFile(*test, m_testPath);
    // The queued path is taken by the open prompt that "img1" raises.
    m_window->prompts.openAnswers << m_testPath;
    ClickChild(m_window->form.get(), "img1");
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));
}

void tst_Summary::setGridRoom(int rows, int columns)
{
    const QWidget* grid = child("sgKlucz");
    // Five pixels more than the whole cells need: part of one more shows.
    const QSize wanted(columns * 70 + 5, rows * 20 + 5);
    // The window grows or shrinks by the gap between the wanted and the current grid size. For 20
    // rows and 10 columns the grid must reach 705 × 405 (70 × 20 px cells plus five). QTRY_COMPARE
    // waits until the layout has settled.
    m_window->form->resize(m_window->form->size() + wanted - grid->size());
    QTRY_COMPARE(grid->size(), wanted);
}

QString tst_Summary::cell(int row, int column) const
{
    const QAbstractItemModel* model = child<QTableView>("sgKlucz")->model();
    // An index past the last question gives an empty QVariant, so such cells read as an empty
    // string.
    return model->index(row, column).data().toString();
}

int tst_Summary::gridRows() const
{
    return child<QTableView>("sgKlucz")->model()->rowCount();
}

int tst_Summary::gridColumns() const
{
    return child<QTableView>("sgKlucz")->model()->columnCount();
}

QString tst_Summary::printedText(const std::function<void(QPrinter*)>& render)
{
    return PrintedText(render, m_window->dir.path());
}

void tst_Summary::showsTitleAndQuestionCount()
{
    openTest(QStringLiteral("Żółw błotny"), uniform(12));
    const auto* title = child<QLabel>("lbl2");
    QCOMPARE(title->text(), QStringLiteral("Żółw błotny"));
    QCOMPARE(child<QLabel>("lbl4")->text(), QStringLiteral("12"));
    const auto* pages = child<QStackedWidget>("pcPages");
    // At least 130 px of the page's content width stay beside the title.
    QVERIFY(title->width() <= pages->contentsRect().width() - 130);
    QVERIFY(title->toolTip().isEmpty());
    QVERIFY(child("imgExit")->isVisible());
}

void tst_Summary::longTitleStaysClearOfTheCount_data()
{
    QTest::addColumn<QSize>("windowSize");

    // 908 × 616 is the size the window opens at. The test compares widths against 908.
    QTest::newRow("design size") << QSize(908, 616);
    QTest::newRow("smallest") << QSize(800, 600);
    QTest::newRow("wide") << QSize(1600, 700);
}

void tst_Summary::longTitleStaysClearOfTheCount()
{
    QFETCH(QSize, windowSize);

    const QString longTitle = QStringLiteral(
        "Sprawdzian z historii Polski dla klas ósmych: od chrztu Mieszka I do rozbiorów, "
        "z uwzględnieniem przemian społecznych, gospodarczych i kultury epoki");
    openTest(longTitle, uniform(30));
    const auto* title = child<QLabel>("lbl2");
    const auto* count = child<QLabel>("lbl4");
    const QWidget* panel = child("jvpnl6");
    // Taken before the resize, so it holds the title as laid out at the design size.
    const QString atDesign = title->text();

    m_window->form->resize(windowSize);
    QTRY_COMPARE(m_window->form->size(), windowSize);
    QCOMPARE(count->text(), QStringLiteral("30"));
    // Whatever the window size, the title may neither overlap the question count nor spill out of
    // its panel.
    QVERIFY(!title->geometry().intersects(count->geometry()));
    QVERIFY(panel->contentsRect().contains(title->geometry()));
    // The whole title either shows, or ends in an ellipsis and is read in
    // the tooltip.
    if (title->text() == longTitle) {
        QVERIFY(title->toolTip().isEmpty());
    } else {
        QVERIFY(title->text().endsWith(QChar(0x2026)));
        QVERIFY(longTitle.startsWith(title->text().chopped(1)));
        QCOMPARE(title->toolTip(), longTitle);
    }
    // Even a shortened text, ellipsis included, must fit the label's width in its own font.
    QVERIFY(title->fontMetrics().horizontalAdvance(title->text()) <= title->width());
    // Each size lays the title out anew.
    const int wider = windowSize.width() - 908;
    if (wider > 0)
        QVERIFY(title->text().size() > atDesign.size());
    else if (wider < 0)
        QVERIFY(title->text().size() < atDesign.size());
    // The accessible name always holds the whole title, shortened or not.
    QCOMPARE(title->accessibleName(), longTitle);
}

void tst_Summary::keyFileHoldsTitleAndKeyLines()
{
    openTest(QStringLiteral("Próba"), {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
    const QString target = m_window->dir.filePath(QStringLiteral("klucz.txt"));
    m_window->prompts.saveAnswers << target;
    ClickChild(m_window->form.get(), "img4");
    QVERIFY(m_window->prompts.errors.isEmpty());
    // The file is in CP1250 with CRLF line ends. The title comes first, then one line per
    // question: its number, a space, the code-page byte 0x96 for the en dash, a space and the
    // letter. This holds for the last line too.
    QCOMPARE(ReadBytes(target), QByteArray("Pr\xF3" "ba\r\n"
                                           "1 \x96 B\r\n"
                                           "2 \x96 A\r\n"
                                           "3 \x96 C\r\n"));
}

void tst_Summary::keyTextNamesTheFirstAnswerScoringOne_data()
{
    QTest::addColumn<Scores>("scores");
    QTest::addColumn<QString>("letter");

    // Only a score of exactly one counts, and the first such answer wins. No such answer leaves
    // the letter empty.
    QTest::newRow("B") << Scores{0, 1, 0} << "B";
    QTest::newRow("C") << Scores{0, 0, 1} << "C";
    QTest::newRow("two scoring one: the first") << Scores{0, 1, 1} << "B";
    QTest::newRow("2 is not 1") << Scores{0, 2, 0} << "";
    QTest::newRow("none") << Scores{0, 0, 0} << "";
    QTest::newRow("negative and 2 before the one") << Scores{-1, 2, 1} << "C";
    QTest::newRow("D of 4") << Scores{0, 0, 0, 1} << "D";
    QTest::newRow("F of 6") << Scores{0, 0, 0, 0, 0, 1} << "F";
    QTest::newRow("J of 10") << Scores{0, 0, 0, 0, 0, 0, 0, 0, 0, 1} << "J";
    QTest::newRow("B of 2") << Scores{0, 1} << "B";
}

void tst_Summary::keyTextNamesTheFirstAnswerScoringOne()
{
    QFETCH(Scores, scores);
    QFETCH(QString, letter);

    // A first question scoring A puts the tested one at grid row 1 and on the file's third line.
    openTest(QStringLiteral("T"), {Scores{1, 0, 0}, scores});
    QCOMPARE(cell(1, 0), QStringLiteral("2") + kDash + letter);

    const QString target = m_window->dir.filePath(QStringLiteral("klucz.txt"));
    m_window->prompts.saveAnswers << target;
    ClickChild(m_window->form.get(), "img4");
    // With an empty letter the line still ends in dash and space: "2 \x96 \r\n".
    QCOMPARE(ReadBytes(target), "T\r\n1 \x96 A\r\n2 \x96 " + letter.toLatin1() + "\r\n");
}

void tst_Summary::gridFillsColumnByColumn_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");

    // Room for 20 rows and 10 columns throughout.
    QTest::newRow("45: three columns") << 45 << 20 << 3;
    QTest::newRow("fewer than the rows: one column") << 7 << 20 << 1;
    // With no questions the grid still keeps 20 empty rows in one column.
    QTest::newRow("none: one empty column") << 0 << 20 << 1;
    QTest::newRow("exactly full") << 200 << 20 << 10;
    // One more needs a 21st row; its scroll bar covers the tenth column, so
    // nine columns of 23 rows hold them.
    QTest::newRow("scroll bar takes a column") << 201 << 23 << 9;
}

void tst_Summary::gridFillsColumnByColumn()
{
    QFETCH(int, questions);
    QFETCH(int, rows);
    QFETCH(int, columns);

    openTest(QStringLiteral("Siatka"), uniform(questions));
    setGridRoom(20, 10);
    QCOMPARE(gridRows(), rows);
    QCOMPARE(gridColumns(), columns);
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            // Numbers run down each column first. With 20 rows, column 2 row 4 is 2 × 20 + 4 + 1 =
            // 45. Cells after the last question must be empty.
            const int number = column * rows + row + 1;
            const QString expected = number <= questions
                                         ? QString::number(number) + kDash + QStringLiteral("A")
                                         : QString();
            QCOMPARE(cell(row, column), expected);
        }
    }
}

void tst_Summary::resizeRefillsTheGrid()
{
    openTest(QStringLiteral("Siatka"), uniform(45));
    setGridRoom(20, 10);
    QCOMPARE(cell(0, 1), QStringLiteral("21") + kDash + QStringLiteral("A"));

    // With 17 rows, column 1 starts at 18. Question 45 = 2 × 17 + 10 + 1 lands at row 10 of column
    // 2, and row 11 there is empty.
    setGridRoom(17, 8);
    QCOMPARE(gridRows(), 17);
    QCOMPARE(gridColumns(), 3);
    QCOMPARE(cell(0, 1), QStringLiteral("18") + kDash + QStringLiteral("A"));
    QCOMPARE(cell(10, 2), QStringLiteral("45") + kDash + QStringLiteral("A"));
    QCOMPARE(cell(11, 2), QString());
}

void tst_Summary::showingThePageAgainRefillsTheKey()
{
    openTest(QStringLiteral("Zmiany"), uniform(45));
    setGridRoom(20, 10);
    QCOMPARE(gridColumns(), 3);
    ClickChild(m_window->form.get(), "imgEdytujTest");
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::PropertiesPage));

    // Changed behind the summary's back, as the question pages do.
    for (int i = 0; i < 20; ++i)
        m_window->form->Document().AppendQuestion();
    // Index 2 is the third answer, so question 1's key turns to C.
    m_window->form->Document().SetCorrectAnswer(0, 2);
    // Resized while the summary is hidden: it is measured when shown.
    const QSize smaller = m_window->form->size() - QSize(0, 3 * 20);
    m_window->form->resize(smaller);
    QTRY_COMPARE(m_window->form->size(), smaller);

    ClickChild(m_window->form.get(), "imgPrev");
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));
    // 45 + 20 appended questions give 65. Then ceil(65 / 17) = 4 columns, and 65 = 3 × 17 + 13 + 1
    // sits at row 13 of column 3.
    QCOMPARE(child<QLabel>("lbl4")->text(), QStringLiteral("65"));
    QCOMPARE(gridRows(), 17);
    QCOMPARE(gridColumns(), 4);
    QCOMPARE(cell(0, 0), QStringLiteral("1") + kDash + QStringLiteral("C"));
    QCOMPARE(cell(13, 3), QStringLiteral("65") + kDash + QStringLiteral("A"));
}

void tst_Summary::panelTakesTheHighlightUnderThePointer()
{
    openTest(QStringLiteral("Panel"), uniform(3));
    // Both panels start white, turn to the highlight colour while the pointer is over them, and go
    // back to white once it moves onto the page itself.
    for (const char* name : {"jvpnl6", "jvpnl5"}) {
        QWidget* panel = child(name);
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(Qt::white));
        QTest::mouseMove(panel, QPoint(5, 5));
        QTRY_COMPARE(panel->palette().color(QPalette::Window), HighlightColor());
        // Over the grid the pointer is still over the panel, and the grid
        // shows the panel's colour.
        QTest::mouseMove(child("sgKlucz"), QPoint(5, 5));
        // The check names jvpnl5 in both passes, so moving onto the grid highlights jvpnl5
        // whichever panel was entered first.
        QCOMPARE(child("jvpnl5")->palette().color(QPalette::Window), HighlightColor());
        // The viewport paints no background of its own, so the panel's colour shows through the
        // grid.
        QVERIFY(!child<QTableView>("sgKlucz")->viewport()->autoFillBackground());
        QTest::mouseMove(child("pcPages"), QPoint(2, 2));
        QTRY_COMPARE(panel->palette().color(QPalette::Window), QColor(Qt::white));
    }
}

void tst_Summary::proposalSkipsNamesTakenBesideTheTest()
{
    openTest(QStringLiteral("Próba"), uniform(2));
    const QString folder = QFileInfo(m_testPath).absolutePath();
    // The plain name and its " 1" variant are taken in the test's own folder, so the proposal must
    // go on to " 2".
    for (const QString& taken : {QStringLiteral("Klucz odpowiedzi do testu Próba.txt"),
                                 QStringLiteral("Klucz odpowiedzi do testu Próba 1.txt")})
        WriteBytes(QDir(folder).filePath(taken), "x");
    // A name taken only in the working directory does not count.
    const QString workingDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_window->dir.path()));
    WriteBytes(m_window->dir.filePath(QStringLiteral("Klucz odpowiedzi do testu Próba 2.txt")), "x");

    ClickChild(m_window->form.get(), "img4");
    // The working directory is restored right after the click, before any comparison can fail and
    // leave it changed.
    QDir::setCurrent(workingDirectory);
    QCOMPARE(m_window->prompts.saveProposal, QStringLiteral("Klucz odpowiedzi do testu Próba 2.txt"));
    // The save dialog opens in the test's folder, not in the working directory.
    QCOMPARE(QDir(m_window->prompts.saveFolder), QDir(folder));
}

void tst_Summary::proposalReplacesCharactersNotAllowedInNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("proposal");

    QTest::newRow("slash") << "Klasa 3/4" << "Klucz odpowiedzi do testu Klasa 3_4.txt";
    QTest::newRow("backslash and colon") << "A\\B: C" << "Klucz odpowiedzi do testu A_B_ C.txt";
    QTest::newRow("the rest") << "*?\"<>|" << "Klucz odpowiedzi do testu ______.txt";
}

void tst_Summary::proposalReplacesCharactersNotAllowedInNames()
{
    QFETCH(QString, title);
    QFETCH(QString, proposal);

    openTest(title, uniform(2));
    ClickChild(m_window->form.get(), "img4");
    QCOMPARE(m_window->prompts.saveProposal, proposal);

    // The proposal is a name that can be written as it stands.
    const QString target = QDir(m_window->prompts.saveFolder).filePath(proposal);
    m_window->prompts.saveAnswers << target;
    ClickChild(m_window->form.get(), "img4");
    QVERIFY(m_window->prompts.errors.isEmpty());
    QVERIFY(ReadBytes(target).startsWith(QByteArray(ToCp1250(title).c_str()) + "\r\n"));
}

void tst_Summary::failedKeySaveShowsTheErrorAndKeepsTheOldFile()
{
    openTest(QStringLiteral("Próba"), uniform(2));
    // A folder that is gone (a removed USB stick) ...
    m_window->prompts.saveAnswers << m_window->form->TestsFolder + QStringLiteral("Brak/Klucz.txt");
    ClickChild(m_window->form.get(), "img4");
    QCOMPARE(m_window->prompts.errors.size(), 1);
    QVERIFY(m_window->prompts.errors.first().startsWith(QStringLiteral("Cannot create file ")));

    // ... and a key whose write fails half-way: the key written before stays.
    const QString keyPath = m_window->form->TestsFolder + QStringLiteral("Klucz.txt");
    m_window->prompts.saveAnswers << keyPath;
    ClickChild(m_window->form.get(), "img4");
    const QByteArray before = ReadBytes(keyPath);
    QVERIFY(!before.isEmpty());
    // A 4096-character title makes the key far longer than the 16-byte file size limit set below.
    m_window->form->Document().SetTitle(std::string(4096, 'x'));
    const rlimit previous = [] {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        return limit;
    }();
    // Only the soft limit drops, to 16 bytes. The hard limit is kept, so the old limit can be set
    // back.
    const rlimit small{16, previous.rlim_max};
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    m_window->prompts.saveAnswers << keyPath;
    ClickChild(m_window->form.get(), "img4");
    // The limit is set back before ReadBytes or any comparison runs.
    setrlimit(RLIMIT_FSIZE, &previous);
    QCOMPARE(m_window->prompts.errors.size(), 2);
    // The second error comes from the failed write, and the key saved earlier keeps its bytes.
    QCOMPARE(ReadBytes(keyPath), before);
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));
}

void tst_Summary::cancelledSaveWritesNothing()
{
    openTest(QStringLiteral("Próba"), uniform(2));
    // No save answer is queued here, so the save prompt is cancelled. The folder's file list must
    // not change.
    const QStringList before = QDir(m_window->form->TestsFolder).entryList(QDir::Files);
    ClickChild(m_window->form.get(), "img4");
    // A filled proposal shows that the save prompt was reached at all.
    QVERIFY(!m_window->prompts.saveProposal.isEmpty());
    QCOMPARE(QDir(m_window->form->TestsFolder).entryList(QDir::Files), before);
    QVERIFY(m_window->prompts.errors.isEmpty());
}

void tst_Summary::runAndEditButtons()
{
    openTest(QStringLiteral("Próba"), uniform(2));
    ClickChild(m_window->form.get(), "imgUruchomTest");
    // By default the desktop opens the test file itself, so no program is started and the page
    // stays on the summary.
    QCOMPARE(m_window->prompts.desktopTests, QStringList{m_testPath});
    QVERIFY(m_window->prompts.startedPrograms.isEmpty());
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));

    ClickChild(m_window->form.get(), "imgEdytujTest");
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::PropertiesPage));
    QVERIFY(child("imgNext")->isVisible());
    QVERIFY(child("imgExit")->isVisible());
}

void tst_Summary::runWithoutADesktopProgramStartsTheRunner_data()
{
    QTest::addColumn<bool>("runnerStarts");
    QTest::newRow("the runner beside the editor") << true;
    QTest::newRow("no runner either") << false;
}

void tst_Summary::runWithoutADesktopProgramStartsTheRunner()
{
    QFETCH(bool, runnerStarts);
    openTest(QStringLiteral("Próba"), uniform(2));
    // The desktop now refuses the file. The window then starts testarion-runner from the
    // application's folder with the test path, and programsStart decides whether that start
    // succeeds.
    m_window->prompts.desktopOpensTests = false;
    m_window->prompts.programsStart = runnerStarts;
    ClickChild(m_window->form.get(), "imgUruchomTest");

    // The desktop is still tried first, so the path is recorded there as well.
    QCOMPARE(m_window->prompts.desktopTests, QStringList{m_testPath});
    const QString runner = QCoreApplication::applicationDirPath() + QStringLiteral("/testarion-runner");
    QCOMPARE(m_window->prompts.startedPrograms, (QList<QStringList>{{runner, m_testPath}}));
    // Something visible always happens: the runner's window or a message.
    QCOMPARE(m_window->prompts.messages.size(), runnerStarts ? 0 : 1);
    if (!runnerStarts)
        QVERIFY(m_window->prompts.messages[0].contains(QStringLiteral("testarion-runner")));
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));
}

void tst_Summary::studentSheetHoldsEveryQuestionButNoKey()
{
    // Two, five and three answers: every one of them reaches the paper.
    const QList<Scores> scores{{0, 1}, {0, 0, 0, 0, 1}, {0, 0, 1}};
    // The angle brackets and ampersand must print as they stand in the title.
    openTest(QStringLiteral("Sprawdzian <ważny> & trudny"), scores);
    m_window->form->Document().SetDescription(ToCp1250(QStringLiteral("Czas: 45 minut.")));
    ClickChild(m_window->form.get(), "imgDrukujTest");
    QVERIFY(m_window->prompts.printRender);
    QCOMPARE(m_window->prompts.printTitle, QStringLiteral("Sprawdzian <ważny> & trudny"));

    // Besides title and description, the sheet must carry the name, class and date fields and the
    // footer "Strona 1 z 1".
    const QString text = printedText(m_window->prompts.printRender);
    for (const QString& expected :
         {QStringLiteral("Sprawdzian <ważny> & trudny"), QStringLiteral("Czas: 45 minut."),
          QStringLiteral("Imię i nazwisko"), QStringLiteral("Klasa"), QStringLiteral("Data"),
          QStringLiteral("Strona 1 z 1")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in:\n") + text));
    for (int question = 1; question <= 3; ++question) {
        QVERIFY(ContainsPhrase(text, QStringLiteral("%1. Pytanie nr %1").arg(question)));
        for (int i = 0; i < 10; ++i) {
            // Every answer looks alike: a box, its letter and its text.
            const QChar letter(u'A' + i);
            const QString answer = QStringLiteral("\u2610 %1. Odpowiedź %2%1").arg(letter).arg(question);
            // simplified() joins lines that pdftotext breaks. Each letter up to J must show
            // exactly when the question has that many answers: question 2 shows A to E, and
            // question 1 only A and B.
            QVERIFY2(text.simplified().contains(answer) == (i < scores[question - 1].size()),
                     qPrintable(answer + QStringLiteral(" in:\n") + text));
        }
    }
    // A student sheet carries neither the word "Klucz" nor any "n – X" key line.
    QVERIFY(!text.contains(QStringLiteral("Klucz")));
    QVERIFY(!text.contains(kDash));
}

void tst_Summary::keySheetHoldsEveryKeyLine_data()
{
    QTest::addColumn<QString>("bound");
    QTest::addColumn<bool>("percentage");
    QTest::addColumn<QString>("threshold");

    // The percentage is rounded up to whole answers: 60% of 12 is 7.2, so at least 8. 75% of 12 is
    // exactly 9.
    QTest::newRow("60% of 12")
        << "60" << true << "Próg zaliczenia: 60% – co najmniej 8 z 12 poprawnych odpowiedzi";
    QTest::newRow("exact percentage")
        << "75" << true << "Próg zaliczenia: 75% – co najmniej 9 z 12 poprawnych odpowiedzi";
    QTest::newRow("in points") << "10" << false
                               << "Próg zaliczenia: co najmniej 10 z 12 poprawnych odpowiedzi";
    // A bound that is not a number leaves out the threshold line.
    QTest::newRow("not readable") << "sześćdziesiąt" << true << "";
}

void tst_Summary::keySheetHoldsEveryKeyLine()
{
    QFETCH(QString, bound);
    QFETCH(bool, percentage);
    QFETCH(QString, threshold);

    QList<Scores> scores;
    for (int i = 0; i < 12; ++i)
        scores << (i % 3 == 0 ? Scores{1, 0, 0} : i % 3 == 1 ? Scores{0, 1, 0} : Scores{0, 0, 1});
    scores[11] = Scores{0, 0, 0};
    openTest(QStringLiteral("Chemia"), scores, ToCp1250(bound), percentage);
    ClickChild(m_window->form.get(), "imgKluczDrukuj");
    QVERIFY(m_window->prompts.printRender);
    QCOMPARE(m_window->prompts.printTitle, QStringLiteral("Klucz odpowiedzi do testu Chemia"));

    const QString text = printedText(m_window->prompts.printRender).simplified();
    QVERIFY2(text.contains(QStringLiteral("Chemia")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Klucz odpowiedzi")));
    for (int i = 0; i < 11; ++i) {
        // pdftotext may drop the narrow spaces around the dash.
        const QRegularExpression line(QStringLiteral("(^|\\s)%1 ?\u2013 ?%2(\\s|$)")
                                          .arg(i + 1)
                                          .arg(QChar(u'A' + i % 3)));
        QVERIFY2(line.match(text).hasMatch(), qPrintable(line.pattern() + QStringLiteral(" in: ") + text));
    }
    // The last question has no answer scoring one: its dash ends the line.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("(^|\\s)12 ?\u2013"))));
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("(^|\\s)12 ?\u2013 ?[ABC]($|\\s)"))));
    if (threshold.isEmpty())
        QVERIFY2(!text.contains(QStringLiteral("Próg")), qPrintable(text));
    else
        QVERIFY2(text.contains(threshold), qPrintable(text));
    // Nothing of the questions themselves.
    QVERIFY(!text.contains(QStringLiteral("Odpowiedź")));
}

void tst_Summary::keySheetShowsTheGradeScale()
{
    // Percentage is checked first because the bands printed below are in percent.
    openTest(QStringLiteral("Biologia"), uniform(4));
    QVERIFY(m_window->form->CurrentTest()->Percentage);
    // Preset 1 must print bands from 0–29 % (1) up to 96–100 % (6), and a 30% threshold.
    m_window->form->Document().SetRanges(GradePresets()[1].Ranges);
    ClickChild(m_window->form.get(), "imgKluczDrukuj");
    const QString text = printedText(m_window->prompts.printRender).simplified();
    for (const QString& band :
         {QStringLiteral("Skala ocen"), QStringLiteral("0\u201329 % niedostateczny (1)"),
          QStringLiteral("30\u201349 % dopuszczający (2)"), QStringLiteral("96\u2013100 % celujący (6)"),
          QStringLiteral("Próg zaliczenia: 30%")})
        QVERIFY2(text.contains(band), qPrintable(band + QStringLiteral(" in: ") + text));
}

void tst_Summary::longSheetsBreakIntoNumberedPages()
{
    openTest(QStringLiteral("Długi"), uniform(60));
    ClickChild(m_window->form.get(), "imgDrukujTest");
    const QString text = printedText(m_window->prompts.printRender);
    // pdftotext ends each page with a form feed. Splitting on it, with empty parts dropped, gives
    // one string per page.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 3, qPrintable(text));
    for (int page = 1; page <= pages.size(); ++page) {
        // Every page carries "Strona p z N", where N is the page count.
        const QString footer = QStringLiteral("Strona %1 z %2").arg(page).arg(pages.size());
        QVERIFY2(pages[page - 1].contains(footer), qPrintable(footer));
    }
    // No question is lost or cut at a page break: each one stands whole on
    // one page, its answers with it.
    for (int question = 1; question <= 60; ++question) {
        const QString first = QStringLiteral("%1. Pytanie nr %1").arg(question);
        const QString last = QStringLiteral("Odpowiedź %1C").arg(question);
        // Counts the pages that hold both the question's first line and its last answer, C.
        // Exactly one means the question is neither split nor repeated.
        int holding = 0;
        for (const QString& page : pages)
            holding += ContainsPhrase(page, first) && ContainsPhrase(page, last);
        QVERIFY2(holding == 1, qPrintable(first));
    }
}

void tst_Summary::studentSheetTakesAboutTenQuestionsAPage()
{
    // Forty typical questions: two lines of text, three one-line answers.
    openTest(QStringLiteral("Przyroda"), uniform(40));
    for (int i = 0; i < 40; ++i) {
        // Long texts that wrap to about two lines each, so page count reflects realistic question
        // height.
        m_window->form->Document().SetQuestionText(i, ToCp1250(
            QStringLiteral("Pytanie %1: które z podanych zjawisk przyrodniczych zachodzi w lesie "
                           "liściastym jesienią, gdy dni stają się krótsze, a noce coraz chłodniejsze?")
                .arg(i + 1)));
    }
    ClickChild(m_window->form.get(), "imgDrukujTest");
    const QString text = printedText(m_window->prompts.printRender);
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // The heading and forty tenths of a page.
    QVERIFY2(pages.size() <= 5, qPrintable(QString::number(pages.size())));
    QVERIFY2(pages.size() >= 4, qPrintable(QString::number(pages.size())));
    // The first page offers a score line out of the question count, 40.
    QVERIFY2(pages.first().contains(QStringLiteral("Punkty: ____ / 40")), qPrintable(pages.first()));
    for (int question = 1; question <= 40; ++question) {
        const QString first = QStringLiteral("Pytanie %1:").arg(question);
        const QString last = QStringLiteral("Odpowiedź %1C").arg(question);
        int holding = 0;
        for (const QString& page : pages)
            holding += page.contains(first) && ContainsPhrase(page, last);
        QVERIFY2(holding == 1, qPrintable(first));
    }
}

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(tst_Summary)
#include "tst_summary.moc"
