#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/controls/SearchBar.h"
#include "ui/base/VZBaseVC.h"

// The base of the screens that carry a search bar in the navigation bar: the bar sits in a clear
// container on the navigation bar while the screen is on screen and is hidden while it is not,
// and the root tab bar is hidden whenever the screen appears. A bar a subclass assigns before the
// view loads is kept (only its field is styled). The screen is the bar's delegate; by default the
// cancel button only ends the editing.
class VZBaseSearchCtl : public VZBaseVC, public kit::SearchBarDelegate {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Shows the cancel button.
  bool searchBarShouldBeginEditing(kit::SearchBar& bar) override;
  // The cancel button in the application's font, dark grey.
  void searchBarTextDidBeginEditing(kit::SearchBar& bar) override;
  void searchBarCancelButtonClicked(kit::SearchBar& bar) override;

  const std::optional<std::string>& searchText() const { return searchText_; }
  void setSearchText(std::optional<std::string> value) { searchText_ = std::move(value); }
  // The search kind, as each screen reads it (0 pictures, 1 shops, 2 users, 4 styles, 5 group
  // deals on the search pages).
  int32_t type() const { return type_; }
  void setType(int32_t value) { type_ = value; }

  const std::shared_ptr<kit::SearchBar>& searchBar() const { return searchBar_; }
  // A bar of the subclass's own, assigned before the view loads.
  void setSearchBar(std::shared_ptr<kit::SearchBar> bar) { searchBar_ = std::move(bar); }
  const std::shared_ptr<kit::View>& topView() const { return topView_; }

 private:
  std::optional<std::string> searchText_;
  int32_t type_ = 0;
  std::shared_ptr<kit::SearchBar> searchBar_;
  std::shared_ptr<kit::View> topView_;
};
