/*
 * Renders a filled-in answer sheet, then degrades it as a scanner or phone would. FilledPage draws
 * the blank page with RenderSheetPage and paints the student's marks over it, in millimetres, on
 * box rectangles taken from LayOutPage. It returns the result in greyscale, which is the format
 * Distorted reads. Distorted copies those pixels, then applies in order: a folded corner, a
 * perspective warp, uneven light, blur, noise and a JPEG round trip. Every random choice comes
 * from the caller's generator, so one seed and one order of calls give the same pages.
 */
#include "SheetSimulator.h"

#include "scan/SheetPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {

double Jitter(std::mt19937& random, double reach)
{
    return std::uniform_real_distribution<double>(-reach, reach)(random);
}

QRectF Mm(const TRectMm& rect)
{
    return {rect.X, rect.Y, rect.W, rect.H};
}

// Strokes are horizontal, 0.45 mm apart, from 0.3 mm below the top to 0.2 mm above the bottom.
// `share` keeps them to the left part of the box: in a 4 mm box with share 0.6 they run from about
// 0.3 to 2.1 mm. `grey` is the pen's level, 30 for dark ink and 232 for an erased trace.
void Fill(QPainter& painter, const QRectF& box, int grey, double share, std::mt19937& random)
{
    // A pen moved to and fro: strokes across, a little beyond the frame.
    painter.setPen(QPen(QColor(grey, grey, grey), 0.7, Qt::SolidLine, Qt::RoundCap));
    const double width = box.width() * share;
    for (double y = box.top() + 0.3; y < box.bottom() - 0.2; y += 0.45)
        painter.drawLine(QPointF(box.left() + 0.3 + Jitter(random, 0.2), y + Jitter(random, 0.1)),
                         QPointF(box.left() + width - 0.3 + Jitter(random, 0.2), y + Jitter(random, 0.1)));
}

