#pragma once

#include <optional>
#include <string>

#include "ui/base/VZBaseVC.h"

// The image-text (tutorial) post page of the post `jumpId`.
class VZDetailImageTextViewController : public VZBaseVC {
 public:
  const std::optional<std::string>& jumpId() const { return jumpId_; }
  void setJumpId(std::optional<std::string> value) { jumpId_ = std::move(value); }
  bool isShowTabbar() const { return isShowTabbar_; }
  void setIsShowTabbar(bool value) { isShowTabbar_ = value; }
  const std::optional<std::string>& baseTitle() const { return baseTitle_; }
  void setBaseTitle(std::optional<std::string> value) { baseTitle_ = std::move(value); }

 private:
  std::optional<std::string> jumpId_;
  bool isShowTabbar_ = false;
  std::optional<std::string> baseTitle_;
};
