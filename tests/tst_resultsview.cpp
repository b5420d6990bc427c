// The results view through the main window: "wyniki" on the summary page,
// what it read and could not, the numbers and flags of the questions, a
// double click that opens the question in the editor, and the exported
// report and statistics.
#include "MainWindow.h"
#include "TestSupport.h"
#include "app/ResultsExport.h"
#include "app/ResultsReading.h"
#include "app/ResultsView.h"
#include "app/TForm1.h"
#include "app/TestFiles.h"
#include "model/ResultsCsv.h"
#include "text/Cp1250.h"
#include "ui/QuestionList.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Percent uses integer division: 2 points give 200 / 3 = 66 and 1 point gives 33; a verdict is a
// pass from 60 upward, so 2 and 3 points pass while 1 fails.
std::string Line(const std::string& name, int points, const std::string& choices)
{
    TResultRecord record;
    record.Time = "2026-05-04T10:15:00";
    record.Name = name;
    record.ClassName = "3b";
    record.Points = points;
    record.Maximum = 3;
    record.Percent = points * 100 / 3;
    record.Verdict = points * 100 / 3 >= 60 ? "Test zaliczony" : "Test niezaliczony";
    record.Choices = choices;
    return ResultsCsvLine(record);
}

// The text of a table's cell under the header `column`.
QString Cell(const QTableWidget* table, int row, const QString& column)
{
    // Finds the column by its header text; a missing column aborts the run through qFatal, and an
    // empty cell gives an empty string.
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->horizontalHeaderItem(c)->text() == column)
            return table->item(row, c) ? table->item(row, c)->text() : QString();
    qFatal("no column %s", qPrintable(column));
}

// The row whose first cell reads `first`.
int RowOf(const QTableWidget* table, const QString& first)
{
    // Returns -1 when no row matches; every row is expected to have an item in column 0.
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0)->text() == first)
            return r;
    return -1;
}

// Runs the external pdftotext tool, which must be on the path, asking it for UTF-8 text on
// standard output; any failure aborts the run.
QString PdfText(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                  QStringLiteral("-")});
    if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0)
        qFatal("pdftotext failed");
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

// init builds a fresh main window with the test and two results files before each test, and
// cleanup destroys it; openView opens the results view from the summary page, and viewChild finds
// its widgets by object name.
class tst_ResultsView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tellsWhatItReadAndCouldNot();
    void classTableSortsByPoints();
    void flags_data();
    void flags();
    void questionFiguresAndFlags_data();
    void questionFiguresAndFlags();
    void testStatisticsInWords();
    void doubleClickOpensTheQuestionInTheEditor_data();
    void doubleClickOpensTheQuestionInTheEditor();
    void negativeIndicesStayNumbersInTheCsv();
    void exportsReportAndStatistics_data();
    void exportsReportAndStatistics();
    void plotsComeFromTheChartsModuleWhenShown_data();
    void plotsComeFromTheChartsModuleWhenShown();

private:
    ResultsView* openView();
    template <typename T>
    T* viewChild(const char* name) const
    {
        // Searches anywhere under the view and aborts the run when the widget is absent.
        auto* widget = m_view->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }

    // Owns the window for one test and is reset in cleanup.
    std::unique_ptr<MainWindow> m_window;
    // The window's own folder, into which init writes the test and results files.
    QString m_folder;
    // Becomes null when the view is destroyed, which the double-click test relies on.
    QPointer<ResultsView> m_view;
};

