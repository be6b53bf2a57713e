/*
 * Finds contours in masks and picks the telling points from them: sharp turns, and peaks or
 * valleys of the distance from a centre. The point searches walk the outline once and offer
 * candidates to a fixed table of slots, which retains the best values without sorting. The slots
 * are then appended to the caller's lists, so the output order is that of the slots, not of the
 * outline. The searches at step k treat the outline as a closed ring, whereas getDistancePeaks
 * reads an open list.
 */
#include "vision/Processing/outlines/Contours.h"

#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace {

double distance(const cv::Point& a, const cv::Point& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// 1 on a straight run, smaller the sharper the turn at p1.
double sharpness(const cv::Point& p0, const cv::Point& p1, const cv::Point& p2) {
  // The chord over the path through p1: a right angle with legs of 10 gives 14.14 / 20 = 0.71, and
  // a fold straight back gives 0. Three coinciding points give 0 / 0, a NaN, which fails the
  // strict comparison in offerSmall and so takes no slot.
  return distance(p2, p0) / (distance(p1, p0) + distance(p2, p1));
}

// A fixed row of value slots with a point and an index each; a candidate replaces the worst
// slot (its first occurrence) when it is strictly better. The worst slot is looked for again only
// after a slot has changed: until then it is the one found last.
template <size_t N>
struct Slots {
  // The start value doubles as the entry bar: a candidate must beat it strictly even while slots
  // are still free.
  std::array<double, N> values;
  std::array<cv::Point, N> points{};
  std::array<int, N> indices{};
  explicit Slots(double start) { values.fill(start); }

  // Keeps the smallest values: the worst is the largest.
  void offerSmall(double v, const cv::Point& p, int index) {
    if (known_ != Known::Largest) {
      worst_ = 0;
      for (size_t s = 1; s < N; ++s) {
        if (values[s] > values[worst_]) worst_ = s;
      }
      known_ = Known::Largest;
    }
    // Resetting known_ is essential here: worst_ now points at the new, better value, and without
    // a fresh search the next candidate would be measured against the wrong slot.
    if (v < values[worst_]) values[worst_] = v, points[worst_] = p, indices[worst_] = index, known_ = Known::None;
  }
  // Keeps the largest values: the worst is the smallest.
  void offerLarge(double v, const cv::Point& p, int index) {
    if (known_ != Known::Smallest) {
      worst_ = 0;
      for (size_t s = 1; s < N; ++s) {
        if (values[s] < values[worst_]) worst_ = s;
      }
      known_ = Known::Smallest;
    }
    if (v > values[worst_]) values[worst_] = v, points[worst_] = p, indices[worst_] = index, known_ = Known::None;
  }
  // Slots whose point has a zero coordinate count as empty.
  void readOut(VisionPoints& out, VisionIndices* indexOut = nullptr) const {
    for (size_t s = 0; s < N; ++s) {
      if (points[s].x == 0 || points[s].y == 0) continue;
      out.push_back(points[s]);
      if (indexOut) indexOut->push_back(indices[s]);
    }
  }

 private:
  enum class Known { None, Largest, Smallest };
  Known known_ = Known::None;  // which slot worst_ holds, while no slot has changed
  size_t worst_ = 0;
};

}  // namespace

