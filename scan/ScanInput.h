// The pictures to read: files and folders given by the user turned into
// single pages (every page of a PDF, every image), and each page loaded as
// a greyscale picture.
#pragma once

#include <QString>
#include <QStringList>

#include <opencv2/core.hpp>

#include <vector>

struct TScanPicture
{
    QString File;
    int Page = 1;  // 1-based, within a PDF or a multi-page TIFF
};

// The pages of the given files (every page of a PDF or a TIFF) and of the
// files in the given folders
// (not their subfolders), in name order. A path that cannot be used
// lands in `problems` with the reason, in Polish.
std::vector<TScanPicture> ListScanPictures(const QStringList& paths, QStringList& problems);

// The picture in grey, a scanned PDF page rendered at 200 dpi, an image
// turned as its EXIF orientation says. Empty, with the reason in `error`,
// when it cannot be loaded.
cv::Mat LoadScanPicture(const TScanPicture& picture, QString& error);
