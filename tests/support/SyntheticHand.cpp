/*
 * Paints a test picture of a five-fingered hand, a separate blob, both or neither, and returns it
 * with the matching answers: masks, finger positions, palm and orientation. generate picks the
 * colours, drawLayout draws signed-distance shapes until they fit the frame, and cover turns them
 * into a coverage plane that mixes skin with background before shading, blur and noise. One seeded
 * Draw feeds colours and geometry, so adding or reordering a draw changes the later ones for the
 * same seed. The masks come from the coverage planes, not the finished pixels, so blur and noise
 * leave them exact.
 */
#include "support/SyntheticHand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>

#include <opencv2/imgproc.hpp>

#include "kit/core/Expects.h"

namespace lqtest {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kLayoutAttempts = 5000;
constexpr int kBlobAttempts = 200;

double radians(double degrees) {
  return degrees * kPi / 180.0;
}

// Signed distance of a shape in frame pixels: negative inside, positive outside.
struct Shape {
  enum class Kind { Capsule, RoundedBox, Ellipse } kind = Kind::Capsule;
  cv::Point2d a, b;     // capsule: segment ends
  cv::Point2d center;   // box, ellipse
  cv::Point2d half;     // box: half sizes; ellipse: semi-axes
  double radius = 0;    // capsule radius, box corner radius
  double rotation = 0;  // ellipse, radians

  double distance(cv::Point2d p) const {
    switch (kind) {
      case Kind::Capsule: {
        cv::Point2d ab = b - a, ap = p - a;
        double len2 = ab.dot(ab);
        // The nearest point of the segment, held between its ends; a segment of no length acts as
        // a circle.
        double t = len2 > 0 ? std::clamp(ap.dot(ab) / len2, 0.0, 1.0) : 0.0;
        return cv::norm(ap - t * ab) - radius;
      }
      case Kind::RoundedBox: {
        // Measured from the box shrunk by the corner radius. With half size 10, radius 2 and a
        // point 13 right of the centre, qx is 13 - 8 = 5 and the result 5 - 2 = 3.
        double qx = std::abs(p.x - center.x) - (half.x - radius);
        double qy = std::abs(p.y - center.y) - (half.y - radius);
        double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
        return outside + std::min(std::max(qx, qy), 0.0) - radius;
      }
      case Kind::Ellipse: {
        double c = std::cos(rotation), s = std::sin(rotation);
        cv::Point2d d = p - center;
        double u = (d.x * c + d.y * s) / half.x, v = (-d.x * s + d.y * c) / half.y;
        // Exact only along the short axis, but its slope never exceeds 1, which cover relies on to
        // skip blocks. With semi-axes 40 and 20, a point 60 out on the long axis gives 0.5 * 20 =
        // 10, though it is 20 away.
        return (std::sqrt(u * u + v * v) - 1.0) * std::min(half.x, half.y);
      }
    }
    return std::numeric_limits<double>::infinity();
  }

  cv::Rect2d bounds() const {
    switch (kind) {
      case Kind::Capsule:
        return {std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::abs(a.x - b.x) + 2 * radius,
                std::abs(a.y - b.y) + 2 * radius};
      case Kind::RoundedBox:
        return {center.x - half.x, center.y - half.y, 2 * half.x, 2 * half.y};
      case Kind::Ellipse: {
        // A square on the longer semi-axis holds the ellipse at every rotation.
        double r = std::max(half.x, half.y);
        return {center.x - r, center.y - r, 2 * r, 2 * r};
      }
    }
    return {};
  }
};

Shape capsule(cv::Point2d a, cv::Point2d b, double radius) {
  Shape s;
  s.kind = Shape::Kind::Capsule;
  s.a = a;
  s.b = b;
  s.radius = radius;
  return s;
}

Shape roundedBox(cv::Point2d center, cv::Point2d half, double radius) {
  Shape s;
  s.kind = Shape::Kind::RoundedBox;
  s.center = center;
  s.half = half;
  s.radius = radius;
  return s;
}

Shape ellipse(cv::Point2d center, cv::Point2d semiAxes, double rotation) {
  Shape s;
  s.kind = Shape::Kind::Ellipse;
  s.center = center;
  s.half = semiAxes;
  s.rotation = rotation;
  return s;
}

// The distance to the union of the shapes, infinite for an empty list.
double distanceTo(const std::vector<Shape>& shapes, cv::Point2d p) {
  double d = std::numeric_limits<double>::infinity();
  for (const auto& s : shapes) d = std::min(d, s.distance(p));
  return d;
}

cv::Rect2d boundsOf(const std::vector<Shape>& shapes) {
  // Needs at least one shape, since it starts from the first.
  cv::Rect2d r = shapes.front().bounds();
  for (const auto& s : shapes) r |= s.bounds();
  return r;
}

class Draw {
 public:
  explicit Draw(uint32_t seed) : engine_(seed) {}
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine_); }
  bool coin() { return std::bernoulli_distribution(0.5)(engine_); }

 private:
  std::mt19937 engine_;
};

