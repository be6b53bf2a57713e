#include "tryon/pipeline/VZFingerEnd.h"

#include <cmath>
#include <cstdint>
#include <opencv2/imgproc.hpp>
#include <opencv2/imgproc/hal/hal.hpp>

namespace vzfingerend {

namespace {

// Two colours closer than this (CIE76 Lab distance) are taken for one: about the least difference
// a person tells apart at a glance.
constexpr double kSameColour = 10;

cv::Point2d unit(cv::Point2d v) {
  const double n = std::hypot(v.x, v.y);
  return n > 0 ? v / n : cv::Point2d(0, 0);
}

// The hand mask is coarser than the photograph: a side found on it is moved to the strongest colour
// step of the photograph within `span` pixels along the line c + t * n.
double sharpenSide(const cv::Mat& frame, cv::Point2d c, cv::Point2d n, double t, double span) {
  auto colour = [&](double s, cv::Vec3i& out) {
    const cv::Point p(cvRound(c.x + n.x * s), cvRound(c.y + n.y * s));
    if (p.x < 0 || p.y < 0 || p.x >= frame.cols || p.y >= frame.rows) return false;
    const cv::Vec4b v = frame.at<cv::Vec4b>(p);
    out = {v[0], v[1], v[2]};
    return true;
  };
  cv::Vec3i prev, cur;
  if (!colour(t - span, prev)) return t;
  double best = t;
  int bestStep = 0;
  for (double s = t - span + 1; s <= t + span; s += 1) {
    if (!colour(s, cur)) break;
    const int d = std::abs(cur[0] - prev[0]) + std::abs(cur[1] - prev[1]) + std::abs(cur[2] - prev[2]);
    if (d > bestStep) bestStep = d, best = s - 0.5;
    prev = cur;
  }
  return best;
}

FingerEnd measureFinger(const HandSampler& hand, const cv::Mat& frame, double span, cv::Point2d tip, cv::Point2d base,
                        double reach) {
  FingerEnd f;
  const double length = std::hypot(base.x - tip.x, base.y - tip.y);
  if (!(length >= 6)) return f;
  f.axis = unit(base - tip);
  f.end = tip;
  cv::Point2d axis = unit(base - tip);
  constexpr double step = 0.5;
  // Where the line from `from` along -dir leaves the hand (from must be inside).
  auto endFrom = [&](cv::Point2d from, cv::Point2d dir) {
    double t = 0;
    while (t < reach && hand.inside(from - dir * (t + step))) t += step;
    return from - dir * t;
  };
  // The outline's two sides across the line through c: the width and the middle between them.
  auto across = [&](cv::Point2d c, cv::Point2d dir, double& width, cv::Point2d& middle) {
    if (!hand.inside(c)) return false;
    const cv::Point2d n(-dir.y, dir.x);
    double a = 0, b = 0;
    while (a < reach && hand.inside(c + n * (a + step))) a += step;
    while (b < reach && hand.inside(c - n * (b + step))) b += step;
    if (a >= reach || b >= reach) return false;
    a = sharpenSide(frame, c, n, a + step / 2, span);
    b = sharpenSide(frame, c, -n, b + step / 2, span);
    if (a <= 0 || b <= 0) return false;
    width = a + b;
    middle = c + n * ((a - b) / 2);
    return true;
  };

  // The tip may lie a little off the hand or inside it: find the hand along the line first.
  cv::Point2d start = tip;
  if (!hand.inside(start)) {
    double t = 0;
    while (t < length / 3 && !hand.inside(tip + axis * t)) t += step;
    if (t >= length / 3) return f;
    start = tip + axis * t;
  }
  cv::Point2d end = endFrom(start, axis);
  f.end = end;
  double w0 = 0;
  cv::Point2d m0;
  if (!across(end + axis * (0.15 * length), axis, w0, m0)) return f;

  // The sides at half a width to one and a half widths from the end: the nail's stretch.
  std::vector<cv::Point2d> middles;
  std::vector<double> widths;
  for (double k : {0.5, 0.8, 1.1, 1.4}) {
    double w;
    cv::Point2d m;
    if (across(end + axis * (k * w0), axis, w, m)) middles.push_back(m), widths.push_back(w);
  }
  if (widths.empty()) return f;
  const cv::Point2d line = unit(middles.back() - middles.front());
  // The centre line replaces the tip-to-base direction unless the sides are too ragged to trust.
  if (widths.size() >= 2 && line.dot(axis) > std::cos(35 * CV_PI / 180)) axis = line;
  std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
  f.width = widths[widths.size() / 2];
  f.end = endFrom(middles.front(), axis);
  f.axis = axis;
  f.ok = f.width >= 3;
  return f;
}

// The colour (Lab) of the frame round a point, averaged over a box `r` pixels either side of it;
// false where the box leaves the frame. The mean and the conversion are cv::mean's and
// cv::cvtColor's (COLOR_BGR2Lab of one pixel), without their calls' set-up: the same sums scaled by
// the reciprocal of the count, and the same conversion function.
bool labAround(const cv::Mat& frame, cv::Point2d p, int r, cv::Vec3f& lab) {
  const cv::Rect box(cvRound(p.x) - r, cvRound(p.y) - r, 2 * r + 1, 2 * r + 1);
  if ((box & cv::Rect(0, 0, frame.cols, frame.rows)) != box) return false;
  int64_t sum[3] = {0, 0, 0};
  for (int y = box.y; y < box.y + box.height; ++y) {
    const uchar* q = frame.ptr<uchar>(y) + 4 * box.x;
    for (int x = 0; x < box.width; ++x, q += 4) sum[0] += q[0], sum[1] += q[1], sum[2] += q[2];
  }
  const double k = 1.0 / box.area();
  const cv::Vec3f bgr(float(double(sum[0]) * k / 255), float(double(sum[1]) * k / 255),
                      float(double(sum[2]) * k / 255));
  cv::hal::cvtBGRtoLab(reinterpret_cast<const uchar*>(&bgr), sizeof bgr, reinterpret_cast<uchar*>(&lab), sizeof lab, 1,
                       1, CV_32F, 3, false, true, true);
  return true;
}

}  // namespace

cv::Mat HandSampler::region(const cv::Rect& roi) const {
  const cv::Matx23d m(sx_, 0, (roi.x + 0.5) * sx_ - 0.5, 0, sy_, (roi.y + 0.5) * sy_ - 0.5);
  cv::Mat out;
  cv::warpAffine(mask_, out, m, roi.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT,
                 cv::Scalar(0));
  return out >= 128;
}

bool endsInTheOpen(const cv::Mat& frame, const HandSampler& hand, cv::Point2d end, cv::Point2d axis, double width) {
  const cv::Point2d near = end - axis * (0.2 * width);
  if (!(near.x >= 0 && near.y >= 0 && near.x <= frame.cols - 1 && near.y <= frame.rows - 1)) return false;
  const cv::Point2d across(axis.y, -axis.x);
  std::vector<cv::Point2d> ahead, behind;
  for (double side : {-0.25, 0.0, 0.25}) {
    for (double t : {0.2, 0.35, 0.5}) ahead.push_back(end - axis * (t * width) + across * (side * width));
    for (double t : {0.15, 0.25, 0.35}) behind.push_back(end + axis * (t * width) + across * (side * width));
  }
  // Each point's colour (Lab), averaged over a few pixels round it; false off the frame.
  const int r = std::max(1, cvRound(0.04 * width));
  auto colour = [&](cv::Point2d p, cv::Vec3f& lab) { return labAround(frame, p, r, lab); };
  cv::Vec3f finger(0, 0, 0), c;
  int n = 0;
  for (const auto& p : behind)
    if (colour(p, c)) finger += c, ++n;
  if (n > 0) finger /= float(n);
  int onHand = 0;
  for (const auto& p : ahead)
    if (hand.inside(p) || (n > 0 && colour(p, c) && cv::norm(c - finger) < kSameColour)) ++onHand;
  return 2 * onHand < int(ahead.size());
}

cv::Point2d endPastTheMask(const cv::Mat& frame, const HandSampler& hand, cv::Point2d end, cv::Point2d axis,
                           double width) {
  const cv::Point2d across(axis.y, -axis.x);
  const int r = std::max(1, cvRound(0.04 * width));
  cv::Vec3f c;
  std::vector<cv::Vec3f> background, skin;
  for (double side : {-1.0, 1.0})
    for (double a : {-0.6, -0.3, 0.0}) {
      const cv::Point2d p = end - axis * (a * width) + across * (side * width);
      if (!hand.inside(p) && labAround(frame, p, r, c)) background.push_back(c);
    }
  for (double side : {-0.25, 0.0, 0.25})
    if (labAround(frame, end + axis * (0.25 * width) + across * (side * width), r, c)) skin.push_back(c);
  if (background.size() < 2 || skin.empty()) return end;
  auto unlike = [&](const cv::Vec3f& v, const std::vector<cv::Vec3f>& of) {
    for (const auto& o : of)
      if (cv::norm(v - o) < kSameColour) return false;
    return true;
  };
  auto open = [&](cv::Point2d p) { return !hand.inside(p) && labAround(frame, p, r, c) && !unlike(c, background); };
  // The first stretch ahead: a nail's colour.
  int nail = 0;
  for (double side : {-0.2, 0.0, 0.2}) {
    const cv::Point2d p = end - axis * (0.12 * width) + across * (side * width);
    if (!hand.inside(p) && labAround(frame, p, r, c) && unlike(c, background) && unlike(c, skin)) ++nail;
  }
  if (nail < 2) return end;
  const double step = std::max(0.5, width / 24);
  double last = 0;
  bool closed = false;
  for (double a = step; a <= kNailBeyond * width; a += step) {
    int inOpen = 0;
    for (double side : {-0.2, 0.0, 0.2}) inOpen += open(end - axis * a + across * (side * width)) ? 1 : 0;
    if (inOpen >= 2) {
      closed = true;
      break;
    }
    last = a;
  }
  if (!closed || last <= 0) return end;
  const cv::Point2d middle = end - axis * (last / 2);
  for (double side : {-0.65, 0.65}) {
    const cv::Point2d p = middle + across * (side * width);
    if (!hand.inside(p) && !open(p)) return end;  // wider than the finger
  }
  return end - axis * last;
}

HandMeasure measureHand(const cv::Mat& frame, const cv::Mat& handMask, const HandSampler& hand,
                        const std::vector<VZNailPainter::Finger>& fingers) {
  // No finger is wider than a tenth of the frame's long side is far from the camera.
  const double reach = 0.1 * std::max(frame.cols, frame.rows);
  // A side on the hand mask is looked for in the photograph within one and a half mask pixels.
  const double span = 1.5 * std::max(double(frame.cols) / handMask.cols, 1.0);
  std::vector<FingerEnd> measured(fingers.size());
  std::vector<double> widths;
  for (size_t i = 0; i < fingers.size(); ++i) {
    const cv::Point2d tip(fingers[i].tip.x, fingers[i].tip.y), base(fingers[i].base.x, fingers[i].base.y);
    if (!std::isfinite(tip.x) || !std::isfinite(tip.y) || !std::isfinite(base.x) || !std::isfinite(base.y)) continue;
    if (fingers[i].opacity < 1) continue;  // a lost finger: its nail fades as it was painted
    // A tip outside the frame is no finger's: the camera parks the nails it does not draw there.
    if (!(tip.x >= 0 && tip.y >= 0 && tip.x < frame.cols && tip.y < frame.rows)) continue;
    measured[i] = measureFinger(hand, frame, span, tip, base, reach);
  }
  // Fingers lie side by side: a finger measured wider than the distance from its end to another
  // finger's was measured across more than one finger (fingers held together leave one outline),
  // and is sized as one that could not be measured.
  for (size_t i = 0; i < fingers.size(); ++i) {
    if (!measured[i].ok) continue;
    for (size_t j = 0; j < fingers.size(); ++j)
      if (j != i && measured[j].axis != cv::Point2d(0, 0) &&
          measured[i].width > cv::norm(measured[j].end - measured[i].end))
        measured[i].ok = false;
    if (measured[i].ok) widths.push_back(measured[i].width);
  }
  // A finger whose sides could not be told apart (touching its neighbour, cut by the outline) takes
  // the hand's middle finger width; on a hand without any, the width the camera draws its nails at.
  double handWidth = VZNailPainter::kFallbackFingerWidth * std::max(frame.cols, frame.rows);
  if (!widths.empty()) {
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    handWidth = widths[widths.size() / 2];
  }
  // The fingers of one hand differ in width by less than half: a finger measured narrower than half
  // the hand's middle width was measured across a gap in the hand's outline, or from a corner of
  // its end, and is sized as one that could not be measured.
  for (auto& m : measured)
    if (m.ok && m.width < VZNailPainter::kNarrowestFinger * handWidth) m.ok = false;
  return {std::move(measured), handWidth};
}

NailSeen findNailLength(const cv::Mat& frame, cv::Point2d end, cv::Point2d axis, double width, double length, int r) {
  const cv::Point2d across(axis.y, -axis.x);
  const double step = std::max(0.5, width / 48);
  const double from = -0.3 * width, to = 0.45 * width + 1.5 * length;
  const int count = int((to - from) / step) + 1;
  if (count < 16) return {};
  // The pixels read, five across the line at each step, converted to Lab together.
  constexpr int kAcross = 5;
  cv::Mat samples(count, kAcross, CV_32FC3, cv::Scalar::all(0));
  cv::Mat inside(count, kAcross, CV_8UC1, cv::Scalar(0));
  for (int i = 0; i < count; ++i) {
    const double t = from + i * step;
    for (int j = 0; j < kAcross; ++j) {
      const cv::Point2d c = end + axis * t + across * ((-0.25 + 0.125 * j) * width);
      const int x = cvRound(c.x), y = cvRound(c.y);
      if (x < r || y < r || x >= frame.cols - r || y >= frame.rows - r) continue;
      cv::Vec3f sum(0, 0, 0);
      for (int dy = -r; dy <= r; ++dy) {
        const cv::Vec4b* row = frame.ptr<cv::Vec4b>(y + dy) + x;
        for (int dx = -r; dx <= r; ++dx) sum += cv::Vec3f(row[dx][0], row[dx][1], row[dx][2]);
      }
      samples.at<cv::Vec3f>(i, j) = sum / float((2 * r + 1) * (2 * r + 1) * 255);
      inside.at<uchar>(i, j) = 1;
    }
  }
  cv::Mat lab;
  cv::cvtColor(samples, lab, cv::COLOR_BGR2Lab);
  std::vector<cv::Vec3f> profile(count);
  std::vector<bool> seen(count, false);
  for (int i = 0; i < count; ++i) {
    cv::Vec3f sum(0, 0, 0);
    int n = 0;
    for (int j = 0; j < kAcross; ++j)
      if (inside.at<uchar>(i, j)) sum += lab.at<cv::Vec3f>(i, j), ++n;
    if (n > 0) profile[i] = sum / n, seen[i] = true;
  }
  // The step at i: the colour distance between the mean of the stretch before and after it.
  const int h = std::max(2, cvRound(0.08 * width / step));
  // -1 where the stretches are not both in the frame.
  auto strength = [&](int i) {
    if (i - h < 0 || i + h >= count) return -1.0;
    cv::Vec3f a(0, 0, 0), b(0, 0, 0);
    for (int k = 1; k <= h; ++k) {
      if (!seen[i - k] || !seen[i + k]) return -1.0;
      a += profile[i - k], b += profile[i + k];
    }
    return cv::norm((b - a) / h);
  };
  // The strongest step between lo and hi, and where it is; -1 where none could be looked at.
  auto strongest = [&](double lo, double hi, double& at) {
    double best = -1;
    for (int i = std::max(0, int((lo - from) / step)); i < count && from + i * step <= hi; ++i) {
      const double v = strength(i);
      if (v > best) best = v, at = from + i * step;
    }
    return best;
  };
  double endAt = 0, innerAt = 0, cuticle = 0;
  const double endStep = strongest(-0.15 * width, 0.08 * width, endAt);
  const double innerStep = strongest(0.1 * width, 0.4 * width, innerAt);
  const double edge = innerStep > 0 && innerStep >= 0.5 * endStep ? innerAt : std::max(endAt, 0.0);
  NailSeen nail;
  nail.cuticleStep = strongest(edge + 0.7 * length, edge + 1.4 * length, cuticle);
  if (nail.cuticleStep > 0) nail.length = cuticle - edge;
  return nail;
}

double cuticleStep(const cv::Mat& frame, const FingerEnd& f) {
  const double nailWidth = VZNailPainter::kPlateWidthShare * f.width;
  const int r = std::max(1, cvRound(nailWidth / 30));
  return findNailLength(frame, f.end, f.axis, nailWidth, nailWidth, r).cuticleStep;
}

double plateStep(const cv::Mat& frame, const FingerEnd& f) {
  return f.ok ? cuticleStep(frame, f) : -1;
}

}  // namespace vzfingerend
