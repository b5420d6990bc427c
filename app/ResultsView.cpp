/*
 * A window-modal dialog that shows one test's class results: a read summary, a list of unread rows
 * and files, and tabs for the class and grades, the questions, the plots and the test statistics.
 * ClassResults gathers the files read at construction and through "dodaj pliki…". After each
 * change, ShowResults rebuilds every table from it and marks the plots stale, and the plots are
 * built by a separately loaded charts module only while their tab is current. Export writes either
 * a CSV file or a PDF with plots rendered off screen. Choosing a question emits QuestionChosen and
 * accepts the dialog.
 */
#include "app/ResultsView.h"

#include "app/ExchangeFiles.h"
#include "app/Guarded.h"
#include "app/Modules.h"
#include "app/Prompts.h"
#include "app/ResultsCharts.h"
#include "app/ResultsExport.h"
#include "app/ResultsReading.h"
#include "model/Scoring.h"
#include "text/Cp1250.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A cell that sorts by the number behind its text ("45 %", "12,5").
class SortItem : public QTableWidgetItem
{
public:
    // The sort key is kept under Qt::UserRole. tblQuestionsDoubleClick reads the question number
    // back from the same role in column 0.
    SortItem(const QString& text, double key) : QTableWidgetItem(text) { setData(Qt::UserRole, key); }
    bool operator<(const QTableWidgetItem& other) const override
    {
        const QVariant mine = data(Qt::UserRole);
        const QVariant theirs = other.data(Qt::UserRole);
        if (mine.isValid() && theirs.isValid()) {
            // Undefined figures sort before every number.
            const double a = mine.toDouble(), b = theirs.toDouble();
            // NaN is below every number, no number is below NaN, and NaN is not below NaN. This
            // keeps the ordering strict, so sorting a column with undefined figures stays
            // consistent.
            return std::isnan(a) ? !std::isnan(b) : (!std::isnan(b) && a < b);
        }
        // When either cell has no key, such as when it is compared with a plain TextItem, the base
        // class compares the texts.
        return QTableWidgetItem::operator<(other);
    }
};

