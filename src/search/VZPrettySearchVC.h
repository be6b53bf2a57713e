#pragma once

#include "search/VZBaseSearchCtl.h"

// The picture search page opened from the Pictures tab's search field: its bar reads "搜索美图"
// and shows its cancel button, which leaves the page. The search area completes the page's word
// lists and searches.
class VZPrettySearchVC : public VZBaseSearchCtl {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // Leaves the page.
  void searchBarCancelButtonClicked(kit::SearchBar& bar) override;
};
