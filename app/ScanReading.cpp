// The module testarion_scanreading: everything the editor's scan dialog
// needs of OpenCV, ZXing and Poppler, loaded the first time scans are read;
// its entry is the one app/Modules.h looks for.

#include "app/ScanReading.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {

QImage ToImage(const cv::Mat& gray)
{
    if (gray.empty())
        return {};
    return QImage(gray.data, gray.cols, gray.rows, int(gray.step), QImage::Format_Grayscale8).copy();
}

std::shared_ptr<TScannedPage> ReadOne(const TScanPicture& picture)
{
    auto page = std::make_shared<TScannedPage>();
    page->Picture = picture;
    QString error;
    const cv::Mat gray = LoadScanPicture(picture, error);
    if (gray.empty()) {
        page->Reason = error.toStdString();
        return page;
    }
    page->Reading = ReadSheetPage(gray);
    page->Reason = page->Reading.Reason;
    const cv::Mat& straight = page->Reading.Straightened;
    if (!page->Reading.Readable) {
        const double scale = std::min(1.0, 900.0 / std::max(gray.cols, gray.rows));
        cv::Mat small;
        cv::resize(gray, small, cv::Size(), scale, scale, cv::INTER_AREA);
        page->Preview = ToImage(small);
        return page;
    }
    const cv::Rect whole(0, 0, straight.cols, straight.rows);
    for (const TRowReading& row : page->Reading.Rows)
        page->RowPictures.push_back(row.Decision.Doubtful ? ToImage(straight(row.Area & whole)) : QImage());
    if (page->Reading.StudentDoubtful && page->Reading.StudentArea.area() > 0)
        page->StudentPicture = ToImage(straight(page->Reading.StudentArea & whole));
    // The whole straightened page is not kept: a batch holds hundreds.
    page->Reading.Straightened.release();
    return page;
}

const TScanReading kReading{ListScanPictures, ReadOne};

} // namespace

extern "C" Q_DECL_EXPORT const void* testarion_module()
{
    return &kReading;
}
