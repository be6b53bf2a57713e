/*
 * Groups, thins, pairs and measures lists of points and of ring indices, and also pads and turns
 * images. The point tools share the strict square window of inWindow, and the thinning ones
 * compare later entries with an earlier one that stays in place. The index tools treat positions
 * near both ends of a closed contour as neighbours: clusterIndices builds runs that may cross the
 * end, and getRingMiddle can find the middle of such a run. Several tools alter the list they are
 * given, so callers that need the original must copy it first.
 */
#include "vision/Processing/tools/Tools.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <opencv2/imgproc.hpp>

namespace {

bool inWindow(const cv::Point& a, const cv::Point& b, int w) {
  return std::abs(a.x - b.x) < w && std::abs(a.y - b.y) < w;
}

// The next point of a gap-filling walk from p towards q, or nothing when the step table
// gives none.
bool densifyStep(const cv::Point& p, const cv::Point& q, cv::Point& next) {
  // A step brings p one closer to q in x, y or both, so the walk in densifyContour ends. From (0,
  // 0) to (3, 0) it yields (1, 0) and (2, 0), then stops beside q.
  const int dx = q.x - p.x, dy = q.y - p.y;
  if (dx == 0) {
    if (dy >= 2) return next = {p.x, p.y + 1}, true;
    if (dy <= -2) return next = {p.x, p.y - 1}, true;
    return false;
  }
  if (dx == 1 || dx == -1) return false;
  const int sx = dx > 0 ? 1 : -1;
  if (dy == 0) return next = {p.x + sx, p.y}, true;
  if (dy >= 2) return next = {p.x + sx, p.y + 1}, true;
  if (dy <= -2) return next = {p.x + sx, p.y - 1}, true;
  return false;
}

}  // namespace

void quickSort(VisionIndices& list, int low, int high) {
  if (high - low < 1) return;
  int i = low, j = high;
  // Taking the pivot out leaves a hole at low that the moves below fill from alternate ends, so
  // the scan from the right must come first. For 3, 5, 1: the 1 goes to the front, the 5 to the
  // back, and the 3 lands between them.
  const int pivot = list[low];
  while (i < j) {
    while (i < j && list[j] >= pivot) --j;
    if (i < j) list[i] = list[j];
    while (i < j && list[i] <= pivot) ++i;
    if (i < j) list[j] = list[i];
  }
  list[i] = pivot;
  if (i - 1 - low >= 1) quickSort(list, low, i - 1);
  if (high - (i + 1) >= 1) quickSort(list, i + 1, high);
}

void getMinMax(const VisionIndices& list, int& max, int& min) {
  max = 0;
  // An empty list leaves max 0 and min 1048576, so callers check for emptiness beforehand.
  min = 0x100000;
  for (int v : list) {
    if (v > max) max = v;
    if (v < min) min = v;
  }
}