// Cr and Cb of a BGR colour scaled by k, as OpenCV's colour conversion computes them.
cv::Vec2i chromaOf(const cv::Vec3d& bgr, double k) {
  cv::Mat px(1, 1, CV_8UC3, cv::Scalar(std::round(bgr[0] * k), std::round(bgr[1] * k), std::round(bgr[2] * k)));
  cv::Mat ycc;
  cv::cvtColor(px, ycc, cv::COLOR_BGR2YCrCb);
  auto v = ycc.at<cv::Vec3b>(0, 0);
  // OpenCV stores Y, Cr, Cb in that order, so the result is Cr, then Cb.
  return {v[1], v[2]};
}

cv::Vec3d bgrFromYCrCb(double y, double cr, double cb) {
  // The result may leave 0..255, so callers check it with inGamut. Y 100, Cr 150, Cb 110 gives
  // about R 131, G 90, B 68.
  double r = y + 1.403 * (cr - 128), g = y - 0.714 * (cr - 128) - 0.344 * (cb - 128), b = y + 1.773 * (cb - 128);
  return {b, g, r};
}

bool inGamut(const cv::Vec3d& bgr, double shading) {
  for (int i = 0; i < 3; ++i) {
    // Clipping a channel would shift the hue under shading. Callers pass 0.2, the largest shading
    // generate accepts, so no channel may exceed 255 / 1.2 = 212.5.
    if (bgr[i] * (1 - shading) < 0 || bgr[i] * (1 + shading) > 255) return false;
  }
  return true;
}

// The shading levels a colour has to survive: darkest, unchanged, brightest.
std::array<double, 3> shadingLevels(double shading) {
  return {1 - shading, 1.0, 1 + shading};
}

cv::Vec3d drawSkin(Draw& draw, double shading) {
  for (;;) {
    // One draw per statement: the order in which a call's arguments are evaluated is unspecified
    // (GCC goes from the last, Clang from the first), and every compiler must draw the same hands.
    const double cb = draw.uniform(103, 117), cr = draw.uniform(143, 157), y = draw.uniform(100, 160);
    cv::Vec3d bgr = bgrFromYCrCb(y, cr, cb);
    if (!inGamut(bgr, 0.2)) continue;
    bgr = cv::Vec3d(std::round(bgr[0]), std::round(bgr[1]), std::round(bgr[2]));
    bool inside = true;
    for (double k : shadingLevels(shading)) {
      auto c = chromaOf(bgr, k);
      // Scaling a colour scales its chroma's distance from 128. A Cr of 157 at shading 0.2 reaches
      // 128 + 29 * 1.2 = 162.8, beyond the limit, and the colour is drawn again. The limits stay 3
      // levels inside the skin band of 135..165 and 95..125.
      inside = inside && c[0] >= 138 && c[0] <= 162 && c[1] >= 98 && c[1] <= 122;
    }
    if (inside) return bgr;
  }
}