bool Contours::getContours(const cv::Mat& src, VisionGroups& contours, cv::Mat& image) {
  CV_Assert(src.channels() == 1);
  // The comparison is strict, so 120 becomes 0 and 121 becomes 255.
  cv::threshold(src, image, 120, 255, cv::THRESH_BINARY);
  contours.clear();
  cv::findContours(image, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  if (contours.empty()) return false;
  cv::drawContours(image, contours, -1, cv::Scalar(255), 1, cv::LINE_8);
  return true;
}

bool Contours::getBinaryContours(const cv::Mat& src, VisionGroups& contours) {
  cv::Mat binary;
  cv::threshold(src, binary, 120, 255, cv::THRESH_BINARY);
  contours.clear();
  cv::findContours(binary, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  return !contours.empty();
}

// True means only that there was something to filter; the list may be empty afterwards. With
// minimum 50 and maximum 0, a contour of 49 points goes and one of 50 or more stays.
bool Contours::filterContoursBySize(VisionGroups& contours, int minimum, int maximum) {
  if (contours.empty()) return false;
  const auto outside = [&](const VisionPoints& c) {
    const auto n = static_cast<int64_t>(c.size());
    return (minimum > 0 && n < minimum) || (maximum > 0 && n > maximum);
  };
  std::erase_if(contours, outside);
  return true;
}

bool Contours::getConvexHull(const VisionPoints& points, VisionPoints& hull) {
  if (points.empty()) return false;
  cv::convexHull(points, hull, false, true);
  return true;
}

cv::Point Contours::getNonZeroCentroid(const cv::Mat& mask) {
  int sx = 0, sy = 0, count = 0;
  for (int y = 0; y < mask.rows; ++y) {
    const uchar* row = mask.ptr<uchar>(y);
    for (int x = 0; x < mask.cols; ++x) {
      if (row[x]) sx += x, sy += y, ++count;
    }
  }
  // The division truncates, and the test on count avoids dividing by zero for an empty mask.
  return count ? cv::Point(sx / count, sy / count) : cv::Point(0, 0);
}

bool Contours::getSharpPoints(const VisionPoints& contour, VisionPoints& out, int k) {
  const int n = static_cast<int>(contour.size());
  // At least 2k + 1 points keep the two neighbours and the point itself at three different ring
  // positions.
  if (n < 2 * k + 1) return false;
  Slots<256> slots(1.0);
  for (int i = 0; i < n; ++i) {
    // Both neighbours wrap round the ring: with n = 100 and k = 10, point 3 looks back to 93 and
    // point 95 looks ahead to 5.
    const int before = i >= k ? i - k : n - k + i;
    const int after = i < n - k ? i + k : i + k - n;
    slots.offerSmall(sharpness(contour[before], contour[i], contour[after]), contour[i], i);
  }
  slots.readOut(out);
  return true;
}

bool Contours::getSharpRingPoints(const VisionPoints& points, VisionPoints& out) {
  const int n = static_cast<int>(points.size());
  if (n < 3) return false;
  // Starting at 1.0 shuts out straight runs, whose ratio is 1, so fewer than 8 points may come
  // out.
  Slots<8> slots(1.0);
  for (int i = 0; i < n; ++i) {
    const cv::Point& before = points[i == 0 ? n - 1 : i - 1];
    const cv::Point& after = points[i == n - 1 ? 0 : i + 1];
    slots.offerSmall(sharpness(before, points[i], after), points[i], i);
  }
  slots.readOut(out);
  return true;
}

bool Contours::sampleContour(const VisionPoints& contour, VisionPoints& out, int step) {
  // A step of 0 would keep the loop below from advancing. Ten points at step 4 yield positions 0,
  // 4 and 8.
  if (contour.empty() || static_cast<int>(contour.size()) < step || step <= 0) return false;
  for (size_t i = 0; i < contour.size(); i += static_cast<size_t>(step)) out.push_back(contour[i]);
  return true;
}

// A peak is noticed one point late, when the distance falls again: 5, 8, 6 enters the 8 on reading
// the 6. Equal distances clear the rising flag, so 5, 8, 8, 6 enters nothing. Since previous
// starts at 0, the first point can be a peak, but the last cannot, as nothing after it falls.
void Contours::getDistancePeaks(const VisionPoints& points, cv::Point center, VisionPoints& out) {
  Slots<8> slots(-1.0);
  double previous = 0;
  bool rising = false;
  for (size_t i = 0; i < points.size(); ++i) {
    const double d = distance(center, points[i]);
    if (d > previous) {
      rising = true;
    } else {
      // A peak at the point before: it enters by its own distance.
      if (d < previous && rising) slots.offerLarge(previous, points[i - 1], static_cast<int>(i) - 1);
      rising = false;
    }
    previous = d;
  }
  slots.readOut(out);
}

bool Contours::getSharpestPoints(const VisionPoints& outline, VisionPoints& points, VisionIndices& indices, int k) {
  const int n = static_cast<int>(outline.size());
  if (n < 2 * k + 1) return false;
  Slots<200> slots(1.0);
  for (int i = 0; i < n; ++i) {
    const int before = i >= k ? i - k : n - k + i;
    const int after = i < n - k ? i + k : i + k - n;
    slots.offerSmall(sharpness(outline[before], outline[i], outline[after]), outline[i], i);
  }
  slots.readOut(points, &indices);
  return true;
}

void Contours::getDistanceExtrema(const VisionPoints& outline, cv::Point center, VisionPoints& peakPoints,
                                  VisionIndices& peakIndices, VisionPoints& valleyPoints,
                                  VisionIndices& valleyIndices) {
  constexpr int k = 30;
  const int n = static_cast<int>(outline.size());
  if (n < 2 * k + 1) return;
  // The start values lie outside the expected distances: -1 is below any distance, while a valley
  // must be nearer than 10000 to enter.
  Slots<200> peaks(-1.0), valleys(10000.0);
  for (int i = 0; i < n; ++i) {
    const int before = i >= k ? i - k : n - k + i;
    const int after = i < n - k ? i + k : i + k - n;
    const double d0 = distance(center, outline[before]);
    const double d1 = distance(center, outline[i]);
    const double d2 = distance(center, outline[after]);
    // Ties count, and peaks are tested first, so a point level with both neighbours goes to the
    // peaks and not to the valleys.
    if (d1 >= d0 && d1 >= d2) {
      peaks.offerLarge(d1, outline[i], i);
    } else if (d1 <= d0 && d1 <= d2) {
      valleys.offerSmall(d1, outline[i], i);
    }
  }
  peaks.readOut(peakPoints, &peakIndices);
  valleys.readOut(valleyPoints, &valleyIndices);
}
