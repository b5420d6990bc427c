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
    // The share of the inside covered by strokes near the darkness of
    // ink, and how many of its four quarters they reach: a cross or a
    // tick covers little of a box but crosses it, a dot or a smear does not.
    double Strokes = 0;
    int Quarters = 0;
    // The darkness of its lightest quarter, as `Fill`: a box filled only
    // half-way across leaves two quarters bare.
    double PalestQuarter = 1;
    // How dark the faintest of the four strips around the box is, against
    // the printed marks: a circle drawn round it crosses all four.
    double Ring = 0;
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
    static double Mean(const cv::Mat& sums, const cv::Rect& rect);
    double Mean(const cv::Rect& rect) const { return Mean(Sums, rect); }
    // Against the paper, as a share of the printed marks' darkness.
    double Darkness(const cv::Rect& rect) const;
    cv::Rect Pixels(const TRectMm& rect, double grow, cv::Point2d shift) const;
    cv::Point2d BestShift(const std::vector<TRectMm>& boxes) const;
    double Ring(const TRectMm& box, cv::Point2d shift) const;

    cv::Mat Sums;  // integral of darkness, 0 to 255 per pixel
    cv::Mat InkSums;  // integral of pixels near the darkness of ink, 1 each
    double Scale;
    double Paper = 0;  // the darkness of bare paper, 0 to 255
    double Ink = 255;  // that of the printed marks, above the paper's
};

// An answer row: one box filled, crossed or ticked is the answer; a box
// filled completely and exactly one other circled is a change, as the
// sheet's instructions say. None, several, a box half-way between empty
// and marked, or a change the rule does not explain is left for a person,
// with the likeliest letters proposed.
TRowDecision DecideAnswer(const std::vector<TBoxMeasure>& boxes);
// A digit of the student's number: exactly one box of ten.
TRowDecision DecideDigit(const std::vector<TBoxMeasure>& boxes);
