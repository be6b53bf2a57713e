#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/base/VZBaseVC.h"

// The base of the screens that carry a search bar in the navigation bar.
class VZBaseSearchCtl : public VZBaseVC {
 public:
  const std::optional<std::string>& searchText() const { return searchText_; }
  void setSearchText(std::optional<std::string> value) { searchText_ = std::move(value); }
  // The search kind; 0 is the first.
  int32_t type() const { return type_; }
  void setType(int32_t value) { type_ = value; }

 private:
  std::optional<std::string> searchText_;
  int32_t type_ = 0;
};