QTableWidgetItem* TextItem(const QString& text)
{
    // Editing is switched off for every cell, so a double click never starts an edit and only
    // reaches the cellDoubleClicked handler.
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QTableWidgetItem* NumberItem(const QString& text, double key)
{
    auto* item = new SortItem(text, key);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QTableWidget* MakeTable(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* table = new QTableWidget(parent);
    table->setObjectName(QLatin1String(name));
    table->setAccessibleName(accessibleName);
    // Clicking selects whole rows. With Tab navigation off, Tab leaves the table instead of
    // stepping from cell to cell.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // Columns fit the rows in sight and a few more: measuring a thousand
    // pupils' rows would make the view slow to open.
    table->horizontalHeader()->setResizeContentsPrecision(100);
    return table;
}

// Fills a table from scratch; sorting is off while it fills, or rows would
// move under the cells being set.
void Reset(QTableWidget* table, const QStringList& headers, int rows)
{
    // clearContents deletes the previous items. The column count is set before the labels so that
    // each label has a column.
    table->setSortingEnabled(false);
    table->clearContents();
    table->setColumnCount(static_cast<int>(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setRowCount(rows);
}

QWidget* NameChartView(QWidget* view, const char* name, const QString& accessibleName)
{
    // The plots sit side by side in tsPlots, and a minimum height keeps them from being squeezed
    // flat.
    view->setObjectName(QLatin1String(name));
    view->setAccessibleName(accessibleName);
    view->setMinimumHeight(260);
    return view;
}

// A plot drawn on an image of its own, for the report.
QImage PlotImage(QWidget* plot)
{
    // Takes a widget that has no parent and deletes it once it is grabbed. The fixed 900×500 size
    // makes the report's plots the same size whatever the size of the window, and grab renders the
    // widget without showing it.
    const std::unique_ptr<QWidget> view(plot);
    view->resize(900, 500);
    return view->grab().toImage();
}

QString ChartsPurpose()
{
    // The text passed to LoadModule both when the plots tab is shown and when a PDF is exported.
    return QStringLiteral("Nie można narysować wykresów");
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Without autoDefault the buttons are not pressed by Enter, which the question table uses to
    // open a question.
    button->setAutoDefault(false);
    return button;
}

} // namespace

ResultsView::ResultsView(const TTest& test, const QString& testPath, QWidget* parent)
    : QDialog(parent), m_test(test), m_testPath(testPath), m_results(test)
{
    setObjectName(QStringLiteral("ResultsView"));
    setWindowTitle(QStringLiteral("Wyniki testu: %1").arg(FromCp1250(test.Title)));
    // The dialog deletes itself when closed, so a caller must not use its pointer after the dialog
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    resize(1000, 700);

    auto* layout = new QVBoxLayout(this);
    lblRead = new QLabel(this);
    lblRead->setObjectName(QStringLiteral("lblRead"));
    lblRead->setWordWrap(true);
    lblRead->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(lblRead);
    lstProblems = new QListWidget(this);
    lstProblems->setObjectName(QStringLiteral("lstProblems"));
    lstProblems->setAccessibleName(QStringLiteral("Wiersze, których nie odczytano"));
    // The problem list is capped in height so that the tabs keep most of the room; ShowResults
    // hides the list when it is empty.
    lstProblems->setMaximumHeight(90);
    layout->addWidget(lstProblems);

    tabResults = new QTabWidget(this);
    tabResults->setObjectName(QStringLiteral("tabResults"));
    auto* classPage = new QWidget(tabResults);
    classPage->setObjectName(QStringLiteral("tsClass"));
    auto* classLayout = new QHBoxLayout(classPage);
    tblClass = MakeTable(classPage, "tblClass", QStringLiteral("Wyniki uczniów"));
    tblGrades = MakeTable(classPage, "tblGrades", QStringLiteral("Rozkład ocen"));
    // The grades take the room their few columns need, the class the rest.
    tblGrades->horizontalHeader()->setStretchLastSection(false);
    // The grade table's width is set to fit in FillGradeTable, so it never needs a horizontal
    // scroll bar.
    tblGrades->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    classLayout->addWidget(tblClass, 1);
    classLayout->addWidget(tblGrades);
    tabResults->addTab(classPage, QStringLiteral("&Klasa"));
    tblQuestions = MakeTable(tabResults, "tblQuestions", QStringLiteral("Analiza pytań"));
    tblQuestions->setToolTip(QStringLiteral("Dwukrotne kliknięcie lub Enter otwiera pytanie w edytorze."));
    tabResults->addTab(tblQuestions, QStringLiteral("&Pytania"));
    tsPlots = new QWidget(tabResults);
    tsPlots->setObjectName(QStringLiteral("tsPlots"));
    // The layout is owned by tsPlots, and FillCharts reaches it through tsPlots->layout().
    new QHBoxLayout(tsPlots);
    tabResults->addTab(tsPlots, QStringLiteral("W&ykresy"));
    tblStatistics = MakeTable(tabResults, "tblStatistics", QStringLiteral("Statystyki testu"));
    tabResults->addTab(tblStatistics, QStringLiteral("&Test"));
    layout->addWidget(tabResults, 1);

    auto* buttons = new QHBoxLayout;
    btnAddFiles = MakeButton(this, "btnAddFiles", QStringLiteral("&dodaj pliki…"));
    btnExport = MakeButton(this, "btnExport", QStringLiteral("&eksportuj"));
    btnClose = MakeButton(this, "btnClose", QStringLiteral("&zamknij"));
    buttons->addWidget(btnAddFiles);
    buttons->addWidget(btnExport);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    connect(btnAddFiles, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { btnAddFilesClick(); }); });
    connect(btnExport, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { btnExportClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Every tab switch calls FillCharts, which does something only for the plots tab and only when
    // the plots are stale.
    connect(tabResults, &QTabWidget::currentChanged, this, &ResultsView::FillCharts);
    // The row is the row on screen after any sorting. Column 0 of that row holds the question
    // number, so sorting does not change which question opens.
    connect(tblQuestions, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { tblQuestionsDoubleClick(row); });
    // Enter does from the keyboard what the double click does. Not the
    // view's "activated": on desktops set to open on a single click, that
    // would leave the view at every click.
    auto* openQuestion = new QAction(tblQuestions);
    openQuestion->setObjectName(QStringLiteral("actOpenQuestion"));
    openQuestion->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // The shortcut fires only while the question table has focus.
    openQuestion->setShortcutContext(Qt::WidgetShortcut);
    tblQuestions->addAction(openQuestion);
    connect(openQuestion, &QAction::triggered, this,
            [this] { tblQuestionsDoubleClick(tblQuestions->currentRow()); });

    // A test never saved has no results file of its own yet.
    const QString own = testPath.isEmpty() ? QString() : DefaultResultsPath(testPath);
    // The file counts as missing only for a saved test, and ReadSummary then names it for the
    // teacher.
    m_defaultFileMissing = !own.isEmpty() && !QFileInfo::exists(own);
    if (!own.isEmpty() && !m_defaultFileMissing)
        m_results.AddFile(own);
    ShowResults();
}

void ResultsView::btnAddFilesClick()
{
    // The file prompt opens in the test's folder. Cancelling gives an empty list and leaves the
    // view as it was.
    const QStringList paths =
        Prompts::Current().OpenResultsFileNames(this, QFileInfo(m_testPath).absolutePath());
    if (paths.isEmpty())
        return;
    for (const QString& path : paths)
        m_results.AddFile(path);
    ShowResults();
}

void ResultsView::btnExportClick()
{
    const QFileInfo test(m_testPath);
    const QString base = test.completeBaseName();
    // The prompt sets the chosen filter: 0 for PDF and 1 for CSV, in the order ReportFilters
    // gives. Example: for a test "Test" the names offered are "Test – raport.pdf" and "Test –
    // statystyki.csv".
    int filter = 0;
    const QString path = Prompts::Current().SaveExportFileName(
        this, test.absolutePath(), ReportFilters(),
        {base + QStringLiteral(" – raport.pdf"), base + QStringLiteral(" – statystyki.csv")}, filter);
    if (path.isEmpty())
        return;
    // The CSV needs no charts module, so it is written before any attempt to load one.
    if (filter == 1) {
        WriteExportFile(path, StatisticsCsv(m_test, m_results));
        return;
    }
    const auto* charts = LoadModule<TResultsCharts>(kChartsModule, ChartsPurpose(), this);
    // If the charts module cannot be loaded, no PDF is written.
    if (!charts)
        return;
    // The plots are made with no parent, so PlotImage owns and deletes them. The same ReadSummary
    // text as on screen goes into the report.
    const QList<QImage> plots{PlotImage(charts->Histogram(m_results.Rows(), RangeGrades(), nullptr)),
                              PlotImage(charts->QuestionMap(m_results.Stats(), nullptr))};
    WriteExportFile(path, ReportPdf(m_test, m_results, ReadSummary(), plots).toStdString());
}

void ResultsView::tblQuestionsDoubleClick(int row)
{
    const QTableWidgetItem* number = tblQuestions->item(row, 0);
    if (!number)
        return;
    // The stored number is Index + 1, so subtracting 1 gives the test's own index. accept() then
    // closes the dialog, which deletes itself.
    emit QuestionChosen(number->data(Qt::UserRole).toInt() - 1);
    accept();
}

void ResultsView::ShowResults()
{
    lblRead->setText(ReadSummary());
    lstProblems->clear();
    lstProblems->addItems(m_results.FileErrors() + m_results.Problems());
    lstProblems->setVisible(lstProblems->count() > 0);
    // Export stays disabled while no attempt has been read.
    btnExport->setEnabled(!m_results.Rows().empty());
    FillClassTable();
    FillGradeTable();
    FillQuestionTable();
    FillStatisticTable();
    // Marking the plots stale before calling FillCharts redraws them at once when their tab is
    // showing; otherwise they wait until the tab is chosen.
    m_chartsStale = true;
    FillCharts();
}

QString ResultsView::ReadSummary() const
{
    // Example: 25 attempts from 2 files with 1 duplicate give "Odczytano podejść: 25, z plików: 2.
    // Pominięto powtórzone podejścia: 1." A missing file of the test's own adds a sentence in
    // front.
    QString summary;
    if (m_defaultFileMissing)
        summary = QStringLiteral("Nie ma jeszcze pliku „%1”. ")
                      .arg(QFileInfo(DefaultResultsPath(m_testPath)).fileName());
    summary += QStringLiteral("Odczytano podejść: %1, z plików: %2.")
                   .arg(m_results.Rows().size())
                   .arg(m_results.Files());
    if (m_results.Duplicates() > 0)
        summary += QStringLiteral(" Pominięto powtórzone podejścia: %1.").arg(m_results.Duplicates());
    const int problems = static_cast<int>(m_results.Problems().size() + m_results.FileErrors().size());
    if (problems > 0)
        summary += QStringLiteral(" Nie odczytano wierszy lub plików: %1 (poniżej, z powodem).").arg(problems);
    if (m_results.Rows().empty())
        summary += QStringLiteral(" Dodaj pliki z wynikami przyciskiem „dodaj pliki…”.");
    return summary;
}

void ResultsView::FillClassTable()
{
    const std::vector<TResultRow>& rows = m_results.Rows();
    // The columns other tools add (the source of a scanned sheet, the group …).
    QStringList extras;
    // Extra columns are collected in the order first met, and names that differ only in case
    // become one column. Each cell is then looked up by that name through ExtraValue.
    for (const TResultRow& row : rows)
        for (const auto& column : row.Extra)
            if (!extras.contains(QString::fromStdString(column.first), Qt::CaseInsensitive))
                extras << QString::fromStdString(column.first);
    const QStringList headers = QStringList{QStringLiteral("Imię i nazwisko"), QStringLiteral("Klasa"),
                                            QStringLiteral("Punkty"), QStringLiteral("Procent"),
                                            QStringLiteral("Ocena"), QStringLiteral("Data i godzina"),
                                            QStringLiteral("Odpowiedzi"), QStringLiteral("Plik")}
                              + extras;
    // The first eight columns are fixed, so the extras start at column 8 for every row.
    Reset(tblClass, headers, static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TResultRow& row = rows[static_cast<size_t>(r)];
        int column = 0;
        for (QTableWidgetItem* item :
             {TextItem(QString::fromStdString(row.Name)), TextItem(QString::fromStdString(row.ClassName)),
              NumberItem(QString::number(row.Points), static_cast<double>(row.Points)),
              NumberItem(QStringLiteral("%1 %").arg(row.Percent), static_cast<double>(row.Percent)),
              TextItem(QString::fromStdString(row.Verdict)), TextItem(QString::fromStdString(row.Time)),
              TextItem(QString::fromStdString(row.Choices)),
              TextItem(QStringLiteral("%1, wiersz %2").arg(QString::fromStdString(row.File)).arg(row.Line))})
            tblClass->setItem(r, column++, item);
        for (const QString& extra : extras)
            tblClass->setItem(r, column++, TextItem(QString::fromStdString(row.ExtraValue(extra.toStdString()))));
    }
    // Sorting is turned back on only after all cells are set, which keeps rows from moving while
    // they are filled.
    tblClass->setSortingEnabled(true);
    tblClass->resizeColumnsToContents();
    // Column 6 holds the answers, which can be long, so its width is capped at 200 pixels.
    tblClass->setColumnWidth(6, qMin(tblClass->columnWidth(6), 200));
}

QStringList ResultsView::RangeGrades() const
{
    QStringList grades;
    // Null ranges are skipped. Descriptions that are the same after trimming appear once, in the
    // order of their first range.
    for (const auto& range : m_test.Ranges)
        if (range && !grades.contains(FromCp1250(range->Description).trimmed()))
            grades << FromCp1250(range->Description).trimmed();
    return grades;
}

void ResultsView::FillGradeTable()
{
    QStringList grades = RangeGrades();
    // Verdicts that are not among the range grades are added after them. Range grades with no
    // pupils still get a row with 0.
    for (const TResultRow& row : m_results.Rows())
        if (!grades.contains(QString::fromStdString(row.Verdict)))
            grades << QString::fromStdString(row.Verdict);
    const double attempts = static_cast<double>(m_results.Rows().size());
    Reset(tblGrades, {QStringLiteral("Ocena"), QStringLiteral("Uczniów"), QStringLiteral("Udział")},
          static_cast<int>(grades.size()));
    for (int g = 0; g < grades.size(); ++g) {
        int count = 0;
        for (const TResultRow& row : m_results.Rows())
            count += QString::fromStdString(row.Verdict) == grades[g];
        // An empty verdict gets a visible name instead of a blank cell.
        tblGrades->setItem(g, 0, TextItem(grades[g].isEmpty() ? QStringLiteral("(bez oceny)") : grades[g]));
        tblGrades->setItem(g, 1, NumberItem(QString::number(count), count));
        // With no attempts the share is NaN and shows as "–". Example: 5 pupils out of 20 give
        // 0.25, shown as "25 %".
        const double share = attempts > 0 ? count / attempts : std::nan("");
        tblGrades->setItem(g, 2, NumberItem(PercentText(share), share));
    }
    tblGrades->setSortingEnabled(true);
    tblGrades->resizeColumnsToContents();
    // The width is the sum of the columns, both frames and a vertical scroll bar, so the table
    // fits its few columns without horizontal scrolling.
    tblGrades->setFixedWidth(tblGrades->horizontalHeader()->length() + 2 * tblGrades->frameWidth()
                             + tblGrades->verticalScrollBar()->sizeHint().width());
}

void ResultsView::FillQuestionTable()
{
    const std::vector<QuestionLine> lines = QuestionLines(m_test, m_results.Stats());
    // Answer columns start at column 5 and run to MostAnswers. Unanswered is at 5 + answers and
    // the notes are at 6 + answers, the same for every row.
    const int answers = MostAnswers(lines);
    QStringList headers{QStringLiteral("Nr"), QStringLiteral("Pytanie"), QStringLiteral("Łatwość"),
                        QStringLiteral("Różnicowanie"), QStringLiteral("Skuteczność")};
    for (int answer = 0; answer < answers; ++answer)
        headers << QString::fromStdString(AnswerLetter(answer));
    headers << QStringLiteral("Brak odp.") << QStringLiteral("Uwagi");
    Reset(tblQuestions, headers, static_cast<int>(lines.size()));
    for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
        const QuestionLine& line = lines[static_cast<size_t>(r)];
        tblQuestions->setItem(r, 0, NumberItem(QString::number(line.Index + 1), line.Index + 1));
        tblQuestions->setItem(r, 1, TextItem(line.Text));
        tblQuestions->item(r, 1)->setToolTip(line.Text);
        tblQuestions->setItem(r, 2, NumberItem(PercentText(line.Facility), line.Facility));
        tblQuestions->setItem(r, 3, NumberItem(PercentText(line.Discrimination), line.Discrimination));
        tblQuestions->setItem(r, 4, NumberItem(PercentText(line.Efficiency), line.Efficiency));
        for (int answer = 0; answer < answers; ++answer) {
            // A question with fewer answers gets an empty cell with a NaN key in the columns it
            // lacks, and those cells sort first.
            const bool held = answer + 1 < static_cast<int>(line.Shares.size());
            QTableWidgetItem* item = NumberItem(ShareText(line, answer),
                                                held ? line.Shares[static_cast<size_t>(answer)] : std::nan(""));
            if (std::find(line.Correct.begin(), line.Correct.end(), answer) != line.Correct.end()) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setToolTip(QStringLiteral("poprawna odpowiedź"));
            }
            tblQuestions->setItem(r, 5 + answer, item);
        }
        // Shares.back() is the unanswered share, so each line is expected to hold at least that
        // slot.
        tblQuestions->setItem(r, 5 + answers, NumberItem(PercentText(line.Shares.back()), line.Shares.back()));
        tblQuestions->setItem(r, 6 + answers, TextItem(line.Flags.join(QStringLiteral("; "))));
        // The cell joins the flags with "; ", while the tooltip lists one flag per line.
        tblQuestions->item(r, 6 + answers)->setToolTip(line.Flags.join(QLatin1Char('\n')));
    }
    tblQuestions->setSortingEnabled(true);
    tblQuestions->resizeColumnsToContents();
    tblQuestions->setColumnWidth(1, qMin(tblQuestions->columnWidth(1), 260));
}

void ResultsView::FillStatisticTable()
{
    const std::vector<StatisticLine> lines = TestStatisticLines(m_results.Stats(), TestMaximum(m_test));
    Reset(tblStatistics, {QStringLiteral("Wskaźnik"), QStringLiteral("Wartość"), QStringLiteral("Co to znaczy")},
          static_cast<int>(lines.size()));
    for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
        const StatisticLine& line = lines[static_cast<size_t>(r)];
        tblStatistics->setItem(r, 0, TextItem(line.Name));
        tblStatistics->setItem(r, 1, TextItem(line.Value));
        tblStatistics->setItem(r, 2, TextItem(line.Reading));
    }
    // Sorting is never turned on here, because Reset turned it off, so the rows keep the order
    // TestStatisticLines gives.
    tblStatistics->resizeColumnsToContents();
}

void ResultsView::FillCharts()
{
    // Drawn when their tab is shown, so that Qt Charts is loaded only then.
    if (!m_chartsStale || tabResults->currentWidget() != tsPlots)
        return;
    // If loading fails, m_chartsStale stays true, so the next switch to this tab tries again.
    const auto* charts = LoadModule<TResultsCharts>(kChartsModule, ChartsPurpose(), this);
    if (!charts)
        return;
    m_chartsStale = false;
    // The previous plots are deleted before new ones are made; deleting a null pointer, as on the
    // first call, does nothing.
    delete chtHistogram;
    delete chtQuestions;
    // The new plots get tsPlots as their parent, so they are deleted along with the dialog.
    chtHistogram = NameChartView(charts->Histogram(m_results.Rows(), RangeGrades(), tsPlots), "chtHistogram",
                                 QStringLiteral("Wykres wyników klasy"));
    chtQuestions = NameChartView(charts->QuestionMap(m_results.Stats(), tsPlots), "chtQuestions",
                                 QStringLiteral("Wykres łatwości i różnicowania pytań"));
    tsPlots->layout()->addWidget(chtHistogram);
    tsPlots->layout()->addWidget(chtQuestions);
}
