#pragma once

#include <optional>
#include <string>

#include "ui/base/VZBaseVC.h"

// The album page of the album `collectId`.
class VZUserCollectVC : public VZBaseVC {
 public:
  const std::optional<std::string>& collectId() const { return collectId_; }
  void setCollectId(std::optional<std::string> value) { collectId_ = std::move(value); }

 private:
  std::optional<std::string> collectId_;
};
