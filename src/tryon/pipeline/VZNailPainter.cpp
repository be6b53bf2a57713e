#include "tryon/pipeline/VZNailPainter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/imgproc/hal/hal.hpp>

#include "kit/graphics/ImageCV.h"
#include "tryon/pipeline/VZNailTracker.h"
#include "tryon/pipeline/VZPlateCut.h"

// One nail picture: its painted box only (the part with any coverage), premultiplied.
// A nail as painted in one frame: its finger, its size, and its paint (lit colour and coverage)
// over `box` (frame pixels), with the design and plate it was cut from.
struct VZNailPainter::Memory::Kept {
  int track = 0;
  VZNailPainter::Nail nail;
  cv::Point2d tip, end, axis;  // the finger's tip as given, its end and line as measured
  // The finger's last measures, oldest first: its end from its tip, its line's direction (radians)
  // and its width (0 where it could not be measured).
  struct Measure {
    cv::Point2d offset;
    double angle = 0, width = 0;
  };
  std::vector<Measure> measures;
  std::vector<cv::Point2d> tips;  // its last tips, oldest first
  bool closedOnce = false;        // the kept nail's end looked closed (no fingertip) in this frame
  bool away = false;              // the finger lay out of the steady band in this frame, at awayTip
  cv::Point2d awayTip;
  double fingerWidth = 0;
  bool measured = false;  // its width measured on the finger, not the hand's
  // Frames in a row its nail was painted on its finger (up to the fade's length), and frames its
  // finger has been lost since.
  int paintedFrames = 0, lostFrames = 0;
  cv::Rect box;
  cv::Mat laid, clip;     // the design laid over the box, and the plate's soft coverage
  cv::Mat colour, alpha;  // the paint: lit colour (8-bit BGR) and coverage (float)
};

static_assert(VZNailPainter::kHandHeldFrames == VZNailTracker::kFadeFrames,
              "a lost hand's nails are held as long as a lost finger's nail fades");

VZNailPainter::Memory::Memory() = default;
VZNailPainter::Memory::~Memory() = default;
void VZNailPainter::Memory::clear() {
  kept_.clear();
  plateSeenOnce_.clear();
  handLost_ = 0;
}

struct VZNailPainter::Design {
  cv::Mat bgra;   // CV_8UC4, straight colour
  cv::Mat alpha;  // its coverage alone
  double aspect = 1;
};

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// A well-lit nail plate's luminance (0..1): the design's colours are scaled by how far the nail
// under them falls from it, so a dark photograph gets darker paint.
constexpr double kWellLitNail = 0.7;
// The plate finder cuts on pictures of nails about this many pixels wide, and tells the plate by
// colour on pictures of nails at most kPlateColourWidth wide: its cost follows the number of nails,
// not the frame's size.
constexpr double kPlateWorkWidth = 12;
constexpr double kPlateColourWidth = 32;
// The random generator's state for the plate finder's colour models (any fixed non-zero value).
constexpr uint64_t kPlateSeed = 0x9E3779B97F4A7C15ull;
// How often the predicted nail is taken to be right, pixel by pixel, when the plate is told from the
// skin by colour alone.
constexpr double kPlatePrior = 0.8;
// Two colours closer than this (CIE76 Lab distance) are taken for one: about the least difference
// a person tells apart at a glance.
constexpr double kSameColour = 10;

// The detector's hand mask stretched over the frame, read with bilinear weights.
class HandSampler {
 public:
  HandSampler(const cv::Mat& mask, cv::Size frame)
      : mask_(mask), sx_(double(mask.cols) / frame.width), sy_(double(mask.rows) / frame.height) {}

  // inside() for every pixel of `roi` (frame pixels), 255 or 0: the mask's part under it
  // stretched over it with the same bilinear weights.
  cv::Mat region(const cv::Rect& roi) const {
    const cv::Matx23d m(sx_, 0, (roi.x + 0.5) * sx_ - 0.5, 0, sy_, (roi.y + 0.5) * sy_ - 0.5);
    cv::Mat out;
    cv::warpAffine(mask_, out, m, roi.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT,
                   cv::Scalar(0));
    return out >= 128;
  }

  bool inside(cv::Point2d p) const {
    const double x = (p.x + 0.5) * sx_ - 0.5, y = (p.y + 0.5) * sy_ - 0.5;
    if (!(x >= 0 && y >= 0 && x <= mask_.cols - 1 && y <= mask_.rows - 1)) return false;
    const int x0 = std::min(int(x), mask_.cols - 2 < 0 ? 0 : mask_.cols - 2);
    const int y0 = std::min(int(y), mask_.rows - 2 < 0 ? 0 : mask_.rows - 2);
    const int x1 = std::min(x0 + 1, mask_.cols - 1), y1 = std::min(y0 + 1, mask_.rows - 1);
    const double fx = x - x0, fy = y - y0;
    const double v =
        (1 - fy) * ((1 - fx) * at(x0, y0) + fx * at(x1, y0)) + fy * ((1 - fx) * at(x0, y1) + fx * at(x1, y1));
    return v >= 128;
  }

 private:
  double at(int x, int y) const { return mask_.at<uchar>(y, x); }
  const cv::Mat& mask_;
  double sx_, sy_;
};

cv::Point2d unit(cv::Point2d v) {
  const double n = std::hypot(v.x, v.y);
  return n > 0 ? v / n : cv::Point2d(0, 0);
}

// The finger near its tip: its end on the centre line, the line's direction (towards the base) and
// its width, from the hand outline's two sides.
struct FingerEnd {
  bool ok = false;
  cv::Point2d end, axis;
  double width = 0;
};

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

// The middle value of `v` (not empty).
double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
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

// A nail lies at the end of a finger, and a finger ends in the open: ahead of its end, along its
// line, lies neither the hand's outline nor the finger's own colour (within kSameColour of the
// finger's just behind its end), on most of the points looked at (a fifth to a half of the finger's
// width ahead, across its middle half). An end with the hand ahead of it is a gap between fingers
// held together, a fold, or where the skin mask stops short on a finger, not a fingertip; nor is one
// whose first point ahead, a fifth of its width on, lies beyond the frame's edge: the finger runs on
// out of the frame, and its nail with it.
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

// A nail of another colour than the skin (painted, dark) is left out of the skin mask, which then
// ends at the cuticle: the finger ends where the photograph's finger ends. Past the mask's end,
// along the finger's line, lies a nail when what follows is unlike both the finger's skin just
// behind the end and the background beside the finger (each further than kSameColour), goes on
// unlike the background (or on the hand again, the pad beyond the nail) and ends in it within
// kNailBeyond finger widths, no wider than the finger (half a width and more out from its line
// lies the background or the hand). Elsewhere the mask's end stays.
constexpr double kNailBeyond = 1.3;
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

