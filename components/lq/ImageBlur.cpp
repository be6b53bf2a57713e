/*
 * Makes a blurred, recoloured copy of a picture in float pixels. The order matters: blur,
 * saturation, mask blend, then tint, so the mask limits the first two but not the tint. All steps
 * work on colour premultiplied by alpha, which is divided out again at the end.
 */
#include "lq/ImageBlur.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "kit/graphics/ImageCV.h"

namespace lq {

namespace {

// Serves both the radius and the saturation test, so a factor of 1.005 counts as unchanged.
constexpr double kEpsilon = 0.01;

// Odd box width whose three passes approximate a gaussian of the radius (pixels).
int boxWidth(double radiusPixels) {
  // A radius of 10 gives 19.3, so 19; a radius of 2 gives 4.26, so 4, raised to 5. An odd box has
  // a centre pixel, so the passes do not shift the picture.
  int d = static_cast<int>(std::floor(radiusPixels * 3.0 * std::sqrt(2.0 * std::numbers::pi) / 4.0 + 0.5));
  if (d % 2 == 0) d += 1;
  return std::max(d, 1);
}

}  // namespace

kit::ImagePtr applyBlur(const kit::Image& image, double radius, std::optional<kit::Color> tintColor,
                        double saturationDeltaFactor, const kit::Image* maskImage) {
  if (image.isEmpty()) return nullptr;
  const cv::Mat src = kit::uprightBGRA(image);

  // Premultiplied float pixels, so that transparent pixels lend no colour to the blur.
  cv::Mat original;
  src.convertTo(original, CV_32FC4, 1.0 / 255.0);
  std::vector<cv::Mat> ch;
  cv::split(original, ch);
  for (int i = 0; i < 3; ++i) ch[i] = ch[i].mul(ch[3]);
  cv::merge(ch, original);

  cv::Mat effect = original.clone();
  const bool blur = radius > kEpsilon;
  const bool saturate = std::fabs(saturationDeltaFactor - 1.0) > kEpsilon;
  if (blur) {
    const int d = boxWidth(radius * image.scale());
    // Replicated borders repeat the edge pixels, so the rim does not fade towards black.
    for (int pass = 0; pass < 3; ++pass)
      cv::blur(effect, effect, cv::Size(d, d), cv::Point(-1, -1), cv::BORDER_REPLICATE);
  }
  if (saturate) {
    const float s = static_cast<float>(saturationDeltaFactor);
    effect.forEach<cv::Vec4f>([s](cv::Vec4f& p, const int*) {
      // The channels are in blue, green, red order, hence the small weight first.
      const float lum = 0.0722f * p[0] + 0.7152f * p[1] + 0.2126f * p[2];
      // Premultiplied colour may not exceed its alpha, so p[3] is the upper limit rather than 1.
      for (int i = 0; i < 3; ++i) p[i] = std::clamp(lum + s * (p[i] - lum), 0.0f, p[3]);
    });
  }
  if (maskImage && !maskImage->isEmpty() && (blur || saturate)) {
    cv::Mat mask = kit::uprightBGRA(*maskImage);
    cv::Mat alpha;
    cv::extractChannel(mask, alpha, 3);
    cv::resize(alpha, alpha, original.size(), 0, 0, cv::INTER_LINEAR);
    alpha.convertTo(alpha, CV_32F, 1.0 / 255.0);
    cv::Mat alpha4;
    cv::merge(std::vector<cv::Mat>(4, alpha), alpha4);
    // A linear mix per pixel: mask alpha 0.25 takes a quarter of the effect and three quarters of
    // the original.
    effect = effect.mul(alpha4) + original.mul(cv::Scalar::all(1.0) - alpha4);
  }
  if (tintColor && tintColor->alpha > 0) {
    const kit::Color t = *tintColor;
    const float ta = static_cast<float>(std::clamp(t.alpha, 0.0, 1.0));
    const cv::Vec4f tint(static_cast<float>(t.blue) * ta, static_cast<float>(t.green) * ta,
                         static_cast<float>(t.red) * ta, ta);
    // Source-over with a premultiplied tint; alpha is mixed too, so an opaque tint makes even
    // clear pixels opaque.
    effect.forEach<cv::Vec4f>([&](cv::Vec4f& p, const int*) { p = tint + p * (1.0f - ta); });
  }

  // Back to straight alpha bytes.
  cv::split(effect, ch);
  // The floor avoids a division by zero; pixels at or below it get colour 0 afterwards.
  cv::Mat safeAlpha = cv::max(ch[3], 1e-6f);
  for (int i = 0; i < 3; ++i) {
    cv::Mat straight;
    cv::divide(ch[i], safeAlpha, straight);
    straight.setTo(0, ch[3] <= 1e-6f);
    ch[i] = straight;
  }
  cv::Mat out;
  cv::merge(ch, effect);
  effect.convertTo(out, CV_8UC4, 255.0);
  return kit::imageFromMat(out, image.scale());
}

}  // namespace lq
