#pragma once

#include <cstdint>

#include "search/VZSearchTextDelegate.h"
#include "ui/base/VZBaseSearchCtl.h"

// The post search results for a text (a tag, or the filter's tags). The search area completes
// it; `showText` 1 shows the searched text in the title. Its bar does not edit: a tap presents the
// search input page for pictures, whose keyword comes back through textSearchWithKeyword.
class VZSearchPostResultController : public VZBaseSearchCtl, public VZSearchTextDelegate {
 public:
  int64_t showText() const { return showText_; }
  void setShowText(int64_t v) { showText_ = v; }

  void viewDidLoad() override;
  bool searchBarShouldBeginEditing(kit::SearchBar& bar) override;
  void textSearchWithKeyword(const std::string& keyword) override;

 private:
  int64_t showText_ = 0;
};
