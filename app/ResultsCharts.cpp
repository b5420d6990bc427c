// The module testarion_charts: the results view's plots, and its entry,
// which app/Modules.h looks for.

#include "app/ResultsCharts.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QToolTip>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Each band covers ten percentage points, so the histogram has ten bars: 0–9, 10–19, …, 80–89 and
// 90 with everything above it.
constexpr int kBands = 10;

// Integer division by ten, clamped to 0..9: 47 gives 4, 100 gives 9 (sharing the last bar with
// 90–99), and -5 gives 0 because the division truncates towards zero.
int BandOf(int64_t percent)
{
    return static_cast<int>(std::clamp<int64_t>(percent / 10, 0, kBands - 1));
}

// The label for a row with an empty Verdict; ordering and counting both use it, so their
// comparisons match.
QString NoGrade()
{
    return QStringLiteral("bez oceny");
}

// A value axis owned by `chart`, with whole-number labels, added at `side`; series still have to
// be attached to it.
QValueAxis* Axis(QChart* chart, const QString& title, double low, double high, Qt::Alignment side)
{
    auto* axis = new QValueAxis(chart);
    axis->setTitleText(title);
    axis->setRange(low, high);
    axis->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(axis, side);
    return axis;
}

QChart* ResultsHistogram(const std::vector<TResultRow>& rows, const QStringList& grades)
{
    // The order of the bar sets: the given grades first, then each verdict they do not name, in
    // the order rows first show it; contains keeps out duplicates.
    QStringList order = grades;
    for (const TResultRow& row : rows) {
        const QString grade = row.Verdict.empty() ? NoGrade() : QString::fromStdString(row.Verdict);
        if (!order.contains(grade))
            order << grade;
    }
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Wyniki klasy (procent punktów)"));
    auto* series = new QStackedBarSeries(chart);
    // One stacked set per grade, so each band's bar is as tall as the number of students in it.
    for (const QString& grade : order) {
        QList<qreal> counts(kBands, 0);
        for (const TResultRow& row : rows)
            if ((row.Verdict.empty() ? NoGrade() : QString::fromStdString(row.Verdict)) == grade)
                ++counts[BandOf(row.Percent)];
        // A grade no student got gets no set, so the legend names only grades that occur.
        if (std::all_of(counts.begin(), counts.end(), [](qreal count) { return count == 0; }))
            continue;
        auto* set = new QBarSet(grade, series);
        set->append(counts);
        series->append(set);
    }
    chart->addSeries(series);
    QStringList bands;
    for (int band = 0; band < kBands; ++band)
        bands << QString::number(band * 10);
    auto* categories = new QBarCategoryAxis(chart);
    categories->append(bands);
    // Each band is named by where it starts: a narrow chart cuts longer names.
    categories->setTitleText(QStringLiteral("procent punktów, od … (co 10; 90: do 100)"));
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    // Starts at 1 so a class with no rows still gets the range 0..1 instead of an empty one.
    int highest = 1;
    // The tallest bar counts the students of a band over all grades, because the sets are stacked
    // on each other.
    for (int band = 0; band < kBands; ++band) {
        int count = 0;
        for (const TResultRow& row : rows)
            count += BandOf(row.Percent) == band;
        highest = std::max(highest, count);
    }
    QValueAxis* count = Axis(chart, QStringLiteral("uczniów"), 0, highest, Qt::AlignLeft);
    // Whole students only, and no more than about ten lines.
    count->setTickType(QValueAxis::TicksDynamic);
    count->setTickAnchor(0);
    // The interval rounds highest/10 up, and is at least 1: highest 23 gives 32/10 = 3, so ticks
    // fall at 0, 3, …, 21; highest 7 gives 1.
    count->setTickInterval(std::max(1, (highest + 9) / 10));
    series->attachAxis(count);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

QChart* QuestionMap(const TTestStats& stats)
{
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Pytania: łatwość i różnicowanie"));
    // The band where a question's facility is about right.
    auto* rightLow = new QLineSeries(chart);
    rightLow->setName(QStringLiteral("łatwość w normie"));
    rightLow->append({{35, -100}, {35, 100}});
    auto* rightHigh = new QLineSeries(chart);
    rightHigh->append({{64, -100}, {64, 100}});
    // A horizontal line at 20 % discrimination.
    auto* weak = new QLineSeries(chart);
    weak->setName(QStringLiteral("słabe różnicowanie"));
    weak->append({{0, 20}, {100, 20}});
    auto* questions = new QScatterSeries(chart);
    questions->setName(QStringLiteral("pytanie"));
    questions->setMarkerSize(9);
    // A question whose facility or discrimination is NaN gets no point, so a point's index is not
    // its question's index; numbers maps it back, counting from 1.
    std::vector<int> numbers;  // of the questions in the order of their points
    for (size_t q = 0; q < stats.Items.size(); ++q) {
        const TItemStats& item = stats.Items[q];
        if (!std::isnan(item.Facility) && !std::isnan(item.DiscriminationIndex)) {
            // Fractions are scaled to percent to match both axes.
            questions->append(item.Facility * 100, item.DiscriminationIndex * 100);
            numbers.push_back(static_cast<int>(q) + 1);
        }
    }
    // The pointer over a point names its question.
    QObject::connect(questions, &QScatterSeries::hovered, questions,
                     [questions, numbers](const QPointF& point, bool over) {
                         // Leaving a point hides its tooltip.
                         if (!over) {
                             QToolTip::hideText();
                             return;
                         }
                         // Several questions may sit on the same point; each point equal to the
                         // hovered one is named, for example "Pytania 3, 7".
                         QStringList names;
                         for (int i = 0; i < questions->count(); ++i)
                             if (questions->at(i) == point)
                                 names << QString::number(numbers[static_cast<size_t>(i)]);
                         QToolTip::showText(QCursor::pos(), QStringLiteral("%1 %2: łatwość %3 %, różnicowanie %4 %")
                                                                .arg(names.size() > 1 ? QStringLiteral("Pytania")
                                                                                      : QStringLiteral("Pytanie"),
                                                                     names.join(QStringLiteral(", ")))
                                                                .arg(qRound(point.x()))
                                                                .arg(qRound(point.y())));
                     });
    // All four series must be on the chart before the loop below attaches each of them to both
    // axes.
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{rightLow, rightHigh, weak, questions})
        chart->addSeries(series);
    QValueAxis* x = Axis(chart, QStringLiteral("łatwość (%)"), 0, 100, Qt::AlignBottom);
    QValueAxis* y = Axis(chart, QStringLiteral("różnicowanie (%)"), -100, 100, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    // Both lines share one colour and only rightLow's marker is shown, so the band has a single
    // legend entry.
    rightHigh->setColor(rightLow->color());
    chart->legend()->markers(rightHigh).first()->setVisible(false);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

QWidget* View(QChart* chart, QWidget* parent)
{
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

// The table the module hands out; its order follows TResultsCharts: Histogram, then QuestionMap.
const TResultsCharts kCharts{
    [](const std::vector<TResultRow>& rows, const QStringList& grades, QWidget* parent) {
        return View(ResultsHistogram(rows, grades), parent);
    },
    [](const TTestStats& stats, QWidget* parent) { return View(QuestionMap(stats), parent); },
};

} // namespace

// C linkage leaves the name unmangled so the loader can find it by name; the returned table has
// static storage and lives as long as the module is loaded.
extern "C" Q_DECL_EXPORT const void* testarion_module()
{
    return &kCharts;
}
