#pragma once

#include <string>

#include "ui/base/VZTableBaseVC.h"

// The shop list: the shops of the user's city, or those found for a keyword.
class VZShopController : public VZTableBaseVC {
 public:
  const std::string& searchText() const { return searchText_; }
  void setSearchText(std::string text) { searchText_ = std::move(text); }

 private:
  std::string searchText_;
};
