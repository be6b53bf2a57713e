#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/controls/SearchBar.h"
#include "ui/base/VZBaseVC.h"

// The base of the screens that carry a search bar in the navigation bar: the bar sits in a clear
// container on the navigation bar while the screen is on screen and is hidden while it is not.
// The screen is the bar's delegate; by default the cancel button only ends the editing.
class VZBaseSearchCtl : public VZBaseVC, public kit::SearchBarDelegate {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  bool searchBarShouldBeginEditing(kit::SearchBar& bar) override;
  void searchBarCancelButtonClicked(kit::SearchBar& bar) override;

  const std::optional<std::string>& searchText() const { return searchText_; }
  void setSearchText(std::optional<std::string> value) { searchText_ = std::move(value); }
  // The search kind; 0 is the first.
  int32_t type() const { return type_; }
  void setType(int32_t value) { type_ = value; }

  const std::shared_ptr<kit::SearchBar>& searchBar() const { return searchBar_; }
  const std::shared_ptr<kit::View>& topView() const { return topView_; }

 private:
  std::optional<std::string> searchText_;
  int32_t type_ = 0;
  std::shared_ptr<kit::SearchBar> searchBar_;
  std::shared_ptr<kit::View> topView_;
};
