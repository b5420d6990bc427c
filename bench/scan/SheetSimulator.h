// Answer sheets as students fill them and as scanners and phones see them:
// the fixtures of the scan tests and of the accuracy benchmark, made here
// rather than kept as files.
#pragma once

#include "scan/SheetLayout.h"

#include <QImage>

#include <opencv2/core.hpp>

#include <random>
#include <string>
#include <vector>

enum class TPenMark {
    Full,          // the box filled as the sheet asks
    Partial,       // some 60 % of it filled
    Half,          // its left half filled
    Tick,
    Cross,
    LightPencil,   // filled, but faintly
    Circled,       // filled, with a circle around it: the changed answer
    Erased,        // a filled box rubbed out, a grey trace left
};

struct TStudentMark
{
    int Row = 0;     // on the page, 0-based
    int Letter = 0;  // printed position, 0-based
    TPenMark Pen = TPenMark::Full;
};

struct TStudentWork
{
    std::vector<TStudentMark> Marks;
    std::string Number;  // two digits to mark in the grid, "" for none
    int StrayDots = 0;
    bool Smudge = false;
};

// The page drawn at `dpi` and filled in; the strokes wobble by `random`.
QImage FilledPage(const TSheetPage& page, int dpi, const TStudentWork& work, std::mt19937& random);

struct TDistortion
{
    double Rotation = 0;     // degrees, in the page's plane
    double Tilt = 0;         // degrees, the camera off the page's normal
    double Blur = 0;         // Gaussian sigma in pixels
    double Noise = 0;        // grey levels, standard deviation
    bool UnevenLight = false;
    int JpegQuality = 0;     // 0 for no JPEG
    bool FoldedCorner = false;  // the bottom-right corner folded under
    bool UpsideDown = false;
};

// The page as it comes out of a scanner or a camera.
cv::Mat Distorted(const QImage& page, const TDistortion& distortion, std::mt19937& random);