cv::Vec3d drawBackground(Draw& draw, double shading) {
  for (;;) {
    const double cb = draw.uniform(70, 186), cr = draw.uniform(70, 186), y = draw.uniform(50, 200);
    cv::Vec3d bgr = bgrFromYCrCb(y, cr, cb);
    if (!inGamut(bgr, 0.2)) continue;
    bgr = cv::Vec3d(std::round(bgr[0]), std::round(bgr[1]), std::round(bgr[2]));
    bool outside = true;
    // Darkening pulls chroma towards 128, so a colour far enough out unscaled can still fail: Cr
    // 112 becomes 128 - 16 * 0.8 = 115.2 at shading 0.2 and then needs a distant Cb.
    for (double k : shadingLevels(shading)) {
      auto c = chromaOf(bgr, k);
      // At least 20 levels beyond the skin band on one of the two axes.
      outside = outside && (c[0] < 115 || c[0] > 185 || c[1] < 75 || c[1] > 145);
    }
    if (outside) return bgr;
  }
}

struct Layout {
  std::vector<Shape> hand;
  std::vector<SyntheticHand::Finger> fingers;
  cv::Point2d palmCenter;
  double palmWidth = 0;
  bool thumbDown = false;
  bool hasBlob = false;
  SyntheticHand::Blob blob;
};

// The hand around a palm centre at the origin; the caller moves it into place.
Layout drawHandAtOrigin(Draw& draw, int height) {
  Layout l;
  const double pw = draw.uniform(0.22, 0.35) * height;
  const double palmLength = pw;
  l.palmWidth = pw;
  l.thumbDown = draw.coin();
  // Image y grows downwards, so +1 puts the thumb below the palm and -1 mirrors the hand.
  const double side = l.thumbDown ? 1.0 : -1.0;

  const double indexGap = draw.uniform(8, 25), ringGap = draw.uniform(8, 25), littleGap = draw.uniform(8, 25);
  const double thumbGap = draw.uniform(35, 60);
  // Directions in degrees from "straight left", positive towards the thumb's side.
  const std::array<double, 5> turn = {indexGap + thumbGap, indexGap, 0.0, -ringGap, -(ringGap + littleGap)};
  // Bases: the four fingers share the palm's leading edge; the thumb leaves the palm's side.
  const std::array<cv::Point2d, 5> bases = {
      cv::Point2d(-0.15 * palmLength, 0.5 * pw * side), cv::Point2d(-0.5 * palmLength, 0.375 * pw * side),
      cv::Point2d(-0.5 * palmLength, 0.125 * pw * side), cv::Point2d(-0.5 * palmLength, -0.125 * pw * side),
      cv::Point2d(-0.5 * palmLength, -0.375 * pw * side)};

  l.hand.push_back(roundedBox({0, 0}, {palmLength / 2, pw / 2}, 0.12 * pw));
  for (int i = 0; i < 5; ++i) {
    const double length = draw.uniform(0.7, 1.1) * pw;
    const double width = draw.uniform(0.17, 0.25) * pw;
    const double a = radians(turn[i]) * side;
    // An angle of 0 points straight left. With the thumb down, a turn of 15 degrees gives about
    // (-0.97, 0.26), left and slightly down, towards the thumb.
    const cv::Point2d dir(-std::cos(a), std::sin(a));
    SyntheticHand::Finger f;
    f.base = bases[i];
    f.tip = f.base + dir * length;
    f.width = width;
    f.length = length;
    // The round back end lies inside the palm; the round front end ends exactly at the tip.
    l.hand.push_back(capsule(f.base - dir * (width / 2), f.tip - dir * (width / 2), width / 2));
    l.fingers.push_back(f);
  }
  return l;
}

// Shifts both capsule ends and the centre whatever the shape's kind, as the unused ones do no
// harm. The blob is not moved: it is placed afterwards, in frame coordinates.
void moveBy(Layout& l, cv::Point2d offset) {
  for (auto& s : l.hand) {
    s.a += offset;
    s.b += offset;
    s.center += offset;
  }
  for (auto& f : l.fingers) {
    f.tip += offset;
    f.base += offset;
  }
  l.palmCenter += offset;
}

