/*
 * Finds the filled square marks printed at a page's corners on a scan or photo and works out where
 * the page lies on it. FindMarkCandidates shrinks the picture, evens out its light, cuts out dark,
 * nearly square, solidly filled spots, keeps the ten largest and sharpens their corners on the
 * full picture. PagePlacements tries sets of four or three of these spots, widest spread first, in
 * each of four turns against the page's corner marks, and Fit keeps an assignment only when one
 * homography brings every printed mark corner close to a detected one. RefitPlacement repeats Fit
 * for an assignment already made.
 */
#include "scan/MarkFinder.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The longer side of the picture in which marks are searched for: enough
// for a 9 mm mark to be some 35 pixels wide.
constexpr double kSearchSize = 1200.0;
// Only the ten largest spots go on, giving at most 120 sets of three and 210 of four to try.
constexpr size_t kMostCandidates = 10;

std::array<cv::Point2f, 4> RectCorners(const TRectMm& rect)
{
    const float x = float(rect.X), y = float(rect.Y), w = float(rect.W), h = float(rect.H);
    // Top-left, top-right, bottom-right, bottom-left; Fit takes entries 0 and 2 as a diagonal.
    return {cv::Point2f(x, y), cv::Point2f(x + w, y), cv::Point2f(x + w, y + h), cv::Point2f(x, y + h)};
}

cv::Point2f Centre(const TRectMm& rect)
{
    return {float(rect.X + rect.W / 2), float(rect.Y + rect.H / 2)};
}

cv::Point2f Apply(const cv::Matx33d& transform, const cv::Point2f& point)
{
    // Homogeneous product, then division by the third coordinate; for an affine transform that
    // coordinate stays 1.
    const cv::Vec3d p = transform * cv::Vec3d(point.x, point.y, 1.0);
    return {float(p[0] / p[2]), float(p[1] / p[2])};
}

cv::Matx33d ToMatx(const cv::Mat& matrix)
{
    cv::Mat m;
    matrix.convertTo(m, CV_64F);
    // An affine fit comes as 2×3; the row 0 0 1 makes it a 3×3 that Apply uses like a homography.
    if (m.rows == 2)
        cv::vconcat(m, cv::Mat((cv::Mat_<double>(1, 3) << 0, 0, 1)), m);
    return cv::Matx33d(m.ptr<double>());
}

bool CandidateFrom(const std::vector<cv::Point>& contour, const cv::Mat& binary, double scale,
                   TMarkCandidate& candidate)
{
    const double area = cv::contourArea(contour);
    // Areas here are in pixels of the shrunken picture: under 60 is noise, over 3% of the picture
    // too large for a corner mark.
    if (area < 60 || area > 0.03 * binary.total())
        return false;
    std::vector<cv::Point> corners;
    // A tolerance of 6% of the perimeter still lets a blurred or slightly rounded square come down
    // to four corners.
    cv::approxPolyDP(contour, corners, 0.06 * cv::arcLength(contour, true), true);
    if (corners.size() != 4 || !cv::isContourConvex(corners))
        return false;
    double shortest = 1e9, longest = 0;
    for (size_t i = 0; i < 4; ++i) {
        const double side = cv::norm(corners[i] - corners[(i + 1) % 4]);
        shortest = std::min(shortest, side);
        longest = std::max(longest, side);
    }
    // Roughly square: sides of 20 and 40 pass, as 0.45 × 40 is 18; sides of 15 and 40 fail.
    if (shortest < 0.45 * longest)
        return false;
    // A mark is filled; a frame or a code's finder pattern is not.
    const cv::Rect box = cv::boundingRect(contour);
    cv::Mat mask = cv::Mat::zeros(box.size(), CV_8U);
    // The offset -box.tl() draws the contour into a mask the size of its bounding box, lined up
    // with binary(box).
    cv::drawContours(mask, std::vector<std::vector<cv::Point>>{contour}, 0, 255, cv::FILLED,
                     cv::LINE_8, cv::noArray(), 0, -box.tl());
    const int inside = cv::countNonZero(mask);
    cv::Mat ink;
    cv::bitwise_and(binary(box), mask, ink);
    // At least 90% of the pixels inside the outline must be ink in the thresholded picture.
    if (inside == 0 || cv::countNonZero(ink) < 0.9 * inside)
        return false;
    // Area and corners go back to full-picture pixels: at scale 0.3 a corner at (30, 60) becomes
    // (100, 200).
    candidate.Area = area / (scale * scale);
    cv::Point2f sum(0, 0);
    for (size_t i = 0; i < 4; ++i) {
        candidate.Corners[i] = cv::Point2f(corners[i]) * float(1.0 / scale);
        sum += candidate.Corners[i];
    }
    candidate.Center = sum * 0.25f;
    return true;
}