void tst_ResultsView::init()
{
    m_window = std::make_unique<MainWindow>();
    m_folder = m_window->dir.path();
    // Three questions, A right in each; five pupils, one line twice and one
    // line a spreadsheet cut short.
    auto test = NewTestWithDefaults();
    test->Title = ToCp1250(QStringLiteral("Ułamki"));
    // The default question is removed, so the test holds only the three that are added.
    test->DeleteQuestion(0);
    for (int q = 1; q <= 3; ++q)
        test->AddQuestion()->Text = ToCp1250(QStringLiteral("Pytanie o ułamkach %1").arg(q));
    const QString testPath = QDir(m_folder).filePath(QStringLiteral("Próba.test"));
    WriteTestFile(*test, testPath);
    WriteBytes(QDir(m_folder).filePath(QStringLiteral("Próba – wyniki.csv")),
               QByteArray::fromStdString(ResultsCsvHeader() + Line("Ala", 3, "A,A,A") + Line("Bartek", 2, "A,A,B")
                                         + Line("Celina", 2, "A,B,A") + Line("Ala", 3, "A,A,A")
                                         + "2026-05-04T10:20:00;Darek;3b;1;3\r\n"));
    // The second computer's file, as a spreadsheet saved it.
    WriteBytes(QDir(m_folder).filePath(QStringLiteral("pracownia 2.csv")),
               "Imi\xea i nazwisko,Klasa,Punkty,Maksimum,Procent,Ocena,Odpowiedzi\r\n"
               "Darek,3b,1,3,33,Test niezaliczony,\"A,B,C\"\r\n"
               "Ewa,3b,1,3,33,Test niezaliczony,\"A,C,-\"\r\n");
    // The queued name is what the open prompt returns when img1 is clicked; the second,
    // comma-separated file is read only when a test adds it by hand.
    m_window->prompts.openAnswers << testPath;
    ClickChild(m_window->form.get(), "img1");
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));
}

void tst_ResultsView::cleanup()
{
    m_window.reset();
}

ResultsView* tst_ResultsView::openView()
{
    // Clicking imgWyniki creates the view as a child of the form; waiting for it to be exposed
    // ensures it is shown before any widget is searched.
    ClickChild(m_window->form.get(), "imgWyniki");
    m_view = m_window->form->findChild<ResultsView*>();
    if (!m_view || !QTest::qWaitForWindowExposed(m_view))
        qFatal("the results view did not open");
    return m_view;
}

void tst_ResultsView::tellsWhatItReadAndCouldNot()
{
    openView();
    const auto* read = viewChild<QLabel>("lblRead");
    // At first only the test's own file is read: three attempts, with the repeated line skipped
    // and the cut line reported.
    QVERIFY2(read->text().contains(QStringLiteral("Odczytano podejść: 3, z plików: 1.")), qPrintable(read->text()));
    QVERIFY(read->text().contains(QStringLiteral("Pominięto powtórzone podejścia: 1.")));
    const auto* problems = viewChild<QListWidget>("lstProblems");
    QCOMPARE(problems->count(), 1);
    QCOMPARE(problems->item(0)->text(), QStringLiteral("Próba – wyniki.csv, wiersz 6: za mało pól: 5 zamiast 12"));

    // An attempt at an older version of the test, with two questions.
    const QString older = QDir(m_folder).filePath(QStringLiteral("stara wersja.csv"));
    WriteBytes(older, QByteArray::fromStdString(ResultsCsvHeader() + Line("Franek", 2, "A,A")));
    // One add-files prompt answers with three names: the comma file adds two attempts, the missing
    // file only adds a problem and does not count as read, and the old-version file counts as read
    // but its attempt is refused.
    m_window->prompts.resultsFileAnswers << QStringList{QDir(m_folder).filePath(QStringLiteral("pracownia 2.csv")),
                                                        QDir(m_folder).filePath(QStringLiteral("brak.csv")), older};
    ClickChild(m_view, "btnAddFiles");
    // 3 + 2 attempts from 3 files.
    QVERIFY2(read->text().contains(QStringLiteral("Odczytano podejść: 5, z plików: 3.")), qPrintable(read->text()));
    QCOMPARE(problems->count(), 3);
    QCOMPARE(problems->item(0)->text(), QStringLiteral("Nie można odczytać pliku „%1”.")
                                            .arg(QDir::toNativeSeparators(QDir(m_folder).filePath(QStringLiteral("brak.csv")))));
    QCOMPARE(problems->item(2)->text(), QStringLiteral("stara wersja.csv, wiersz 2: odpowiedzi do 2 pytań, a test ma 3"));
    // Five pupils in the class table; the refused old attempt is not among them.
    QCOMPARE(viewChild<QTableWidget>("tblClass")->rowCount(), 5);
}

