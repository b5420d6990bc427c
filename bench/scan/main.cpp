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
    int Style = 0;   // index in kStyles
};

const char* const kStyles[] = {"full box", "60 % filled", "light pencil", "filled and circled change",
                               "erased, another filled", "a cross", "a tick", "left empty"};
constexpr int kStyleCount = 8;

struct TCount
{
    int Questions = 0, Right = 0, Flagged = 0, Wrong = 0;
};
TCount gByStyle[2][kStyleCount];  // scanner-like, phone-like

TIntent Student(int row, int answers, std::mt19937& random)
{
    const int meant = std::uniform_int_distribution<int>(0, answers - 1)(random);
    const int other = (meant + 1 + std::uniform_int_distribution<int>(0, answers - 2)(random)) % answers;
    const int roll = std::uniform_int_distribution<int>(0, 99)(random);
    TIntent intent;
    intent.Meant = meant;
    const int bounds[kStyleCount] = {70, 78, 83, 88, 92, 95, 97, 100};
    while (roll >= bounds[intent.Style])
        ++intent.Style;
    switch (intent.Style) {
    case 0: intent.Marks = {{row, meant, TPenMark::Full}}; break;
    case 1: intent.Marks = {{row, meant, TPenMark::Partial}}; break;
    case 2: intent.Marks = {{row, meant, TPenMark::LightPencil}}; break;
    case 3: intent.Marks = {{row, other, TPenMark::Full}, {row, meant, TPenMark::Circled}}; break;
    case 4: intent.Marks = {{row, other, TPenMark::Erased}, {row, meant, TPenMark::Full}}; break;
    case 5: intent.Marks = {{row, meant, TPenMark::Cross}}; break;
    case 6: intent.Marks = {{row, meant, TPenMark::Tick}}; break;
    default: intent.Meant = -1; break;
    }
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
        std::vector<int> meant, style;
        for (int q = 0; q < 30; ++q) {
            const TIntent intent = Student(q, answers, random);
            work.Marks.insert(work.Marks.end(), intent.Marks.begin(), intent.Marks.end());
            meant.push_back(intent.Meant);
            style.push_back(intent.Style);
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
            TCount& count = gByStyle[profile.Phone ? 1 : 0][style[q]];
            ++count.Questions;
            if (decision.Doubtful) {
                ++tally.Flagged;
                ++count.Flagged;
            } else if (right) {
                ++tally.Right;
                ++count.Right;
            } else {
                ++tally.WrongUnflagged;
                ++count.Wrong;
            }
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
    std::printf("\n| how the box was marked | scanner: right / flagged / wrong | phone: right / flagged / wrong |\n|---|---|---|\n");
    for (int style = 0; style < kStyleCount; ++style) {
        const TCount& a = gByStyle[0][style];
        const TCount& b = gByStyle[1][style];
        std::printf("| %s | %.2f / %.2f / %.3f %% | %.2f / %.2f / %.3f %% |\n", kStyles[style],
                    Percent(a.Right, a.Questions), Percent(a.Flagged, a.Questions), Percent(a.Wrong, a.Questions),
                    Percent(b.Right, b.Questions), Percent(b.Flagged, b.Questions), Percent(b.Wrong, b.Questions));
    }
    return 0;
}
