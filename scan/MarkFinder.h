// Finds the corner marks of an answer sheet in a scan or a photo, and from
// them where the page lies in the picture: a transform from the page's
// millimetres to the picture's pixels, perspective included.
#pragma once

#include "scan/SheetLayout.h"

#include <opencv2/core.hpp>

#include <array>
#include <vector>

// A filled, roughly square dark spot that may be a corner mark; corners in
// the picture's pixels.
struct TMarkCandidate
{
    cv::Point2f Center;
    std::array<cv::Point2f, 4> Corners;
    double Area = 0;
};

// One way the page may lie: which candidate sits at which corner of the
// page (-1 for a corner not found), and the transform that follows.
struct TPagePlacement
{
    std::array<int, 4> MarkAt{{-1, -1, -1, -1}};
    cv::Matx33d PageToImage;  // millimetres to pixels
    double Error = 0;         // mean distance of a mark's corner from where it should be, in pixels
};

std::vector<TMarkCandidate> FindMarkCandidates(const cv::Mat& gray);

// The plausible placements, the likeliest first: sets of four marks, or
// three when a corner is lost, each in the four orientations a page can be
// turned to.
std::vector<TPagePlacement> PagePlacements(const std::vector<TMarkCandidate>& candidates,
                                           TPaper paper);

// The same placement fitted again for another paper size, once the code
// has told which.
TPagePlacement RefitPlacement(const TPagePlacement& placement,
                              const std::vector<TMarkCandidate>& candidates, TPaper paper);