bool placeBlob(Draw& draw, Layout& l, int width, int height, double margin, bool beside) {
  const double a = draw.uniform(0.07, 0.14) * height, b = draw.uniform(0.07, 0.14) * height;
  const double rotation = draw.uniform(0, 180);
  const double reach = std::max(a, b);
  // Margin and reach must fit on both sides. With the present ranges they take at most 2 * (0.04 +
  // 0.14) = 0.36 of the height.
  if (width - 2 * (margin + reach) <= 0 || height - 2 * (margin + reach) <= 0) return false;
  for (int attempt = 0; attempt < kBlobAttempts; ++attempt) {
    const double y = draw.uniform(margin + reach, height - 1 - margin - reach);
    const double x = draw.uniform(margin + reach, width - 1 - margin - reach);
    cv::Point2d c(x, y);
    // Treats the blob as a circle of its longer semi-axis, which leaves a gap of at least 5% of
    // the height to the hand and arm at any rotation.
    if (beside && distanceTo(l.hand, c) < reach + 0.05 * height) continue;
    l.hasBlob = true;
    l.blob = {c, {a, b}, rotation};
    return true;
  }
  return false;
}

Layout drawLayout(Draw& draw, const SyntheticHand::Params& p) {
  const double margin = 0.04 * p.height;
  // Each attempt continues the same random stream, so a layout that does not fit is followed by a
  // different one, still fixed by the seed.
  for (int attempt = 0; attempt < kLayoutAttempts; ++attempt) {
    Layout l;
    if (p.hand) {
      l = drawHandAtOrigin(draw, p.height);
      const double pw = l.palmWidth;
      const cv::Rect2d box = boundsOf(l.hand);
      // The arm is at most as tall as the palm, so it adds nothing to the vertical reach.
      const double yLo = margin - box.y, yHi = p.height - 1 - margin - (box.y + box.height);
      // The right limit keeps the palm's edge within 95% of the width, so that some arm shows. For
      // width 640 and palm width 120 the centre goes no further than 608 - 60 = 548.
      const double xLo = margin - box.x, xHi = p.width * 0.95 - pw / 2;
      if (yLo > yHi || xLo > xHi) continue;
      moveBy(l, {draw.uniform(xLo, xHi), draw.uniform(yLo, yHi)});
      const cv::Point2d c = l.palmCenter;
      // Runs from the palm centre to one palm width beyond the right border, so the hand's outline
      // always meets that border. It is added after the move because it is built in frame
      // coordinates, and before the blob so that the blob avoids it.
      l.hand.push_back(roundedBox({(c.x + p.width + pw) / 2, c.y}, {(p.width + pw - c.x) / 2, 0.4 * pw}, 0));
    }
    if (p.secondBlob && !placeBlob(draw, l, p.width, p.height, margin, p.hand)) continue;
    return l;
  }
  // A negated string literal is false, so reaching this line fails the check with that text.
  LQ_EXPECTS(!"no synthetic hand fits this frame");
  return {};
}

// Coverage of each pixel: 255 inside, 0 outside, a one-pixel ramp across the edge. The distances are
// 1-Lipschitz, so one sample in the middle of an 8 x 8 block settles every block away from the edge.
void cover(cv::Mat& alpha, const Shape& s) {
  constexpr int kBlock = 8;
  // The farthest pixel centre in a block is 3.5 * 1.414 = 4.95 from its middle, and the ramp adds
  // 0.5; 6.16 covers both.
  constexpr double kSettled = 0.5 + (kBlock / 2.0) * 1.4143;
  const cv::Rect2d b = s.bounds();
  // Two extra pixels take in the ramp outside the shape. Clamping to the image leaves an empty
  // range for a shape wholly outside it.
  const int x0 = std::max(0, int(std::floor(b.x)) - 2), x1 = std::min(alpha.cols - 1, int(std::ceil(b.br().x)) + 2);
  const int y0 = std::max(0, int(std::floor(b.y)) - 2), y1 = std::min(alpha.rows - 1, int(std::ceil(b.br().y)) + 2);
  for (int by = y0; by <= y1; by += kBlock) {
    const int ey = std::min(y1 + 1, by + kBlock);
    for (int bx = x0; bx <= x1; bx += kBlock) {
      const int ex = std::min(x1 + 1, bx + kBlock);
      const double d = s.distance({(bx + ex - 1) / 2.0, (by + ey - 1) / 2.0});
      if (d > kSettled) continue;
      if (d < -kSettled) {
        alpha(cv::Range(by, ey), cv::Range(bx, ex)).setTo(255);
        continue;
      }
      for (int y = by; y < ey; ++y) {
        uchar* row = alpha.ptr<uchar>(y);
        for (int x = bx; x < ex; ++x) {
          // A pixel exactly on the edge gets 0.5, stored as 128, and one 0.25 outside gets 64.
          const double a = std::clamp(0.5 - s.distance({double(x), double(y)}), 0.0, 1.0);
          // Taking the larger value forms the union, so overlapping shapes leave no seam and their
          // order does not matter.
          row[x] = std::max(row[x], uchar(std::lround(a * 255)));
        }
      }
    }
  }
}

}  // namespace

