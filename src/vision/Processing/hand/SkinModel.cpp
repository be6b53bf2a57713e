/*
 * Classifies image pixels by colour in two ways, writing one byte per pixel. The automatic path
 * turns mean and variance into a band for Cr and one for Cb, tabulates both and looks pixels up.
 * The touch path divides a pixel by its own mean brightness and compares it with the touched
 * colour treated likewise, so shading matters less than hue. Its output must be allocated by the
 * caller, while the automatic path creates its own.
 */
#include "vision/Processing/hand/SkinModel.h"

#include <cmath>
#include <opencv2/imgproc.hpp>

bool segmentSkinYCrCb(const cv::Mat& src, cv::Mat& dst, const SkinModel::Ranges& ranges, int kCr, int kCb,
                      bool sourceIsYCrCb) {
  cv::Mat ycrcb;
  if (sourceIsYCrCb) {
    ycrcb = src.clone();
  } else {
    cv::cvtColor(src, ycrcb, cv::COLOR_BGR2YCrCb);
  }
  // The model stores variances, hence the root: with varCr 25, meanCr 150 and kCr 2 the band is
  // 140 to 160.
  const double crRange = kCr * std::sqrt(ranges[4]);
  const double cbRange = kCb * std::sqrt(ranges[5]);
  const double crLow = ranges[1] - crRange, crHigh = ranges[1] + crRange;
  const double cbLow = ranges[2] - cbRange, cbHigh = ranges[2] + cbRange;
  // Both bands as byte tables: the same comparisons against the double bounds, once per value.
  std::array<bool, 256> crIn{}, cbIn{};
  for (int v = 0; v < 256; ++v) {
    crIn[v] = v >= crLow && v <= crHigh;
    cbIn[v] = v >= cbLow && v <= cbHigh;
  }
  // The source pixels are already held in ycrcb, so dst may be the same Mat as src.
  dst.create(src.size(), CV_8UC1);
  for (int y = 0; y < ycrcb.rows; ++y) {
    const uchar* in = ycrcb.ptr<uchar>(y);
    uchar* out = dst.ptr<uchar>(y);
    for (int x = 0; x < ycrcb.cols; ++x) {
      out[x] = crIn[in[3 * x + 1]] && cbIn[in[3 * x + 2]] ? 255 : 0;
    }
  }
  return true;
}

// Maps the raw threshold linearly, then clamps it to 0.08 to 0.5: 0 gives 0.2, 32 gives 0.3, and
// 96 or more stays at 0.5.
float touchColorBound(float threshold) {
  float t = static_cast<float>(threshold / 320.0 + 0.2);
  if (t > 0.5f) t = 0.5f;
  if (t < 0.08f) t = 0.08f;
  return t;
}

cv::Vec3f normalizedChroma(cv::Vec3b color) {
  float m = static_cast<float>(color[0] + color[1] + color[2]) / 3.0f;
  // The floor keeps black from dividing by zero. The smallest non-zero mean is 1/3, so other
  // colours are untouched.
  if (!(m > 0.3f)) m = 0.3f;
  const float inv = 1.0f / m;
  return {color[0] * inv, color[1] * inv, color[2] * inv};
}

float colorDistance(const cv::Vec3f& a, const cv::Vec3f& b) {
  const float d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
  return std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
}

uchar isSimilarColor(cv::Vec3b pixel, cv::Vec3b touchedColor, float t) {
  return colorDistance(normalizedChroma(pixel), normalizedChroma(touchedColor)) > t ? 0 : 1;
}

bool segmentByTouchColor(const cv::Mat& src, cv::Mat& dst, cv::Vec3b touchedColor, float threshold) {
  const float t = touchColorBound(threshold);
  const cv::Vec3f touched = normalizedChroma(touchedColor);
  for (int y = 0; y < src.rows; ++y) {
    const auto* in = src.ptr<cv::Vec3b>(y);
    uchar* out = dst.ptr<uchar>(y);
    for (int x = 0; x < src.cols; ++x) out[x] = colorDistance(normalizedChroma(in[x]), touched) > t ? 0 : 1;
  }
  return true;
}
