/*
 * Computes the sheet's geometry in millimetres from a few constants: the corner marks, the code
 * square, the header, the student-number grid, and one row per question laid out in columns.
 * PlanSheet fills each page with as many rows as RowsOnPage allows. LayOutPage then places a
 * page's rows down columns of RowsPerColumn rows. A column's width follows the widest row, so the
 * letter boxes line up across rows.
 */
#include "scan/SheetLayout.h"

#include <algorithm>

namespace {

constexpr double kMargin = 8.0;
constexpr double kCodeSize = 34.0;
constexpr double kRowPitch = 8.0;
// Four millimetres between boxes leave room for a circle around one.
constexpr double kBoxPitch = 9.0;
constexpr double kNumberWidth = 11.0;
constexpr double kColumnGap = 6.0;
constexpr double kFirstPageTop = 92.0;
constexpr double kOtherPageTop = 56.0;
// 8 + 9 + 4 = 21 mm at the bottom of the page that rows stay out of.
constexpr double kBottom = kMargin + kMarkSize + 4.0;
// Keeps the code small enough to be read from a phone photo.
constexpr int kMaxRowsPerPage = 45;

double ColumnWidth(int answers)
{
    return kNumberWidth + answers * kBoxPitch;
}

int WidestRow(const std::vector<TSheetQuestion>& questions)
{
    // Starts at 1, so an empty list still gives a one-box width; the result is capped at
    // kMaxAnswers.
    size_t widest = 1;
    for (const TSheetQuestion& question : questions)
        widest = std::max(widest, question.Answers.size());
    return static_cast<int>(std::min<size_t>(widest, kMaxAnswers));
}

double QuestionsTop(int page)
{
    return page == 1 ? kFirstPageTop : kOtherPageTop;
}

int RowsPerColumn(TPaper paper, int page)
{
    // A4, page 1: 297 - 21 - 92 = 184 mm, which is 23 rows. Later A4 pages: 220 mm, or 27.5, cut
    // to 27. Letter, page 1: 166.4 mm, or 20 rows.
    const double height = PaperSize(paper).Height - kBottom - QuestionsTop(page);
    return static_cast<int>(height / kRowPitch);
}

int ColumnsFor(TPaper paper, int answers)
{
    // A4 leaves 210 - 24 = 186 mm. The gap is added on top because n columns need only n - 1 gaps.
    // With four answers a column is 47 mm wide, so (186 + 6) / (47 + 6) = 3.6 gives 3 columns.
    const double width = PaperSize(paper).Width - 2 * (kMargin + 4.0);
    return std::max(1, static_cast<int>((width + kColumnGap) / (ColumnWidth(answers) + kColumnGap)));
}

int RowsOnPage(TPaper paper, int page, int answers)
{
    // A4 page 1 with four answers: 23 × 3 = 69 rows, capped at 45.
    return std::min(kMaxRowsPerPage, RowsPerColumn(paper, page) * ColumnsFor(paper, answers));
}

} // namespace

TPaperSize PaperSize(TPaper paper)
{
    return paper == TPaper::A4 ? TPaperSize{210.0, 297.0} : TPaperSize{215.9, 279.4};
}

std::string PaperName(TPaper paper)
{
    return paper == TPaper::A4 ? "a4" : "letter";
}

bool PaperFromName(const std::string& name, TPaper& paper)
{
    if (name == "a4" || name == "A4")
        paper = TPaper::A4;
    else if (name == "letter" || name == "Letter")
        paper = TPaper::Letter;
    else
        return false;
    return true;
}

TMarkRects MarkRects(TPaper paper)
{
    const TPaperSize size = PaperSize(paper);
    const double right = size.Width - kMargin - kMarkSize;
    const double bottom = size.Height - kMargin - kMarkSize;
    return {TRectMm{kMargin, kMargin, kMarkSize, kMarkSize},
            TRectMm{right, kMargin, kMarkSize, kMarkSize},
            TRectMm{right, bottom, kMarkSize, kMarkSize},
            TRectMm{kMargin, bottom, kMarkSize, kMarkSize}};
}

