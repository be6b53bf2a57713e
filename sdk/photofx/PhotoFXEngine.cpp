/*
 * Applies one named effect to a picture and keeps the result until it is fetched or cleared.
 * setSourceImage and setEffect only store their input; makeEffect passes both to apply, and
 * getMadeImage returns what that left. apply turns the picture upright, drops alpha, lets
 * runEffect choose the operation by name and then puts the alpha back. A new source or effect
 * leaves the made picture as it was until the next makeEffect.
 */
#include "photofx/PhotoFXEngine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "common/SDKCallLog.h"
#include "kit/graphics/ImageCV.h"

namespace {

constexpr const char* kSDK = "PhotoFXEngine";

// Edge-preserving smoothing of the colour channels mixed with the picture by `strength`.
cv::Mat smoothSkin(const cv::Mat& bgr, int diameter, double sigma, double strength) {
  cv::Mat smooth;
  cv::bilateralFilter(bgr, smooth, diameter, sigma, sigma);
  cv::Mat out;
  // The weights add up to 1, so overall brightness holds: at strength 0.6, a value of 100 smoothed
  // to 120 becomes 112.
  cv::addWeighted(smooth, strength, bgr, 1 - strength, 0, out);
  return out;
}

// A tone curve through a 256-entry table, per channel.
cv::Mat curve(const cv::Mat& bgr, const std::function<double(double, int)>& f) {
  // f gets the level scaled to 0..1 and the channel index in blue, green, red order. It runs 768
  // times whatever the picture's size, and saturate_cast clamps results outside 0..255 instead of
  // letting them wrap.
  cv::Mat table(1, 256, CV_8UC3);
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) table.at<cv::Vec3b>(0, i)[c] = cv::saturate_cast<uchar>(f(i / 255.0, c) * 255.0);
  }
  cv::Mat out;
  cv::LUT(bgr, table, out);
  return out;
}

// Lifts the midtones: a whitening of the skin.
double whiten(double v) {
  // Black and white stay put, since 0 gives 0 and 1 gives 1, while 0.5 rises to about 0.66.
  return std::log1p(v * 3.0) / std::log1p(3.0);
}

cv::Mat vignette(const cv::Mat& bgr, double depth) {
  cv::Mat out(bgr.size(), bgr.type());
  // The reach is the distance from centre to corner, so d runs from 0 to about 1. With depth 0.45
  // a corner keeps about 55 % of its light: 200 becomes about 110.
  const double cx = bgr.cols / 2.0, cy = bgr.rows / 2.0, reach = std::hypot(cx, cy);
  for (int y = 0; y < bgr.rows; ++y) {
    for (int x = 0; x < bgr.cols; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / reach;
      const double k = 1 - depth * d * d;
      const cv::Vec3b p = bgr.at<cv::Vec3b>(y, x);
      out.at<cv::Vec3b>(y, x) = cv::Vec3b(cv::saturate_cast<uchar>(p[0] * k), cv::saturate_cast<uchar>(p[1] * k),
                                          cv::saturate_cast<uchar>(p[2] * k));
    }
  }
  return out;
}

// Stretches each channel so that 0.5 % of its pixels fall at either end.
cv::Mat autoLevels(const cv::Mat& bgr) {
  std::vector<cv::Mat> planes;
  cv::split(bgr, planes);
  const double clip = 0.005 * bgr.total();
  for (auto& plane : planes) {
    int histogram[256] = {};
    for (int y = 0; y < plane.rows; ++y) {
      const uchar* row = plane.ptr<uchar>(y);
      for (int x = 0; x < plane.cols; ++x) ++histogram[row[x]];
    }
    int low = 0, high = 255;
    // Each walk moves inwards until the pixels passed exceed the clip count, which is 5000 for a
    // picture of 1000 by 1000.
    for (double seen = 0; low < 255 && (seen += histogram[low]) <= clip;) ++low;
    for (double seen = 0; high > 0 && (seen += histogram[high]) <= clip;) --high;
    // A channel of a single level stops both walks at that level; it is left alone, which also
    // avoids dividing by zero.
    if (high <= low) continue;
    // With low 20 and high 220 the factor is 1.275, so 20 maps to 0 and 220 to 255; levels beyond
    // them are clamped.
    plane.convertTo(plane, CV_8U, 255.0 / (high - low), -low * 255.0 / (high - low));
  }
  cv::Mat out;
  cv::merge(planes, out);
  return out;
}

// A soft glow: a wide blur laid over the picture in screen mode, half strength.
cv::Mat glow(const cv::Mat& bgr) {
  cv::Mat blurred;
  // The blur grows with the shorter side, 20 for 800 pixels, and stays at 2 for sides of 80 or
  // less.
  const double sigma = std::max(2.0, std::min(bgr.cols, bgr.rows) / 40.0);
  cv::GaussianBlur(bgr, blurred, cv::Size(), sigma);
  cv::Mat a, b;
  bgr.convertTo(a, CV_32F, 1 / 255.0);
  blurred.convertTo(b, CV_32F, 1 / 255.0);
  // Screen mode never darkens: 0.5 over 0.5 gives 0.75, and the half-and-half mix below makes that
  // 0.625.
  cv::Mat screen = cv::Scalar::all(1) - (cv::Scalar::all(1) - a).mul(cv::Scalar::all(1) - b);
  cv::Mat mixed = a * 0.5 + screen * 0.5;
  cv::Mat out;
  mixed.convertTo(out, CV_8U, 255.0);
  return out;
}