void Draw(QPainter& painter, const QRectF& box, TPenMark pen, std::mt19937& random)
{
    const QColor ink(25, 25, 60);
    switch (pen) {
    case TPenMark::Full:
        Fill(painter, box, 30, 1.0, random);
        break;
    case TPenMark::Partial:
        Fill(painter, box, 30, 0.6, random);
        break;
    case TPenMark::Half:
        Fill(painter, box, 30, 0.5, random);
        break;
    case TPenMark::LightPencil:
        Fill(painter, box, 135, 1.0, random);
        break;
    case TPenMark::Erased:
        Fill(painter, box, 232, 1.0, random);
        break;
    // The circle is the filled box plus an ellipse 1.6 mm outside each half-side, with its centre
    // jittered.
    case TPenMark::Circled:
        Fill(painter, box, 30, 1.0, random);
        painter.setPen(QPen(ink, 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box.center() + QPointF(Jitter(random, 0.3), Jitter(random, 0.3)),
                            box.width() / 2 + 1.6, box.height() / 2 + 1.6);
        break;
    // The tick starts at the middle of the left edge and dips near the bottom centre. It then
    // rises past the top-right corner by 0.5 and 0.8 mm.
    case TPenMark::Tick: {
        painter.setPen(QPen(ink, 0.5, Qt::SolidLine, Qt::RoundCap));
        QPainterPath path(QPointF(box.left() + 0.8, box.center().y()));
        path.lineTo(box.center().x() - 0.3, box.bottom() - 0.8);
        path.lineTo(box.right() + 0.5, box.top() - 0.8);
        painter.drawPath(path);
        break;
    }
    case TPenMark::Cross:
        painter.setPen(QPen(ink, 0.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(box.topLeft() + QPointF(0.5, 0.5), box.bottomRight() - QPointF(0.5, 0.5));
        painter.drawLine(box.topRight() + QPointF(-0.5, 0.5), box.bottomLeft() + QPointF(0.5, -0.5));
        break;
    }
}

} // namespace

QImage FilledPage(const TSheetPage& page, int dpi, const TStudentWork& work, std::mt19937& random)
{
    QImage image = RenderSheetPage(page, TSheetTexts{QStringLiteral("Sprawdzian")}, dpi)
                       .convertToFormat(QImage::Format_RGB32);
    const TPageLayout layout = LayOutPage(page);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // After this, one unit is one millimetre: at 300 dpi that is 300 / 25.4 ≈ 11.8 pixels.
    painter.scale(dpi / 25.4, dpi / 25.4);
    for (const TStudentMark& mark : work.Marks)
        Draw(painter, Mm(layout.Boxes[size_t(mark.Row)][size_t(mark.Letter)]), mark.Pen, random);
    // Digits map to grid columns by subtracting '0'. Digits beyond the grid's positions are
    // ignored, and an empty Number draws nothing.
    for (size_t position = 0; position < work.Number.size() && position < layout.Student.size(); ++position)
        Draw(painter, Mm(layout.Student[position][size_t(work.Number[position] - '0')]), TPenMark::Full, random);
    const TPaperSize size = PaperSize(page.Paper);
    painter.setPen(Qt::NoPen);
    // Dots have a 0.3 mm radius and lie at least 20 mm from the sides and bottom and 50 mm from
    // the top.
    for (int dot = 0; dot < work.StrayDots; ++dot) {
        painter.setBrush(QColor(40, 40, 40));
        painter.drawEllipse(QPointF(std::uniform_real_distribution<double>(20, size.Width - 20)(random),
                                    std::uniform_real_distribution<double>(50, size.Height - 20)(random)),
                            0.3, 0.3);
    }
    if (work.Smudge) {
        painter.setBrush(QColor(120, 110, 100, 70));
        // Anywhere over the rows, as a hand resting on the page leaves it.
        painter.drawEllipse(QPointF(std::uniform_real_distribution<double>(0.25, 0.75)(random) * size.Width,
                                    std::uniform_real_distribution<double>(0.35, 0.85)(random) * size.Height),
                            25, 12);
    }
    painter.end();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

cv::Mat Distorted(const QImage& page, const TDistortion& distortion, std::mt19937& random)
{
    // Wraps the QImage's 8-bit rows in place, keeping its stride. The clone then gives later steps
    // their own memory, so the corner fill never writes into `page`.
    cv::Mat image(page.height(), page.width(), CV_8U, const_cast<uchar*>(page.constBits()),
                  size_t(page.bytesPerLine()));
    image = image.clone();
    const double w = image.cols, h = image.rows;
    if (distortion.FoldedCorner) {
        const double side = 0.07 * std::min(w, h);
        // A triangle at the bottom right: `side` along the bottom edge and 1.4 × side up the right
        // edge. On a 2480 × 3508 page, side ≈ 174 px.
        const std::vector<cv::Point> corner{{int(w), int(h - 1.4 * side)}, {int(w), int(h)}, {int(w - side), int(h)}};
        cv::fillConvexPoly(image, corner, cv::Scalar(70));
    }
    // A camera at `Tilt` from the page's normal, turned by `Rotation`.
    const double focal = 1.2 * std::hypot(w, h);
    const double tilt = distortion.Tilt * CV_PI / 180, turn = (distortion.Rotation + (distortion.UpsideDown ? 180 : 0)) * CV_PI / 180;
    std::vector<cv::Point2f> from{{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}}, to;
    for (const cv::Point2f& corner : from) {
        // Each corner is centred and turned, then projected through a pinhole at `focal`. Positive
        // ry lies deeper by ry·sin(tilt) and is foreshortened by cos(tilt), so the lower edge
        // shrinks. With zero tilt, depth equals focal and the corner is only rotated.
        const double x = corner.x - w / 2, y = corner.y - h / 2;
        const double rx = x * std::cos(turn) - y * std::sin(turn);
        const double ry = x * std::sin(turn) + y * std::cos(turn);
        const double depth = focal + ry * std::sin(tilt);
        to.emplace_back(float(rx * focal / depth), float(ry * std::cos(tilt) * focal / depth));
    }
    // Shifts the warped page so its bounding box starts at a margin of 6 % of the longer side. The
    // output is that box plus a margin on each side.
    const cv::Rect2f bounds = cv::boundingRect(to);
    const float margin = float(0.06 * std::max(w, h));
    for (cv::Point2f& corner : to)
        corner += cv::Point2f(margin - bounds.x, margin - bounds.y);
    cv::Mat result;
    cv::warpPerspective(image, result, cv::getPerspectiveTransform(from, to),
                        cv::Size(int(bounds.width + 2 * margin), int(bounds.height + 2 * margin)),
                        cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(distortion.Tilt > 0 ? 80 : 255));
    if (distortion.UnevenLight) {
        // Light changes slowly: worked out on a picture an eighth the size.
        constexpr int kShrink = 8;
        // The extra row and column keep the small map covering the whole picture after resizing.
        cv::Mat light(result.rows / kShrink + 1, result.cols / kShrink + 1, CV_32F);
        const double angle = Jitter(random, CV_PI);
        const double diagonal = std::hypot(light.cols, light.rows);
        for (int y = 0; y < light.rows; ++y)
            for (int x = 0; x < light.cols; ++x) {
                // |along| ≤ 1, so the gain runs between 0.55 and 1.05 along a random direction.
                // Gains above 1 saturate at 255 when converted back.
                const double along = (x * std::cos(angle) + y * std::sin(angle)) / diagonal;
                light.at<float>(y, x) = float(0.8 + 0.25 * along);
            }
        // A shadow of the phone over a band of the page.
        cv::rectangle(light, cv::Rect(0, light.rows / 3, light.cols / 2, light.rows / 4), cv::Scalar(0.55), cv::FILLED);
        // A sigma of 1.2 % of the map's diagonal softens the shadow's edges.
        cv::GaussianBlur(light, light, cv::Size(0, 0), 0.012 * diagonal);
        cv::resize(light, light, result.size(), 0, 0, cv::INTER_LINEAR);
        cv::Mat scaled;
        result.convertTo(scaled, CV_32F);
        cv::multiply(scaled, light, scaled);
        scaled.convertTo(result, CV_8U);
    }
    if (distortion.Blur > 0)
        cv::GaussianBlur(result, result, cv::Size(0, 0), distortion.Blur);
    if (distortion.Noise > 0) {
        // Signed 16-bit keeps negative noise and sums above 255 from wrapping; converting back
        // clamps to 0–255.
        cv::Mat noise(result.size(), CV_16S);
        cv::randn(noise, 0, distortion.Noise);
        cv::Mat sum;
        result.convertTo(sum, CV_16S);
        sum += noise;
        sum.convertTo(result, CV_8U);
    }
    if (distortion.JpegQuality > 0) {
        std::vector<uchar> bytes;
        // Encoding and decoding adds the artefacts of this JPEG quality.
        cv::imencode(".jpg", result, bytes, {cv::IMWRITE_JPEG_QUALITY, distortion.JpegQuality});
        result = cv::imdecode(bytes, cv::IMREAD_GRAYSCALE);
    }
    return result;
}
