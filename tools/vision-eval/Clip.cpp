#include "Clip.h"

#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "PaintScoring.h"

namespace visioneval {

namespace {
// A moving hand drifts by up to this share of the frame's shorter side and grows or shrinks by up
// to this share, in a few slow cycles over the clip.
constexpr double kDrift = 0.05, kZoom = 0.06;
constexpr double kDriftCyclesX = 1.5, kDriftCyclesY = 1.0, kZoomCycles = 0.75;
// A painted piece smaller than this is no design; one with less than this share of its paint on
// a nail is off the nails (a design beside its nail still has some of it on the nail).
constexpr int kMinDesignPx = 20;
constexpr double kOnNailsShare = 0.1;
}  // namespace

struct Clip::Pictures {
  cv::Mat photo, mask;  // at the clip's size
};

Clip::Clip(const cv::Mat& photo, const cv::Mat& mask, Params params)
    : params_(params), pictures_(std::make_shared<Pictures>()) {
  CV_Assert(!photo.empty() && photo.type() == CV_8UC3);
  CV_Assert(mask.empty() || (mask.type() == CV_8UC1 && mask.size() == photo.size()));
  if (params_.frames < 0) params_.frames = 0;
  const cv::Size size =
      params_.width > 0 && params_.height > 0 ? cv::Size(params_.width, params_.height) : photo.size();
  params_.width = size.width, params_.height = size.height;
  if (size == photo.size()) {
    pictures_->photo = photo;
    pictures_->mask = mask;
    return;
  }
  // The hand keeps its shape: a photograph upright where the frame lies (or the other way round)
  // is turned a quarter as a camera's sensor turns an upright picture (its top to the left), then
  // scaled to cover the frame and cut to its middle.
  cv::Mat turned = photo, turnedMask = mask;
  const bool portraitPhoto = photo.rows > photo.cols, portraitFrame = size.height > size.width;
  if (photo.rows != photo.cols && size.width != size.height && portraitPhoto != portraitFrame) {
    cv::rotate(photo, turned, cv::ROTATE_90_COUNTERCLOCKWISE);
    if (!mask.empty()) cv::rotate(mask, turnedMask, cv::ROTATE_90_COUNTERCLOCKWISE);
  }
  const double k = std::max(double(size.width) / turned.cols, double(size.height) / turned.rows);
  const cv::Size covered(std::max(size.width, cvRound(turned.cols * k)),
                         std::max(size.height, cvRound(turned.rows * k)));
  const cv::Rect middle((covered.width - size.width) / 2, (covered.height - size.height) / 2, size.width, size.height);
  cv::Mat scaled;
  cv::resize(turned, scaled, covered, 0, 0, cv::INTER_CUBIC);
  pictures_->photo = scaled(middle).clone();
  if (!turnedMask.empty()) {
    cv::resize(turnedMask, scaled, covered, 0, 0, cv::INTER_LINEAR);
    pictures_->mask = scaled(middle) >= 128;
  }
}

Clip::~Clip() = default;

Clip::Motion Clip::motion(int i) const {
  if (!params_.moving || params_.frames <= 0) return {};
  const double t = 2 * CV_PI * i / params_.frames;
  const double reach = kDrift * std::min(params_.width, params_.height);
  return {reach * std::sin(kDriftCyclesX * t), reach * std::sin(kDriftCyclesY * t + 0.5),
          1 + kZoom * std::sin(kZoomCycles * t)};
}

namespace {
cv::Mat warpOf(const Clip::Motion& m, cv::Size size) {
  const double cx = size.width / 2.0, cy = size.height / 2.0;
  return (cv::Mat_<double>(2, 3) << m.scale, 0, cx - m.scale * cx + m.dx, 0, m.scale, cy - m.scale * cy + m.dy);
}
}  // namespace

cv::Mat Clip::frame(int i) const {
  const cv::Mat& photo = pictures_->photo;
  cv::Mat moved, bgra;
  cv::warpAffine(photo, moved, warpOf(motion(i), photo.size()), photo.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  if (params_.noise > 0) {
    cv::Mat noise(moved.size(), CV_16SC3);
    cv::RNG rng(params_.seed * 7919u + static_cast<uint32_t>(i) + 1);
    rng.fill(noise, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(params_.noise));
    cv::Mat wide;
    moved.convertTo(wide, CV_16SC3);
    wide += noise;
    wide.convertTo(moved, CV_8UC3);
  }
  cv::cvtColor(moved, bgra, cv::COLOR_BGR2BGRA);
  return bgra;
}

cv::Mat Clip::mask(int i) const {
  if (pictures_->mask.empty()) return {};
  cv::Mat moved;
  const cv::Size size = pictures_->mask.size();
  cv::warpAffine(pictures_->mask, moved, warpOf(motion(i), size), size, cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                 cv::Scalar(0));
  return moved >= 128;
}

void ClipScore::add(const cv::Mat& before, const cv::Mat& after, const cv::Mat& mask) {
  addPainted(paintedPixels(before, after), mask);
}

void ClipScore::addPainted(const cv::Mat& painted, const cv::Mat& mask) {
  ++frames_;
  last_ = {};
  const int count = cv::countNonZero(painted);
  if (count > 0 && lastPainted_ && !lastPainted_->empty()) {
    last_.changed = cv::countNonZero(painted ^ *lastPainted_);
    last_.either = cv::countNonZero(painted | *lastPainted_);
    changed_ += last_.changed, either_ += last_.either;
  }
  lastPainted_ = count > 0 ? std::make_shared<cv::Mat>(painted) : nullptr;
  if (!mask.empty()) {
    last_.paint = scorePaint(painted, mask);
    paint_.add(*last_.paint);
  }
  if (count == 0) return;

  cv::Mat joined, labels, stats, centroids;
  cv::dilate(painted, joined, cv::getStructuringElement(cv::MORPH_ELLIPSE, {5, 5}));
  const int pieces = cv::connectedComponentsWithStats(joined, labels, stats, centroids, 8, CV_32S);
  std::vector<int> paint(pieces, 0), onNails(pieces, 0);
  for (int y = 0; y < painted.rows; ++y) {
    const uchar* p = painted.ptr<uchar>(y);
    const int* l = labels.ptr<int>(y);
    const uchar* m = mask.empty() ? nullptr : mask.ptr<uchar>(y);
    for (int x = 0; x < painted.cols; ++x)
      if (p[x]) ++paint[l[x]], onNails[l[x]] += m && m[x] ? 1 : 0;
  }
  bool off = false;
  for (int i = 1; i < pieces; ++i) {
    if (paint[i] < kMinDesignPx) continue;
    ++designs_, ++last_.designs;
    if (!mask.empty() && onNails[i] < kOnNailsShare * paint[i]) {
      ++designsOff_, off = true;
      last_.off.push_back({centroids.at<double>(i, 0), centroids.at<double>(i, 1)});
    }
  }
  if (off) ++framesOff_;
}

std::optional<double> ClipScore::offShare() const {
  if (designs_ == 0) return std::nullopt;
  return static_cast<double>(designsOff_) / designs_;
}

std::optional<double> ClipScore::changingShare() const {
  if (either_ <= 0) return std::nullopt;
  return changed_ / either_;
}

}  // namespace visioneval
