/*
 * Renders a look on the CPU by running its program once per pixel of the picture on input 0.
 * MatSampler turns inputs 1 to 5 into maps before the loop, and the program reads them through the
 * Sampler interface at any coordinate it likes. The program works on red, green, blue floats, so
 * the loop converts from BGRA bytes before the call and back after it.
 */
#include "photo/filters/IFImageFilter.h"

#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>

#include "kit/graphics/ImageCV.h"

namespace {

// The maps of one render, sampled bilinearly with their edges clamped.
class MatSampler : public iflooks::Sampler {
 public:
  // Input 0 is the picture and is skipped, so maps_[k] keeps the input's own number. A null or
  // empty input leaves its Mat empty, which map() answers with black.
  explicit MatSampler(const std::vector<kit::ImagePtr>& inputs) {
    for (size_t k = 1; k < inputs.size() && k < maps_.size(); ++k) {
      if (inputs[k] && !inputs[k]->isEmpty()) maps_[k] = kit::uprightBGRA(*inputs[k]);
    }
  }

  std::array<float, 3> map(int k, float x, float y) const override {
    if (k < 1 || k >= static_cast<int>(maps_.size()) || maps_[k].empty()) return {0, 0, 0};
    const cv::Mat& m = maps_[k];
    // Texel centres lie at (i + 0.5) / cols, hence the half-texel shift. With 256 columns, x = 0.5
    // gives 127.5, an even mix of columns 127 and 128; x = 1 gives 255.5, held to 255.
    const float fx = std::clamp(x * m.cols - 0.5f, 0.0f, static_cast<float>(m.cols - 1));
    const float fy = std::clamp(y * m.rows - 0.5f, 0.0f, static_cast<float>(m.rows - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, m.cols - 1), y1 = std::min(y0 + 1, m.rows - 1);
    const float ax = fx - x0, ay = fy - y0;
    const auto& p00 = m.at<cv::Vec4b>(y0, x0);
    const auto& p01 = m.at<cv::Vec4b>(y0, x1);
    const auto& p10 = m.at<cv::Vec4b>(y1, x0);
    const auto& p11 = m.at<cv::Vec4b>(y1, x1);
    std::array<float, 3> out{};
    for (int c = 0; c < 3; ++c) {
      const int channel = 2 - c;  // BGRA bytes to red, green, blue
      const float top = p00[channel] + (p01[channel] - p00[channel]) * ax;
      const float bottom = p10[channel] + (p11[channel] - p10[channel]) * ax;
      out[c] = (top + (bottom - top) * ay) / 255.0f;
    }
    return out;
  }

 private:
  std::array<cv::Mat, lq::Filter::kMaxInputs> maps_;
};

}  // namespace

IFImageFilter::IFImageFilter(iflooks::Program program) : lq::Filter(kMaxInputs), program_(program) {}

kit::ImagePtr IFImageFilter::renderFrame(const std::vector<kit::ImagePtr>& inputs) {
  if (!inputs[0] || inputs[0]->isEmpty()) return nullptr;
  const cv::Mat picture = kit::uprightBGRA(*inputs[0]);
  const MatSampler maps(inputs);
  cv::Mat out(picture.size(), CV_8UC4);
  const float w = static_cast<float>(picture.cols), h = static_cast<float>(picture.rows);
  for (int y = 0; y < picture.rows; ++y) {
    const auto* in = picture.ptr<cv::Vec4b>(y);
    auto* o = out.ptr<cv::Vec4b>(y);
    const float ty = (y + 0.5f) / h;
    for (int x = 0; x < picture.cols; ++x) {
      std::array<float, 3> c{in[x][2] / 255.0f, in[x][1] / 255.0f, in[x][0] / 255.0f};
      // With a null program the picture's colour passes through unchanged.
      if (program_) program_(c, (x + 0.5f) / w, ty, maps);
      // Clamping comes first because a program may overshoot 0–1, and a value past 255 would wrap
      // in the byte.
      auto byte = [](float v) { return static_cast<uchar>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
      o[x] = cv::Vec4b(byte(c[2]), byte(c[1]), byte(c[0]), 255);
    }
  }
  return kit::imageFromMat(out);
}
