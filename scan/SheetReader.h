// Reads one picture of an answer sheet page: finds it, straightens it,
// reads its code and every box. A page that cannot be read says why.
#pragma once

#include "scan/BoxReader.h"
#include "scan/SheetLayout.h"

#include <opencv2/core.hpp>

#include <string>
#include <vector>

struct TRowReading
{
    TRowDecision Decision;
    cv::Rect Area;  // the row with its number, on the straightened page
};

struct TPageReading
{
    bool Readable = false;
    std::string Reason;  // Polish, when not readable
    TSheetPage Code;
    // Per row of the page, in printed order.
    std::vector<TRowReading> Rows;
    std::string Student;  // two digits, "" when not read
    bool StudentDoubtful = true;
    cv::Rect StudentArea;
    cv::Mat Straightened;  // greyscale, kPixelsPerMm to the millimetre
};

// The scale of the straightened page: six pixels to the millimetre.
constexpr double kPixelsPerMm = 6.0;

TPageReading ReadSheetPage(const cv::Mat& gray);