void tst_ResultsView::classTableSortsByPoints()
{
    openView();
    m_window->prompts.resultsFileAnswers << QStringList{QDir(m_folder).filePath(QStringLiteral("pracownia 2.csv"))};
    ClickChild(m_view, "btnAddFiles");
    auto* table = viewChild<QTableWidget>("tblClass");
    // Column 2 holds the points, and ascending numeric order gives 1, 1, 2, 2, 3 for the five
    // pupils, so the full score ends up in row 4.
    table->sortByColumn(2, Qt::AscendingOrder);
    QStringList points;
    for (int r = 0; r < table->rowCount(); ++r)
        points << Cell(table, r, QStringLiteral("Punkty"));
    QCOMPARE(points, (QStringList{"1", "1", "2", "2", "3"}));
    QCOMPARE(Cell(table, 4, QStringLiteral("Imię i nazwisko")), QStringLiteral("Ala"));
    QCOMPARE(Cell(table, 4, QStringLiteral("Procent")), QStringLiteral("100 %"));

    auto* grades = viewChild<QTableWidget>("tblGrades");
    QCOMPARE(grades->item(0, 0)->text(), QStringLiteral("Test niezaliczony"));
    QCOMPARE(grades->item(0, 1)->text(), QStringLiteral("2"));
    // Three passes out of five pupils give 60 % in the second grade row.
    QCOMPARE(grades->item(1, 2)->text(), QStringLiteral("60 %"));
}

void tst_ResultsView::flags_data()
{
    QTest::addColumn<double>("facility");
    QTest::addColumn<double>("discrimination");
    QTest::addColumn<QList<double>>("shares");
    QTest::addColumn<QList<int>>("correct");
    QTest::addColumn<QString>("flags");

    // NaN marks a figure that cannot be computed; shares are given for answers A to D, and correct
    // lists the indices of the scoring answers, with an empty list meaning that none scores.
    const double undefined = qQNaN();
    QTest::newRow("good question") << 0.5 << 0.4 << QList<double>{0.5, 0.2, 0.3, 0} << QList<int>{0} << QString();
    QTest::newRow("too hard") << 0.0 << undefined << QList<double>{0, 0.5, 0.5, 0} << QList<int>{0}
        << QStringLiteral("za trudne; odpowiedź B wybrało 50 % – sprawdź treść; odpowiedź C wybrało 50 % – sprawdź treść");
    QTest::newRow("weaker do better") << 0.5 << -0.3 << QList<double>{0.5, 0.3, 0.2, 0} << QList<int>{0}
        << QStringLiteral("słabsi odpowiadają lepiej niż mocniejsi – sprawdź klucz");
    QTest::newRow("wrong answers drawing more than the right one")
        << 0.25 << 0.5 << QList<double>{0.25, 0.35, 0.3, 0.1} << QList<int>{0}
        << QStringLiteral("odpowiedź B wybrało 35 % – sprawdź treść; odpowiedź C wybrało 30 % – sprawdź treść");
    QTest::newRow("right answer last") << 0.6 << 0.3 << QList<double>{0.4, 0, 0.6, 0} << QList<int>{2}
        << QStringLiteral("odpowiedź A wybrało 40 % – sprawdź treść; nikt nie wybrał B");
    QTest::newRow("no answer scores") << undefined << undefined << QList<double>{0.5, 0.5, 0, 0} << QList<int>{}
        << QStringLiteral("żadna odpowiedź nie daje punktów");
}

