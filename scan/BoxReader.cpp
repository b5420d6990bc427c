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
// Filled "completely", as the rule for a change asks of the old answer.
constexpr double kClear = 0.6;
// Beside one clearly filled box, a faint trace (an erased mark, a shadow)
// far lighter than it is no second answer.
constexpr double kFaint = 0.3;
constexpr double kFaintShare = 0.35;
// A pixel this close to the darkness of ink is part of a pen's stroke.
constexpr double kStrokeInk = 0.45;
// A quarter of the inside with this much stroke in it is reached by it;
// strokes over this share of a box, reaching three quarters, are a cross
// or a tick. Sure from the upper share on, doubtful between the two.
constexpr double kQuarterStrokes = 0.05;
constexpr double kStrokes = 0.09;
constexpr double kSureStrokes = 0.14;
// A circle darkens every strip round its box to this share of ink; a
// person looks when the faintest strip is in the band around it.
constexpr double kRing = 0.1;
constexpr double kRingLow = 0.06, kRingHigh = 0.15;
// The printed frame and a little slack are left out of the inside.
constexpr double kInsideInset = 0.8;
constexpr double kSearch = 1.5;

enum class TBoxState { Empty, Doubtful, Stroked, Filled };

TBoxState StateOf(const TBoxMeasure& box)
{
    // Dark enough but only half the box: half-way to an answer.
    if (box.Fill >= kMarked && box.Fill < kClear && box.PalestQuarter <= kEmpty)
        return TBoxState::Doubtful;
    if (box.Fill >= kMarked)
        return TBoxState::Filled;
    if (box.Quarters >= 3 && box.Strokes >= kStrokes)
        return TBoxState::Stroked;
    return box.Fill <= kEmpty ? TBoxState::Empty : TBoxState::Doubtful;
}

// Sure well away from the band between empty and marked, never above a
// half inside it.
double BoxConfidence(const TBoxMeasure& box)
{
    const double fill = box.Fill;
    switch (StateOf(box)) {
    case TBoxState::Filled:
        return 0.65 + 0.35 * std::min(1.0, (fill - kMarked) / 0.2);
    case TBoxState::Stroked:
        return box.Strokes >= kSureStrokes ? 0.65 + 0.3 * std::min(1.0, (box.Strokes - kSureStrokes) / 0.15)
                                           : 0.5;
    case TBoxState::Empty:
        return 0.65 + 0.35 * std::min(1.0, (kEmpty - fill) / 0.1);
    case TBoxState::Doubtful:
        break;
    }
    return std::min(0.5, 0.5 * std::abs(fill - kMiddle) / ((kMarked - kEmpty) / 2));
}

// The boxes taken as marked, and whether any box is too close to call. A
// faint trace beside one clearly filled box is no answer.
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
    std::vector<int> inBetween;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const TBoxMeasure& box = boxes[i];
        const TBoxState state = StateOf(box);
        if (state == TBoxState::Filled || state == TBoxState::Stroked) {
            decision.Marked.push_back(int(i));
            decision.Confidence = std::min(decision.Confidence, BoxConfidence(box));
            // Strokes barely enough to be a cross or a tick.
            decision.Doubtful = decision.Doubtful || decision.Confidence <= 0.5;
        } else if (state == TBoxState::Doubtful && clear == 1 && box.Fill < kFaint
                   && box.Fill < kFaintShare * darkest) {
            decision.Confidence = std::min(decision.Confidence, 0.65);
        } else {
            decision.Confidence = std::min(decision.Confidence, BoxConfidence(box));
            if (state == TBoxState::Doubtful) {
                decision.Doubtful = true;
                if (box.Fill >= kMiddle)
                    inBetween.push_back(int(i));
            }
        }
    }
    // Nothing marked beyond doubt: the darker of the boxes in between are
    // the likeliest answer to show a person.
    if (decision.Marked.empty())
        decision.Marked = inBetween;
    return decision;
}

void Flag(TRowDecision& decision)
{
    decision.Doubtful = true;
    decision.Confidence = std::min(decision.Confidence, 0.5);
}

} // namespace

TBoxReader::TBoxReader(const cv::Mat& page, double pixelsPerMm, const TMarkRects& marks)
    : Scale(pixelsPerMm)
{
    // Darkness against the paper's own brightness nearby, so that a shadow
    // or a yellowed sheet does not look like a mark.
    // The reach is just over a corner mark, so that neither a mark nor a
    // filled box is taken for paper.
    const int reach = int(10.0 * pixelsPerMm) | 1;
    cv::Mat paper;
    // Closing rather than the brightest spot alone: ink smaller than the
    // reach goes, the edge of a shadow stays where it is.
    cv::morphologyEx(page, paper, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(reach, reach)));
    cv::blur(paper, paper, cv::Size(reach / 4, reach / 4));
    cv::Mat level;
    cv::divide(page, paper, level, 255.0);
    cv::Mat darkness;
    cv::subtract(cv::Scalar(255), level, darkness);
    cv::integral(darkness, Sums, CV_64F);
    // The paper's own darkness: the brightest spot nearby stands above
    // the paper by the picture's noise, most of all on a photo, so the
    // page's usual darkness is the zero of every measure.
    const int channels[] = {0}, bins[] = {256};
    const float range[] = {0, 256};
    const float* ranges[] = {range};
    cv::Mat histogram;
    cv::calcHist(&darkness, 1, channels, cv::Mat(), histogram, 1, bins, ranges);
    double seen = 0;
    int median = 0;
    while (median < 255 && (seen += histogram.at<float>(median)) < 0.5 * double(darkness.total()))
        ++median;
    Paper = median;
    double ink = 0;
    for (const TRectMm& mark : marks)
        ink = std::max(ink, Mean(Pixels(mark, -2.0, {0, 0})));
    Ink = std::max(ink, Paper + 120.0) - Paper;
    cv::Mat strokes;
    cv::threshold(darkness, strokes, Paper + kStrokeInk * Ink, 1, cv::THRESH_BINARY);
    cv::integral(strokes, InkSums, CV_64F);
}

