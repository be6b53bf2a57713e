#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/graphics/Image.h"
#include "publish/VZNailRecord.h"
#include "ui/VZBaseVC.h"

// The camera-result post page at the end of the try-on road: what the beautify page hands over
// (the filtered photo, its blurred copy and the placed nails). The publishing area completes it.
class VZPostVC : public VZBaseVC {
 public:
  const kit::ImagePtr& thumbImage() const { return thumbImage_; }
  void setThumbImage(kit::ImagePtr image) { thumbImage_ = std::move(image); }
  const kit::ImagePtr& guassImage() const { return guassImage_; }
  void setGuassImage(kit::ImagePtr image) { guassImage_ = std::move(image); }
  const std::vector<std::string>& backGifGdArray() const { return backGifGdArray_; }
  void setBackGifGdArray(std::vector<std::string> paths) { backGifGdArray_ = std::move(paths); }
  const std::vector<std::string>& gifNailArray() const { return gifNailArray_; }
  void setGifNailArray(std::vector<std::string> paths) { gifNailArray_ = std::move(paths); }
  const std::vector<VZNailRecord>& nailsInfoArray() const { return nailsInfoArray_; }
  void setNailsInfoArray(std::vector<VZNailRecord> records) { nailsInfoArray_ = std::move(records); }
  const std::vector<kit::Point>& savePointArray() const { return savePointArray_; }
  void setSavePointArray(std::vector<kit::Point> points) { savePointArray_ = std::move(points); }
  const std::vector<double>& saveAngleArray() const { return saveAngleArray_; }
  void setSaveAngleArray(std::vector<double> angles) { saveAngleArray_ = std::move(angles); }

 private:
  kit::ImagePtr thumbImage_, guassImage_;
  std::vector<std::string> backGifGdArray_, gifNailArray_;
  std::vector<VZNailRecord> nailsInfoArray_;
  std::vector<kit::Point> savePointArray_;
  std::vector<double> saveAngleArray_;
};
