/*
 * Turns a class's statistics into the text that the results view, the report and the CSV show.
 * Figure and PercentText format numbers in the Polish way and give a dash for NaN. QuestionFlags
 * checks a question's facility, discrimination and answer shares against fixed thresholds.
 * TestStatisticLines pairs each test statistic with a reading chosen by range. QuestionLines pairs
 * the asked questions with the item statistics by position. MostAnswers and ShareText let callers
 * lay out the same answer columns for questions whose answer counts differ.
 */
#include "app/ResultsReading.h"

#include "model/Scoring.h"
#include "text/Cp1250.h"

#include <QLocale>

#include <algorithm>

#include <cmath>

namespace {

// The readings of the Open University, which Moodle's report follows.
constexpr double kTooEasy = 0.95;
// Facility, discrimination and shares are fractions of 1 here. The two CIC bounds below are in
// percent, which is the unit TestStatisticLines prints Cic in, with a "%" after it.
constexpr double kTooHard = 0.05;
constexpr double kWeakDiscrimination = 0.20;
constexpr double kDrawingDistractor = 0.40;
constexpr double kSatisfactoryCic = 75;
constexpr double kUnsatisfactoryCic = 64;

// Turns an answer position into its letter for the flag texts; position 0 is the first letter.
QString Letter(int index)
{
    return QString::fromStdString(AnswerLetter(index));
}

// NaN is checked first because every comparison with NaN is false, so a NaN would otherwise reach
// the last, "unsatisfactory" reading. Example: 70 is at least 64 but below 75, so it reads as
// borderline.
QString CicReading(double cic)
{
    if (std::isnan(cic))
        return QStringLiteral("nie da się obliczyć: potrzeba co najmniej 3 podejść, 2 pytań i różnych wyników");
    if (cic >= kSatisfactoryCic)
        return QStringLiteral("zadowalająca (powyżej 75 %): pytania mierzą to samo, wyniki są wiarygodne");
    if (cic >= kUnsatisfactoryCic)
        return QStringLiteral("na granicy: warto poprawić lub wymienić pytania, które słabo różnicują");
    return QStringLiteral("niezadowalająca (poniżej 64 %): wynik ucznia w dużej mierze zależy od przypadku");
}

// Beyond ±0.5 the scores lean to one side; for example, 0.3 falls through both tests and reads as
// roughly even.
QString SkewnessReading(double skewness)
{
    if (std::isnan(skewness))
        return QStringLiteral("nie da się obliczyć: potrzeba co najmniej 3 podejść o różnych wynikach");
    if (skewness > 0.5)
        return QStringLiteral("więcej wyników niskich: test był raczej trudny");
    if (skewness < -0.5)
        return QStringLiteral("więcej wyników wysokich: test był raczej łatwy");
    return QStringLiteral("wyniki rozkładają się mniej więcej równo wokół średniej");
}

// Values from -1 to 1 inclusive read as a typical spread; NaN is caught first, as in CicReading.
QString KurtosisReading(double kurtosis)
{
    if (std::isnan(kurtosis))
        return QStringLiteral("nie da się obliczyć: potrzeba co najmniej 4 podejść o różnych wynikach");
    if (kurtosis > 1)
        return QStringLiteral("wyniki skupione blisko średniej");
    if (kurtosis < -1)
        return QStringLiteral("wyniki szeroko rozrzucone, bez wyraźnego środka");
    return QStringLiteral("rozrzut wyników typowy");
}

} // namespace

// The Polish locale gives a comma as the decimal separator. For example, 12.34 with the default 1
// decimal becomes "12,3".
QString Figure(double value, int decimals)
{
    if (std::isnan(value))
        return QStringLiteral("–");
    return QLocale(QLocale::Polish, QLocale::Poland).toString(value, 'f', decimals);
}

// Rounds to a whole percent with lround, which rounds halves away from zero: 0.125 gives 12.5,
// then "13 %". No locale is used, because the result is an integer.
QString PercentText(double fraction)
{
    if (std::isnan(fraction))
        return QStringLiteral("–");
    return QStringLiteral("%1 %").arg(std::lround(fraction * 100));
}

QStringList QuestionFlags(const TItemStats& item, const std::vector<int>& correct, int attempts)
{
    // Without a right answer nothing else about the question means much.
    if (correct.empty())
        return {QStringLiteral("żadna odpowiedź nie daje punktów")};
    // An empty list with zero attempts means that no share or index is judged when there were no
    // readings.
    QStringList flags;
    if (attempts == 0)
        return flags;
    // Only one of "too easy" and "too hard" can apply. A facility between 0.05 and 0.95 exclusive
    // adds neither.
    if (item.Facility >= kTooEasy)
        flags << QStringLiteral("za łatwe");
    else if (item.Facility <= kTooHard)
        flags << QStringLiteral("za trudne");
    // A negative index comes before the weak-discrimination test, so a question gets at most one
    // discrimination flag.
    if (item.DiscriminationIndex < 0)
        flags << QStringLiteral("słabsi odpowiadają lepiej niż mocniejsi – sprawdź klucz");
    else if (item.DiscriminationIndex < kWeakDiscrimination)
        flags << QStringLiteral("słabo różnicuje");
    // The best share among the right answers is the bar a wrong answer must not beat. Example:
    // right A at 30 % and wrong B at 35 % flags B, even though B is below 40 %.
    double rightShare = 0;
    for (int answer : correct)
        rightShare = std::max(rightShare, item.AnswerShares[static_cast<size_t>(answer)]);
    // The last share is the unanswered one, so it is left out of the answers checked.
    const int answers = static_cast<int>(item.AnswerShares.size()) - 1;
    // Each wrong answer gets at most one flag. A share of 0 can never be 0.40 or more, nor above
    // rightShare, which is at least 0, so it always reaches the "nobody chose it" branch.
    for (int answer = 0; answer < answers; ++answer) {
        if (std::find(correct.begin(), correct.end(), answer) != correct.end())
            continue;
        const double share = item.AnswerShares[static_cast<size_t>(answer)];
        // A wrong answer that draws many, or more than the right one, is
        // often a question read another way than meant.
        if (share >= kDrawingDistractor || share > rightShare)
            flags << QStringLiteral("odpowiedź %1 wybrało %2 – sprawdź treść")
                         .arg(Letter(answer), PercentText(share));
        else if (share == 0)
            flags << QStringLiteral("nikt nie wybrał %1").arg(Letter(answer));
    }
    return flags;
}

