#include "model/ItemAnalysis.h"

#include "model/Scoring.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

const double kUndefined = std::numeric_limits<double>::quiet_NaN();

double Mean(const std::vector<int64_t>& values)
{
    int64_t sum = 0;
    for (int64_t value : values)
        sum += value;
    return values.empty() ? kUndefined : static_cast<double>(sum) / static_cast<double>(values.size());
}

// The sum of the products of the deviations of two series from their means,
// paired position by position.
double CoDeviationSum(const std::vector<int64_t>& x, double meanX, const std::vector<int64_t>& y,
                      double meanY)
{
    double sum = 0;
    for (size_t i = 0; i < x.size(); ++i)
        sum += (static_cast<double>(x[i]) - meanX) * (static_cast<double>(y[i]) - meanY);
    return sum;
}

double Median(std::vector<int64_t> values)
{
    if (values.empty())
        return kUndefined;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    if (values.size() % 2 == 1)
        return static_cast<double>(values[middle]);
    return (static_cast<double>(values[middle - 1]) + static_cast<double>(values[middle])) / 2;
}

// The mark an attempt earned in a question: the chosen answer's score, 0
// when it chose none or an answer the question does not hold.
int64_t Mark(const TAskedQuestion& question, const std::vector<int>& choices, size_t index)
{
    const int answer = index < choices.size() ? choices[index] : -1;
    if (answer < 0 || answer >= static_cast<int>(question.Answers.size()))
        return 0;
    return question.Answers[static_cast<size_t>(answer)]->Score;
}

std::vector<double> AnswerShares(const TAskedQuestion& question,
                                 const std::vector<std::vector<int>>& chosen, size_t index)
{
    const size_t answers = question.Answers.size();
    std::vector<double> shares(answers + 1, chosen.empty() ? kUndefined : 0.0);
    if (chosen.empty())
        return shares;
    std::vector<int64_t> counts(answers + 1, 0);
    for (const std::vector<int>& choices : chosen) {
        const int answer = index < choices.size() ? choices[index] : -1;
        const bool held = answer >= 0 && static_cast<size_t>(answer) < answers;
        ++counts[held ? static_cast<size_t>(answer) : answers];
    }
    for (size_t i = 0; i < counts.size(); ++i)
        shares[i] = static_cast<double>(counts[i]) / static_cast<double>(chosen.size());
    return shares;
}

// A blind guess picks each answer alike: its expected mark is the mean of
// all the answers' scores, negative ones included.
double RandomGuessScore(const TAskedQuestion& question, int64_t maximum)
{
    if (maximum <= 0 || question.Answers.empty())
        return kUndefined;
    int64_t sum = 0;
    for (const TAnswer* answer : question.Answers)
        sum += answer->Score;
    return static_cast<double>(sum) / static_cast<double>(question.Answers.size())
         / static_cast<double>(maximum);
}

// The statistics of one question; the sum of the squared deviations of its
// marks goes to `squares` (0 below two attempts).
TItemStats ItemStats(const TAskedQuestion& question, const std::vector<std::vector<int>>& chosen,
                     size_t index, const std::vector<int64_t>& totals, double& squares)
{
    const size_t n = chosen.size();
    const int64_t maximum = BestScore(question);
    std::vector<int64_t> marks(n);
    std::vector<int64_t> rest(n);
    for (size_t a = 0; a < n; ++a) {
        marks[a] = Mark(question, chosen[a], index);
        rest[a] = totals[a] - marks[a];
    }
    const double markMean = Mean(marks);

    TItemStats stats{};
    stats.Facility = maximum > 0 ? markMean / static_cast<double>(maximum) : kUndefined;
    stats.Sd = kUndefined;
    stats.DiscriminationIndex = kUndefined;
    stats.DiscriminativeEfficiency = kUndefined;
    stats.RandomGuessScore = RandomGuessScore(question, maximum);
    stats.AnswerShares = AnswerShares(question, chosen, index);
    squares = 0;
    if (n < 2)
        return stats;

    // The common divisor n - 1 of the variances and covariances cancels in
    // both indices; only the standard deviation needs it.
    const double restMean = Mean(rest);
    const double markSquares = CoDeviationSum(marks, markMean, marks, markMean);
    squares = markSquares;
    const double restSquares = CoDeviationSum(rest, restMean, rest, restMean);
    const double coDeviation = CoDeviationSum(marks, markMean, rest, restMean);
    stats.Sd = std::sqrt(markSquares / static_cast<double>(n - 1));
    if (markSquares * restSquares != 0)
        stats.DiscriminationIndex = coDeviation / std::sqrt(markSquares * restSquares);
    // The largest covariance the same marks could have: the best mark with
    // the best rest, and so on down.
    std::sort(marks.begin(), marks.end());
    std::sort(rest.begin(), rest.end());
    const double largest = CoDeviationSum(marks, markMean, rest, restMean);
    if (largest != 0)
        stats.DiscriminativeEfficiency = coDeviation / largest;
    return stats;
}

