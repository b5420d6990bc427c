/*
 * Builds the ready-made grade scales, recognises when a test's ranges are one of them, and checks
 * and writes a teacher's own scale. Every bound is read through WholeNumber, so presets, matching
 * and checking agree on what a bound is. ApplyGradeScale runs GradeScaleProblems against the
 * test's MaximumPoints and replaces the ranges only when nothing is wrong. Messages are built in
 * UTF-8 and converted with Utf8ToCp1250 before they are returned.
 */
#include "model/GradeScale.h"

#include "model/Cp1250.h"
#include "model/Scoring.h"

#include <optional>

namespace {

// The grades of the six-grade school scale, lowest first.
const char* const kSchoolGrades[] = {"niedostateczny (1)", "dopuszczający (2)", "dostateczny (3)",
                                     "dobry (4)",          "bardzo dobry (5)",  "celujący (6)"};

// A 1–6 scale from the lowest percent of grades 2 to 6.
TGradePreset SchoolScale(const int (&lowest)[5])
{
    // For example lowest {30, 50, 75, 90, 96} gives 0–29, 30–49, 50–74, 75–89, 90–95 and 96–100:
    // each upper bound is one below the next grade's lowest, and the last ends at 100.
    TGradePreset preset;
    preset.Name = Utf8ToCp1250("oceny 1–6 (od " + std::to_string(lowest[0]) + ", "
                               + std::to_string(lowest[1]) + ", " + std::to_string(lowest[2]) + ", "
                               + std::to_string(lowest[3]) + ", " + std::to_string(lowest[4]) + " %)");
    int lower = 0;
    for (int grade = 0; grade < 6; ++grade) {
        const int upper = grade < 5 ? lowest[grade] - 1 : 100;
        preset.Ranges.push_back({std::to_string(lower), std::to_string(upper),
                                 Utf8ToCp1250(kSchoolGrades[grade])});
        lower = upper + 1;
    }
    return preset;
}

std::vector<TGradePreset> MakePresets()
{
    std::vector<TGradePreset> presets;
    // Pass/fail comes first, so its index is 0, which FindGradePreset treats apart.
    presets.push_back({"zaliczony / niezaliczony",
                       {{"0", "59", "Test niezaliczony"}, {"60", "100", "Test zaliczony"}}});
    presets.push_back(SchoolScale({30, 50, 75, 90, 96}));
    presets.push_back(SchoolScale({40, 55, 75, 90, 98}));
    presets.push_back(SchoolScale({35, 50, 70, 85, 95}));
    return presets;
}

// A bound as the scale takes it: decimal digits only, blanks around them
// allowed, and small enough for any test.
std::optional<int64_t> WholeNumber(const std::string& text)
{
    const std::string digits = Trim(text);
    // At most nine digits keeps a value below 10^9, so the parse and later sums never overflow; no
    // sign is accepted, so a bound is never negative.
    if (digits.empty() || digits.size() > 9)
        return std::nullopt;
    int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A 1-based row label that starts a message.
std::string Row(size_t index)
{
    return "Wiersz " + std::to_string(index + 1) + ": ";
}

std::string Span(int64_t from, int64_t to)
{
    // One value when the span holds a single result, e.g. "5", otherwise e.g. "5–7".
    return from == to ? std::to_string(from) : std::to_string(from) + "–" + std::to_string(to);
}

} // namespace

const std::vector<TGradePreset>& GradePresets()
{
    // Built once on first call; every caller gets a reference to the same vector.
    static const std::vector<TGradePreset> presets = MakePresets();
    return presets;
}

int FindGradePreset(const std::vector<TScoreRange>& ranges, bool percentage)
{
    // A scale in points never matches a preset.
    if (!percentage)
        return -1;
    const std::vector<TGradePreset>& presets = GradePresets();
    for (size_t p = 0; p < presets.size(); ++p) {
        const std::vector<TScoreRange>& own = presets[p].Ranges;
        // The ranges must match the preset row for row, in count and order.
        bool same = own.size() == ranges.size();
        for (size_t i = 0; same && i < own.size(); ++i) {
            const std::optional<int64_t> lower = WholeNumber(ranges[i].LowerBound);
            const std::optional<int64_t> upper = WholeNumber(ranges[i].UpperBound);
            // Pass/fail asks only that its two ranges meet between 0 and
            // 100; the other scales are their numbers.
            const std::optional<int64_t> previousUpper =
                i > 0 ? WholeNumber(ranges[i - 1].UpperBound) : std::nullopt;
            // For pass/fail only the ends are fixed at 0 and 100, and the pass row must start one
            // after the fail row's upper bound, e.g. 0–49 with 50–100 is still preset 0; every
            // bound of the other presets must equal the preset's.
            const bool lowerFits = p == 0 && i > 0 ? lower && previousUpper && *lower == *previousUpper + 1
                                                   : lower == WholeNumber(own[i].LowerBound);
            const bool upperFits = p == 0 && i + 1 < own.size() ? upper.has_value()
                                                               : upper == WholeNumber(own[i].UpperBound);
            // Grades are compared after trimming, byte for byte with the preset's text.
            same = lowerFits && upperFits && Trim(ranges[i].Description) == own[i].Description;
        }
        if (same)
            return static_cast<int>(p);
    }
    return -1;
}

int64_t MaximumPoints(const TTest& test)
{
    int64_t maximum = 0;
    // Only QuestionsToAsk is counted, each adding its BestScore.
    for (const TAskedQuestion& question : QuestionsToAsk(test))
        maximum += BestScore(question);
    return maximum;
}

std::vector<std::string> GradeScaleProblems(const std::vector<TScoreRange>& ranges, bool percentage,
                                            int64_t maximumPoints)
{
    std::vector<std::string> problems;
    // With no rows this is the only problem, since the end check below needs a readable row.
    if (ranges.empty()) {
        problems.push_back("Skala ocen nie ma żadnego wiersza.");
    }
    const int64_t top = percentage ? 100 : maximumPoints;
    const std::string unit = percentage ? " %" : " pkt";

    // The last row whose bounds could be read, to check the next one against.
    std::optional<size_t> previous;
    int64_t previousLower = 0;
    int64_t previousUpper = 0;
    for (size_t i = 0; i < ranges.size(); ++i) {
        const std::optional<int64_t> lower = WholeNumber(ranges[i].LowerBound);
        const std::optional<int64_t> upper = WholeNumber(ranges[i].UpperBound);
        if (!lower)
            problems.push_back(Row(i) + "„od” musi być liczbą całkowitą, 0 lub większą.");
        if (!upper)
            problems.push_back(Row(i) + "„do” musi być liczbą całkowitą, 0 lub większą.");
        if (Trim(ranges[i].Description).empty())
            problems.push_back(Row(i) + "brak oceny.");
        // A row with an unreadable bound is reported but left out of the order checks; the next
        // readable row is compared with the last readable one.
        if (!lower || !upper)
            continue;
        if (*lower > *upper)
            problems.push_back(Row(i) + "„od” jest większe niż „do”.");
        // The first readable row must start at 0. A later row not above the previous lower bound
        // is out of order, one not above the previous upper overlaps, and one more than a step
        // past it leaves a gap, e.g. 0–49 then 52–100 reports 50–51 missing.
        if (!previous) {
            if (*lower != 0)
                problems.push_back("Skala musi zaczynać się od 0" + unit + ".");
        } else if (*lower <= previousLower) {
            problems.push_back("Wiersze " + std::to_string(*previous + 1) + " i " + std::to_string(i + 1)
                               + " nie są w kolejności rosnącej.");
        } else if (*lower <= previousUpper) {
            problems.push_back("Wiersze " + std::to_string(*previous + 1) + " i " + std::to_string(i + 1)
                               + " zachodzą na siebie (" + Span(*lower, previousUpper) + unit + ").");
        } else if (*lower > previousUpper + 1) {
            problems.push_back("Między wierszami " + std::to_string(*previous + 1) + " i "
                               + std::to_string(i + 1) + " brakuje wyników "
                               + Span(previousUpper + 1, *lower - 1) + unit + ".");
        }
        previous = i;
        previousLower = *lower;
        previousUpper = *upper;
    }
    // The last readable row must end exactly at the top: 100 for percent, or the test's maximum
    // points.
    if (previous && previousUpper != top)
        problems.push_back("Skala musi kończyć się na " + std::to_string(top) + unit
                           + (percentage ? "" : ", najwięcej, ile można zdobyć w teście") + ".");
    for (std::string& problem : problems)
        problem = Utf8ToCp1250(problem);
    return problems;
}

std::vector<TScoreRange> GradeScaleOf(const TTest& test)
{
    std::vector<TScoreRange> ranges;
    // Null entries in test.Ranges are skipped.
    for (const auto& range : test.Ranges)
        if (range)
            ranges.push_back(*range);
    return ranges;
}

std::vector<std::string> ApplyGradeScale(TTest& test, const std::vector<TScoreRange>& ranges,
                                         bool percentage)
{
    std::vector<std::string> problems = GradeScaleProblems(ranges, percentage, MaximumPoints(test));
    if (!problems.empty())
        return problems;
    // The old ranges are cleared only once the scale has passed, so a rejected scale leaves the
    // test as it was; RangeCount is zeroed with the list.
    test.Ranges.clear();
    test.RangeCount = 0;
    for (const TScoreRange& range : ranges)
        *test.AddRange() = range;
    test.Percentage = percentage;
    return problems;
}
