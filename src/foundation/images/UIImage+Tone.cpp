// The tone operations of UIImage+UIImageBrightness.h and UIImage+Contrast.h.
#include "foundation/images/UIImage+Contrast.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/images/UIImage+UIImageBrightness.h"
#include "kit/graphics/ImageCV.h"

namespace {

uint8_t clampByte(double v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

// round half away from zero of a single-precision value
double roundAway(float v) {
  return std::round(static_cast<double>(v));
}

uint8_t brighten(uint8_t v, double b) {
  return clampByte(roundAway(static_cast<float>(v + v * b)));
}

uint8_t contrast(uint8_t v, double c) {
  float centred = static_cast<float>(v) - 127.5f;
  return clampByte(roundAway(static_cast<float>(centred * c)) + 128);
}

// Applies the tone to the colour bytes as they are stored premultiplied; the picture comes back
// with straight alpha, scale 1, orientation up (the stored bitmap, its tag not applied).
kit::ImagePtr tone(const kit::Image& image, std::optional<double> brightness, std::optional<double> contrastValue) {
  const cv::Mat& src = kit::matOf(image);
  cv::Mat out(src.size(), CV_8UC4);
  for (int y = 0; y < src.rows; ++y) {
    const uint8_t* s = src.ptr<uint8_t>(y);
    uint8_t* d = out.ptr<uint8_t>(y);
    for (int x = 0; x < src.cols; ++x, s += 4, d += 4) {
      unsigned a = s[3];
      for (int c = 0; c < 3; ++c) {
        auto v = static_cast<uint8_t>((s[c] * a + 127) / 255);  // premultiplied
        if (brightness) v = brighten(v, *brightness);
        if (contrastValue) v = contrast(v, *contrastValue);
        d[c] = a == 255 ? v : a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (v * 255u + a / 2) / a));
      }
      d[3] = static_cast<uint8_t>(a);
    }
  }
  return kit::imageFromMat(out, 1, kit::ImageOrientation::Up);
}

}  // namespace

kit::ImagePtr imageWithBrightness(const kit::ImagePtr& image, double brightness) {
  if (!image || brightness == 0) return image;
  return tone(*image, brightness, std::nullopt);
}

kit::ImagePtr imageWithContrast(const kit::ImagePtr& image, double contrastValue) {
  if (!image || contrastValue == 1) return image;
  return tone(*image, std::nullopt, contrastValue);
}

kit::ImagePtr imageWithContrast(const kit::ImagePtr& image, double contrastValue, double brightness) {
  if (!image || (contrastValue == 1 && brightness == 0)) return image;
  return tone(*image, brightness, contrastValue);
}