cv::Mat runEffect(const cv::Mat& bgr, const std::string& name, bool& known) {
  // Stays true for each listed name and is cleared only when none matches.
  known = true;
  if (name == "FX_Normal") return bgr.clone();
  if (name == "FX_Skin_Soft") return smoothSkin(bgr, 5, 30, 0.6);
  if (name == "FX_Skin_DepthClean") return smoothSkin(bgr, 9, 60, 0.85);
  if (name == "FX_Skin_SoftWhitening") {
    return curve(smoothSkin(bgr, 5, 30, 0.6), [](double v, int) { return whiten(v) * 0.6 + v * 0.4; });
  }
  if (name == "FX_LightColor_SweetRed") {
    // Channel 2 is red: warmed and lifted; blue a little lifted for a pink cast.
    return curve(bgr, [](double v, int c) {
      return c == 2 ? std::pow(v, 0.8) : c == 1 ? v * 0.96 + 0.02 : v * 0.95 + 0.05;
    });
  }
  if (name == "FX_LightColor_Beauty") {
    cv::Mat bright = curve(bgr, [](double v, int) { return std::pow(v, 0.85) * 0.95 + 0.05; });
    cv::Mat grey, grey3, out;
    cv::cvtColor(bright, grey, cv::COLOR_BGR2GRAY);
    cv::cvtColor(grey, grey3, cv::COLOR_GRAY2BGR);
    // Mixing in 15 % of the grey version mutes the colours slightly.
    cv::addWeighted(bright, 0.85, grey3, 0.15, 0, out);
    return out;
  }
  if (name == "FX_LOMO_Recall") {
    // Black is raised to 0.12, and white falls to 0.82 in blue but 0.90 in green and red, which
    // gives a warm, faded look.
    cv::Mat faded = curve(bgr, [](double v, int c) { return 0.12 + v * (c == 0 ? 0.7 : 0.78); });
    return vignette(faded, 0.45);
  }
  if (name == "FX_Enhance_Auto") return autoLevels(bgr);
  if (name == "FX_Dream_Stand") return glow(bgr);
  known = false;
  return {};
}

}  // namespace

PhotoFXEngine::PhotoFXEngine() = default;
PhotoFXEngine::~PhotoFXEngine() = default;

void PhotoFXEngine::setDelegate(std::weak_ptr<PhotoFXEngineDelegate> delegate) {
  SDKCallLog::shared().record(kSDK, "setDelegate");
  delegate_ = std::move(delegate);
}

bool PhotoFXEngine::setSourceImage(const kit::ImagePtr& image, int slot) {
  SDKCallLog::shared().record(kSDK, "setSourceImage", {image ? "image" : "(null)", sdkarg::of(slot)});
  // Only slot 0 exists; a request for another leaves the source unchanged. A null image in slot 0
  // clears the source and returns false.
  if (slot != 0) return false;
  source_ = image;
  return image != nullptr;
}

bool PhotoFXEngine::setEffect(const std::string& effect) {
  SDKCallLog::shared().record(kSDK, "setEffect", {effect});
  // The string is not checked here; an unknown effect shows up as false from makeEffect.
  effect_ = effect;
  return true;
}

bool PhotoFXEngine::makeEffect() {
  SDKCallLog::shared().record(kSDK, "makeEffect");
  // A failed run also replaces an earlier result with nullptr.
  made_ = source_ ? apply(*source_, effect_) : nullptr;
  return made_ != nullptr;
}

kit::ImagePtr PhotoFXEngine::getMadeImage() {
  SDKCallLog::shared().record(kSDK, "getMadeImage");
  return made_;
}

bool PhotoFXEngine::clearMadeImage(int mode) {
  SDKCallLog::shared().record(kSDK, "clearMadeImage", {sdkarg::of(mode)});
  made_.reset();
  // Other modes keep the source, so makeEffect can run again; the effect string survives in either
  // case.
  if (mode == 2) source_.reset();
  return true;
}

kit::ImagePtr PhotoFXEngine::apply(const kit::Image& image, const std::string& effect) {
  static const std::string kPrefix = "Effect=";
  if (image.isEmpty() || effect.rfind(kPrefix, 0) != 0) return nullptr;
  cv::Mat bgra = kit::uprightBGRA(image);
  cv::Mat bgr;
  cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
  bool known = false;
  cv::Mat out = runEffect(bgr, effect.substr(kPrefix.size()), known);
  if (!known || out.empty()) return nullptr;
  // The picture's own alpha is kept.
  cv::Mat result;
  cv::cvtColor(out, result, cv::COLOR_BGR2BGRA);
  std::vector<cv::Mat> planes;
  cv::split(result, planes);
  // Alpha comes from the upright copy made before the effect, so it lines up with the result,
  // whose size the effects do not change.
  cv::extractChannel(bgra, planes[3], 3);
  cv::merge(planes, result);
  return kit::imageFromMat(result, image.scale());
}