void tst_ResultsView::flags()
{
    QFETCH(double, facility);
    QFETCH(double, discrimination);
    QFETCH(QList<double>, shares);
    QFETCH(QList<int>, correct);
    QFETCH(QString, flags);

    TItemStats item{};
    item.Facility = facility;
    item.DiscriminationIndex = discrimination;
    item.AnswerShares.assign(shares.begin(), shares.end());
    // Flags are joined with "; " in the order QuestionFlags returns them.
    QCOMPARE(QuestionFlags(item, std::vector<int>(correct.begin(), correct.end()), 20).join(QStringLiteral("; ")),
             flags);
}

void tst_ResultsView::questionFiguresAndFlags_data()
{
    // Facility is the share choosing the right answer A, marked ✓; question 1, answered A by all
    // five, has 100 % and a discrimination shown as a dash.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("figures");  // facility, discrimination, A, B, C, unanswered
    QTest::addColumn<QString>("flags");

    // Answers A A A | A A B | A B A | A B C | A C -.
    QTest::newRow("everyone right") << "1" << QStringList{"100 %", "–", "100 % ✓", "0 %", "0 %", "0 %"}
                                    << QStringLiteral("za łatwe; nikt nie wybrał B; nikt nie wybrał C");
    // Question 2 was answered A, A, B, B, C, giving 40 %, 40 % and 20 %.
    QTest::newRow("a drawing wrong answer") << "2" << QStringList{"40 %", "17 %", "40 % ✓", "40 %", "20 %", "0 %"}
                                            << QStringLiteral("słabo różnicuje; odpowiedź B wybrało 40 % – sprawdź treść");
    // Question 3 was answered A, B, A, C and left blank once, so each of B, C and no answer has 20
    // %.
    QTest::newRow("one unanswered") << "3" << QStringList{"40 %", "17 %", "40 % ✓", "20 %", "20 %", "20 %"}
                                    << QStringLiteral("słabo różnicuje");
}

void tst_ResultsView::questionFiguresAndFlags()
{
    QFETCH(QString, number);
    QFETCH(QStringList, figures);
    QFETCH(QString, flags);

    openView();
    m_window->prompts.resultsFileAnswers << QStringList{QDir(m_folder).filePath(QStringLiteral("pracownia 2.csv"))};
    ClickChild(m_view, "btnAddFiles");
    const auto* table = viewChild<QTableWidget>("tblQuestions");
    // Rows are found by question number rather than position.
    const int row = RowOf(table, number);
    QVERIFY(row >= 0);
    const QStringList shown{Cell(table, row, QStringLiteral("Łatwość")), Cell(table, row, QStringLiteral("Różnicowanie")),
                            Cell(table, row, QStringLiteral("A")), Cell(table, row, QStringLiteral("B")),
                            Cell(table, row, QStringLiteral("C")), Cell(table, row, QStringLiteral("Brak odp."))};
    QCOMPARE(shown, figures);
    QCOMPARE(Cell(table, row, QStringLiteral("Uwagi")), flags);
}

void tst_ResultsView::testStatisticsInWords()
{
    openView();
    m_window->prompts.resultsFileAnswers << QStringList{QDir(m_folder).filePath(QStringLiteral("pracownia 2.csv"))};
    ClickChild(m_view, "btnAddFiles");
    const auto* table = viewChild<QTableWidget>("tblStatistics");
    // Five pupils with 9 points in all: 9 / 5 = 1,8 of 3, which is 60 %, written with a decimal
    // comma; the median is 2,0.
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("5"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("1,8 pkt z 3 (60 %)"));
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("2,0 pkt"));
    // Totals 3, 2, 2, 1, 1: question variances 0 + 0,3 + 0,3 against 0,7.
    QCOMPARE(table->item(6, 1)->text(), QStringLiteral("21,4 %"));
    // Variances are divided by n − 1: the totals have mean 1,8 and squared deviations summing to
    // 2,8, and 2,8 / 4 = 0,7; then 3 / 2 × (1 − 0,6 / 0,7) ≈ 0,214. The third column words this
    // figure.
    QVERIFY(table->item(6, 2)->text().startsWith(QStringLiteral("niezadowalająca")));
}

