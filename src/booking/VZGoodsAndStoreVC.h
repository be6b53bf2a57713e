#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "search/bar/VZSearchTextDelegate.h"
#include "ui/base/VZBaseSearchCtl.h"

class AffirExtinfo;
class VZSearchTextBar;
class VZStoreToHomeVC;

// The at-home choice between a style and a shop, for the booking form the at-home booking page
// filled: the switch "款式" / "店铺" in the top bar over the styles list and the shops list, each
// with its own keyword. The entry screen has a search icon and pushes a result screen for a
// keyword; a result screen shows its keyword in a bar under the top bar and searches in place.
class VZGoodsAndStoreVC : public VZBaseSearchCtl, public VZSearchTextDelegate {
 public:
  static constexpr double kSearchTextBarHeight = 35;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void goBack() override;

  // A keyword from the search input.
  void textSearchWithKeyword(const std::string& keyword) override;

  void topSegmentControlValueChanged(kit::SegmentedControl& control);
  void handleRightSearchBtnAction();
  // Applies the keyword to the selected list and loads it again.
  void reloadList(const std::optional<std::string>& keyword);
  void pushToResultVC(const std::string& keyword);

  const std::shared_ptr<AffirExtinfo>& affirExtinfo() const { return affirExtinfo_; }
  void setAffirExtinfo(std::shared_ptr<AffirExtinfo> info) { affirExtinfo_ = std::move(info); }
  bool isSearchResult() const { return isSearchResult_; }
  void setIsSearchResult(bool v) { isSearchResult_ = v; }
  const std::optional<std::string>& searchTextForGoods() const { return searchTextForGoods_; }
  void setSearchTextForGoods(std::optional<std::string> text) { searchTextForGoods_ = std::move(text); }
  void setSearchTextForStore(std::optional<std::string> text) { searchTextForStore_ = std::move(text); }
  int64_t selectedSegmentIndex() const { return selectedSegmentIndex_; }
  void setSelectedSegmentIndex(int64_t index) { selectedSegmentIndex_ = index; }

  const std::shared_ptr<kit::SegmentedControl>& topSegmentControl() const { return topSegmentControl_; }
  const std::shared_ptr<kit::ImageView>& rightSearchBtn() const { return rightSearchBtn_; }
  const std::shared_ptr<kit::ViewController>& orderToHomeVC() const { return orderToHomeVC_; }
  const std::shared_ptr<VZStoreToHomeVC>& storeToHomeVC() const { return storeToHomeVC_; }
  // The keyword bar of a result screen, made on first use.
  const std::shared_ptr<VZSearchTextBar>& searchTextBar();

 private:
  void setupTopSegmentControl();
  void setupRightSearchBtn();
  void setupOrderToHomeViewController();
  void setupStoreToHomeViewController();
  void setUpSearchTextBar();
  void setUpChildView();
  bool storeSelected() const;
  void setBarText(const std::optional<std::string>& text);

  std::shared_ptr<kit::SegmentedControl> topSegmentControl_;
  std::shared_ptr<kit::ImageView> rightSearchBtn_;
  std::shared_ptr<kit::ViewController> orderToHomeVC_;
  std::shared_ptr<VZStoreToHomeVC> storeToHomeVC_;
  std::shared_ptr<VZSearchTextBar> searchTextBar_;
  bool isClear_ = false;
  std::shared_ptr<AffirExtinfo> affirExtinfo_;
  bool isSearchResult_ = false;
  std::optional<std::string> searchTextForGoods_;
  std::optional<std::string> searchTextForStore_;
  int64_t selectedSegmentIndex_ = 0;
};
