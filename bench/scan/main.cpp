// The accuracy and speed of reading answer sheets, on pages this program
// prints, fills in as students do and distorts as scanners and phones do.
// Run once for a report:  testarion_scanbench [pages per row, default 150]
//
// A question counts as right when the letters the reader proposes are the
// letters the student meant, whether or not it asks a person to look:
// flagged and wrong-and-unflagged are counted beside it. The time is the
// processor time of one thread, decoding the picture file included.
#include "SheetSimulator.h"
#include "scan/SheetBatch.h"
#include "scan/SheetReader.h"

#include <QGuiApplication>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <ctime>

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
    int JpegLow, JpegHigh;  // 0, 0 for a lossless PNG
    bool FoldedCorner;
    bool Phone;
};

const TProfile kProfiles[] = {
    {"scanner 300 dpi", 300, 2, 0, 0, 3, false, 0, 0, false, false},
    {"scanner 150 dpi", 150, 2, 0, 0, 3, false, 0, 0, false, false},
    {"scanner 600 dpi", 600, 1, 0, 0, 3, false, 0, 0, false, false},
    {"scanner, turned up to 15°", 300, 15, 0, 0, 3, false, 0, 0, false, false},
    {"scanner, blur, JPEG 30–95", 300, 2, 0, 0.6, 3, false, 30, 95, false, false},
    {"scanner, upside down", 200, 182, 0, 0, 3, false, 0, 0, false, false},
    {"phone, tilt ≤30°, light and shadow, blur, noise, JPEG 30–95", 200, 15, 30, 1.0, 6, true, 30, 95, false, true},
    {"phone, folded corner", 200, 15, 20, 0.8, 6, true, 60, 90, true, true},
};

// The class imagined: the sheet says "Zamaluj kratkę" and most of a class
// does just that; the rest are the habits teachers meet on every pile.
// Per mille of questions; the per-style rows let a reader weigh any other mix.
struct TStyle
{
    const char* Name;
    int PerMille;
};
const TStyle kStyles[] = {
    {"full box", 820},                   // as the sheet asks
    {"60 % filled", 50},                 // in a hurry
    {"light pencil", 50},                // a hard pencil, pressed lightly
    {"a cross", 30},                     // the habit of other tests' sheets
    {"a tick", 20},                      // likewise
    {"filled and circled change", 10},   // a change of mind, by the printed rule
    {"erased, another filled", 10},      // a change of mind, with an eraser
    {"left empty", 10},                  // did not know
};
constexpr int kStyleCount = int(std::size(kStyles));
// Per page: stray dots of a pen resting on the paper, a smudge of a hand.
constexpr int kStrayDotsPercent = 30;
constexpr int kSmudgePercent = 15;

// What a student does with one question, and the letter meant.
struct TIntent
{
    std::vector<TStudentMark> Marks;
    int Meant = -1;  // printed letter, -1 for none
    int Style = 0;   // index in kStyles
};

struct TCount
{
    int Questions = 0, Right = 0, Flagged = 0, WrongUnflagged = 0;
    void Add(bool right, bool flagged)
    {
        ++Questions;
        Right += right ? 1 : 0;
        Flagged += flagged ? 1 : 0;
        WrongUnflagged += !right && !flagged ? 1 : 0;
    }
    void Add(const TCount& other)
    {
        Questions += other.Questions;
        Right += other.Right;
        Flagged += other.Flagged;
        WrongUnflagged += other.WrongUnflagged;
    }
};

struct TTally
{
    int Pages = 0, Unreadable = 0;
    TCount Answers;
    int NumbersRight = 0, NumbersFlagged = 0, NumbersWrong = 0;
    double Seconds = 0;
    double Seconds300 = 0;  // of pages at 300 dpi
    int Pages300 = 0;
    void Add(const TTally& other)
    {
        Pages += other.Pages;
        Unreadable += other.Unreadable;
        Answers.Add(other.Answers);
        NumbersRight += other.NumbersRight;
        NumbersFlagged += other.NumbersFlagged;
        NumbersWrong += other.NumbersWrong;
        Seconds += other.Seconds;
        Seconds300 += other.Seconds300;
        Pages300 += other.Pages300;
    }
};

TCount gByStyle[2][kStyleCount];  // scanner-like, phone-like
TCount gStrayDots[2], gSmudge[2];

