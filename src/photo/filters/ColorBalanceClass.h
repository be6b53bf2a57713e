#pragma once

#include <array>
#include <memory>

namespace cv {
class Mat;
}

// The settings of one colour balance: nine amounts (shadows, midtones, highlights on each of the
// three colour axes, in channel levels per unit of transfer weight) and the lookups built from them.
struct _ColorBalance {
  bool preserveLuminosity = true;  // recorded only; no mapping step reads it
  std::array<double, 3> cyanRed{};
  std::array<double, 3> magentaGreen{};
  std::array<double, 3> yellowBlue{};
  std::array<unsigned char, 256> rLookup{};  // channel 2
  std::array<unsigned char, 256> gLookup{};  // channel 1
  std::array<unsigned char, 256> bLookup{};  // channel 0
};

// Shifts the colours of an 8-bit, 3-channel picture separately in its shadows, midtones and
// highlights along the cyan–red, magenta–green and yellow–blue axes. All per-level arithmetic goes
// into three 256-entry lookups; mapping a picture is three byte look-ups per pixel. Channel 0 is
// treated as blue and channel 2 as red. Not thread-safe.
class ColorBalanceClass {
 public:
  ColorBalanceClass();
  ~ColorBalanceClass();
  ColorBalanceClass(const ColorBalanceClass&) = delete;
  ColorBalanceClass& operator=(const ColorBalanceClass&) = delete;

  // The source picture: a 4-channel input loses its fourth channel (into a new matrix); any other
  // input is used as it is, sharing its pixels. Settings and lookups are untouched.
  void setSourceMat(const cv::Mat& input);
  // Balances the source with one value (the yellow–blue amounts 1.5 times it) into `output`.
  void balancedImage(cv::Mat& output, double value);
  // Balances the source with a value weighted per axis: amount = value · (1 + weight / 2).
  void balancedImageRGB(cv::Mat& output, double value, double red, double green, double blue);
  // Maps another 3-channel picture through the current lookups, which are not rebuilt.
  void applySameConfig(const cv::Mat& input, cv::Mat& output);
  // Back to the reset settings; `output` shares the source's pixels.
  void revertToSource(cv::Mat& output);

  const _ColorBalance& balanceParams() const { return balanceParams_; }
  const cv::Mat& sourceMat() const { return *sourceMat_; }
  bool transferReady() const { return transferReady_; }

 private:
  void initTransfer();
  void resetParams();
  void paramsForValue(double v);
  void paramsForRGB(double v, double r, double g, double b);
  void buildLookups();
  void mapImage(const cv::Mat& input, cv::Mat& output) const;
  static void mergePlanes(const cv::Mat& plane0, const cv::Mat& plane1, const cv::Mat& plane2, cv::Mat& output);

  std::array<double, 256> highlightsTransfer_{};
  std::array<double, 256> midtonesTransfer_{};
  std::array<double, 256> shadowsTransfer_{};
  bool transferReady_ = false;
  _ColorBalance balanceParams_;
  std::unique_ptr<cv::Mat> sourceMat_;
};
