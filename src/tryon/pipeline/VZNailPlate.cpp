#include "tryon/pipeline/VZNailPlate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <opencv2/imgproc.hpp>
#include <utility>

#include "tryon/pipeline/VZPlateCut.h"

namespace vznailplate {

namespace {

// The random generator's state for the plate finder's colour models (any fixed non-zero value).
constexpr uint64_t kPlateSeed = 0x9E3779B97F4A7C15ull;
// How often the predicted nail is taken to be right, pixel by pixel, when the plate is told from the
// skin by colour alone.
constexpr double kPlatePrior = 0.8;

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

}  // namespace

LaidDesign::LaidDesign(const cv::Mat& design, cv::Point2d edge, cv::Point2d axis, double width, double length) {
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

cv::Mat LaidDesign::over(const cv::Rect& box) const {
  cv::Matx23d m = toFrame_;
  m(0, 2) -= box.x, m(1, 2) -= box.y;
  cv::Mat out;
  cv::warpAffine(sized_, out, m, box.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
  return out;
}

cv::Mat LaidDesign::at(const std::vector<int>& xs, const std::vector<int>& ys) const {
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

cv::Rect LaidDesign::bounds() const {
  double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
  for (double u : {-0.5, sized_.cols - 0.5})
    for (double v : {-0.5, sized_.rows - 0.5}) {
      const double x = toFrame_(0, 0) * u + toFrame_(0, 1) * v + toFrame_(0, 2);
      const double y = toFrame_(1, 0) * u + toFrame_(1, 1) * v + toFrame_(1, 2);
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  return cv::Rect(cvFloor(x0) - 1, cvFloor(y0) - 1, cvCeil(x1 - x0) + 3, cvCeil(y1 - y0) + 3);
}

SmallRegion::SmallRegion(const cv::Mat& frame, const cv::Rect& roi, const LaidDesign& predicted, const cv::Mat& onHand,
                         double k, const SmallRegion* larger) {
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

cv::Mat atRegionSize(const cv::Mat& small, cv::Size size) {
  cv::Mat full;
  cv::resize(small, full, size, 0, 0, cv::INTER_LINEAR);
  return full >= 128;
}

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

}  // namespace vznailplate
