// Reading picture files (JPEG, PNG, TIFF, BMP) with OpenCV's readers, whose
// library is loaded the first time a picture is read rather than at every
// start: with what it needs it is some 140 shared libraries, more than the
// rest of the program together, and loading them made a start several
// times as slow as an empty window's.
#pragma once

#include <opencv2/core.hpp>

#include <string>

// The pages of a picture file (a TIFF may hold several); 0 when it cannot
// be read.
int PictureFilePages(const std::string& path);

// Page `page` (1-based) of a picture file in grey, turned as its EXIF
// orientation says; empty when it cannot be read.
cv::Mat ReadGreyPicture(const std::string& path, int page);
