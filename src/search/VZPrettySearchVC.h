#pragma once

#include "ui/base/VZBaseSearchCtl.h"

// The picture search page opened from the Pictures tab's search field: its bar reads "搜索美图"
// and shows its cancel button, which leaves the page; a typed word opens its post results. The
// search area completes the page's word lists.
class VZPrettySearchVC : public VZBaseSearchCtl {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // Leaves the page.
  void searchBarCancelButtonClicked(kit::SearchBar& bar) override;
  // The search key: a non-blank word saved in the picture history, then its post results.
  void searchBarSearchButtonClicked(kit::SearchBar& bar) override;
  // Pushes the post results for a word.
  void toPostVC(const std::string& word);
};
