#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/core/Make.h"
#include "kit/graphics/Image.h"
#include "service/records/VZAdInfoItem.h"

// The process's start advertisement: at each launch it makes the picture stored by an earlier
// launch ready to show, fetches the current record from the service and keeps that record's
// picture in the image cache (under "adImage") for the next launch. The overlay that covers the
// first screen reads `isFinished` and `adImage` once. Main thread only.
class VZStartAdObject : public kit::Object {
 public:
  static std::shared_ptr<VZStartAdObject> defaultAdObject();

  // Called once per launch: marks a stored picture ready (when the network is reachable) and
  // asks the service for the current record.
  void requestNewStartAdImage();
  // Runs when a record has arrived: keeps its picture address in the address file and makes its
  // picture ready, from the cache or by downloading it.
  void downLoadAdImage();

  // True once a picture is ready; never goes back to false while the process lives.
  bool isFinished() const { return isFinished_; }
  void setIsFinished(bool value) { isFinished_ = value; }
  const kit::ImagePtr& adImage() const { return adImage_; }
  void setAdImage(kit::ImagePtr image) { adImage_ = std::move(image); }
  // The record last received from the service.
  const std::shared_ptr<VZAdInfoItem>& adInfoItem() const { return adInfoItem_; }
  void setAdInfoItem(std::shared_ptr<VZAdInfoItem> item) { adInfoItem_ = std::move(item); }

  // The picture address of a record: the image base, the file id, "_", width, "_", height
  // (whole numbers); nothing for a record without a file id or a size.
  static std::optional<std::string> imageAddressForItem(const VZAdInfoItem& item);
  // Where the current address is kept: "adImageUrl" in the Documents folder.
  static std::string addressFilePath();
  static constexpr const char* kAdImageKey = "adImage";

 private:
  bool isFinished_ = false;
  kit::ImagePtr adImage_;
  std::shared_ptr<VZAdInfoItem> adInfoItem_;
};
