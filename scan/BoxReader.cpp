#include "scan/BoxReader.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// A box filled to this share of the printed marks' darkness is marked, one
// under the lower bound is empty; between the two a person decides.
constexpr double kMarked = 0.42;
constexpr double kEmpty = 0.16;
constexpr double kMiddle = (kMarked + kEmpty) / 2;
// Beside one clearly filled box, a faint trace (an erased mark, a shadow)
// far lighter than it is no second answer.
constexpr double kClear = 0.6;
constexpr double kFaint = 0.3;
constexpr double kFaintShare = 0.35;
// The printed frame and a little slack are left out of the inside.
constexpr double kInsideInset = 0.8;
constexpr double kSearch = 1.5;

// Sure well away from the band between empty and marked, never above a
// half inside it.
double BoxConfidence(double fill)
{
    if (fill >= kMarked)
        return 0.65 + 0.35 * std::min(1.0, (fill - kMarked) / 0.2);
    if (fill <= kEmpty)
        return 0.65 + 0.35 * std::min(1.0, (kEmpty - fill) / 0.1);
    return 0.5 * std::abs(fill - kMiddle) / ((kMarked - kEmpty) / 2);
}

TRowDecision Classify(const std::vector<TBoxMeasure>& boxes)
{
    TRowDecision decision;
    decision.Boxes = boxes;
    double darkest = 0;
    int clear = 0;
    for (const TBoxMeasure& box : boxes) {
        darkest = std::max(darkest, box.Fill);
        clear += box.Fill >= kClear ? 1 : 0;
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        const double fill = boxes[i].Fill;
        if (fill >= kMarked) {
            decision.Marked.push_back(int(i));
            decision.Confidence = std::min(decision.Confidence, BoxConfidence(fill));
        } else if (fill > kEmpty && clear == 1 && fill < kFaint && fill < kFaintShare * darkest) {
            decision.Confidence = std::min(decision.Confidence, 0.65);
        } else {
            decision.Confidence = std::min(decision.Confidence, BoxConfidence(fill));
            decision.Doubtful = decision.Doubtful || fill > kEmpty;
        }
    }
    return decision;
}

} // namespace

TBoxReader::TBoxReader(const cv::Mat& page, double pixelsPerMm, const TMarkRects& marks)
    : Scale(pixelsPerMm)
{
    // Darkness against the paper's own brightness nearby, so that a shadow
    // or a yellowed sheet does not look like a mark.
    // The reach is just over a box, so that the edge of a shadow blurs
    // into as few boxes as it can.
    const int reach = int(6.0 * pixelsPerMm) | 1;
    cv::Mat paper;
    cv::dilate(page, paper, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(reach, reach)));
    cv::blur(paper, paper, cv::Size(reach / 2, reach / 2));
    cv::Mat level;
    cv::divide(page, paper, level, 255.0);
    cv::Mat darkness;
    cv::subtract(cv::Scalar(255), level, darkness);
    cv::integral(darkness, Sums, CV_64F);
    double ink = 0;
    for (const TRectMm& mark : marks)
        ink = std::max(ink, Mean(Pixels(mark, -2.0, {0, 0})));
    Ink = std::max(ink, 120.0);
}

double TBoxReader::Mean(const cv::Rect& wanted) const
{
    const cv::Rect rect = wanted & cv::Rect(0, 0, Sums.cols - 1, Sums.rows - 1);
    if (rect.area() <= 0)
        return 0;
    const double sum = Sums.at<double>(rect.y, rect.x) + Sums.at<double>(rect.br().y, rect.br().x)
                     - Sums.at<double>(rect.y, rect.br().x) - Sums.at<double>(rect.br().y, rect.x);
    return sum / rect.area();
}

cv::Rect TBoxReader::Pixels(const TRectMm& rect, double grow, cv::Point2d shift) const
{
    const int x = int(std::lround((rect.X - grow) * Scale + shift.x));
    const int y = int(std::lround((rect.Y - grow) * Scale + shift.y));
    const int right = int(std::lround((rect.X + rect.W + grow) * Scale + shift.x));
    const int bottom = int(std::lround((rect.Y + rect.H + grow) * Scale + shift.y));
    return {x, y, std::max(1, right - x), std::max(1, bottom - y)};
}

cv::Point2d TBoxReader::BestShift(const std::vector<TRectMm>& boxes) const
{
    // The printed frame is dark and the paper just outside it light: the
    // shift that fits that best, whatever the student wrote inside.
    const int reach = int(kSearch * Scale);
    cv::Point2d best(0, 0);
    double bestScore = -1e18;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const cv::Point2d shift(dx, dy);
            double score = 0;
            for (const TRectMm& box : boxes) {
                const cv::Rect outer = Pixels(box, 0.3, shift);
                const cv::Rect inner = Pixels(box, -0.3, shift);
                const cv::Rect around = Pixels(box, 0.9, shift);
                const double frame = Mean(outer) * outer.area() - Mean(inner) * inner.area();
                const double outside = Mean(around) * around.area() - Mean(outer) * outer.area();
                score += frame / std::max(1, outer.area() - inner.area())
                       - outside / std::max(1, around.area() - outer.area());
            }
            // Ties go to the smaller move.
            score -= 1e-3 * (dx * dx + dy * dy);
            if (score > bestScore) {
                bestScore = score;
                best = shift;
            }
        }
    return best;
}

bool TBoxReader::Circled(const TRectMm& box, cv::Point2d shift) const
{
    // A strip along each side, 0.7 to 2.6 mm out: a circle crosses all
    // four, a stray stroke or a neighbour's circle one or two.
    const double near = 0.7, far = 2.6;
    const TRectMm sides[] = {{box.X, box.Y - far, box.W, far - near},
                             {box.X, box.Y + box.H + near, box.W, far - near},
                             {box.X - far, box.Y, far - near, box.H},
                             {box.X + box.W + near, box.Y, far - near, box.H}};
    for (const TRectMm& side : sides)
        if (Mean(Pixels(side, 0, shift)) / Ink < 0.1)
            return false;
    return true;
}

std::vector<TBoxMeasure> TBoxReader::MeasureRow(const std::vector<TRectMm>& boxes) const
{
    const cv::Point2d shift = BestShift(boxes);
    std::vector<TBoxMeasure> measures;
    for (const TRectMm& box : boxes) {
        TBoxMeasure measure;
        measure.Fill = std::clamp(Mean(Pixels(box, -kInsideInset, shift)) / Ink, 0.0, 1.0);
        measure.Circled = Circled(box, shift);
        measures.push_back(measure);
    }
    return measures;
}

TRowDecision DecideAnswer(const std::vector<TBoxMeasure>& boxes)
{
    TRowDecision decision = Classify(boxes);
    if (decision.Marked.size() > 1) {
        std::vector<int> circled;
        for (int index : decision.Marked)
            if (boxes[size_t(index)].Circled)
                circled.push_back(index);
        if (circled.size() == 1)
            decision.Marked = circled;
        else
            decision.Doubtful = true;
    }
    if (decision.Marked.empty())
        decision.Doubtful = true;
    if (decision.Doubtful)
        decision.Confidence = std::min(decision.Confidence, 0.5);
    return decision;
}

TRowDecision DecideDigit(const std::vector<TBoxMeasure>& boxes)
{
    TRowDecision decision = Classify(boxes);
    if (decision.Marked.size() != 1)
        decision.Doubtful = true;
    if (decision.Doubtful)
        decision.Confidence = std::min(decision.Confidence, 0.5);
    return decision;
}
