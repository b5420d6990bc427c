/*
 * Turns one greyscale picture into a TPageReading. ReadPage finds corner mark candidates and tries
 * each placement they allow, assuming A4, until ReadCode decodes the QR code beside the top right
 * mark. The decoded code names the paper, so the placement is refitted for it and the whole page
 * is warped to kPixelsPerMm. ReadBoxes then measures every answer row and the student number grid
 * on that straightened image, using the layout built from the code. ReadSheetPage returns failures
 * as a reason instead of an exception.
 */
#include "scan/SheetReader.h"

#include "scan/MarkFinder.h"
#include "scan/SheetCode.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <opencv2/imgproc.hpp>

namespace {

// The code is cut out at eight pixels to the millimetre, with room around
// it for a rough fit from three marks.
constexpr double kCodeScale = 8.0;
constexpr double kCodeMargin = 6.0;

// Maps a pixel of an output image with `scale` pixels to the millimetre and its corner at (left,
// top) mm to page millimetres. Composed after a page-to-image homography, it takes output pixels
// straight to input pixels, which is why both warps use WARP_INVERSE_MAP. At scale 8, pixel (16,
// 8) lands at (left + 2, top + 1) mm.
cv::Matx33d MmToPixels(double scale, double left, double top)
{
    return {1.0 / scale, 0, left, 0, 1.0 / scale, top, 0, 0, 1};
}

bool ReadCode(const cv::Mat& gray, const cv::Matx33d& pageToImage, TPaper paper, TSheetPage& page)
{
    const TRectMm code = CodeRect(paper);
    const double left = code.X - kCodeMargin, top = code.Y - kCodeMargin;
    // A square crop, the code's width plus the margin on both sides: a 20 mm wide code gives (20 +
    // 12) × 8 = 256 pixels. Only W is used, whatever H is.
    const int side = int((code.W + 2 * kCodeMargin) * kCodeScale);
    cv::Mat crop;
    // Parts of the crop outside the picture are filled white, so they read as paper rather than as
    // dark modules.
    cv::warpPerspective(gray, crop, cv::Mat(pageToImage * MmToPixels(kCodeScale, left, top)),
                        cv::Size(side, side), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                        cv::BORDER_CONSTANT, cv::Scalar(255));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(
        ZXing::ImageView(crop.data, crop.cols, crop.rows, ZXing::ImageFormat::Lum, int(crop.step)), hints);
    // True only when a QR code is found and its text decodes into `page`.
    return result.isValid() && DecodeSheetCode(result.text(), page);
}

cv::Rect Span(const std::vector<TRectMm>& rects, double scale)
{
    double left = 1e9, top = 1e9, right = 0, bottom = 0;
    for (const TRectMm& rect : rects) {
        left = std::min(left, rect.X);
        top = std::min(top, rect.Y);
        right = std::max(right, rect.X + rect.W);
        bottom = std::max(bottom, rect.Y + rect.H);
    }
    // The bounding box of all rects, widened by 2.5 mm on every side, in pixels: at scale 6, a
    // single rect from x 10 to 20 mm starts at pixel 45 and is 90 pixels wide.
    return {int((left - 2.5) * scale), int((top - 2.5) * scale), int((right - left + 5.0) * scale),
            int((bottom - top + 5.0) * scale)};
}

void ReadBoxes(const TPageLayout& layout, TPageReading& reading)
{
    const TBoxReader boxes(reading.Straightened, kPixelsPerMm, layout.Marks);
    for (size_t row = 0; row < layout.Boxes.size(); ++row) {
        TRowReading read;
        read.Decision = DecideAnswer(boxes.MeasureRow(layout.Boxes[row]));
        std::vector<TRectMm> span = layout.Boxes[row];
        span.push_back(layout.Numbers[row]);
        read.Area = Span(span, kPixelsPerMm);
        reading.Rows.push_back(read);
    }
    // A page without a student grid keeps StudentDoubtful at its default true and Student empty.
    if (layout.Student.empty())
        return;
    std::vector<TRectMm> grid;
    reading.StudentDoubtful = false;
    for (const auto& digits : layout.Student) {
        const std::vector<TRectMm> row(digits.begin(), digits.end());
        grid.insert(grid.end(), row.begin(), row.end());
        const TRowDecision digit = DecideDigit(boxes.MeasureRow(row));
        reading.StudentDoubtful = reading.StudentDoubtful || digit.Doubtful;
        // A digit counts only with exactly one mark, whose index is the digit. A digit with none
        // or several marks leaves Student shorter than the grid, and it is then cleared, so
        // Student is either complete or empty.
        if (digit.Marked.size() == 1)
            reading.Student += char('0' + digit.Marked.front());
    }
    if (reading.Student.size() != layout.Student.size())
        reading.Student.clear();
    // Clipped to the straightened image, because the 2.5 mm margins can reach past its edges.
    reading.StudentArea = Span(grid, kPixelsPerMm) & cv::Rect(0, 0, reading.Straightened.cols, reading.Straightened.rows);
}

TPageReading ReadPage(const cv::Mat& gray)
{
    TPageReading reading;
    if (gray.empty() || gray.type() != CV_8U) {
        reading.Reason = "pusty obraz lub nieobsługiwany format";
        return reading;
    }
    const std::vector<TMarkCandidate> candidates = FindMarkCandidates(gray);
    // The marks' positions depend on the paper, the code's place next to
    // the top right mark does not: A4 is assumed until the code tells.
    const std::vector<TPagePlacement> placements = PagePlacements(candidates, TPaper::A4);
    if (placements.empty()) {
        reading.Reason = "nie znaleziono znaczników w rogach strony";
        return reading;
    }
    const TPagePlacement* found = nullptr;
    // Placements are tried in the order given, and the first whose code decodes is used.
    for (const TPagePlacement& placement : placements) {
        if (ReadCode(gray, placement.PageToImage, TPaper::A4, reading.Code)) {
            found = &placement;
            break;
        }
    }
    if (!found) {
        reading.Reason = "nie można odczytać kodu strony (uszkodzony lub zasłonięty)";
        return reading;
    }
    // Refit for the paper the code names, then straighten the whole sheet. Unlike the code crop,
    // pixels at the edge are repeated outward instead of painted white.
    const TPagePlacement placement = RefitPlacement(*found, candidates, reading.Code.Paper);
    const TPaperSize size = PaperSize(reading.Code.Paper);
    cv::warpPerspective(gray, reading.Straightened,
                        cv::Mat(placement.PageToImage * MmToPixels(kPixelsPerMm, 0, 0)),
                        cv::Size(int(size.Width * kPixelsPerMm), int(size.Height * kPixelsPerMm)),
                        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
    ReadBoxes(LayOutPage(reading.Code), reading);
    reading.Readable = true;
    return reading;
}

} // namespace

TPageReading ReadSheetPage(const cv::Mat& gray)
{
    // One odd picture must not end a batch of hundreds.
    try {
        // Only std::exception is caught. The reading then has Readable false and a generic reason.
        return ReadPage(gray);
    } catch (const std::exception&) {
        TPageReading reading;
        reading.Reason = "nie można przetworzyć obrazu";
        return reading;
    }
}
