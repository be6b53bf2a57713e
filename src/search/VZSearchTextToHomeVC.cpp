/*
 * Builds a search page from a scroll view that holds two tag views, hot words above history.
 * viewDidLoad creates them in that order and starts the hot word request; its answer, good or bad,
 * runs layoutHotTagView and through it layoutHistoryView, which reads the stored history. Tapped
 * words and typed text both end in beginSearch, which hands the keyword to the callback and
 * dismisses the page.
 */
#include "search/VZSearchTextToHomeVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "search/VZSearchService.h"
#include "search/history/DBManager.h"
#include "search/history/VZSearchTagView.h"
#include "ui/lists/VScrollView.h"

// The observer is registered under this pointer, so it has to be removed before the object goes; a
// request still running is cancelled as well.
VZSearchTextToHomeVC::~VZSearchTextToHomeVC() {
  if (searchService_) searchService_->cancel();
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZSearchTextToHomeVC::viewDidLoad() {
  VZBaseSearchCtl::viewDidLoad();
  searchBar()->setText(searchText().value_or(""));
  searchBar()->setPlaceholder("搜索店铺");
  setupContentScrollView();
  setupHotTagView();
  setupHistoryTagView();
  kit::NotificationCenter::defaultCenter().addObserver(
      this, "ClearSearchHistory",
      kit::guard(weakSelf<VZSearchTextToHomeVC>(), [this](const kit::Notification&) { clearHistorys(); }));
}

void VZSearchTextToHomeVC::setupContentScrollView() {
  const kit::Size screen = kit::Screen::main().bounds().size;
  contentScrollView_ = VScrollView::content({0, 0, screen.width, screen.height});
  contentScrollView_->setClipsToBounds(false);
  view()->addSubview(contentScrollView_);
}

void VZSearchTextToHomeVC::setupHotTagView() {
  // The handlers capture a raw this beside a weak pointer, so neither the tag view nor the service
  // keeps the page alive.
  auto weak = weakSelf<VZSearchTextToHomeVC>();
  hotTagView_ = kit::make<VZSearchTagView>();
  hotTagView_->initWithFrame({0, 0, kit::Screen::main().bounds().width(), 0});
  hotTagView_->setSearchType(1);
  hotTagView_->setHandle(
      kit::guard(weak, [this](kit::Button& button) { beginSearch(button.currentTitle().value_or("")); }));
  if (!searchService_) {
    searchService_ = kit::make<VZSearchService>();
    searchService_->init();
    searchService_->setSearchType(1);
  }
  // A failure passes on no words instead of stopping, because the history is laid out only by way
  // of layoutHotTagView.
  searchService_->getStoreToHomeSearchHotKey(
      nlohmann::json::object(),
      kit::guard(weak,
                 [this](const std::string&, const nlohmann::json& response) {
                   layoutHotTagView(VZSearchService::hotWordsOf(response));
                 }),
      kit::guard(weak,
                 [this](const std::optional<kit::Error>&, const nlohmann::json&) { layoutHotTagView(std::nullopt); }));
  contentScrollView_->addSubview(hotTagView_);
}

void VZSearchTextToHomeVC::setupHistoryTagView() {
  historyTagView_ = kit::make<VZSearchTagView>();
  historyTagView_->initWithFrame({0, 0, kit::Screen::main().bounds().width(), 0});
  historyTagView_->setSearchType(100);
  historyTagView_->setHistoryKind(DBManager::kShops);
  historyTagView_->setHandle(kit::guard(weakSelf<VZSearchTextToHomeVC>(), [this](kit::Button& button) {
    beginSearch(button.currentTitle().value_or(""));
  }));
  // Shown once the hot words have answered.
  historyTagView_->setHidden(true);
  contentScrollView_->addSubview(historyTagView_);
}

void VZSearchTextToHomeVC::layoutHotTagView(const std::optional<std::vector<std::string>>& words) {
  if (words && !words->empty()) {
    hotTagView_->setHidden(false);
    hotTagView_->setSearchTags(*words);
  } else {
    hotTagView_->setHidden(true);
    // A hidden view still has its frame, and the history is placed at this one's maxY, so the
    // height goes to 0 to let the history start at the top.
    kit::Rect frame = hotTagView_->frame();
    frame.size.height = 0;
    hotTagView_->setFrame(frame);
  }
  layoutHistoryView();
}

void VZSearchTextToHomeVC::layoutHistoryView() {
  const double width = kit::Screen::main().bounds().width();
  const auto words = DBManager::defaultDBManager()->getHistory(DBManager::kShops);
  if (words && !words->empty()) {
    historyTagView_->setHidden(false);
    historyTagView_->setSearchTags(*words);
    // The view was created 0 high, so its height is read only after setSearchTags. With hot words
    // ending at 120 and a history 80 high, it sits at y 120 and the content becomes 200 high.
    historyTagView_->setFrame({0, hotTagView_->frame().maxY(), width, historyTagView_->frame().height()});
    contentScrollView_->setContentSize({width, historyTagView_->frame().maxY()});
  } else {
    historyTagView_->setHidden(true);
    // With no history below, the line under the hot words has nothing to separate.
    if (!hotTagView_->isHidden()) hotTagView_->bottomLine()->setHidden(true);
  }
}

void VZSearchTextToHomeVC::viewWillAppear(bool animated) {
  VZBaseSearchCtl::viewWillAppear(animated);
  navigationItem()->setLeftBarButtonItem(nullptr);
  navigationItem()->setHidesBackButton(true);
  auto bar = searchBar();
  kit::Rect frame = bar->frame();
  // The bar moves 25 left and grows by 30, so its right edge ends 5 further right: x 40 and width
  // 240 become x 15 and width 270.
  kit::View::animateWithDuration(0.3, [bar, frame] {
    bar->setFrame({frame.x() - 25, frame.y(), frame.width() + 30, frame.height()});
  });
  bar->becomeFirstResponder();
}

void VZSearchTextToHomeVC::viewWillDisappear(bool animated) {
  VZBaseSearchCtl::viewWillDisappear(animated);
  view()->endEditing(true);
}

void VZSearchTextToHomeVC::beginSearch(const std::string& keyword) {
  setSearchText(keyword);
  searchBar()->setText(keyword);
  view()->endEditing(true);
  searchBar()->resignFirstResponder();
  // The callback may be unset, hence the test; it runs before the dismissal is asked for.
  if (didGetSearchText_) didGetSearchText_(keyword);
  dismissViewControllerAnimated(false);
}

void VZSearchTextToHomeVC::clearHistorys() {
  if (hotTagView_) hotTagView_->bottomLine()->setHidden(true);
}

void VZSearchTextToHomeVC::searchBarSearchButtonClicked(kit::SearchBar& bar) {
  const std::string text = bar.text();
  setSearchText(text);
  // Saving happens here and not in beginSearch, so a tapped history word keeps its place in the
  // list.
  if (VZStringUtil::shareInstance()->isNONil(text))
    DBManager::defaultDBManager()->saveSearchHistory(DBManager::kShops, text);
  beginSearch(text);
}

void VZSearchTextToHomeVC::searchBarCancelButtonClicked(kit::SearchBar& bar) {
  VZBaseSearchCtl::searchBarCancelButtonClicked(bar);
  view()->endEditing(true);
  // Inside a navigation controller the dismissal is asked of that controller, otherwise of the
  // page itself.
  auto close = navigationController() ? std::static_pointer_cast<kit::ViewController>(navigationController())
                                      : self<kit::ViewController>();
  close->dismissViewControllerAnimated(false);
}