// The candidates in clockwise order on the picture (y grows downwards).
std::vector<int> Clockwise(const std::vector<TMarkCandidate>& candidates, std::vector<int> chosen)
{
    cv::Point2f centre(0, 0);
    for (int index : chosen)
        centre += candidates[size_t(index)].Center;
    centre *= 1.0f / float(chosen.size());
    // Sorted by angle around the centroid; as y grows downwards, rising angles run clockwise on
    // the picture.
    std::sort(chosen.begin(), chosen.end(), [&](int a, int b) {
        const cv::Point2f da = candidates[size_t(a)].Center - centre;
        const cv::Point2f db = candidates[size_t(b)].Center - centre;
        return std::atan2(da.y, da.x) < std::atan2(db.y, db.x);
    });
    return chosen;
}

// Fits the transform to every corner of every mark placed; the rough fit
// from the marks' centres tells which detected corner is which.
bool Fit(TPagePlacement& placement, const std::vector<TMarkCandidate>& candidates, TPaper paper)
{
    // Fit needs three or four marks placed: getAffineTransform takes exactly three points,
    // getPerspectiveTransform four.
    const TMarkRects marks = MarkRects(paper);
    std::vector<cv::Point2f> page, image;
    for (size_t corner = 0; corner < 4; ++corner) {
        if (placement.MarkAt[corner] < 0)
            continue;
        page.push_back(Centre(marks[corner]));
        image.push_back(candidates[size_t(placement.MarkAt[corner])].Center);
    }
    // This fit from centres only predicts where each mark's corners should fall on the picture.
    const cv::Matx33d rough = page.size() == 4 ? ToMatx(cv::getPerspectiveTransform(page, image))
                                               : ToMatx(cv::getAffineTransform(page, image));
    std::vector<cv::Point2f> pageCorners, imageCorners;
    double markSide = 0;
    for (size_t corner = 0; corner < 4; ++corner) {
        if (placement.MarkAt[corner] < 0)
            continue;
        const TMarkCandidate& found = candidates[size_t(placement.MarkAt[corner])];
        const std::array<cv::Point2f, 4> expected = RectCorners(marks[corner]);
        std::array<cv::Point2f, 4> predicted;
        for (size_t i = 0; i < 4; ++i)
            predicted[i] = Apply(rough, expected[i]);
        // The mark's side from its predicted diagonal: a diagonal of 42.4 pixels gives a side of
        // 30.
        const double side = cv::norm(predicted[0] - predicted[2]) / std::sqrt(2.0);
        markSide = std::max(markSide, side);
        for (size_t i = 0; i < 4; ++i) {
            // Each printed corner takes the detected corner nearest its prediction, whatever order
            // the contour listed them in.
            size_t nearest = 0;
            for (size_t j = 1; j < 4; ++j)
                if (cv::norm(found.Corners[j] - predicted[i]) < cv::norm(found.Corners[nearest] - predicted[i]))
                    nearest = j;
            // A spot much larger or smaller than a mark, or of another
            // shape, is no mark.
            if (cv::norm(found.Corners[nearest] - predicted[i]) > 0.25 * side)
                return false;
            pageCorners.push_back(expected[i]);
            imageCorners.push_back(found.Corners[nearest]);
        }
    }
    // Method 0 is a plain least-squares fit over all 12 or 16 corner pairs, with no outliers set
    // aside.
    const cv::Mat fitted = cv::findHomography(pageCorners, imageCorners, 0);
    if (fitted.empty())
        return false;
    placement.PageToImage = ToMatx(fitted);
    double error = 0;
    for (size_t i = 0; i < pageCorners.size(); ++i)
        error += cv::norm(Apply(placement.PageToImage, pageCorners[i]) - imageCorners[i]);
    // Mean corner error as a share of the largest mark side: 3 pixels on marks 30 wide gives 0.1
    // and passes, 6 gives 0.2 and fails. PageToImage and Error are set even when the check fails.
    placement.Error = error / double(pageCorners.size()) / std::max(1.0, markSide);
    return placement.Error < 0.15;
}