void tst_ResultsView::doubleClickOpensTheQuestionInTheEditor_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("double click") << false;
    QTest::newRow("Enter") << true;
}

void tst_ResultsView::doubleClickOpensTheQuestionInTheEditor()
{
    QFETCH(bool, byKeyboard);

    openView();
    auto* table = viewChild<QTableWidget>("tblQuestions");
    // The tab must be shown before clicks can land on its cells.
    viewChild<QTabWidget>("tabResults")->setCurrentWidget(table);
    QTRY_VERIFY(table->viewport()->isVisible());
    // Sorted by facility, the third question no longer sits in the third row.
    table->sortByColumn(2, Qt::AscendingOrder);
    const int row = RowOf(table, QStringLiteral("3"));
    // Facilities of 100, 40 and 40 sorted ascending put question 1 last, so question 3 moves up
    // from row 2.
    QVERIFY(row != 2);
    // The cell is in column 1, the question text, not in the number column.
    const QRect cell = table->visualItemRect(table->item(row, 1));
    // The first click makes the row current; the second, or Enter, opens it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // After one click the summary page is still open, so it is Enter alone that opens the
    // question.
    if (byKeyboard) {
        QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));
        QTest::keyClick(table, Qt::Key_Return);
    } else {
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::QuestionsPage));
    // The view closes itself once the question opens, so the QPointer becomes null.
    QTRY_VERIFY(m_view.isNull());
    // Row 2, counted from zero, is the third question, whichever row it held in the sorted table.
    QCOMPARE(m_window->child<QuestionList>("lstQuestions")->currentRow(), 2);
}

void tst_ResultsView::negativeIndicesStayNumbersInTheCsv()
{
    // The first question right only for those weaker on the rest.
    const QString path = QDir(m_folder).filePath(QStringLiteral("odwrotnie.csv"));
    // Four pupils, two with one point and two with two; only the two with one point chose the
    // first question's right answer, A.
    WriteBytes(path, QByteArray::fromStdString(ResultsCsvHeader() + Line("Ala", 1, "A,B,B") + Line("Ola", 2, "B,A,A")
                                               + Line("Ela", 2, "B,A,A") + Line("Iza", 1, "A,B,B")));
    // Statistics here come from ClassResults directly, without the view.
    ClassResults results(*m_window->form->CurrentTest());
    QVERIFY(results.AddFile(path));
    const QString csv = QString::fromStdString(StatisticsCsv(*m_window->form->CurrentTest(), results));
    // Question 1: facility 50 and both indices -100, written as plain negative numbers, then right
    // answer A, 50 % each for A and B, and 0 for C and for no answer.
    QVERIFY2(csv.contains(QStringLiteral("\r\n1;Pytanie o ułamkach 1;50;-100;-100;A;50;50;0;0;")), qPrintable(csv));
}

void tst_ResultsView::exportsReportAndStatistics_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("texts");

    // Filter 0 exports the PDF report and filter 1 the CSV statistics; texts are parts that the
    // written file must contain.
    QTest::newRow("PDF report") << 0 << QStringLiteral("raport.pdf")
        << QStringList{QStringLiteral("Wyniki testu: Ułamki"), QStringLiteral("Spójność testu (CIC)"),
                       QStringLiteral("Celina"), QStringLiteral("odpowiedź B wybrało 40 % – sprawdź treść")};
    QTest::newRow("CSV statistics") << 1 << QStringLiteral("statystyki.csv")
        << QStringList{QStringLiteral("Nr;Pytanie;Łatwość (%);Różnicowanie (%);Skuteczność (%);Poprawna;A (%);B (%);C (%);Bez odpowiedzi (%);Uwagi\r\n"),
                       QStringLiteral("\r\n2;Pytanie o ułamkach 2;40;17;"),
                       QStringLiteral("\r\nŚrednia;1,8 pkt z 3 (60 %);")};
}

