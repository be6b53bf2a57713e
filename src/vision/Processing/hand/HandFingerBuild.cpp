// Finger construction: the two sides of each finger found by walking the outline from the tip,
// the bottom between them, and a flag from the sides' directions and the finger's width.
#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "vision/Processing/hand/Hand.h"

namespace {

float length(const cv::Point& v) {
  return std::sqrt(static_cast<float>(v.x * v.x + v.y * v.y));
}

// Walks from t one step at a time (+1 or −1 round the ring) until the distance from p comes
// within 2 of target, at most 500 moves; the index where it stopped.
int walkSide(const VisionPoints& outline, int t, int direction, const cv::Point& p, float target) {
  const int n = static_cast<int>(outline.size());
  int w = t;
  for (int moves = 1; moves <= 500; ++moves) {
    w = direction > 0 ? (w + 1 == n ? 0 : w + 1) : (w == 0 ? n - 1 : w - 1);
    if (std::fabs(target - length(p - outline[w])) <= 2.0f) break;
  }
  return w;
}

}  // namespace

bool Hand::buildFingers(const VisionPoints& outlinePoints, const VisionIndices& tips,
                        const VisionIndices& pairedValleys, VisionGroups& pairs, std::vector<int32_t>& flags) {
  const int n = static_cast<int>(outlinePoints.size());
  for (size_t i = 0; i < tips.size(); ++i) {
    const int t = tips[i];
    int v = t + 30;
    if (i < pairedValleys.size()) {
      v = pairedValleys[i];
    } else if (t + 30 > n - 1) {
      v = t + 30 - (n - 1);
    }
    // Any index on the outline will do; the outline's first point (where the contour search
    // happened to start, often the topmost fingertip) is a tip like any other.
    if (!(0 <= t && t < n && 0 <= v && v < n)) continue;
    const cv::Point p = outlinePoints[t];
    const float reach = length(p - outlinePoints[v]);

    const int w1 = walkSide(outlinePoints, t, +1, p, reach);
    const cv::Point s1 = outlinePoints[w1];
    int r = (n - 1) - t;
    int m1 = w1 > t ? t + (w1 - t) / 2 : (w1 > r ? (w1 - r) / 2 : n - (r - w1) / 2);
    m1 %= n;  // the wrapped formula can name the index one past the end
    const cv::Point d1 = s1 - outlinePoints[m1];

    const int w2 = walkSide(outlinePoints, t, -1, p, reach);
    const cv::Point s2 = outlinePoints[w2];
    r = (n - 1) - w2;
    int m2 = w2 <= t ? w2 + (t - w2) / 2 : (t > r ? (t - r) / 2 : n - (r - t) / 2);
    m2 %= n;
    const cv::Point d2 = s2 - outlinePoints[m2];

    if (!canvas.empty()) {
      cv::line(canvas, s1, outlinePoints[m1], cv::Scalar(255), 1, cv::LINE_8);
      cv::line(canvas, s2, outlinePoints[m2], cv::Scalar(255), 1, cv::LINE_8);
    }

    const float dot = static_cast<float>(d1.x * d2.x + d1.y * d2.y);
    const float norms = static_cast<float>(d1.x * d1.x + d1.y * d1.y) * static_cast<float>(d2.x * d2.x + d2.y * d2.y);
    const float width = length(s2 - s1);
    int32_t flag = 0;
    if (norms > 0) {
      const float c = dot / std::sqrt(norms);
      if (c <= 0.5f) {
        flag = -1;
      } else if (c >= 0.9f) {
        flag = 2.0 * width / palmRadius < 1.0 ? 1 : 0;
      }
    }
    flags.push_back(flag);
    pairs.push_back({p, cv::Point((s1.x + s2.x) / 2, (s1.y + s2.y) / 2)});
  }
  return true;
}

bool Hand::resolveFingerFlags(const VisionGroups& pairs, std::vector<int32_t>& flags) {
  const size_t count = pairs.size();
  for (size_t i = 0; i < flags.size(); ++i) {
    if (flags[i] != 0 || i >= count) continue;
    const cv::Point d = pairs[i][0] - pairs[i][1];
    int disagree = 0;
    for (size_t j = 0; j < count; ++j) {
      const cv::Point e = pairs[j][0] - pairs[j][1];
      const float c = static_cast<float>(d.x * e.x + d.y * e.y) / (length(d) * length(e));
      if (c < 0.5f) ++disagree;
    }
    flags[i] = static_cast<float>(disagree) / static_cast<float>(count) >= 0.4 ? -1 : 1;
  }
  return true;
}

void Hand::refuseWhatNoHandHas(const VisionGroups& pairs, std::vector<int32_t>& flags) const {
  std::vector<size_t> kept;
  for (size_t i = 0; i < flags.size() && i < pairs.size(); ++i)
    if (flags[i] == 1) kept.push_back(i);
  const auto direction = [&](size_t i) { return cv::Point2f(pairs[i][0] - pairs[i][1]); };
  const auto length = [&](size_t i) {
    const cv::Point2f d = direction(i);
    return std::sqrt(static_cast<double>(d.dot(d)));
  };
  std::vector<size_t> refused, left;
  for (size_t i : kept) {
    const cv::Point2f d = direction(i);
    size_t opposed = 0;
    for (size_t j : kept) {
      const double product = length(i) * length(j);
      opposed += product > 0 && d.dot(direction(j)) < kOpposed * product ? 1 : 0;
    }
    (2 * opposed > kept.size() - 1 ? refused : left).push_back(i);
  }
  // The lengths tell only against the palm's size.
  if (palmRadius > 0 && !left.empty()) {
    if (left.size() == 1) {
      const size_t i = left.front();
      const cv::Point2f out = cv::Point2f(pairs[i][1]) - cv::Point2f(palmCenter);
      const double outLength = std::sqrt(static_cast<double>(out.dot(out)));
      const bool crossways = outLength > 0 && direction(i).dot(out) < kCrossways * length(i) * outLength;
      if (crossways && length(i) > kLongestCrossways * palmRadius) refused.push_back(i);
    } else if (left.size() >= 3) {
      double sum = 0, squares = 0, shortest = length(left.front());
      for (size_t i : left)
        sum += length(i), squares += length(i) * length(i), shortest = std::min(shortest, length(i));
      const double n = static_cast<double>(left.size()), mean = sum / n;
      const double spread = std::sqrt(std::max(0.0, squares / n - mean * mean)) / mean;
      if (spread < kAlikeLengths && shortest > kLongAlike * palmRadius)
        refused.insert(refused.end(), left.begin(), left.end());
    }
  }
  for (size_t i : refused) flags[i] = -1;
}
