// Where everything stands on an answer sheet, in millimetres from the
// page's top-left corner: the one geometry that the printed sheets and the
// reading of their scans share. Plain C++, no drawing.
#pragma once

#include <array>
#include <string>
#include <vector>

enum class TPaper { A4, Letter };

struct TRectMm
{
    double X = 0;
    double Y = 0;
    double W = 0;
    double H = 0;
};

struct TPaperSize
{
    double Width = 0;
    double Height = 0;
};

TPaperSize PaperSize(TPaper paper);
// "a4" or "letter", as the command line and the layout file name them.
std::string PaperName(TPaper paper);
bool PaperFromName(const std::string& name, TPaper& paper);

// One row of the sheet: the test's question printed there and, for every
// printed letter, the test's answer index behind it.
struct TSheetQuestion
{
    int TestQuestion = 0;  // 0-based
    std::vector<int> Answers;
};

// One page of one copy, exactly what its code holds: everything needed to
// map the marks on it back to the test.
struct TSheetPage
{
    std::string Fingerprint;  // of the test, see SheetFingerprint
    char Group = 'A';
    int Copy = 1;
    int Page = 1;
    int PageCount = 1;
    TPaper Paper = TPaper::A4;
    int FirstNumber = 1;  // the number printed at the first row
    std::vector<TSheetQuestion> Questions;
};

// The corner marks, in the order top-left, top-right, bottom-right,
// bottom-left (clockwise, as they are searched for).
using TMarkRects = std::array<TRectMm, 4>;

struct TPageLayout
{
    TMarkRects Marks;
    TRectMm Code;
    // The number grid, first page only: [position][digit], two positions
    // (tens, units) of ten digits.
    std::vector<std::array<TRectMm, 10>> Student;
    // Per row of the page, one box per printed letter.
    std::vector<std::vector<TRectMm>> Boxes;
    std::vector<TRectMm> Numbers;  // where each row's number is printed
    // The letters printed above each column of rows.
    std::vector<std::vector<TRectMm>> ColumnLetters;
    TRectMm Header;        // title, name, class, group and page
    TRectMm Instructions;  // first page only; empty otherwise
};

constexpr double kMarkSize = 9.0;
constexpr double kBoxSize = 5.0;
// The widest answer row a sheet holds: A to J.
constexpr int kMaxAnswers = 10;

TMarkRects MarkRects(TPaper paper);
// The code sits at the same place on every page of a paper size.
TRectMm CodeRect(TPaper paper);
TPageLayout LayOutPage(const TSheetPage& page);

// The pages of one copy of a group's sheet: rows in the group's order,
// as many to a page as fit.
std::vector<TSheetPage> PlanSheet(const std::string& fingerprint, char group, int copy,
                                  TPaper paper, const std::vector<TSheetQuestion>& questions);