// The fingers of one frame measured near their tips (a finger left out, lost or off the frame, has
// no axis), and the hand's middle finger width, which sizes a finger that could not be measured.
struct HandMeasure {
  std::vector<FingerEnd> fingers;
  double width = 0;
};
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

// The nail's length as the photograph shows it, in pixels, or 0, and how strong the cuticle's step
// is (-1 where it could not be looked for): the distance between its free edge and its cuticle, the strongest colour
// steps along the finger's centre line (Lab, averaged over the middle half of the nail across the line). The free edge
// is the finger's own end, or a step inside it at least half as strong where the fingertip's pad shows beyond the nail;
// the cuticle lies 0.7 to 1.4 of the predicted `length` further on. Only the distance is taken: a step just inside the
// end may as well be a white free edge's line as the pad's, so the nail keeps its place from the finger's end. Each
// pixel read is the mean of the (2r + 1)^2 round it.
struct NailSeen {
  double length = 0;        // pixels, or 0
  double cuticleStep = -1;  // the cuticle's colour step (Lab), -1 where none could be looked for
};
NailSeen findNailLength(const cv::Mat& frame, cv::Point2d end, cv::Point2d axis, double width, double length,
                        int r = 0) {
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

// The colour step of the cuticle at a finger's end, for a nail about as long as it is wide
// (whatever the design), or -1 where the finger lies too near the frame's edge to look. Each pixel is
// read as the mean of the box round it, a thirtieth of the nail's width either side (three by three
// at least: a camera's noise alone makes steps of a few Lab units between single pixels): in a box
// of set pixels a larger picture of the same finger shows more of its skin's texture, whose steps
// are no cuticle's.
double cuticleStep(const cv::Mat& frame, const FingerEnd& f) {
  const double nailWidth = VZNailPainter::kPlateWidthShare * f.width;
  const int r = std::max(1, cvRound(nailWidth / 30));
  return findNailLength(frame, f.end, f.axis, nailWidth, nailWidth, r).cuticleStep;
}

// A nail belongs where a nail plate is: a finger's end whose cuticle step a person could not see is
// the skin between fingers, the back of the hand or a fingertip's pad. Only a finger measured on
// its sides is judged: the line and end of one that could not be are the detector's guess. The
// step of its cuticle, or -1 where the finger is not judged.
double plateStep(const cv::Mat& frame, const FingerEnd& f) {
  return f.ok ? cuticleStep(frame, f) : -1;
}

// A nail picture laid on the frame: resized to the nail's width x length, with the middle of its
// top edge at `edge` and its top-to-bottom along `axis`.
class LaidDesign {
 public:
  LaidDesign(const cv::Mat& design, cv::Point2d edge, cv::Point2d axis, double width, double length) {
    const cv::Size size(std::max(1, cvRound(width)), std::max(1, cvRound(length)));
    const bool shrinking = size.width < design.cols || size.height < design.rows;
    cv::resize(design, sized_, size, 0, 0, shrinking ? cv::INTER_AREA : cv::INTER_LINEAR);
    // Texture x runs across the nail, y from the free edge to the cuticle.
    const cv::Point2d across(axis.y, -axis.x);
    const double sx = width / size.width, sy = length / size.height;
    const cv::Point2d origin = edge - across * (width / 2);
    toFrame_ = cv::Matx23d(across.x * sx, axis.x * sy, origin.x + 0.5 * (across.x * sx + axis.x * sy) - 0.5,
                           across.y * sx, axis.y * sy, origin.y + 0.5 * (across.y * sx + axis.y * sy) - 0.5);
    cv::invertAffineTransform(toFrame_, toDesign_);
  }

  // The picture over the frame pixels of `box`.
  cv::Mat over(const cv::Rect& box) const {
    cv::Matx23d m = toFrame_;
    m(0, 2) -= box.x, m(1, 2) -= box.y;
    cv::Mat out;
    cv::warpAffine(sized_, out, m, box.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    return out;
  }
  // The picture at the frame pixels (xs[i], ys[j]), as over() gives them there.
  cv::Mat at(const std::vector<int>& xs, const std::vector<int>& ys) const {
    cv::Mat mapX(int(ys.size()), int(xs.size()), CV_32FC1), mapY(mapX.size(), CV_32FC1);
    for (int j = 0; j < mapX.rows; ++j)
      for (int i = 0; i < mapX.cols; ++i) {
        const double x = xs[i], y = ys[j];
        mapX.at<float>(j, i) = float(toDesign_(0, 0) * x + toDesign_(0, 1) * y + toDesign_(0, 2));
        mapY.at<float>(j, i) = float(toDesign_(1, 0) * x + toDesign_(1, 1) * y + toDesign_(1, 2));
      }
    cv::Mat out;
    cv::remap(sized_, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    return out;
  }
  // The frame pixels it covers in part.
  cv::Rect bounds() const {
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (double u : {-0.5, sized_.cols - 0.5})
      for (double v : {-0.5, sized_.rows - 0.5}) {
        const double x = toFrame_(0, 0) * u + toFrame_(0, 1) * v + toFrame_(0, 2);
        const double y = toFrame_(1, 0) * u + toFrame_(1, 1) * v + toFrame_(1, 2);
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    return cv::Rect(cvFloor(x0) - 1, cvFloor(y0) - 1, cvCeil(x1 - x0) + 3, cvCeil(y1 - y0) + 3);
  }

 private:
  cv::Mat sized_;
  cv::Matx23d toFrame_, toDesign_;
};

// The pixels of a region of `size` that a nearest-neighbour resize to `small` reads, one list per
// axis (in the region's pixels).
std::pair<std::vector<int>, std::vector<int>> nearestGrid(cv::Size size, cv::Size small) {
  auto axis = [](int from, int to) {
    std::vector<int> v(to);
    const double step = 1.0 / (double(to) / from);
    for (int i = 0; i < to; ++i) v[i] = std::min(cvFloor(i * step), from - 1);
    return v;
  };
  return {axis(size.width, small.width), axis(size.height, small.height)};
}

// The region `roi` of the frame seen at a smaller scale: its colours averaged over each small
// pixel, and the predicted nail and the hand read where a nearest-neighbour resize reads them.
struct SmallRegion {
  cv::Mat bgr, seed, hand;
  double scale = 1;  // small pixels per frame pixel, across

  // `onHand`: the hand over the region (8-bit, 0 or 255). The colours are averaged from `larger`,
  // the region already seen at a scale between the frame's and this one, when there is one.
  SmallRegion(const cv::Mat& frame, const cv::Rect& roi, const LaidDesign& predicted, const cv::Mat& onHand, double k,
              const SmallRegion* larger = nullptr) {
    const cv::Size small(std::max(8, cvRound(roi.width * k)), std::max(8, cvRound(roi.height * k)));
    scale = double(small.width) / roi.width;
    if (larger && larger->bgr.cols > small.width) {
      cv::resize(larger->bgr, bgr, small, 0, 0, cv::INTER_AREA);
    } else {
      // Each channel is averaged on its own: dropping the fourth first leaves the same colours
      // with a quarter less to average.
      cv::Mat region;
      cv::cvtColor(frame(roi), region, cv::COLOR_BGRA2BGR);
      cv::resize(region, bgr, small, 0, 0, cv::INTER_AREA);
    }
    auto [xs, ys] = nearestGrid(roi.size(), small);
    hand = cv::Mat(small, CV_8UC1);
    for (int j = 0; j < small.height; ++j)
      for (int i = 0; i < small.width; ++i) hand.at<uchar>(j, i) = onHand.at<uchar>(ys[j], xs[i]);
    for (int& x : xs) x += roi.x;
    for (int& y : ys) y += roi.y;
    seed = predicted.at(xs, ys) >= 128;
  }
};

// A mask of 0 and 255 dilated by the disc of cv::getStructuringElement(MORPH_ELLIPSE) 2 round(r) + 1
// pixels across, as cv::dilate gives it (nothing set beyond the mask), in time that follows the
// disc's height rather than its area: each row of the disc is a run centred on its middle, and the
// run of half-width a round a pixel holds a set pixel just where the row's nearest set pixel lies
// within a of it.
cv::Mat dilateDisc(const cv::Mat& mask, double r) {
  const int d = std::max(1, 2 * cvRound(r) + 1), c = d / 2;
  const cv::Mat disc = cv::getStructuringElement(cv::MORPH_ELLIPSE, {d, d});
  std::vector<int> half(size_t(d), -1);
  for (int i = 0; i < d; ++i) {
    const uchar* row = disc.ptr<uchar>(i);
    int first = -1, last = -1, count = 0;
    for (int j = 0; j < d; ++j)
      if (row[j]) last = j, first = first < 0 ? j : first, ++count;
    if (first < 0) continue;
    if (first + last != 2 * c || count != last - first + 1) {  // not such a run: as OpenCV does it
      cv::Mat out;
      cv::dilate(mask, out, disc);
      return out;
    }
    half[size_t(i)] = c - first;
  }
  const int rows = mask.rows, cols = mask.cols, none = cols + d + 1;
  // Along each row, how far each pixel lies from the row's nearest set pixel (`none`: no set pixel
  // within reach).
  cv::Mat nearest(rows, cols, CV_32S);
  for (int y = 0; y < rows; ++y) {
    const uchar* m = mask.ptr<uchar>(y);
    int* n = nearest.ptr<int>(y);
    int run = none;
    for (int x = 0; x < cols; ++x) n[x] = run = m[x] ? 0 : std::min(run + 1, none);
    run = none;
    for (int x = cols - 1; x >= 0; --x) n[x] = std::min(n[x], run = n[x] == 0 ? 0 : std::min(run + 1, none));
  }
  cv::Mat out(rows, cols, CV_8UC1, cv::Scalar(0));
  for (int y = 0; y < rows; ++y) {
    uchar* o = out.ptr<uchar>(y);
    for (int i = 0; i < d; ++i) {
      const int from = y + i - c;
      if (half[size_t(i)] < 0 || from < 0 || from >= rows) continue;
      const int* n = nearest.ptr<int>(from);
      const int a = half[size_t(i)];
      for (int x = 0; x < cols; ++x) o[x] |= n[x] <= a ? 255 : 0;
    }
  }
  return out;
}

// The same mask eroded by that disc, as cv::erode gives it (everything set beyond the mask): what
// is not set, dilated, is what the erosion clears.
cv::Mat erodeDisc(const cv::Mat& mask, double r) {
  return ~dilateDisc(~mask, r);
}

// A small plate (8-bit) at the size of the region: stretched, then cut at half.
cv::Mat atRegionSize(const cv::Mat& small, cv::Size size) {
  cv::Mat full;
  cv::resize(small, full, size, 0, 0, cv::INTER_LINEAR);
  return full >= 128;
}

// The piece of a found plate (8-connected) that holds the most of the core, when it is to be
// trusted: between half and 1.35 times the seed's area and overlapping the seed by at least half
// (of their union). Empty otherwise, or when no piece holds any of the core.
cv::Mat trustedPiece(const cv::Mat& found, const cv::Mat& core, const cv::Mat& seed) {
  cv::Mat labels;
  const int count = cv::connectedComponents(found, labels, 8, CV_32S);
  std::vector<int> onCore(count);
  for (int y = 0; y < labels.rows; ++y)
    for (int x = 0; x < labels.cols; ++x)
      if (core.at<uchar>(y, x)) ++onCore[labels.at<int>(y, x)];
  int best = 0;
  for (int i = 1; i < count; ++i)
    if (onCore[i] > onCore[best] || best == 0) best = onCore[i] > 0 ? i : best;
  if (best == 0) return {};
  const cv::Mat plate = labels == best;
  const int plateCount = cv::countNonZero(plate), seedCount = cv::countNonZero(seed),
            both = cv::countNonZero(plate & seed);
  const double ratio = double(plateCount) / seedCount, overlap = double(both) / (plateCount + seedCount - both);
  if (ratio < 0.5 || ratio > 1.35 || overlap < 0.5) return {};
  return plate;
}

// The nail plate inside the fingertip's region: GrabCut seeded with the predicted nail (its core
// sure, the rest probable), the hand's outside sure background. Empty when the cut is not to be
// trusted: much smaller or larger than predicted, or elsewhere.
// `r` holds the region at about kPlateWorkWidth pixels a nail; the plate comes at its size.
cv::Mat findPlate(const SmallRegion& r, double nailWidth) {
  const cv::Mat &img = r.bgr, &hand = r.hand, &seed = r.seed;
  const cv::Size small = img.size();
  const double w = nailWidth * r.scale;
  const cv::Mat near = dilateDisc(seed, 0.5 * w), core = erodeDisc(seed, 0.25 * w);
  cv::Mat mask(small, CV_8UC1, cv::Scalar(cv::GC_BGD));
  mask.setTo(cv::GC_PR_BGD, near & hand);
  mask.setTo(cv::GC_PR_FGD, seed);
  mask.setTo(cv::GC_FGD, core);
  const int coreCount = cv::countNonZero(core);
  if (coreCount < 4 || cv::countNonZero(mask == cv::GC_BGD) < 20) return {};
  // GrabCut starts its colour models from k-means seeded by the thread's random generator: from a
  // state of its own, the same picture gets the same plates whatever ran on the thread before.
  cv::RNG& rng = cv::theRNG();
  const uint64_t saved = rng.state;
  rng.state = kPlateSeed;
  bool cut = false;
  try {
    cut = VZPlateCut::cutOnce(img, mask);
  } catch (const cv::Exception&) {
    cut = false;
  }
  rng.state = saved;
  if (!cut) return {};
  cv::Mat plate = (mask == cv::GC_FGD) | (mask == cv::GC_PR_FGD);
  plate = dilateDisc(erodeDisc(plate, 0.08 * w), 0.08 * w);  // opened
  return trustedPiece(plate, core, seed);
}

// The nail plate told from the skin round it by colour: one Gaussian (Lab) for the predicted
// nail's core, one for the hand's skin round the predicted nail; each pixel near the predicted nail
// goes to the likelier one. Empty when the result is not to be trusted.
cv::Mat classifyPlate(const cv::Mat& bgr, const cv::Mat& onHand, const cv::Mat& predicted, double nailWidth) {
  cv::Mat f, lab;
  bgr.convertTo(f, CV_32F, 1 / 255.0);
  cv::cvtColor(f, lab, cv::COLOR_BGR2Lab);
  cv::GaussianBlur(lab, lab, {0, 0}, std::max(0.5, nailWidth / 40));
  const cv::Mat core = erodeDisc(predicted, 0.2 * nailWidth), near = dilateDisc(predicted, 0.3 * nailWidth);
  const cv::Mat skin = onHand & ~dilateDisc(predicted, 0.15 * nailWidth);
  if (cv::countNonZero(core) < 6 || cv::countNonZero(skin) < 12) return {};
  // Each model's cost is -2 log of its likelihood: the squared Mahalanobis distance plus the log
  // of the covariance's determinant. A variance of one Lab unit is added, the colour's own noise.
  struct Model {
    cv::Vec3d mean;
    cv::Matx33d inv;
    double logDet = 0;
    double cost(const cv::Vec3f& v) const {
      const cv::Vec3d d(v[0] - mean[0], v[1] - mean[1], v[2] - mean[2]);
      return d.dot(inv * d) + logDet;
    }
  };
  auto model = [&](const cv::Mat& where) {
    cv::Vec3d sum(0, 0, 0);
    cv::Matx33d outer = cv::Matx33d::zeros();
    int n = 0;
    for (int y = 0; y < lab.rows; ++y)
      for (int x = 0; x < lab.cols; ++x)
        if (where.at<uchar>(y, x)) {
          const cv::Vec3f f = lab.at<cv::Vec3f>(y, x);
          const cv::Vec3d v(f[0], f[1], f[2]);
          sum += v, outer += v * v.t(), ++n;
        }
    Model m;
    m.mean = sum / n;
    const cv::Matx33d cov = outer * (1.0 / n) - m.mean * m.mean.t() + cv::Matx33d::eye();
    m.inv = cov.inv();
    m.logDet = std::log(std::max(cv::determinant(cov), 1e-12));
    return m;
  };
  const Model nail = model(core), hand = model(skin);
  // The predicted nail is taken as right kPlatePrior of the time: inside it a pixel is nail unless
  // its colour is clearly skin's, outside it skin unless clearly nail's.
  const double bias = 2 * std::log(kPlatePrior / (1 - kPlatePrior));
  cv::Mat plate(lab.size(), CV_8UC1, cv::Scalar(0));
  for (int y = 0; y < lab.rows; ++y)
    for (int x = 0; x < lab.cols; ++x)
      if (near.at<uchar>(y, x) && onHand.at<uchar>(y, x)) {
        const cv::Vec3f v = lab.at<cv::Vec3f>(y, x);
        if (nail.cost(v) < hand.cost(v) + (predicted.at<uchar>(y, x) ? bias : -bias)) plate.at<uchar>(y, x) = 255;
      }
  plate |= core;
  plate = dilateDisc(erodeDisc(plate, 0.08 * nailWidth), 0.08 * nailWidth);  // opened
  plate = erodeDisc(dilateDisc(plate, 0.08 * nailWidth), 0.08 * nailWidth);  // closed
  return trustedPiece(plate, core, predicted);
}

// How soft the photograph is round the nail: the Gaussian blur (pixels) that its edges show,
// from how much of their gradient energy a further blur of one pixel takes away.
double photoBlur(const cv::Mat& luma) {
  cv::Mat gx, gy, blurred;
  auto energy = [&](const cv::Mat& y) {
    cv::Sobel(y, gx, CV_32F, 1, 0);
    cv::Sobel(y, gy, CV_32F, 0, 1);
    return cv::sum(gx.mul(gx) + gy.mul(gy))[0];
  };
  const double sharp = energy(luma);
  cv::GaussianBlur(luma, blurred, {0, 0}, 1.0);
  const double soft = energy(blurred);
  if (!(soft > 0) || !(sharp > soft)) return 3;
  // A step blurred by s has an edge energy in proportion to 1 / s; blurred again by 1, to
  // 1 / sqrt(s^2 + 1).
  const double r = sharp / soft;
  return std::clamp(1 / std::sqrt(r * r - 1), 0.5, 3.0);
}

}  // namespace

VZNailPainter::VZNailPainter(const std::vector<std::string>& designTextures) {
  for (const auto& path : designTextures) {
    cv::Mat picture;
    try {
      picture = cv::imread(path, cv::IMREAD_UNCHANGED);
    } catch (const cv::Exception&) {
      picture.release();
    }
    if (picture.empty() || picture.depth() != CV_8U) {
      designs_.push_back(nullptr);
      continue;
    }
    cv::Mat bgra;
    if (picture.channels() == 4) {
      bgra = picture;
    } else if (picture.channels() == 3) {
      cv::cvtColor(picture, bgra, cv::COLOR_BGR2BGRA);
    } else {
      cv::cvtColor(picture, bgra, cv::COLOR_GRAY2BGRA);
    }
    cv::Mat alpha;
    cv::extractChannel(bgra, alpha, 3);
    const cv::Rect box = cv::boundingRect(alpha > 8);
    if (box.empty()) {
      designs_.push_back(nullptr);
      continue;
    }
    auto d = std::make_shared<Design>();
    d->bgra = bgra(box).clone();
    cv::extractChannel(d->bgra, d->alpha, 3);
    d->aspect = std::clamp(double(box.height) / box.width, kMinAspect, kMaxAspect);
    designs_.push_back(std::move(d));
  }
}

VZNailPainter::~VZNailPainter() = default;

bool VZNailPainter::showsNailPlates(const cv::Mat& frame, const cv::Mat& handMask, const std::vector<Finger>& fingers) {
  if (frame.empty() || frame.type() != CV_8UC4 || handMask.empty() || handMask.type() != CV_8UC1) return true;
  const HandSampler hand(handMask, frame.size());
  const HandMeasure measure = measureHand(frame, handMask, hand, fingers);
  std::vector<double> steps;
  for (FingerEnd f : measure.fingers) {
    if (!f.ok) continue;
    // A nail of another colour than the skin (painted, dark) is left out of the skin mask, which
    // then ends at its cuticle: the finger's end and its plate are read past the mask, where the
    // painter lays the nail, not at the mask's end, whose stretch inwards is bare skin as a pad's is.
    f.end = endPastTheMask(frame, hand, f.end, f.axis, f.width);
    if (!endsInTheOpen(frame, hand, f.end, f.axis, f.width)) continue;
    const double step = cuticleStep(frame, f);
    // One clear plate is enough: with too few fingers to judge a hand, or with enough, the hand shows
    // nail plates either way, so the fingers after it need not be looked at.
    if (step >= kClearPlate) return true;
    if (step >= 0) steps.push_back(step);
  }
  if (steps.size() < kFingersToJudgeAHand) return true;
  return *std::max_element(steps.begin(), steps.end()) >= kClearPlate;
}

std::vector<VZNailPainter::Nail> VZNailPainter::paint(cv::Mat& frame, const cv::Mat& handMask,
                                                      const std::vector<Finger>& fingers, Timing* timing,
                                                      Memory* memory) const {
  return paintNails(frame, handMask, fingers, timing, false, memory);
}

std::vector<VZNailPainter::Nail> VZNailPainter::paintPictures(const cv::Mat& frame, const cv::Mat& handMask,
                                                              const std::vector<Finger>& fingers, Timing* timing,
                                                              Memory* memory) const {
  // Only read: with pictures, paintNails writes into them and never into the frame.
  cv::Mat read = frame;
  return paintNails(read, handMask, fingers, timing, true, memory);
}

// One frame's painting, step by step: what the frames before kept of each finger, the fingers
// measured on the hand, the judgement whether a tip is a fingertip with a nail, and each nail sized,
// clipped to its plate and painted. With pictures, each nail is painted as a picture of its own
// and the frame is only read.
struct VZNailPainter::FrameWork {
  using Kept = Memory::Kept;

  // A followed finger as this frame and the frames before show it.
  struct Seen {
    FingerEnd finger;     // its end, line and width as they agree over its last frames
    cv::Point2d endSeen;  // its end from where its last tips put it
    cv::Point2d seen;     // where its last tips put it
    std::vector<cv::Point2d> tips;
    std::vector<Kept::Measure> measures;
  };
  // Whether a finger gets a nail, and which.
  struct Verdict {
    bool refused = false;
    bool steady = false;  // it keeps the nail and plate of the frame before
    bool within = false;  // it lies in the steady band of its nail as sized
    bool open = false;    // its end lies in the open
  };

  FrameWork(const VZNailPainter& painter, cv::Mat& frame, const cv::Mat& handMask, const std::vector<Finger>& fingers,
            bool pictures, Memory* memory);

  std::shared_ptr<Kept> keptFor(int track) const;
  // The nail kept for finger i: its own track's, or a lost finger's it takes over.
  std::shared_ptr<Kept> keptOf(size_t i) const { return taken[i] ? taken[i] : keptFor(fingers[i].track); }
  void takeOverLostFingers();
  void followTips();
  void paintFading(size_t i);
  void paintFinger(size_t i, const Design& design);
  bool seeFinger(size_t i, const std::shared_ptr<Kept>& kept, Seen& s) const;
  Verdict judge(size_t i, const std::shared_ptr<Kept>& kept, const Seen& s);
  Nail sizeNail(const Verdict& v, const std::shared_ptr<Kept>& kept, const Design& design, FingerEnd& f) const;
  bool clipToPlate(const Design& design, Nail& n, const FingerEnd& f, Kept& keep, cv::Mat& luma) const;
  void layPaint(Nail& n, Kept& keep, cv::Mat luma);
  void remember();

  const VZNailPainter& painter;
  cv::Mat& frame;
  const std::vector<Finger>& fingers;
  const bool pictures;
  Memory* const memory;
  const cv::Rect all;
  const HandSampler hand;
  HandMeasure measure;
  // Whether any finger of the hand was measured on its sides.
  bool handMeasured = false;
  // What the frame before kept, by track; what this frame keeps replaces it.
  std::vector<std::shared_ptr<Kept>> before, after;
  std::vector<std::shared_ptr<Kept>> taken;  // by finger: the lost finger's nail it takes over
  std::vector<int> plateSeenOnce;            // the tracks whose plate this frame showed for the first time
  // By finger: its last tips and where they put it; and the hand's shift since its nails were sized.
  std::vector<std::vector<cv::Point2d>> recent;
  std::vector<cv::Point2d> seens;
  bool handKnown = false;
  double handShift = 0;
  std::vector<Nail> nails;
  Timing timing;
};

VZNailPainter::FrameWork::FrameWork(const VZNailPainter& painter, cv::Mat& frame, const cv::Mat& handMask,
                                    const std::vector<Finger>& fingers, bool pictures, Memory* memory)
    : painter(painter),
      frame(frame),
      fingers(fingers),
      pictures(pictures),
      memory(memory),
      all(0, 0, frame.cols, frame.rows),
      hand(handMask, frame.size()),
      taken(fingers.size()),
      recent(fingers.size()),
      seens(fingers.size()),
      nails(fingers.size()) {
  if (memory) before.swap(memory->kept_);
  const auto t0 = Clock::now();
  measure = measureHand(frame, handMask, hand, fingers);
  // A hand none of whose fingers could be measured (held together, cut by the outline) tells
  // neither how large its nails are nor whether its fingertips show plates: a design laid along the
  // detector's line at the camera's fixed share of the frame is a guess at both.
  handMeasured = std::any_of(measure.fingers.begin(), measure.fingers.end(), [](const FingerEnd& m) { return m.ok; });
  takeOverLostFingers();
  followTips();
  timing.drawMs += ms(t0, Clock::now());
}

std::shared_ptr<VZNailPainter::Memory::Kept> VZNailPainter::FrameWork::keptFor(int track) const {
  if (track <= 0) return nullptr;
  for (const auto& k : before)
    if (k->track == track) return k;
  return nullptr;
}

// A finger on a new track whose end lies within half a finger's width of where a finger not found
// in this frame left its nail is that finger, found again under another track (the detector's tip
// jumped further than the tracker follows): it takes that nail over, and the lost one's paint is
// no longer drawn.
void VZNailPainter::FrameWork::takeOverLostFingers() {
  if (!memory) return;
  auto live = [&](int track) {
    for (const auto& f : fingers)
      if (f.track == track && f.opacity >= 1) return true;
    return false;
  };
  const auto& measured = measure.fingers;
  for (size_t i = 0; i < fingers.size(); ++i) {
    if (fingers[i].track <= 0 || !(fingers[i].opacity >= 1) || keptFor(fingers[i].track) ||
        measured[i].axis == cv::Point2d(0, 0))
      continue;
    double nearest = 0;
    for (const auto& k : before) {
      if (live(k->track) || std::find(taken.begin(), taken.end(), k) != taken.end()) continue;
      const double d = cv::norm(measured[i].end - k->end);
      if (d <= kFoundAgainReach * k->fingerWidth && (!taken[i] || d < nearest)) taken[i] = k, nearest = d;
    }
  }
}

// Where each finger's last tips put it (their middle values), and how far that lies from where its
// nail was sized. The fingers of a hand move together: the hand has moved when the middle of its
// fingers' shifts (at least three of them) has; a finger's own shift that the others do not share
// is the detector's noise.
void VZNailPainter::FrameWork::followTips() {
  std::vector<double> shiftXs, shiftYs;
  for (size_t i = 0; i < fingers.size(); ++i) {
    const cv::Point2d tip(fingers[i].tip.x, fingers[i].tip.y);
    seens[i] = tip;
    if (!(fingers[i].opacity >= 1) || fingers[i].track <= 0) continue;
    const auto kept = keptOf(i);
    if (kept) recent[i] = kept->tips;
    recent[i].push_back(tip);
    if (recent[i].size() > size_t(kMeasuresKept)) recent[i].erase(recent[i].begin());
    std::vector<double> xs, ys;
    for (const auto& t : recent[i]) xs.push_back(t.x), ys.push_back(t.y);
    seens[i] = {median(xs), median(ys)};
    if (kept && kept->fingerWidth > 0)
      shiftXs.push_back((seens[i].x - kept->tip.x) / kept->fingerWidth),
          shiftYs.push_back((seens[i].y - kept->tip.y) / kept->fingerWidth);
  }
  handKnown = shiftXs.size() >= 3;
  handShift = handKnown ? std::hypot(median(shiftXs), median(shiftYs)) : 0;
}

// A lost finger: its paint as it was, fainter, over no more frames than its nail was painted on its
// finger (a nail painted in a frame or two was as likely no nail at all; the tracker fades a
// finger's point so). A picture carries the paint as it was: its drawer lays it at the finger's
// opacity.
void VZNailPainter::FrameWork::paintFading(size_t i) {
  const auto t0 = Clock::now();
  const auto kept = keptFor(fingers[i].track);
  if (!kept || !(fingers[i].opacity > 0)) return;
  if (std::find(taken.begin(), taken.end(), kept) != taken.end()) return;
  if (++kept->lostFrames > kept->paintedFrames) return;
  const cv::Rect box = kept->box & all;
  if (box.empty()) return;
  const double fade = std::min(1.0, fingers[i].opacity);
  cv::Mat region = frame(box), own;
  if (pictures) own = cv::Mat(box.size(), CV_8UC4, cv::Scalar::all(0));
  for (int y = 0; y < box.height; ++y) {
    const cv::Vec3b* c = kept->colour.ptr<cv::Vec3b>(y + box.y - kept->box.y) + (box.x - kept->box.x);
    const float* a = kept->alpha.ptr<float>(y + box.y - kept->box.y) + (box.x - kept->box.x);
    cv::Vec4b* p = pictures ? own.ptr<cv::Vec4b>(y) : region.ptr<cv::Vec4b>(y);
    for (int x = 0; x < box.width; ++x) {
      const double k = pictures ? a[x] : fade * a[x];
      if (k <= 1.0 / 512) continue;
      for (int ch = 0; ch < 3; ++ch)
        p[x][ch] = pictures ? c[x][ch] : cv::saturate_cast<uchar>(c[x][ch] * k + p[x][ch] * (1 - k));
      if (pictures) p[x][3] = cv::saturate_cast<uchar>(255 * k);
    }
  }
  nails[i] = kept->nail;
  if (pictures && nails[i].painted)
    nails[i].picture = {kit::imageFromMat(own), {double(box.x), double(box.y), double(box.width), double(box.height)}};
  after.push_back(kept);
  timing.drawMs += ms(t0, Clock::now());
}

// The finger as its last frames agree on it (their middle values): its end from its tip, its line
// and its width, each measure alone as noisy as the frame; a frame in which it cannot be measured
// at all adds nothing. One that cannot be measured in this frame keeps the width it was measured
// at before; only one never measured takes the hand's. False when nothing is known of its line.
bool VZNailPainter::FrameWork::seeFinger(size_t i, const std::shared_ptr<Kept>& kept, Seen& s) const {
  FingerEnd& f = s.finger;
  f = measure.fingers[i];
  const cv::Point2d tip(fingers[i].tip.x, fingers[i].tip.y);
  s.seen = seens[i];
  if (kept) s.measures = kept->measures;
  if (f.axis != cv::Point2d(0, 0)) {
    s.measures.push_back({f.end - tip, std::atan2(f.axis.y, f.axis.x), f.ok ? f.width : 0});
    if (s.measures.size() > size_t(kMeasuresKept)) s.measures.erase(s.measures.begin());
  }
  if (s.measures.empty()) return false;
  s.endSeen = f.end;
  if (fingers[i].track > 0) {
    std::vector<double> xs, ys, turns, widths;
    const double last = s.measures.back().angle;
    for (const auto& m : s.measures) {
      xs.push_back(m.offset.x), ys.push_back(m.offset.y);
      turns.push_back(std::remainder(m.angle - last, 2 * CV_PI));
      if (m.width > 0) widths.push_back(m.width);
    }
    const double angle = last + median(turns);
    f.end = tip + cv::Point2d(median(xs), median(ys));
    s.endSeen = s.seen + cv::Point2d(median(xs), median(ys));
    f.axis = {std::cos(angle), std::sin(angle)};
    f.ok = !widths.empty();
    if (f.ok) f.width = median(widths);
  }
  if (!f.ok) f.width = kept && kept->measured ? kept->fingerWidth : measure.width;
  const cv::Point2d past = endPastTheMask(frame, hand, f.end, f.axis, f.width) - f.end;
  f.end += past, s.endSeen += past;
  return true;
}

// Whether the finger gets a nail. A steady finger keeps the nail and plate of the frame before; one
// out of that band in one frame alone is the detector's noise (its tips jump by up to most of a
// finger's width between noisy frames of a still hand) and keeps its nail; one out of it in two
// frames in a row, its tip nearer the last frame's than the nail's, has moved, and is measured
// again where it is now. A nail is laid only at a finger's end in the open, on a nail plate; one
// kept from the frame before was judged then, and goes once its end has looked closed in two frames
// in a row.
VZNailPainter::FrameWork::Verdict VZNailPainter::FrameWork::judge(size_t i, const std::shared_ptr<Kept>& kept,
                                                                  const Seen& s) {
  const FingerEnd& f = s.finger;
  Verdict v;
  v.within =
      kept &&
      (handKnown ? handShift <= kSteadyShift : cv::norm(s.seen - kept->tip) <= kSteadyShift * kept->fingerWidth) &&
      cv::norm(s.endSeen - kept->end) <= kSteadyDrift * kept->fingerWidth &&
      f.axis.dot(kept->axis) >= std::cos(kSteadyTurn * CV_PI / 180) &&
      std::abs(f.width / kept->fingerWidth - 1) <= kSteadyWidth;
  const bool moved = kept && !v.within && kept->away && cv::norm(s.seen - kept->awayTip) < cv::norm(s.seen - kept->tip);
  v.steady = kept && !moved;
  v.open = endsInTheOpen(frame, hand, f.end, f.axis, f.width);
  const double step = kept ? -1 : plateStep(frame, f);
  // In a video a finger without a nail is judged again in every frame, and sooner or later one
  // frame's noise lifts the step of the skin where its tip lies over what a person notices, or a
  // tip found in one frame lands on a colour step that is no cuticle: a new finger gets its nail
  // once it has shown a plate in two frames in a row, as the tracker draws a tip once it has been
  // seen twice. One that cannot be measured, whose plate is not judged, once it has ended in the
  // open in two frames in a row: a frame in which it cannot be measured is no better a sign of a
  // nail than one whose noise lifts a step.
  bool unconfirmed = false;
  if (memory && fingers[i].track > 0 && (step >= kJustNoticeable || (!kept && step < 0 && v.open))) {
    const auto& once = memory->plateSeenOnce_;
    unconfirmed = std::find(once.begin(), once.end(), fingers[i].track) == once.end();
    if (unconfirmed) plateSeenOnce.push_back(fingers[i].track);
  }
  // A new finger on a hand without any finger measured gets no design; one that keeps a nail, or
  // was measured in the frames before, was sized then.
  const bool unsized = !kept && !f.ok && !handMeasured;
  v.refused =
      (!v.open && (!v.steady || kept->closedOnce)) || (step >= 0 && step < kJustNoticeable) || unconfirmed || unsized;
  return v;
}

// The nail on the finger: a steady finger's as it was sized (and its finger's measures with it),
// otherwise sized from the finger, its length the plate's as the photograph shows it where it does.
VZNailPainter::Nail VZNailPainter::FrameWork::sizeNail(const Verdict& v, const std::shared_ptr<Kept>& kept,
                                                       const Design& design, FingerEnd& f) const {
  if (v.steady) {
    f.end = kept->end, f.axis = kept->axis, f.width = kept->fingerWidth;
    Nail n = kept->nail;
    n.painted = false;
    return n;
  }
  Nail n;
  n.end = {f.end.x, f.end.y};
  n.angle = std::atan2(f.axis.x, f.axis.y) * 180 / CV_PI;
  n.fingerWidth = f.width;
  n.width = kPlateWidthShare * f.width;
  n.length = design.aspect * n.width;
  if (f.ok) {
    const double seen = findNailLength(frame, f.end, f.axis, n.width, n.length).length;
    if (seen > 0) n.length = std::clamp(seen, kMinAspect * n.width, kMaxAspect * n.width);
  }
  return n;
}

// The design laid over the nail's box and the plate's soft coverage (`keep`'s box, laid and clip):
// the plate found in the photograph (`n.plateFound`), or the predicted nail; never further from the predicted nail
// than a little over its edge, and its edges as soft as the photograph's. `luma` is the box's
// luminance where it was read. False when the nail's region lies off the frame.
bool VZNailPainter::FrameWork::clipToPlate(const Design& design, Nail& n, const FingerEnd& f, Kept& keep,
                                           cv::Mat& luma) const {
  const cv::Point2d edge = f.end + f.axis * (kFreeEdgeInset * f.width);
  // The region round the nail, with room for a plate a little larger than predicted.
  const cv::Point2d across(f.axis.y, -f.axis.x);
  const double margin = 0.4 * n.width + 3;
  double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
  for (double s : {-0.5, 0.5})
    for (double l : {0.0, 1.0}) {
      const cv::Point2d c = edge + across * (s * n.width) + f.axis * (l * n.length);
      x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
  const cv::Rect roi =
      cv::Rect(cvFloor(x0 - margin), cvFloor(y0 - margin), cvCeil(x1 - x0 + 2 * margin), cvCeil(y1 - y0 + 2 * margin)) &
      all;
  if (roi.width < 3 || roi.height < 3) return false;
  // The predicted nail, and the design laid a fifth larger round it so that a plate found a little
  // larger is still covered. The plate is found on the region seen at smaller scales, so that only
  // the painting works on the frame's own pixels, inside the laid design's bounds.
  const LaidDesign predicted(design.alpha, edge, f.axis, n.width, n.length);
  const LaidDesign laidDesign(design.bgra, edge - f.axis * (0.1 * n.length), f.axis, 1.2 * n.width, 1.2 * n.length);
  const cv::Rect box = laidDesign.bounds() & roi;
  if (box.empty()) return false;
  keep.box = box;
  keep.laid = laidDesign.over(box);
  const cv::Rect inRoi = box - roi.tl();
  // The hand is grown by two pixels.
  cv::Mat onHand = hand.region(roi);
  cv::dilate(onHand, onHand, cv::getStructuringElement(cv::MORPH_ELLIPSE, {5, 5}));
  const SmallRegion colours(frame, roi, predicted, onHand, std::min(1.0, kPlateColourWidth / n.width));
  cv::Mat plate = findPlate(
      SmallRegion(frame, roi, predicted, onHand, std::min(1.0, kPlateWorkWidth / n.width), &colours), n.width);
  if (plate.empty()) plate = classifyPlate(colours.bgr, colours.hand, colours.seed, n.width * colours.scale);
  n.plateFound = !plate.empty();
  if (n.plateFound) {
    cv::Mat near;
    const int d = 2 * cvRound(0.12 * n.width * colours.scale) + 1;
    cv::dilate(colours.seed, near, cv::getStructuringElement(cv::MORPH_ELLIPSE, {d, d}));
    plate = atRegionSize(plate, roi.size())(inRoi) & atRegionSize(near, roi.size())(inRoi);
  } else {
    plate = predicted.over(box) >= 128;
  }
  // Edges as soft as the photograph's.
  cv::Mat gray;
  cv::cvtColor(frame(box), gray, cv::COLOR_BGRA2GRAY);
  gray.convertTo(luma, CV_32F, 1 / 255.0);
  plate.convertTo(keep.clip, CV_32F, 1 / 255.0);
  cv::GaussianBlur(keep.clip, keep.clip, {0, 0}, photoBlur(luma));
  return true;
}

// The design laid on the plate, lit by the nail's own light: its luminance over its mean on the
// plate shades the design; above the mean it shows as gloss, pulling the colour towards white. The
// paint is kept with the nail (its lit colour and coverage), for the frames it fades over.
void VZNailPainter::FrameWork::layPaint(Nail& n, Kept& keep, cv::Mat luma) {
  const cv::Rect box = keep.box;
  const cv::Mat &laid = keep.laid, &clip = keep.clip;
  keep.colour = cv::Mat(box.size(), CV_8UC3, cv::Scalar::all(0));
  keep.alpha = cv::Mat(box.size(), CV_32F, cv::Scalar(0));
  cv::Mat region = frame(box);
  if (luma.empty()) {
    cv::Mat gray;
    cv::cvtColor(region, gray, cv::COLOR_BGRA2GRAY);
    gray.convertTo(luma, CV_32F, 1 / 255.0);
  }
  const double mean = std::max(cv::mean(luma, clip >= 0.5f)[0], 1e-3);
  const double exposure = std::clamp(mean / kWellLitNail, 0.6, 1.15);
  double sx = 0, sy = 0, sw = 0;
  cv::Mat own;
  if (pictures) own = cv::Mat(box.size(), CV_8UC4, cv::Scalar::all(0));
  for (int y = 0; y < box.height; ++y) {
    const cv::Vec4b* d = laid.ptr<cv::Vec4b>(y);
    const float* c = clip.ptr<float>(y);
    const float* l = luma.ptr<float>(y);
    cv::Vec4b* p = pictures ? own.ptr<cv::Vec4b>(y) : region.ptr<cv::Vec4b>(y);
    cv::Vec3b* kc = keep.colour.ptr<cv::Vec3b>(y);
    float* ka = keep.alpha.ptr<float>(y);
    for (int x = 0; x < box.width; ++x) {
      const double a = d[x][3] / 255.0 * c[x];
      if (a <= 1.0 / 512) continue;
      const double shade = l[x] / mean;
      const double gloss = std::clamp((shade - 1) * 1.5, 0.0, 0.8);
      const double light = exposure * std::min(shade, 1.0);
      for (int ch = 0; ch < 3; ++ch) {
        const double colour = d[x][ch] / 255.0 * light;
        const double lit = colour + (1 - colour) * gloss;
        kc[x][ch] = cv::saturate_cast<uchar>(255 * lit);
        p[x][ch] = pictures ? kc[x][ch] : cv::saturate_cast<uchar>(255 * (a * lit) + p[x][ch] * (1 - a));
      }
      if (pictures) p[x][3] = cv::saturate_cast<uchar>(255 * a);
      ka[x] = static_cast<float>(a);
      sx += a * x, sy += a * y, sw += a;
    }
  }
  if (sw > 0) {
    n.painted = true;
    n.centre = {box.x + sx / sw, box.y + sy / sw};
    if (pictures)
      n.picture = {kit::imageFromMat(own), {double(box.x), double(box.y), double(box.width), double(box.height)}};
  }
}

// Finger i, found in this frame: seen over its last frames, judged, its nail sized, clipped to its
// plate (or the plate kept from the frame before) and painted; what is kept of it goes to memory.
void VZNailPainter::FrameWork::paintFinger(size_t i, const Design& design) {
  const auto t0 = Clock::now();
  const auto kept = keptOf(i);
  Seen s;
  if (!seeFinger(i, kept, s)) return;
  const Verdict v = judge(i, kept, s);
  if (v.refused) {
    nails[i].refused = true;
    return;
  }
  FingerEnd f = s.finger;
  Nail& n = nails[i];
  n = sizeNail(v, kept, design, f);
  auto keep = std::make_shared<Kept>();
  keep->track = fingers[i].track;
  keep->tip = v.steady ? kept->tip : s.seen;
  keep->away = v.steady && !v.within;
  keep->awayTip = s.seen;
  keep->tips = std::move(recent[i]);
  keep->end = f.end, keep->axis = f.axis, keep->fingerWidth = f.width;
  keep->measured = f.ok || (kept && kept->measured);
  keep->measures = std::move(s.measures);
  keep->closedOnce = !v.open;
  keep->paintedFrames = std::min(kept ? kept->paintedFrames + 1 : 1, VZNailTracker::kFadeFrames);
  cv::Mat luma;
  auto t1 = Clock::now(), t2 = t1;
  if (v.steady) {
    keep->box = kept->box, keep->laid = kept->laid, keep->clip = kept->clip;
  } else {
    t1 = Clock::now();
    if (!clipToPlate(design, n, f, *keep, luma)) return;
    t2 = Clock::now();
  }
  layPaint(n, *keep, luma);
  keep->nail = n;
  if (keep->track > 0) after.push_back(keep);
  const auto t3 = Clock::now();
  timing.drawMs += ms(t0, t3) - ms(t1, t2);
  timing.plateMs += ms(t1, t2);
}

void VZNailPainter::FrameWork::remember() {
  if (!memory) return;
  memory->kept_ = std::move(after), memory->plateSeenOnce_ = std::move(plateSeenOnce);
  memory->handLost_ = 0;
}

std::vector<VZNailPainter::Nail> VZNailPainter::paintNails(cv::Mat& frame, const cv::Mat& handMask,
                                                           const std::vector<Finger>& fingers, Timing* timing,
                                                           bool pictures, Memory* memory) const {
  // A frame without any finger (the hand lost, or not yet drawn again) paints nothing and keeps
  // what was judged of the nails for a few frames: the fingers found again where they were take
  // their nails over.
  if (memory && fingers.empty()) {
    if (++memory->handLost_ > kHandHeldFrames) memory->clear();
    if (timing) *timing = {};
    return {};
  }
  if (frame.empty() || frame.type() != CV_8UC4 || handMask.empty() || handMask.type() != CV_8UC1 || designs_.empty()) {
    if (memory) memory->clear();
    if (timing) *timing = {};
    return std::vector<Nail>(fingers.size());
  }
  FrameWork work(*this, frame, handMask, fingers, pictures, memory);
  for (size_t i = 0; i < fingers.size(); ++i) {
    const auto& design = designs_[i % designs_.size()];
    if (fingers[i].opacity < 1)
      work.paintFading(i);
    else if (design)
      work.paintFinger(i, *design);
  }
  work.remember();
  if (timing) *timing = work.timing;
  return std::move(work.nails);
}
