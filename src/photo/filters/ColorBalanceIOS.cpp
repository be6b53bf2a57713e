/*
 * Wraps a colour balance engine so that it takes and returns pictures instead of matrices. A
 * picture becomes upright RGBA pixels, loses its fourth channel and is then either stored as the
 * engine's source or mapped through the existing lookups. init has to run first, and a source must
 * be set before an adjustment or a revert can give a picture.
 */
#include "photo/filters/ColorBalanceIOS.h"

#include <opencv2/imgproc.hpp>

#include "kit/graphics/ImageCV.h"
#include "photo/filters/ColorBalanceClass.h"
#include "vision/UIImage+UIImage_OpenCV.h"

namespace {

// Three channels for the engine: a fourth one is dropped, the byte order kept.
cv::Mat threeChannels(const cv::Mat& m) {
  // The clone gives the result its own pixels, as the conversion below does for four channels.
  if (m.channels() != 4) return m.clone();
  cv::Mat three;
  cv::cvtColor(m, three, cv::COLOR_RGBA2RGB);
  return three;
}

}  // namespace

ColorBalanceIOS::ColorBalanceIOS() = default;
ColorBalanceIOS::~ColorBalanceIOS() = default;

void ColorBalanceIOS::init() {
  cb_ = std::make_unique<ColorBalanceClass>();
  adjusted_ = false;
}

cv::Mat ColorBalanceIOS::CVMat(const kit::Image& image) {
  const kit::Size size = image.size();
  // Fractions of a point are cut off: a width of 100.7 gives 100 columns.
  const int cols = static_cast<int>(size.width), rows = static_cast<int>(size.height);
  // Negative sizes become 0, and the opaque black fill is what an empty picture with a size
  // returns.
  cv::Mat rgba(std::max(rows, 0), std::max(cols, 0), CV_8UC4, cv::Scalar(0, 0, 0, 255));
  if (image.isEmpty() || rgba.empty()) return rgba;
  cv::Mat upright = kit::uprightBGRA(image);
  if (upright.cols != cols || upright.rows != rows) {
    // Pixels are brought down to points here: a picture 200 pixels wide at scale 2 ends up with
    // 100 columns.
    cv::resize(upright, upright, cv::Size(cols, rows), 0, 0, cv::INTER_AREA);
  }
  cv::cvtColor(upright, rgba, cv::COLOR_BGRA2RGBA);
  return rgba;
}

kit::ImagePtr ColorBalanceIOS::UIImageFromCVMat(const cv::Mat& mat) {
  return ::UIImageFromCVMat(mat);
}

void ColorBalanceIOS::setColorBalanceImage(const kit::ImagePtr& image) {
  if (!cb_ || !image) return;
  cb_->setSourceMat(threeChannels(CVMat(*image)));
}

kit::ImagePtr ColorBalanceIOS::getColorBalanceImageWithValue(double value) {
  if (!cb_ || cb_->sourceMat().empty()) return nullptr;
  cv::Mat out;
  cb_->balancedImage(out, value);
  adjusted_ = true;
  return UIImageFromCVMat(out);
}

kit::ImagePtr ColorBalanceIOS::getColorBalanceImageWithValue(double value, double withRed, double withGreen,
                                                             double withBlue) {
  if (!cb_ || cb_->sourceMat().empty()) return nullptr;
  cv::Mat out;
  cb_->balancedImageRGB(out, value, withRed, withGreen, withBlue);
  adjusted_ = true;
  return UIImageFromCVMat(out);
}

kit::ImagePtr ColorBalanceIOS::getRevertImage() {
  if (!cb_ || cb_->sourceMat().empty()) return nullptr;
  cv::Mat out;
  // adjusted_ stays set and the engine keeps its lookups, so getImageWithSameConfig still applies
  // the last adjustment after a revert.
  cb_->revertToSource(out);
  return UIImageFromCVMat(out);
}

kit::ImagePtr ColorBalanceIOS::getImageWithSameConfig(const kit::ImagePtr& image) {
  if (!cb_ || !image || image->isEmpty()) return nullptr;
  const cv::Mat three = threeChannels(CVMat(*image));
  // Until an adjustment builds them the lookups are all zero and would turn the picture black.
  if (!adjusted_) return UIImageFromCVMat(three);
  cv::Mat out;
  cb_->applySameConfig(three, out);
  return UIImageFromCVMat(out);
}
