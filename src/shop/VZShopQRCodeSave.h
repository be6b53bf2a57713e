#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/graphics/Image.h"

// The save rule of every QR card's save button: one save runs at a time (a tap meanwhile does
// nothing); a tap before the picture has loaded, or a save that failed, reports "保存失败" and
// the next tap saves again; after a save that succeeded a tap only reports "图片已保存". A new
// card starts with a new rule.
class VZShopQRCodeSave {
 public:
  // The tip to show, and whether the save failed; on the main loop.
  using Report = std::function<void(const std::string& tip, bool failed)>;

  // Writes the picture to the photo album (or reports at once as above).
  void save(const kit::ImagePtr& image, Report report);

 private:
  struct State {
    bool saving = false;
    bool saved = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};