// The finger's direction in degrees from straight up, positive towards the left: up is 0, left 90,
// right -90 and down 180. A tip up and to the left at equal offsets has d = 45 and gives 45. The
// vertical case is split off to avoid dividing by zero; coinciding points give 0.
double SyntheticHand::nailAngle(cv::Point2d tip, cv::Point2d base) {
  if (base.x == tip.x) return base.y < tip.y ? 180.0 : 0.0;
  const double d = std::atan((base.y - tip.y) / (base.x - tip.x)) * 180.0 / kPi;
  return base.x > tip.x ? 90.0 - d : -90.0 - d;
}

cv::Vec4b SyntheticHand::paddingPixel(const SyntheticHand& hand) {
  // Has the skin's colour but alpha 0x5A where the frame has 255, so only alpha tells padding from
  // hand. skinBgr must be set first.
  return {hand.skinBgr[0], hand.skinBgr[1], hand.skinBgr[2], 0x5A};
}

SyntheticHand SyntheticHand::generate(const Params& p) {
  LQ_EXPECTS(p.width >= 96 && p.height >= 96 && p.width >= p.height);
  LQ_EXPECTS(p.rowPaddingPixels >= 0);
  LQ_EXPECTS(p.noiseSigma >= 0 && p.noiseSigma <= 8);
  LQ_EXPECTS(p.blurSigma >= 0 && p.blurSigma <= 2);
  LQ_EXPECTS(p.shading >= 0 && p.shading <= 0.2);
  LQ_EXPECTS(p.nailLift >= 0 && p.nailLift <= 0.3);

  // Noise, blur, nail lift and padding take nothing from this stream, so changing them keeps the
  // hand. Changing the shading may reject other colours and so alter what follows.
  Draw draw(p.seed);
  SyntheticHand out;
  const cv::Vec3d skin = drawSkin(draw, p.shading);
  const cv::Vec3d background = drawBackground(draw, p.shading);
  out.skinBgr = cv::Vec3b(skin[0], skin[1], skin[2]);
  out.backgroundBgr = cv::Vec3b(background[0], background[1], background[2]);
  const double shadingTurn = radians(draw.uniform(0, 360));

  Layout l = drawLayout(draw, p);
  cv::Mat alpha = cv::Mat::zeros(p.height, p.width, CV_8U);
  for (const auto& s : l.hand) cover(alpha, s);
  if (l.hasBlob) cover(alpha, ellipse(l.blob.center, l.blob.semiAxes, radians(l.blob.rotation)));
  cv::Mat nails = cv::Mat::zeros(p.height, p.width, CV_8U), nailPlane;
  if (p.hand && p.nailLift > 0) {
    for (const auto& f : l.fingers) {
      const cv::Point2d dir = (f.tip - f.base) / cv::norm(f.tip - f.base);
      // The nail starts 0.1 of the finger's width behind the tip and is 0.9 long and 0.7 wide. For
      // width 20 it spans 2 to 20 pixels back, with capsule ends at 9 and 13.
      const double r = 0.35 * f.width, edge = 0.1 * f.width, length = 0.9 * f.width;
      cover(nails, capsule(f.tip - dir * (edge + r), f.tip - dir * (edge + length - r), r));
    }
  }

  // The frame is a view into a wider buffer whose extra pixels hold the padding pattern.
  cv::Mat buffer(p.height, p.width + p.rowPaddingPixels, CV_8UC4, cv::Scalar(paddingPixel(out)));
  out.frame = buffer.colRange(0, p.width);
  // Replaces the padding pattern inside the visible part only. The loop below writes the three
  // colour channels, so this alpha of 255 stays.
  out.frame.setTo(cv::Scalar(0, 0, 0, 255));

  // One colour plane at a time, through buffers reused for every plane: fresh memory is what costs
  // most in the sanitizer builds. Colour, then shading (a ramp along a random direction reaching
  // +-shading at the far corners), blur, noise.
  const double cs = std::cos(shadingTurn), sn = std::sin(shadingTurn);
  // Half the ramp's range across the frame; dividing by it makes two opposite corners reach
  // exactly +-shading, the levels the colours were tested at. At 45 degrees it is 0.707.
  const double norm = 0.5 * (std::abs(cs) + std::abs(sn));
  cv::Mat across(1, p.width, CV_32F), gain(1, p.width, CV_32F);
  for (int x = 0; x < p.width; ++x) {
    across.at<float>(x) = float(p.shading * (double(x) / (p.width - 1) - 0.5) * cs / norm);
  }
  cv::Mat plane, noise, bytes;
  // A separate generator, so the noise does not disturb the drawn geometry.
  cv::RNG rng(0x9E3779B9u ^ p.seed);
  for (int c = 0; c < 3; ++c) {
    // Background plus coverage times the difference: skin 180 over background 60 at coverage 64
    // gives 60 + 120 * 64 / 255, about 90.
    alpha.convertTo(plane, CV_32F, (skin[c] - background[c]) / 255.0, background[c]);
    if (p.nailLift > 0) {
      // The lift stops at 255: skin 200 with a lift of 0.3 gains 55, not 60.
      nails.convertTo(nailPlane, CV_32F, std::min(skin[c] * p.nailLift, 255 - skin[c]) / 255.0);
      plane += nailPlane;
    }
    if (p.shading > 0) {
      for (int y = 0; y < p.height; ++y) {
        const double down = p.shading * (double(y) / (p.height - 1) - 0.5) * sn / norm;
        cv::add(across, cv::Scalar(1.0 + down), gain);
        // A header onto the plane's own memory, so the multiplication changes the plane.
        cv::Mat row = plane.row(y);
        cv::multiply(row, gain, row);
      }
    }
    if (p.blurSigma > 0) cv::GaussianBlur(plane, plane, cv::Size(), p.blurSigma);
    if (p.noiseSigma > 0) {
      noise.create(plane.size(), CV_32F);
      rng.fill(noise, cv::RNG::NORMAL, 0.0, p.noiseSigma);
      // Added after the blur, which would otherwise smooth it away.
      plane += noise;
    }
    plane.convertTo(bytes, CV_8U);
    cv::insertChannel(bytes, out.frame, c);
  }
  // The frame must still be the view into the padded buffer; a reallocation would lose the
  // padding.
  LQ_EXPECTS(out.frame.data == buffer.data);

  // Coverage of at least 128 means that the pixel's centre is inside or on the edge.
  cv::compare(alpha, 128, out.mask, cv::CMP_GE);
  cv::compare(nails, 128, out.nailMask, cv::CMP_GE);
  out.fingers = l.fingers;
  for (auto& f : out.fingers) f.angle = nailAngle(f.tip, f.base);
  out.palmCenter = l.palmCenter;
  out.palmWidth = l.palmWidth;
  out.thumbDown = l.thumbDown;
  out.hasBlob = l.hasBlob;
  out.blob = l.blob;
  // A hand decides the orientation even when a blob is present too.
  out.orientation = p.hand ? kEntersFromRight : (l.hasBlob ? kTouchesNoBorder : kNoOutline);
  return out;
}

}  // namespace lqtest
