/*
 * Runs the page where a keyword is typed or picked from the history, then opens the results for
 * it. styleType_ steers the whole page: styleOf turns it into a placeholder and a history kind,
 * and pushToDetailController picks the results page from it. Both ways in, the search button and a
 * tapped history entry, store the keyword in searchText_ and then call pushToDetailController,
 * which reads it from there.
 */
#include "search/VZBaseSearchVC.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/TextField.h"
#include "kit/screens/NavigationController.h"
#include "search/VZHomeSearchVC.h"
#include "search/bar/VZSearchBarLook.h"
#include "search/history/DBManager.h"
#include "search/history/VZSearchHistoryView.h"
#include "search/results/VZHomeSearchPostVC.h"
#include "ui/VZRoutes.h"
#include "umeng/MobClick.h"

// An unknown kind gives none; callers then show an empty placeholder, set no history kind and save
// no keyword.
std::optional<VZBaseSearchVC::Style> VZBaseSearchVC::styleOf(int64_t styleType) {
  switch (styleType) {
    case 0:
      return Style{"搜索原创教程", DBManager::kTutorials};
    case 1:
      return Style{"搜索视频", DBManager::kVideos};
    case 2:
      return Style{"搜索团购", DBManager::kGroupDeals};
    case 3:
      return Style{"搜索店铺", DBManager::kShops};
    case 4:
      return Style{"搜索喜欢的款式或店铺", DBManager::kStyles};
    default:
      return std::nullopt;
  }
}

// The bar hangs on the navigation bar, which can outlive this page, so it has to be taken off by
// hand.
VZBaseSearchVC::~VZBaseSearchVC() {
  if (searchBar_) searchBar_->removeFromSuperview();
}

// The placeholder and the place on the navigation bar are settled when the bar is made, so the
// kind must be set and the page must be on a navigation stack before the first call.
const std::shared_ptr<kit::SearchBar>& VZBaseSearchVC::searchBar() {
  if (!searchBar_) {
    auto nav = navigationController();
    const double height = nav ? nav->navigationBar()->bounds().height() : 44;
    const auto style = styleOf(styleType_);
    searchBar_ = vzsearchbar::make({40, 0, view()->bounds().width() - 40 - 20, height}, weakSelf<VZBaseSearchVC>(),
                                   style ? style->placeholder : "", true);
    vzsearchbar::styleCancelButton(*searchBar_, 0xFF4770, 14);
    searchBar_->searchField()->setFrame({8, 8, 214, 28});
    if (nav) nav->navigationBar()->addSubview(searchBar_);
  }
  return searchBar_;
}

void VZBaseSearchVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  const kit::Rect bounds = view()->bounds();
  histtoryView_ = kit::make<VZSearchHistoryView>();
  histtoryView_->initWithFrame({0, 64, bounds.width(), bounds.height() - 64}, searchText_, false);
  histtoryView_->setDelegate(weakSelf<VZBaseSearchVC>());
  // The kind is set before reloadData, so that the reload works on the right history.
  if (const auto style = styleOf(styleType_)) histtoryView_->setSearchType(style->history);
  histtoryView_->reloadData();
  view()->addSubview(histtoryView_);
  searchBar()->setHidden(false);
}

void VZBaseSearchVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入搜索页面");
  auto bar = searchBar();
  bar->setShowsCancelButton(true);
  bar->setHidden(false);
  bar->becomeFirstResponder();
  VZRoutes::hidesTabBar(true, true);
}

void VZBaseSearchVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开搜索页面");
  // The field is tested rather than searchBar(), which would make a bar just to hide it.
  if (searchBar_) {
    searchBar_->setHidden(true);
    searchBar_->resignFirstResponder();
  }
}

bool VZBaseSearchVC::searchBarShouldBeginEditing(kit::SearchBar& bar) {
  bar.setShowsCancelButton(true);
  return true;
}

void VZBaseSearchVC::searchBarTextDidBeginEditing(kit::SearchBar& bar) {
  vzsearchbar::beginEditing(bar, 0xFF4770);
}

void VZBaseSearchVC::searchBarCancelButtonClicked(kit::SearchBar& bar) {
  vzsearchbar::endEditing(bar);
}

void VZBaseSearchVC::searchBarSearchButtonClicked(kit::SearchBar& bar) {
  const std::string text = bar.text();
  // Rejected input stops here, before it can reach the history or replace the last keyword.
  if (!VZStringUtil::shareInstance()->isNONil(text)) {
    showErrorTip(*this, "您还什么都没输入呢!~");
    return;
  }
  bar.setShowsCancelButton(false);
  bar.resignFirstResponder();
  // Saved before the reload below, so the history can show the new keyword when the user comes
  // back.
  if (const auto style = styleOf(styleType_)) DBManager::defaultDBManager()->saveSearchHistory(style->history, text);
  searchText_ = text;
  histtoryView_->reloadData();
  pushToDetailController();
}

// The keyword came from the history, so it is not saved again.
void VZBaseSearchVC::didSelectedHistory(const std::string& text, int64_t) {
  searchText_ = text;
  pushToDetailController();
}

// Kind 0 has its own results page. Kinds 2 and 4 share one, told apart by its type: 2 becomes type
// 1 (deals) and 4 becomes type 0 (goods). Only deals are given the district. Other kinds open
// nothing.
void VZBaseSearchVC::pushToDetailController() {
  if (styleType_ == 0) {
    auto results = kit::make<VZHomeSearchPostVC>();
    results->initWithShowBackButton(true, true, true);
    results->setSearchText(searchText_);
    pushVC(results);
  } else if (styleType_ == 2 || styleType_ == 4) {
    auto results = kit::make<VZHomeSearchVC>();
    results->initWithShowBackButton(true);
    results->setType(styleType_ == 2 ? 1 : 0);
    results->setCity(city_);
    results->setLocationCity(locationCity_);
    if (styleType_ == 2) results->setDistrict(district_);
    results->setLati(lati_);
    results->setLoti(loti_);
    results->setSearchText(searchText_);
    pushVC(results);
  }
}