double TriangleArea(const cv::Point2f& a, const cv::Point2f& b, const cv::Point2f& c)
{
    return std::abs((b - a).cross(c - a)) / 2;
}

struct TMarkSet
{
    std::vector<int> Members;  // clockwise
    // Area of the triangle, or of the quadrilateral taken as two triangles, spanned by the
    // members' centres.
    double Area = 0;
};

std::vector<TMarkSet> MarkSets(const std::vector<TMarkCandidate>& candidates)
{
    const int count = int(std::min(candidates.size(), kMostCandidates));
    std::vector<TMarkSet> sets;
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b)
            for (int c = b + 1; c < count; ++c) {
                const auto& pa = candidates[size_t(a)].Center;
                const auto& pb = candidates[size_t(b)].Center;
                const auto& pc = candidates[size_t(c)].Center;
                // Every triple is kept whatever its shape; Fit rejects those that do not match the
                // page.
                sets.push_back({Clockwise(candidates, {a, b, c}), TriangleArea(pa, pb, pc)});
                for (int d = c + 1; d < count; ++d) {
                    const std::vector<int> four = Clockwise(candidates, {a, b, c, d});
                    const auto& p = [&](size_t i) { return candidates[size_t(four[i])].Center; };
                    bool convex = true;
                    for (size_t i = 0; i < 4; ++i)
                        convex = convex && (p((i + 1) % 4) - p(i)).cross(p((i + 2) % 4) - p((i + 1) % 4)) > 0;
                    if (convex)
                        sets.push_back({four, TriangleArea(p(0), p(1), p(2)) + TriangleArea(p(0), p(2), p(3))});
                }
            }
    // Four marks before three; the widest spread first, as the marks stand
    // at the page's corners.
    std::sort(sets.begin(), sets.end(), [](const TMarkSet& x, const TMarkSet& y) {
        if (x.Members.size() != y.Members.size())
            return x.Members.size() > y.Members.size();
        return x.Area > y.Area;
    });
    return sets;
}

// For three marks, the corner between the other two comes first.
std::vector<int> CornerFirst(const std::vector<TMarkCandidate>& candidates, const std::vector<int>& three)
{
    // The member whose two edges come nearest a right angle (smallest |cos|) is the corner;
    // rotating the list, not reordering it, keeps it clockwise.
    size_t best = 0;
    double bestCos = 2;
    for (size_t i = 0; i < 3; ++i) {
        const cv::Point2f u = candidates[size_t(three[(i + 2) % 3])].Center - candidates[size_t(three[i])].Center;
        const cv::Point2f v = candidates[size_t(three[(i + 1) % 3])].Center - candidates[size_t(three[i])].Center;
        const double cosine = std::abs(u.dot(v)) / (cv::norm(u) * cv::norm(v) + 1e-9);
        if (cosine < bestCos) {
            bestCos = cosine;
            best = i;
        }
    }
    return {three[best], three[(best + 1) % 3], three[(best + 2) % 3]};
}

} // namespace