// The sums of the second, third and fourth powers of the totals'
// deviations from their mean.
struct TCentralSums
{
    double Squares = 0, Cubes = 0, Fourths = 0;
};

TCentralSums CentralSums(const std::vector<int64_t>& totals, double mean)
{
    TCentralSums sums;
    for (int64_t total : totals) {
        const double deviation = static_cast<double>(total) - mean;
        sums.Squares += deviation * deviation;
        sums.Cubes += deviation * deviation * deviation;
        sums.Fourths += deviation * deviation * deviation * deviation;
    }
    return sums;
}

// Skewness, kurtosis and the internal consistency of `attempts` totals, from
// the k-statistics of their distribution. `itemSquares`: the questions' sums
// of squared deviations, whose common divisor n - 1 cancels against k2's.
void ShapeAndConsistency(TTestStats& stats, const TCentralSums& sums, size_t attempts,
                         double itemSquares)
{
    const double n = static_cast<double>(attempts);
    const double m2 = sums.Squares / n, m3 = sums.Cubes / n, m4 = sums.Fourths / n;
    const double k2 = n * m2 / (n - 1);
    if (k2 == 0)
        return;
    const double k3 = n * n * m3 / ((n - 1) * (n - 2));
    stats.Skewness = k3 / std::pow(k2, 1.5);
    if (attempts > 3) {
        const double k4 = n * n * ((n + 1) * m4 - 3 * (n - 1) * m2 * m2)
                        / ((n - 1) * (n - 2) * (n - 3));
        stats.Kurtosis = k4 / (k2 * k2);
    }
    const double p = static_cast<double>(stats.Items.size());
    if (stats.Items.size() < 2)
        return;
    stats.Cic = 100 * p / (p - 1) * (1 - itemSquares / sums.Squares);
    // Rounding may carry a perfectly consistent test a hair above 100.
    const double unreliable = 1 - stats.Cic / 100;
    stats.ErrorRatio = unreliable > 0 ? 100 * std::sqrt(unreliable) : 0;
    stats.StandardError = stats.ErrorRatio * stats.Sd / 100;
}

} // namespace

TTestStats AnalyseResults(const TTest& test, const std::vector<std::vector<int>>& chosen)
{
    const std::vector<TAskedQuestion> asked = QuestionsToAsk(test);
    const size_t n = chosen.size();
    std::vector<int64_t> totals(n, 0);
    for (size_t q = 0; q < asked.size(); ++q)
        for (size_t a = 0; a < n; ++a)
            totals[a] += Mark(asked[q], chosen[a], q);

    TTestStats stats{};
    stats.Attempts = static_cast<int>(n);
    stats.Mean = Mean(totals);
    stats.Median = Median(totals);
    stats.Sd = stats.Skewness = stats.Kurtosis = kUndefined;
    stats.Cic = stats.ErrorRatio = stats.StandardError = kUndefined;
    stats.Items.reserve(asked.size());
    double itemSquares = 0;
    for (size_t q = 0; q < asked.size(); ++q) {
        double squares = 0;
        stats.Items.push_back(ItemStats(asked[q], chosen, q, totals, squares));
        itemSquares += squares;
    }
    if (n < 2)
        return stats;
    const TCentralSums sums = CentralSums(totals, stats.Mean);
    stats.Sd = std::sqrt(sums.Squares / static_cast<double>(n - 1));
    if (n > 2)
        ShapeAndConsistency(stats, sums, n, itemSquares);
    return stats;
}