void rotate(const cv::Mat& src, cv::Mat& dst, cv::Point2f& center, float angle) {
  if (src.empty()) cv::error(cv::Error::StsAssert, "!src.empty()", "rotate", "Processing/tools/tools", 223);
  // Twice the larger side leaves room for the corners to turn about a centre near the middle. A
  // source of 480 rows and 640 columns gets 400 rows above and below and 320 columns left and
  // right, making 1280 x 1280. An odd difference loses one row or column to the halving.
  const int side = 2 * std::max(src.rows, src.cols);
  const int top = (side - src.rows) / 2, left = (side - src.cols) / 2;
  cv::copyMakeBorder(src, dst, top, top, left, left, cv::BORDER_CONSTANT, cv::Scalar::all(0));
  // The shift must precede the matrix, which has to turn about the centre's place in the padded
  // frame.
  center.x += static_cast<float>(left);
  center.y += static_cast<float>(top);
  const cv::Mat m = cv::getRotationMatrix2D(center, angle, 1.0);
  cv::warpAffine(dst, dst, m, dst.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
}

bool getCenterPoint(const VisionPoints& points, cv::Point& center) {
  if (points.empty()) return false;
  int sx = 0, sy = 0;
  for (const auto& p : points) sx += p.x, sy += p.y;
  const int n = static_cast<int>(points.size());
  center = {sx / n, sy / n};
  return true;
}

bool getRingMiddle(const VisionIndices& run, int ringSize, int& middle) {
  if (run.empty()) return false;
  const int f = run.front(), l = run.back(), n = static_cast<int>(run.size());
  if (l >= f) {
    middle = f + (l - f) / 2;
  } else {
    // The last index is below the first, so the run crosses the ring's end. Half the number of
    // entries is stepped back from the last: 96, 98, 1, 3 gives 3 - 2 = 1.
    const int m = l - n / 2;
    middle = m >= 0 ? m : ringSize - 1 + m;
  }
  return true;
}

bool getRingCenter(const VisionIndices& list, int ringSize, int spread, int& center) {
  if (list.empty()) return false;
  int max = 0, min = 0;
  getMinMax(VisionIndices(list), max, min);
  if (max - min <= spread) {
    center = min + (max - min) / 2;
    return true;
  }
  // A spread this wide is taken as a list straddling the ring's end. The largest index in the low
  // part serves as its far edge: 97, 99, 1, 3 with spread 20 has half 49 and best 3, and stepping
  // back half the count gives 1.
  const int half = (max - min) / 2;
  int best = 0;
  bool found = false;
  for (int v : list) {
    if (v < half && (!found || v > best)) best = v, found = true;
  }
  const int m = best - static_cast<int>(list.size()) / 2;
  center = m >= 0 ? m : ringSize - 1 + m;
  return true;
}

bool matchPointsInWindow(const VisionPoints& a, const VisionPoints& b, VisionPoints& out, VisionGroups& groups,
                         int window) {
  if (a.empty() || b.empty()) return false;
  for (const auto& p : a) {
    VisionPoints near;
    for (const auto& q : b) {
      if (inWindow(p, q, window)) near.push_back(q);
    }
    if (!near.empty()) {
      // Both outputs grow together, so if they start at equal length, a group shares its position
      // with its point.
      out.push_back(p);
      groups.push_back(std::move(near));
    }
  }
  return true;
}

bool filterPointsNearSet(const VisionPoints& a, const VisionPoints& b, VisionPoints& out, int window) {
  if (a.empty() || b.empty()) return false;
  for (const auto& p : a) {
    for (const auto& q : b) {
      if (inWindow(p, q, window)) {
        out.push_back(p);
        // Stopping at the first hit keeps p from being appended once per near neighbour.
        break;
      }
    }
  }
  return true;
}

bool pairNearestPoints(const VisionPoints& a, const VisionPoints& b, VisionGroups& out, int bound) {
  if (a.empty() || b.empty()) return false;
  for (const auto& p : a) {
    // The starting value also caps the search: a point 1000 or more away is not paired, however
    // large the bound. Equal distances keep the earlier point of b, and one point of b may serve
    // several points of a.
    float best = 1000.0f;
    int bestIndex = -1;
    for (size_t j = 0; j < b.size(); ++j) {
      const int dx = b[j].x - p.x, dy = b[j].y - p.y;
      const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      if (d < best) best = d, bestIndex = static_cast<int>(j);
    }
    if (bestIndex >= 0 && best < static_cast<float>(bound)) out.push_back({p, b[bestIndex]});
  }
  return true;
}

bool mergeNeighbourPoints(VisionPoints& points, int window) {
  if (points.empty()) return false;
  for (size_t i = 0; i < points.size(); ++i) {
    for (size_t j = i + 1; j < points.size();) {
      if (inWindow(points[i], points[j], window)) {
        // The merged point moves, and later points are tested against its new place. At window 6,
        // x values 0, 4, 6 on one row become 2, then 4, so later points weigh more than in a plain
        // mean.
        points[i] = {(points[i].x + points[j].x) / 2, (points[i].y + points[j].y) / 2};
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
  }
  return true;
}

bool deleteNeighbourPoints(VisionPoints& points, int window) {
  if (points.empty()) return false;
  for (size_t i = 0; i < points.size(); ++i) {
    for (size_t j = i + 1; j < points.size();) {
      // Only surviving points are compared: at window 10, x values 0, 8, 16 on one row lose the 8
      // but keep the 16, which is near only to the deleted one.
      if (inWindow(points[i], points[j], window)) {
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
  }
  return true;
}

bool deleteNeighbourIndices(VisionIndices& list, int distance) {
  if (list.empty()) return false;
  for (size_t i = 0; i < list.size(); ++i) {
    for (size_t j = i + 1; j < list.size();) {
      // A plain difference, without the wrap round a ring that delneighbour adds.
      if (std::abs(list[j] - list[i]) < distance) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
  }
  return true;
}

bool delneighbour(VisionIndices& list, int ringSize, int distance) {
  if (list.empty()) {
    std::cout << "input vector is empty in delneighbour!" << std::endl;
    return false;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    for (size_t j = i + 1; j < list.size();) {
      // The second test measures the gap across the ring's end and needs the later entry to be the
      // larger, as in an ascending list: ring 100, entries 2 and 97 give 100 + 2 - 97 = 5.
      if (std::abs(list[j] - list[i]) < distance || ringSize + list[i] - list[j] < distance) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
  }
  return true;
}

bool groupPointsInWindow(VisionPoints& points, VisionGroups& groups, int window) {
  if (points.empty()) return false;
  for (size_t i = 0; i < points.size(); ++i) {
    VisionPoints group{points[i]};
    for (size_t j = i + 1; j < points.size();) {
      if (inWindow(points[i], points[j], window)) {
        group.push_back(points[j]);
        // The next point slides into position j, so j must not advance. What remains in points is
        // the first member of each group.
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
    groups.push_back(std::move(group));
  }
  return true;
}

bool clusterIndices(VisionIndices& list, VisionClusters& clusters, int ringSize, int /*gapValue*/) {
  if (list.empty()) return false;
  const int count = static_cast<int>(list.size());
  // Sorts the caller's own list; the gaps below are meaningful only between ascending indices.
  quickSort(list, 0, count - 1);
  const int last = count - 1;
  VisionClusters found;
  VisionIndices run;
  bool firstInRun = false;  // the first index opened the first run
  bool wraps = false;
  for (int i = 0; i < count; ++i) {
    // The last index is measured round the ring to the first: 97 and 3 on a ring of 100 are 6
    // apart. An index with no neighbour within 10 enters no run and is left out of the clusters.
    const int gap = i < last ? list[i + 1] - list[i] : list[0] + ringSize - list[last];
    if (gap < 11) {
      if (i < last) {
        if (run.empty()) {
          run.push_back(list[i]);
          if (i == 0) firstInRun = true;
        }
        run.push_back(list[i + 1]);
      } else {
        const bool openedNow = run.empty();
        if (openedNow) run.push_back(list[last]);
        const bool firstTaken = firstInRun || (openedNow && last == 0);
        // The first index is added here only if no run holds it yet; otherwise the join below
        // brings it in, and adding it now would duplicate it.
        if (!firstTaken) run.push_back(list[0]);
        wraps = true;
      }
    } else if (!run.empty()) {
      found.push_back(std::move(run));
      run.clear();
    }
  }
  if (!run.empty()) found.push_back(std::move(run));
  // Joins the run at the ring's end to the one at its start: 2, 5, 50, 95, 98 on a ring of 100
  // gives 95, 98, 2, 5. The low indices go last, so front exceeds back, the sign by which
  // getRingMiddle knows a crossing. A single run is left in ascending order.
  if (wraps && firstInRun && found.size() >= 2) {
    auto& tail = found.back();
    tail.insert(tail.end(), found.front().begin(), found.front().end());
    found.erase(found.begin());
  }
  for (auto& c : found) clusters.push_back(std::move(c));
  return true;
}

bool clusterRingIndices(VisionIndices& list, VisionClusters& clusters, int ringSize, int distance) {
  if (list.empty()) return false;
  for (size_t i = 0; i < list.size(); ++i) {
    VisionIndices cluster{list[i]};
    for (size_t j = i + 1; j < list.size();) {
      const int d = std::abs(list[j] - list[i]);
      // Members are measured against the cluster's first index, not against one another, and the
      // shorter way round counts: 3 and 96 on a ring of 100 are 7 apart. Unlike in clusterIndices,
      // a lone index forms a cluster of its own.
      if (d < distance || ringSize - d < distance) {
        cluster.push_back(list[j]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
    clusters.push_back(std::move(cluster));
  }
  return true;
}

bool isMaskPoint(const cv::Mat& mask, cv::Point point) {
  if (mask.empty()) return false;
  // Must come before the pixel read, which needs a point inside the mask and one byte per pixel.
  if (point.x < 0 || point.y < 0 || point.x >= mask.cols || point.y >= mask.rows) return false;
  return mask.at<uchar>(point.y, point.x) > 250;
}

bool findPointIndices(const VisionPoints& contour, const VisionPoints& points, VisionIndices& out) {
  for (const auto& p : points) {
    // A result of 0 is ambiguous: it stands for an absent point as well as for a match at the
    // first position.
    int index = 0;
    for (size_t i = 0; i < contour.size(); ++i) {
      if (contour[i] == p) {
        index = static_cast<int>(i);
        break;
      }
    }
    out.push_back(index);
  }
  return true;
}

bool densifyContour(VisionPoints& contour) {
  if (contour.empty()) return true;
  VisionPoints dense;
  dense.reserve(contour.size() * 4);
  const size_t n = contour.size();
  for (size_t k = 0; k < n; ++k) {
    // A copy, because the walk moves p; q can stay a reference, since new points go into dense and
    // contour is unchanged until the swap. With a single point q is that same point, and no step
    // is taken.
    cv::Point p = contour[k];
    const cv::Point& q = contour[k + 1 < n ? k + 1 : 0];
    dense.push_back(p);
    cv::Point next;
    while (densifyStep(p, q, next)) {
      dense.push_back(next);
      p = next;
    }
  }
  contour.swap(dense);
  return true;
}
