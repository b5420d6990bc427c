// The accuracy and speed of reading answer sheets, on pages this program
// prints, fills in as students do and distorts as scanners and phones do.
// Run once for a report:  testarion_scanbench [pages per row, default 150]
#include "SheetSimulator.h"
#include "scan/SheetBatch.h"
#include "scan/SheetReader.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>

namespace {

struct TProfile
{
    const char* Name;
    int Dpi;
    double MaxRotation;
    double MaxTilt;
    double Blur;
    double Noise;
    bool UnevenLight;
    int JpegLow, JpegHigh;  // 0, 0 for none
    bool FoldedCorner;
    bool Phone;
};

const TProfile kProfiles[] = {
    {"scanner 300 dpi", 300, 2, 0, 0, 3, false, 0, 0, false, false},
    {"scanner 150 dpi", 150, 2, 0, 0, 3, false, 0, 0, false, false},
    {"scanner 600 dpi", 600, 1, 0, 0, 3, false, 0, 0, false, false},
    {"scanner, turned up to 15°", 300, 15, 0, 0, 3, false, 0, 0, false, false},
    {"scanner, JPEG 30–95", 300, 2, 0, 0.6, 3, false, 30, 95, false, false},
    {"scanner, upside down", 200, 182, 0, 0, 3, false, 0, 0, false, false},
    {"phone, tilt ≤30°, light, blur, noise, JPEG", 200, 15, 30, 1.0, 6, true, 50, 90, false, true},
    {"phone, folded corner", 200, 15, 20, 0.8, 6, true, 60, 90, true, true},
};

// What a student does with one question, and the letter meant.
struct TIntent
{
    std::vector<TStudentMark> Marks;
    int Meant = -1;  // printed letter, -1 for none
};

TIntent Student(int row, int answers, std::mt19937& random)
{
    const int meant = std::uniform_int_distribution<int>(0, answers - 1)(random);
    const int other = (meant + 1 + std::uniform_int_distribution<int>(0, answers - 2)(random)) % answers;
    const int roll = std::uniform_int_distribution<int>(0, 99)(random);
    TIntent intent;
    intent.Meant = meant;
    if (roll < 70)
        intent.Marks = {{row, meant, TPenMark::Full}};
    else if (roll < 78)
        intent.Marks = {{row, meant, TPenMark::Partial}};
    else if (roll < 83)
        intent.Marks = {{row, meant, TPenMark::LightPencil}};
    else if (roll < 88)
        intent.Marks = {{row, other, TPenMark::Full}, {row, meant, TPenMark::Circled}};
    else if (roll < 92)
        intent.Marks = {{row, other, TPenMark::Erased}, {row, meant, TPenMark::Full}};
    else if (roll < 95)
        intent.Marks = {{row, meant, TPenMark::Cross}};
    else if (roll < 97)
        intent.Marks = {{row, meant, TPenMark::Tick}};
    else
        intent.Meant = -1;
    return intent;
}

struct TTally
{
    int Pages = 0, Unreadable = 0, Questions = 0, Right = 0, Flagged = 0, WrongUnflagged = 0;
    int Numbers = 0, NumbersRight = 0, NumbersFlagged = 0, NumbersWrong = 0;
    double ReadSeconds = 0;
};

double Uniform(std::mt19937& random, double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(random);
}

void RunProfile(const TProfile& profile, int pages, std::mt19937& random, TTally& tally)
{
    for (int n = 0; n < pages; ++n) {
        const int answers = std::uniform_int_distribution<int>(3, 5)(random);
        std::vector<TSheetQuestion> rows;
        for (int q = 0; q < 30; ++q) {
            TSheetQuestion row{q, {}};
            for (int a = 0; a < answers; ++a)
                row.Answers.push_back(a);
            std::shuffle(row.Answers.begin(), row.Answers.end(), random);
            rows.push_back(row);
        }
        std::shuffle(rows.begin(), rows.end(), random);
        const TSheetPage page = PlanSheet("0123456789ABCDEF", 'A', n + 1,
                                          n % 4 == 3 ? TPaper::Letter : TPaper::A4, rows).front();
        TStudentWork work;
        std::vector<int> meant;
        for (int q = 0; q < 30; ++q) {
            const TIntent intent = Student(q, answers, random);
            work.Marks.insert(work.Marks.end(), intent.Marks.begin(), intent.Marks.end());
            meant.push_back(intent.Meant);
        }
        const int number = std::uniform_int_distribution<int>(1, 35)(random);
        work.Number = (number < 10 ? "0" : "") + std::to_string(number);
        work.StrayDots = std::uniform_int_distribution<int>(0, 6)(random);
        work.Smudge = std::uniform_int_distribution<int>(0, 4)(random) == 0;

        TDistortion distortion;
        distortion.Rotation = Uniform(random, -profile.MaxRotation, profile.MaxRotation);
        if (profile.MaxRotation > 90)
            distortion.Rotation = 180 + Uniform(random, -2, 2);
        distortion.Tilt = profile.MaxTilt > 0 ? Uniform(random, profile.MaxTilt / 3, profile.MaxTilt) : 0;
        distortion.Blur = profile.Blur;
        distortion.Noise = profile.Noise;
        distortion.UnevenLight = profile.UnevenLight;
        distortion.JpegQuality = profile.JpegHigh > 0 ? std::uniform_int_distribution<int>(profile.JpegLow, profile.JpegHigh)(random) : 0;
        distortion.FoldedCorner = profile.FoldedCorner;
        const cv::Mat picture = Distorted(FilledPage(page, profile.Dpi, work, random), distortion, random);

        const auto start = std::chrono::steady_clock::now();
        const TPageReading reading = ReadSheetPage(picture);
        tally.ReadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++tally.Pages;
        tally.Questions += 30;
        ++tally.Numbers;
        if (!reading.Readable) {
            ++tally.Unreadable;
            tally.Flagged += 30;
            ++tally.NumbersFlagged;
            continue;
        }
        for (size_t q = 0; q < reading.Rows.size(); ++q) {
            const TRowDecision& decision = reading.Rows[q].Decision;
            const bool right = meant[q] < 0 ? decision.Marked.empty()
                                            : decision.Marked == std::vector<int>{meant[q]};
            if (decision.Doubtful)
                ++tally.Flagged;
            else if (right)
                ++tally.Right;
            else
                ++tally.WrongUnflagged;
        }
        if (reading.StudentDoubtful)
            ++tally.NumbersFlagged;
        else if (reading.Student == work.Number)
            ++tally.NumbersRight;
        else
            ++tally.NumbersWrong;
    }
}

double Percent(int part, int whole)
{
    return whole > 0 ? 100.0 * part / whole : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 150;
    std::mt19937 random(2026);
    std::printf("| pages | set | unreadable | right | flagged | wrong, unflagged | number right / flagged / wrong | ms per page |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    TTally scanner, phone;
    for (const TProfile& profile : kProfiles) {
        TTally tally;
        RunProfile(profile, profile.Dpi >= 600 ? std::max(1, pages / 5) : pages, random, tally);
        std::printf("| %d | %s | %d | %.2f %% | %.2f %% | %.3f %% | %d / %d / %d | %.0f |\n", tally.Pages,
                    profile.Name, tally.Unreadable, Percent(tally.Right, tally.Questions),
                    Percent(tally.Flagged, tally.Questions), Percent(tally.WrongUnflagged, tally.Questions),
                    tally.NumbersRight, tally.NumbersFlagged, tally.NumbersWrong,
                    1000 * tally.ReadSeconds / std::max(1, tally.Pages));
        std::fflush(stdout);
        TTally& total = profile.Phone ? phone : scanner;
        total.Questions += tally.Questions;
        total.Right += tally.Right;
        total.Flagged += tally.Flagged;
        total.WrongUnflagged += tally.WrongUnflagged;
    }
    for (const auto& [name, total] : {std::pair<const char*, TTally&>{"all scanner-like", scanner},
                                      std::pair<const char*, TTally&>{"all phone-like", phone}})
        std::printf("| | %s | | %.2f %% | %.2f %% | %.3f %% | | |\n", name, Percent(total.Right, total.Questions),
                    Percent(total.Flagged, total.Questions), Percent(total.WrongUnflagged, total.Questions));
    return 0;
}