int Roll(std::mt19937& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

double Uniform(std::mt19937& random, double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(random);
}

TIntent Student(int row, int answers, std::mt19937& random)
{
    const int meant = Roll(random, 0, answers - 1);
    const int other = (meant + 1 + Roll(random, 0, answers - 2)) % answers;
    TIntent intent;
    intent.Meant = meant;
    for (int roll = Roll(random, 0, 999); roll >= kStyles[intent.Style].PerMille; ++intent.Style)
        roll -= kStyles[intent.Style].PerMille;
    switch (intent.Style) {
    case 0: intent.Marks = {{row, meant, TPenMark::Full}}; break;
    case 1: intent.Marks = {{row, meant, TPenMark::Partial}}; break;
    case 2: intent.Marks = {{row, meant, TPenMark::LightPencil}}; break;
    case 3: intent.Marks = {{row, meant, TPenMark::Cross}}; break;
    case 4: intent.Marks = {{row, meant, TPenMark::Tick}}; break;
    case 5: intent.Marks = {{row, other, TPenMark::Full}, {row, meant, TPenMark::Circled}}; break;
    case 6: intent.Marks = {{row, other, TPenMark::Erased}, {row, meant, TPenMark::Full}}; break;
    default: intent.Meant = -1; break;
    }
    return intent;
}

double ThreadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

void RunProfile(const TProfile& profile, int pages, std::mt19937& random, TTally& tally)
{
    const int set = profile.Phone ? 1 : 0;
    for (int n = 0; n < pages; ++n) {
        const int answers = Roll(random, 3, 5);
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
        const int number = Roll(random, 1, 35);
        work.Number = (number < 10 ? "0" : "") + std::to_string(number);
        work.StrayDots = Roll(random, 0, 99) < kStrayDotsPercent ? Roll(random, 1, 6) : 0;
        work.Smudge = Roll(random, 0, 99) < kSmudgePercent;

        TDistortion distortion;
        distortion.Rotation = Uniform(random, -profile.MaxRotation, profile.MaxRotation);
        if (profile.MaxRotation > 90)
            distortion.Rotation = 180 + Uniform(random, -2, 2);
        distortion.Tilt = profile.MaxTilt > 0 ? Uniform(random, profile.MaxTilt / 3, profile.MaxTilt) : 0;
        distortion.Blur = profile.Blur;
        distortion.Noise = profile.Noise;
        distortion.UnevenLight = profile.UnevenLight;
        distortion.FoldedCorner = profile.FoldedCorner;
        // The picture as its file holds it; JPEG quality is applied here.
        std::vector<uchar> file;
        const cv::Mat picture = Distorted(FilledPage(page, profile.Dpi, work, random), distortion, random);
        if (profile.JpegHigh > 0)
            cv::imencode(".jpg", picture, file, {cv::IMWRITE_JPEG_QUALITY, Roll(random, profile.JpegLow, profile.JpegHigh)});
        else
            cv::imencode(".png", picture, file, {cv::IMWRITE_PNG_COMPRESSION, 1});

        const double start = ThreadSeconds();
        const TPageReading reading = ReadSheetPage(cv::imdecode(file, cv::IMREAD_GRAYSCALE));
        const double seconds = ThreadSeconds() - start;
        tally.Seconds += seconds;
        if (profile.Dpi == 300) {
            tally.Seconds300 += seconds;
            ++tally.Pages300;
        }
        ++tally.Pages;
        if (!reading.Readable) {
            ++tally.Unreadable;
            ++tally.NumbersFlagged;
            for (int q = 0; q < 30; ++q) {
                tally.Answers.Add(false, true);
                gByStyle[set][style[size_t(q)]].Add(false, true);
            }
            continue;
        }
        for (size_t q = 0; q < reading.Rows.size(); ++q) {
            const TRowDecision& decision = reading.Rows[q].Decision;
            const bool right = meant[q] < 0 ? decision.Marked.empty() : decision.Marked == std::vector<int>{meant[q]};
            tally.Answers.Add(right, decision.Doubtful);
            gByStyle[set][style[q]].Add(right, decision.Doubtful);
            if (work.StrayDots > 0)
                gStrayDots[set].Add(right, decision.Doubtful);
            if (work.Smudge)
                gSmudge[set].Add(right, decision.Doubtful);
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

std::string Shares(const TCount& count)
{
    char text[80];
    std::snprintf(text, sizeof text, "%.2f / %.2f / %.3f", Percent(count.Right, count.Questions),
                  Percent(count.Flagged, count.Questions), Percent(count.WrongUnflagged, count.Questions));
    return text;
}

void PrintRow(const char* name, const TTally& tally)
{
    std::printf("| %s | %d | %d | %s | %d / %d / %d | %.0f |\n", name, tally.Pages, tally.Unreadable,
                Shares(tally.Answers).c_str(), tally.NumbersRight, tally.NumbersFlagged, tally.NumbersWrong,
                1000 * tally.Seconds / std::max(1, tally.Pages));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Per core: OpenCV's own threads would hide the cost.
    cv::setNumThreads(1);
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 150;
    std::mt19937 random(2026);
    std::printf("| pages of | pages | unreadable | questions right / flagged / wrong, unflagged %% | "
                "number right / flagged / wrong | ms per page |\n|---|---|---|---|---|---|\n");
    TTally sets[2];
    for (const TProfile& profile : kProfiles) {
        TTally tally;
        RunProfile(profile, profile.Dpi >= 600 ? std::max(1, pages / 5) : pages, random, tally);
        PrintRow(profile.Name, tally);
        sets[profile.Phone ? 1 : 0].Add(tally);
    }
    PrintRow("all scanner-like", sets[0]);
    PrintRow("all phone-like", sets[1]);
    TTally all = sets[0];
    all.Add(sets[1]);
    std::printf("\n%d pages in all; at 300 dpi %.1f pages per second per core, decoding included\n", all.Pages,
                all.Pages300 / std::max(1e-9, all.Seconds300));
    std::printf("\n| how the box was marked | share of questions | scanner: right / flagged / wrong, unflagged %% | "
                "phone: right / flagged / wrong, unflagged %% |\n|---|---|---|---|\n");
    for (int style = 0; style < kStyleCount; ++style)
        std::printf("| %s | %.1f %% | %s | %s |\n", kStyles[style].Name, kStyles[style].PerMille / 10.0,
                    Shares(gByStyle[0][style]).c_str(), Shares(gByStyle[1][style]).c_str());
    std::printf("| on pages with stray dots | %d %% of pages | %s | %s |\n", kStrayDotsPercent,
                Shares(gStrayDots[0]).c_str(), Shares(gStrayDots[1]).c_str());
    std::printf("| on pages with a smudge | %d %% of pages | %s | %s |\n", kSmudgePercent,
                Shares(gSmudge[0]).c_str(), Shares(gSmudge[1]).c_str());
    return 0;
}
