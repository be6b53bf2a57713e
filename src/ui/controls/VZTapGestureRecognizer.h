#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/core/IndexPath.h"
#include "kit/views/TapGestureRecognizer.h"

// A tap recogniser that carries what the tapped thing stands for, so that one handler can serve
// many tappable views: it reads `data` (and `indexPath`) back from the recogniser it receives.
class VZTapGestureRecognizer : public kit::TapGestureRecognizer {
 public:
  const std::optional<std::string>& data() const { return data_; }
  void setData(std::optional<std::string> data) { data_ = std::move(data); }
  const std::optional<kit::IndexPath>& indexPath() const { return indexPath_; }
  void setIndexPath(std::optional<kit::IndexPath> indexPath) { indexPath_ = indexPath; }

 private:
  std::optional<std::string> data_;
  std::optional<kit::IndexPath> indexPath_;
};