int64_t TestMaximum(const TTest& test)
{
    // Sums BestScore over QuestionsToAsk(test) in a 64-bit total.
    int64_t maximum = 0;
    for (const TAskedQuestion& question : QuestionsToAsk(test))
        maximum += BestScore(question);
    return maximum;
}

std::vector<StatisticLine> TestStatisticLines(const TTestStats& stats, int64_t maximum)
{
    // The nine lines come out in a fixed order, which the statistics tab and any other caller show
    // as given.
    const double top = static_cast<double>(maximum);
    const QString points = QStringLiteral("%1 pkt");
    return {
        {QStringLiteral("Liczba podejść"), QString::number(stats.Attempts), QString()},
        {QStringLiteral("Średnia"),
         QStringLiteral("%1 pkt z %2 (%3)")
             .arg(Figure(stats.Mean))
             .arg(maximum)
             .arg(PercentText(maximum > 0 ? stats.Mean / top : std::nan(""))),
         QStringLiteral("przeciętny wynik klasy")},
        {QStringLiteral("Mediana"), points.arg(Figure(stats.Median)),
         QStringLiteral("połowa uczniów ma tyle lub więcej")},
        {QStringLiteral("Odchylenie standardowe"), points.arg(Figure(stats.Sd)),
         QStringLiteral("o tyle typowy wynik różni się od średniej")},
        {QStringLiteral("Skośność"), Figure(stats.Skewness, 2), SkewnessReading(stats.Skewness)},
        {QStringLiteral("Kurtoza"), Figure(stats.Kurtosis, 2), KurtosisReading(stats.Kurtosis)},
        {QStringLiteral("Spójność testu (CIC)"),
         std::isnan(stats.Cic) ? Figure(stats.Cic) : QStringLiteral("%1 %").arg(Figure(stats.Cic)),
         CicReading(stats.Cic)},
        {QStringLiteral("Współczynnik błędu"),
         std::isnan(stats.ErrorRatio) ? Figure(stats.ErrorRatio)
                                      : QStringLiteral("%1 %").arg(Figure(stats.ErrorRatio)),
         QStringLiteral("jaka część rozrzutu wyników jest dziełem przypadku")},
        {QStringLiteral("Błąd standardowy"),
         std::isnan(stats.StandardError) ? Figure(stats.StandardError)
                                         : QStringLiteral("± %1 pkt").arg(Figure(stats.StandardError)),
         QStringLiteral("o tyle wynik ucznia może odbiegać od tego, co naprawdę umie")},
    };
}

std::vector<QuestionLine> QuestionLines(const TTest& test, const TTestStats& stats)
{
    std::vector<QuestionLine> lines;
    const std::vector<TAskedQuestion> asked = QuestionsToAsk(test);
    // Stops at the shorter of the asked questions and stats.Items, so item statistics for fewer
    // questions give fewer lines. Index q is taken as the same question in both lists.
    for (size_t q = 0; q < asked.size() && q < stats.Items.size(); ++q) {
        const TItemStats& item = stats.Items[q];
        QuestionLine line;
        line.Index = static_cast<int>(q);
        // The text is converted from CP1250, and simplified() collapses line breaks and runs of
        // spaces so it fits on one table row.
        line.Text = FromCp1250(asked[q].Question->Text).simplified();
        line.Facility = item.Facility;
        line.Discrimination = item.DiscriminationIndex;
        line.Efficiency = item.DiscriminativeEfficiency;
        line.Shares = item.AnswerShares;
        line.Correct = CorrectAnswers(asked[q]);
        line.Flags = QuestionFlags(item, line.Correct, stats.Attempts);
        lines.push_back(std::move(line));
    }
    return lines;
}

int MostAnswers(const std::vector<QuestionLine>& lines)
{
    // Leaves out each line's trailing unanswered slot. No lines, or lines with empty Shares, give
    // 0.
    int most = 0;
    for (const QuestionLine& line : lines)
        most = std::max(most, static_cast<int>(line.Shares.size()) - 1);
    return most;
}

QString ShareText(const QuestionLine& line, int answer)
{
    // Positions at or past the unanswered slot give an empty cell. Example: Shares of size 4 hold
    // 3 answers, so answer 3 gives 4 ≥ 4, which is empty.
    if (answer < 0 || answer + 1 >= static_cast<int>(line.Shares.size()))
        return QString();
    const QString share = PercentText(line.Shares[static_cast<size_t>(answer)]);
    const bool right = std::find(line.Correct.begin(), line.Correct.end(), answer) != line.Correct.end();
    return right ? share + QStringLiteral(" ✓") : share;
}