void tst_ResultsView::exportsReportAndStatistics()
{
    QFETCH(int, filter);
    QFETCH(QString, fileName);
    QFETCH(QStringList, texts);

    openView();
    m_window->prompts.resultsFileAnswers << QStringList{QDir(m_folder).filePath(QStringLiteral("pracownia 2.csv"))};
    ClickChild(m_view, "btnAddFiles");
    const QString path = QDir(m_folder).filePath(fileName);
    // Queued answers for the save prompt and for the format choice that the export button asks
    // for.
    m_window->prompts.saveAnswers << path;
    m_window->prompts.exportFilterAnswers << filter;
    ClickChild(m_view, "btnExport");
    // Both proposed names are built from the test file's base name.
    QCOMPARE(m_window->prompts.exportProposals,
             (QStringList{QStringLiteral("Próba – raport.pdf"), QStringLiteral("Próba – statystyki.csv")}));
    QVERIFY(m_window->prompts.errors.isEmpty());
    // A spreadsheet needs the byte order mark to read the Polish letters.
    if (filter == 1)
        QVERIFY(ReadBytes(path).startsWith("\xEF\xBB\xBFNr;"));
    // The PDF is read through pdftotext, with whitespace simplified on both sides because the
    // extracted text breaks and spaces lines its own way.
    const QString written = filter == 0 ? PdfText(path).simplified() : QString::fromUtf8(ReadBytes(path));
    for (const QString& text : texts)
        QVERIFY2(written.contains(filter == 0 ? text.simplified() : text), qPrintable(text));
}

void tst_ResultsView::plotsComeFromTheChartsModuleWhenShown_data()
{
    QTest::addColumn<bool>("moduleThere");
    QTest::newRow("module beside the program") << true;
    QTest::newRow("module missing") << false;
}

// The plots are drawn by a module loaded when their tab is first shown; a
// missing module is told in Polish, and the rest of the view stays.
void tst_ResultsView::plotsComeFromTheChartsModuleWhenShown()
{
    QFETCH(bool, moduleThere);
    // Saved so that the original module folder can be put back after the tab is shown.
    const QByteArray modules = qgetenv("TESTARION_MODULE_DIR");
    QTemporaryDir empty;
    // Pointing the module folder at an empty one leaves no module to load.
    if (!moduleThere)
        qputenv("TESTARION_MODULE_DIR", empty.path().toUtf8());
    openView();
    // No plot exists before its tab is first shown.
    QVERIFY(!m_view->findChild<QWidget*>(QStringLiteral("chtHistogram")));
    auto* tabs = viewChild<QTabWidget>("tabResults");
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->indexOf(viewChild<QWidget>("tsPlots"))).center());
    // Restored right after the tab loads, so the later rows and tests see the original folder.
    qputenv("TESTARION_MODULE_DIR", modules);
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("tsPlots"));
    for (const char* name : {"chtHistogram", "chtQuestions"}) {
        const auto* plot = m_view->findChild<QWidget*>(QLatin1String(name));
        QCOMPARE(plot != nullptr, moduleThere);
        if (plot) {
            QVERIFY(plot->inherits("QChartView"));
            QTRY_VERIFY(plot->isVisible());
        }
    }
    // A missing module gives exactly one error, whose opening is checked below.
    QCOMPARE(m_window->prompts.errors.size(), moduleThere ? 0 : 1);
    if (!moduleThere)
        QVERIFY2(m_window->prompts.errors.first().startsWith(QStringLiteral("Nie można narysować wykresów: brakuje")),
                 qPrintable(m_window->prompts.errors.first()));
    // The class table still shows the three attempts from the test's own file.
    QCOMPARE(viewChild<QTableWidget>("tblClass")->rowCount(), 3);
}

QTEST_MAIN(tst_ResultsView)
#include "tst_resultsview.moc"