double TBoxReader::Darkness(const cv::Rect& rect) const
{
    return (Mean(Sums, rect) - Paper) / Ink;
}

double TBoxReader::Mean(const cv::Mat& sums, const cv::Rect& wanted)
{
    const cv::Rect rect = wanted & cv::Rect(0, 0, sums.cols - 1, sums.rows - 1);
    if (rect.area() <= 0)
        return 0;
    const double sum = sums.at<double>(rect.y, rect.x) + sums.at<double>(rect.br().y, rect.br().x)
                     - sums.at<double>(rect.y, rect.br().x) - sums.at<double>(rect.br().y, rect.x);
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

double TBoxReader::Ring(const TRectMm& box, cv::Point2d shift) const
{
    // A strip along each side, 0.7 to 2.6 mm out: a circle crosses all
    // four, a stray stroke or a neighbour's circle one or two.
    const double near = 0.7, far = 2.6;
    const TRectMm sides[] = {{box.X, box.Y - far, box.W, far - near},
                             {box.X, box.Y + box.H + near, box.W, far - near},
                             {box.X - far, box.Y, far - near, box.H},
                             {box.X + box.W + near, box.Y, far - near, box.H}};
    double faintest = 1;
    for (const TRectMm& side : sides)
        faintest = std::min(faintest, Darkness(Pixels(side, 0, shift)));
    return faintest;
}

std::vector<TBoxMeasure> TBoxReader::MeasureRow(const std::vector<TRectMm>& boxes) const
{
    const cv::Point2d shift = BestShift(boxes);
    std::vector<TBoxMeasure> measures;
    // The paper right round the row: a shadow's edge or a photo's noise
    // may leave it darker than the page's as a whole; the faintest strip
    // round any of its boxes is bare paper.
    double paper = 1;
    for (const TRectMm& box : boxes) {
        TBoxMeasure measure;
        const cv::Rect inside = Pixels(box, -kInsideInset, shift);
        measure.Fill = Darkness(inside);
        measure.Strokes = Mean(InkSums, inside);
        const int halfWidth = inside.width / 2, halfHeight = inside.height / 2;
        for (const cv::Point corner : {cv::Point(0, 0), cv::Point(halfWidth, 0), cv::Point(0, halfHeight),
                                       cv::Point(halfWidth, halfHeight)}) {
            const cv::Rect quarter(inside.tl() + corner, cv::Size(halfWidth, halfHeight));
            measure.Quarters += Mean(InkSums, quarter) >= kQuarterStrokes ? 1 : 0;
            measure.PalestQuarter = std::min(measure.PalestQuarter, Darkness(quarter));
        }
        measure.Ring = Ring(box, shift);
        paper = std::min(paper, measure.Ring);
        measures.push_back(measure);
    }
    for (TBoxMeasure& measure : measures) {
        measure.Fill = std::clamp((measure.Fill - paper) / (1 - paper), 0.0, 1.0);
        measure.PalestQuarter = std::clamp((measure.PalestQuarter - paper) / (1 - paper), 0.0, 1.0);
        measure.Ring = std::max(0.0, measure.Ring - paper);
        measure.Circled = measure.Ring >= kRing;
    }
    return measures;
}

TRowDecision DecideAnswer(const std::vector<TBoxMeasure>& boxes)
{
    TRowDecision decision = Classify(boxes);
    std::vector<int> circled;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].Circled)
            circled.push_back(int(i));
    if (circled.size() == 1 && !decision.Marked.empty()) {
        // A change by the rule: every other marked box filled completely.
        const int chosen = circled.front();
        bool byTheRule = true;
        for (int index : decision.Marked)
            byTheRule = byTheRule && (index == chosen || boxes[size_t(index)].Fill >= kClear);
        if (byTheRule) {
            decision.Marked = {chosen};
            if (decision.Doubtful || boxes[size_t(chosen)].Ring < kRingHigh)
                Flag(decision);
            return decision;
        }
    }
    if (decision.Marked.size() != 1 || circled.size() > 1 || decision.Doubtful)
        Flag(decision);
    // One box marked and another nearly circled: perhaps a change half seen.
    for (const TBoxMeasure& box : boxes)
        if (box.Ring >= kRingLow && box.Ring < kRing)
            Flag(decision);
    return decision;
}

TRowDecision DecideDigit(const std::vector<TBoxMeasure>& boxes)
{
    TRowDecision decision = Classify(boxes);
    if (decision.Marked.size() != 1 || decision.Doubtful)
        Flag(decision);
    return decision;
}
