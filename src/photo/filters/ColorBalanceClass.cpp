/*
 * Turns balance amounts into three 256-entry lookups and runs the pixels' channels through them. A
 * balancing call sets the amounts, rebuilds the lookups and maps the stored source, so adjustments
 * start from the source again and do not add up. Mapping another picture reuses the lookups the
 * last balancing call left. The transfer curves are filled in the constructor and again by the
 * first build after construction or a revert.
 */
#include "photo/filters/ColorBalanceClass.h"

#include <algorithm>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace {

double clamp01(double t) {
  return std::clamp(t, 0.0, 1.0);
}

constexpr double kTransferHeight = 1.785;

}  // namespace

ColorBalanceClass::ColorBalanceClass() : sourceMat_(std::make_unique<cv::Mat>()) {
  initTransfer();
  resetParams();
}

ColorBalanceClass::~ColorBalanceClass() = default;

// The shadow weight is the full 1.785 up to level 53, half of that at 85 and zero from 117.
// Highlights mirror it: zero up to 138, full from 202. Midtones are the product of two ramps,
// rising from 53 to 117, full up to 138 and back to zero at 202.
void ColorBalanceClass::initTransfer() {
  for (int i = 0; i < 256; ++i) {
    double low = clamp01((i - 85) / -64.0 + 0.5) * kTransferHeight;
    double mid = clamp01((i - 85) / 64.0 + 0.5) * clamp01((i + 85 - 255) / -64.0 + 0.5) * kTransferHeight;
    shadowsTransfer_[i] = low;
    midtonesTransfer_[i] = mid;
    highlightsTransfer_[255 - i] = low;
  }
}

void ColorBalanceClass::resetParams() {
  balanceParams_.preserveLuminosity = true;
  balanceParams_.cyanRed = {0, 0, 0};
  balanceParams_.magentaGreen = {0, 0, 0};
  balanceParams_.yellowBlue = {0, 0, 0};
}

void ColorBalanceClass::paramsForValue(double v) {
  balanceParams_.preserveLuminosity = false;
  // The shadow amounts stay 0, so levels up to 53, where the other two weights are zero, come out
  // unchanged.
  balanceParams_.cyanRed = {0, v, v};
  balanceParams_.magentaGreen = {0, v, v};
  balanceParams_.yellowBlue = {0, 1.5 * v, 1.5 * v};
}

void ColorBalanceClass::paramsForRGB(double v, double r, double g, double b) {
  balanceParams_.preserveLuminosity = false;
  // With v = 10 and r = 0.5 the red amount is 10 * 1.25 = 12.5; a weight of -2 switches its axis
  // off.
  double red = v * (1 + r / 2), green = v * (1 + g / 2), blue = v * (1 + b / 2);
  balanceParams_.cyanRed = {0, red, red};
  balanceParams_.magentaGreen = {0, green, green};
  balanceParams_.yellowBlue = {0, blue, blue};
}

void ColorBalanceClass::buildLookups() {
  if (!transferReady_) {
    initTransfer();
    transferReady_ = true;
  }
  auto build = [this](const std::array<double, 3>& amounts, std::array<unsigned char, 256>& lookup) {
    for (int i = 0; i < 256; ++i) {
      // Each step is truncated toward zero before the next is added.
      auto v = static_cast<int64_t>(i);
      v = static_cast<int64_t>(v + amounts[0] * shadowsTransfer_[i]);
      // With amounts {0, 20, 20}, level 170 has midtone and highlight weights of 0.8925: 170 +
      // 17.85 is cut to 187, then 204.85 to 204. A single sum would give 205.
      v = static_cast<int64_t>(v + amounts[1] * midtonesTransfer_[i]);
      v = static_cast<int64_t>(v + amounts[2] * highlightsTransfer_[i]);
      // The clamp keeps an overshoot from wrapping round in the byte: with the same amounts level
      // 250 reaches 285 and is stored as 255.
      lookup[i] = static_cast<unsigned char>(std::clamp<int64_t>(v, 0, 255));
    }
  };
  build(balanceParams_.cyanRed, balanceParams_.rLookup);
  build(balanceParams_.magentaGreen, balanceParams_.gLookup);
  build(balanceParams_.yellowBlue, balanceParams_.bLookup);
}

void ColorBalanceClass::setSourceMat(const cv::Mat& input) {
  cv::Mat three = cv::Mat::zeros(input.rows, input.cols, CV_8UC3);
  if (input.channels() == 4) {
    cv::cvtColor(input, three, cv::COLOR_BGRA2BGR);
  } else {
    three = input;
  }
  *sourceMat_ = three;
}

void ColorBalanceClass::balancedImage(cv::Mat& output, double value) {
  paramsForValue(value);
  buildLookups();
  mapImage(*sourceMat_, output);
}

void ColorBalanceClass::balancedImageRGB(cv::Mat& output, double value, double red, double green, double blue) {
  paramsForRGB(value, red, green, blue);
  buildLookups();
  mapImage(*sourceMat_, output);
}

void ColorBalanceClass::applySameConfig(const cv::Mat& input, cv::Mat& output) {
  mapImage(input, output);
}

void ColorBalanceClass::revertToSource(cv::Mat& output) {
  transferReady_ = false;
  initTransfer();
  resetParams();
  // Only the matrix header is copied. Give the next balancing call a different matrix, because a
  // merge into this one would reuse its buffer and write over the source.
  output = *sourceMat_;
}

void ColorBalanceClass::mapImage(const cv::Mat& input, cv::Mat& output) const {
  if (input.empty()) {
    output = cv::Mat();
    return;
  }
  if (input.type() != CV_8UC3) {
    // Outside the engine's domain: the wrapper converts everything to 3 channels first.
    output = cv::Mat();
    return;
  }
  cv::Mat plane0 = cv::Mat::zeros(input.size(), CV_8UC1);
  cv::Mat plane1 = cv::Mat::zeros(input.size(), CV_8UC1);
  cv::Mat plane2 = cv::Mat::zeros(input.size(), CV_8UC1);
  const auto& b = balanceParams_.bLookup;
  const auto& g = balanceParams_.gLookup;
  const auto& r = balanceParams_.rLookup;
  for (int y = 0; y < input.rows; ++y) {
    const auto* in = input.ptr<cv::Vec3b>(y);
    auto* p0 = plane0.ptr<unsigned char>(y);
    auto* p1 = plane1.ptr<unsigned char>(y);
    auto* p2 = plane2.ptr<unsigned char>(y);
    for (int x = 0; x < input.cols; ++x) {
      p0[x] = b[in[x][0]];
      p1[x] = g[in[x][1]];
      p2[x] = r[in[x][2]];
    }
  }
  // The planes are complete before the output is written, and their order here keeps the channels
  // in the order they came in.
  mergePlanes(plane0, plane1, plane2, output);
}

void ColorBalanceClass::mergePlanes(const cv::Mat& plane0, const cv::Mat& plane1, const cv::Mat& plane2,
                                    cv::Mat& output) {
  std::vector<cv::Mat> planes{plane0, plane1, plane2};
  cv::merge(planes, output);
}
