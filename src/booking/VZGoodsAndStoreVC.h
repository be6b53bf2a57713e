#pragma once

#include <memory>

#include "ui/base/VZBaseVC.h"

namespace kit {
class SegmentedControl;
}  // namespace kit
class AffirExtinfo;

// The at-home choice between a style and a shop, for the booking form the at-home booking page
// filled: the switch "款式" / "店铺" in the top bar. Holds the same form as the page that opened it.
class VZGoodsAndStoreVC : public VZBaseVC {
 public:
  void viewDidLoad() override;

  const std::shared_ptr<AffirExtinfo>& affirExtinfo() const { return affirExtinfo_; }
  void setAffirExtinfo(std::shared_ptr<AffirExtinfo> info) { affirExtinfo_ = std::move(info); }
  const std::shared_ptr<kit::SegmentedControl>& topSegmentControl() const { return topSegmentControl_; }

 private:
  std::shared_ptr<AffirExtinfo> affirExtinfo_;
  std::shared_ptr<kit::SegmentedControl> topSegmentControl_;
};
