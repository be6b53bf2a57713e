#pragma once

#include <memory>

#include "kit/core/Make.h"
#include "kit/graphics/Image.h"

namespace cv {
class Mat;
}
class ColorBalanceClass;

// The colour balance for pictures: a picture becomes the engine's 3-channel source (bytes R, G, B
// in that order, so the engine's "blue" axis acts on red), adjustments come back as opaque
// pictures of scale 1, one pixel per point of the source. One thread at a time.
class ColorBalanceIOS : public kit::Object {
 public:
  ColorBalanceIOS();
  ~ColorBalanceIOS() override;

  // Creates the engine in its reset state.
  virtual void init();

  void setColorBalanceImage(const kit::ImagePtr& image);
  // The source adjusted; nullptr before any source was set.
  kit::ImagePtr getColorBalanceImageWithValue(double value);
  kit::ImagePtr getColorBalanceImageWithValue(double value, double withRed, double withGreen, double withBlue);
  // The settings reset and the source unchanged; nullptr before any source.
  kit::ImagePtr getRevertImage();
  // Another picture through the lookups of the last adjustment (unchanged before any adjustment);
  // the source stays.
  kit::ImagePtr getImageWithSameConfig(const kit::ImagePtr& image);

  // A picture as an 8-bit 4-channel matrix (R, G, B, unused), one row per point of its height.
  static cv::Mat CVMat(const kit::Image& image);
  // A 1-channel (grey) or 3/4-channel (R, G, B first) matrix as an opaque picture of scale 1.
  static kit::ImagePtr UIImageFromCVMat(const cv::Mat& mat);

  ColorBalanceClass* cb() const { return cb_.get(); }

 private:
  std::unique_ptr<ColorBalanceClass> cb_;
  bool adjusted_ = false;  // the engine's lookups are built only by an adjustment
};