std::vector<TMarkCandidate> FindMarkCandidates(const cv::Mat& gray)
{
    // A 4000 by 3000 photo gives scale 0.3 and a 1200 by 900 search picture; a smaller picture is
    // searched as it is.
    const double scale = std::min(1.0, kSearchSize / std::max(gray.cols, gray.rows));
    cv::Mat small;
    if (scale < 1.0)
        cv::resize(gray, small, cv::Size(), scale, scale, cv::INTER_AREA);
    else
        small = gray;
    // Dividing by the paper's own brightness takes out shadows and uneven
    // light before the dark spots are cut out.
    const int reach = std::max(15, std::max(small.cols, small.rows) / 14) | 1;
    cv::Mat paper;
    // Dilation takes the brightest gray nearby, the paper, and the blur smooths the steps it
    // leaves.
    cv::dilate(small, paper, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(reach, reach)));
    cv::blur(paper, paper, cv::Size(reach, reach));
    cv::Mat level;
    cv::divide(small, paper, level, 255.0);
    cv::Mat binary;
    // Ink is anything darker than 150/255, about 59%, of the paper around it; it becomes 255 in
    // binary.
    cv::threshold(level, binary, 150, 255, cv::THRESH_BINARY_INV);

    std::vector<std::vector<cv::Point>> contours;
    // Every contour, not just the outer ones: on a photo the page lies on a
    // darker table, and the marks are holes within it.
    cv::findContours(binary, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    std::vector<TMarkCandidate> candidates;
    for (const auto& contour : contours) {
        TMarkCandidate candidate;
        if (CandidateFrom(contour, binary, scale, candidate))
            candidates.push_back(candidate);
    }
    // Largest first, so the cut keeps the biggest spots and MarkSets takes its subsets in this
    // order.
    std::sort(candidates.begin(), candidates.end(),
              [](const TMarkCandidate& a, const TMarkCandidate& b) { return a.Area > b.Area; });
    if (candidates.size() > kMostCandidates)
        candidates.resize(kMostCandidates);
    if (scale < 1.0) {
        // The corners found on the smaller picture, made exact on the whole one.
        std::vector<cv::Point2f> corners;
        for (const TMarkCandidate& candidate : candidates)
            corners.insert(corners.end(), candidate.Corners.begin(), candidate.Corners.end());
        if (!corners.empty()) {
            // cornerSubPix takes half the window's side: at scale 0.3 the half is 5, so each
            // corner is sought in an 11 by 11 patch, about three shrunken pixels across.
            const int window = std::max(2, int(1.5 / scale));
            cv::cornerSubPix(gray, corners, cv::Size(window, window), cv::Size(-1, -1),
                             cv::TermCriteria(cv::TermCriteria::EPS + cv::TermCriteria::COUNT, 20, 0.05));
            for (size_t i = 0; i < candidates.size(); ++i) {
                cv::Point2f sum(0, 0);
                for (size_t j = 0; j < 4; ++j) {
                    // The corners were laid four to a candidate, so candidate i's are at i*4 to
                    // i*4+3.
                    candidates[i].Corners[j] = corners[i * 4 + j];
                    sum += corners[i * 4 + j];
                }
                candidates[i].Center = sum * 0.25f;
            }
        }
    }
    return candidates;
}

std::vector<TPagePlacement> PagePlacements(const std::vector<TMarkCandidate>& candidates,
                                           TPaper paper)
{
    std::vector<TPagePlacement> placements;
    for (const TMarkSet& set : MarkSets(candidates)) {
        // Three marks are rotated to start at their corner; four keep their clockwise order.
        const std::vector<int> members = set.Members.size() == 4 ? set.Members
                                                                : CornerFirst(candidates, set.Members);
        // Each turn moves the members round the page's corners by one place, so a page lying
        // sideways or upside down is tried too.
        for (int turn = 0; turn < 4; ++turn) {
            TPagePlacement placement;
            if (members.size() == 4) {
                for (size_t i = 0; i < 4; ++i)
                    placement.MarkAt[(size_t(turn) + i) % 4] = members[i];
            } else {
                // Clockwise: the corner mark, then the one after it; the one
                // before it comes last.
                placement.MarkAt[size_t(turn)] = members[0];
                placement.MarkAt[size_t(turn + 1) % 4] = members[1];
                // Corner turn + 2, opposite the corner mark, is left unassigned.
                placement.MarkAt[size_t(turn + 3) % 4] = members[2];
            }
            if (Fit(placement, candidates, paper))
                placements.push_back(placement);
        }
        // Checked after a whole set, so a last set of four can take the count from seven to
        // eleven.
        if (placements.size() >= 8)
            break;
    }
    return placements;
}

TPagePlacement RefitPlacement(const TPagePlacement& placement,
                              const std::vector<TMarkCandidate>& candidates, TPaper paper)
{
    TPagePlacement refitted = placement;
    // Fit works on a copy, so a failed refit, which may already have overwritten PageToImage and
    // Error, leaves the given placement as it was.
    return Fit(refitted, candidates, paper) ? refitted : placement;
}
