// Measures the boxes of a page straightened to the page's own millimetres:
// how much of each box is inked, whether it is circled, and what that says
// about the answer.
#pragma once

#include "scan/SheetLayout.h"

#include <opencv2/core.hpp>

#include <vector>

struct TBoxMeasure
{
    double Fill = 0;  // 0 white, 1 as dark as the printed marks
    bool Circled = false;
};

// What one row of boxes says: the positions (printed order) taken as
// marked, how sure that is (0 to 1), and whether a person must look.
struct TRowDecision
{
    std::vector<int> Marked;
    double Confidence = 1;
    bool Doubtful = false;
    std::vector<TBoxMeasure> Boxes;
};

class TBoxReader
{
public:
    // `page` is the straightened page, `pixelsPerMm` its scale; the printed
    // marks at `marks` tell how dark ink is on this picture.
    TBoxReader(const cv::Mat& page, double pixelsPerMm, const TMarkRects& marks);

    // Measures a row, first moving it by up to a millimetre and a half to
    // where its printed frames really are.
    std::vector<TBoxMeasure> MeasureRow(const std::vector<TRectMm>& boxes) const;

private:
    double Mean(const cv::Rect& rect) const;
    cv::Rect Pixels(const TRectMm& rect, double grow, cv::Point2d shift) const;
    cv::Point2d BestShift(const std::vector<TRectMm>& boxes) const;
    bool Circled(const TRectMm& box, cv::Point2d shift) const;

    cv::Mat Sums;  // integral of darkness, 0 to 255 per pixel
    double Scale;
    double Ink = 255;
};

// An answer row: one box is the answer; several, or a filled and circled
// change, as the sheet's instructions say; none or a half-filled box is
// left for a person.
TRowDecision DecideAnswer(const std::vector<TBoxMeasure>& boxes);
// A digit of the student's number: exactly one box of ten.
TRowDecision DecideDigit(const std::vector<TBoxMeasure>& boxes);