TRectMm CodeRect(TPaper paper)
{
    const double right = PaperSize(paper).Width - kMargin - kMarkSize - 6.0;
    return {right - kCodeSize, kMargin + 2.0, kCodeSize, kCodeSize};
}

TPageLayout LayOutPage(const TSheetPage& page)
{
    TPageLayout layout;
    const TPaperSize size = PaperSize(page.Paper);
    layout.Marks = MarkRects(page.Paper);
    layout.Code = CodeRect(page.Paper);
    const double left = kMargin + kMarkSize + 4.0;
    // The header runs from 4 mm past the left marks to 4 mm before the code. On A4 it starts at 21
    // mm and is 153 - 4 - 21 = 128 mm wide.
    layout.Header = {left, kMargin, layout.Code.X - 4.0 - left, 40.0};
    if (page.Page == 1) {
        for (int position = 0; position < 2; ++position) {
            std::array<TRectMm, 10> digits;
            for (int digit = 0; digit < 10; ++digit)
                digits[size_t(digit)] = {left + 32.0 + digit * kBoxPitch, 56.0 + position * 9.0,
                                         kBoxSize, kBoxSize};
            layout.Student.push_back(digits);
        }
        // Only the first page sets Instructions; on other pages its width stays 0, which the
        // painter checks.
        layout.Instructions = {left, 74.0, size.Width - 2 * left, 12.0};
    }

    const int answers = WidestRow(page.Questions);
    const int rows = RowsPerColumn(page.Paper, page.Page);
    const double top = QuestionsTop(page.Page);
    const int used = static_cast<int>(page.Questions.size());
    for (int row = 0; row < used; ++row) {
        // Rows fill a column from top to bottom before moving to the next. With 23 rows a column,
        // row 30 lands in column 1 at position 7.
        const int column = row / rows;
        const double x = left + column * (ColumnWidth(answers) + kColumnGap);
        const double y = top + (row % rows) * kRowPitch + 2.0;
        layout.Numbers.push_back({x, y, kNumberWidth - 2.0, kBoxSize});
        std::vector<TRectMm> boxes;
        const size_t letters = std::min<size_t>(page.Questions[size_t(row)].Answers.size(), kMaxAnswers);
        for (size_t letter = 0; letter < letters; ++letter)
            boxes.push_back({x + kNumberWidth + letter * kBoxPitch, y, kBoxSize, kBoxSize});
        layout.Boxes.push_back(boxes);
        // The letter heads are added once per column, at its first row, 4.5 mm above the rows'
        // top. There is one head per letter of the widest row.
        if (row % rows == 0) {
            std::vector<TRectMm> heads;
            for (int letter = 0; letter < answers; ++letter)
                heads.push_back({x + kNumberWidth + letter * kBoxPitch, top - 4.5, kBoxSize, 4.0});
            layout.ColumnLetters.push_back(heads);
        }
    }
    return layout;
}

std::vector<TSheetPage> PlanSheet(const std::string& fingerprint, char group, int copy,
                                  TPaper paper, const std::vector<TSheetQuestion>& questions)
{
    const int answers = WidestRow(questions);
    std::vector<TSheetPage> pages;
    size_t next = 0;
    // The do-while gives even an empty question list one page, numbered from 1.
    do {
        TSheetPage page;
        page.Fingerprint = fingerprint;
        page.Group = group;
        page.Copy = copy;
        page.Page = static_cast<int>(pages.size()) + 1;
        page.Paper = paper;
        page.FirstNumber = static_cast<int>(next) + 1;
        // FirstNumber carries the running count, so a second page after 45 rows starts at 46.
        const size_t end = std::min(questions.size(), next + size_t(RowsOnPage(paper, page.Page, answers)));
        page.Questions.assign(questions.begin() + long(next), questions.begin() + long(end));
        next = end;
        pages.push_back(std::move(page));
    } while (next < questions.size());
    // The page count is known only once every page is planned, so it is filled in afterwards.
    for (TSheetPage& page : pages)
        page.PageCount = static_cast<int>(pages.size());
    return pages;
}
