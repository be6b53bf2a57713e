/*
 * Runs the search entry screen: hot words on top, the stored history below, and the search bar
 * with the keyboard up. A tapped hot word, a tapped history word and the keyboard's search button
 * all end in beginSearch, which tells the delegate and closes the screen. The history's place
 * depends on the height of the hot-word view, so each change of the hot words is followed by
 * showHistoryView. The kind table links the screen's type to its history list and placeholder.
 */
#include "search/VZSearchTextController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "search/VZSearchService.h"
#include "search/bar/VZSearchTextDelegate.h"
#include "search/history/DBManager.h"
#include "search/history/VZSearchTagView.h"
#include "ui/lists/VScrollView.h"

namespace {

constexpr const char* kClearSearchHistory = "ClearSearchHistory";

// Ties a search type to the history list its words are stored in and the bar's placeholder.
struct Kind {
  int32_t type;
  int64_t history;
  const char* placeholder;
};
constexpr Kind kKinds[] = {
    {0, DBManager::kPictures, "搜索美图"}, {1, DBManager::kShops, "搜索店铺"},      {2, DBManager::kUsers, "搜索用户"},
    {4, DBManager::kStyles, "搜索款式"},   {5, DBManager::kGroupDeals, "搜索团购"},
};

// Null for a type outside the table, such as 3; the screen then sets no placeholder and neither
// saves nor shows a history.
const Kind* kindOf(int32_t type) {
  for (const auto& kind : kKinds) {
    if (kind.type == type) return &kind;
  }
  return nullptr;
}

}  // namespace

// The service is cancelled and the observer taken off because both could otherwise still call into
// a destroyed screen.
VZSearchTextController::~VZSearchTextController() {
  if (searchService_) searchService_->cancel();
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

std::optional<int64_t> VZSearchTextController::historyKind() const {
  const Kind* kind = kindOf(type());
  return kind ? std::optional<int64_t>(kind->history) : std::nullopt;
}

void VZSearchTextController::createModel() {
  // Keeps the first service, so the later cancel calls reach the object that sent the request.
  if (searchService_) return;
  searchService_ = kit::make<VZSearchService>();
  searchService_->init();
}

void VZSearchTextController::viewDidLoad() {
  VZBaseSearchCtl::viewDidLoad();
  createModel();
  auto bar = searchBar();
  bar->setText(searchText().value_or(""));
  kit::Rect frame = bar->frame();
  // Moves the bar 25 to the left and widens it by 30, so its right edge goes 5 further right: x 40
  // and width 200 become x 15 and width 230.
  kit::View::animateWithDuration(0.3, [bar, frame] {
    bar->setFrame({frame.x() - 25, frame.y(), frame.width() + 30, frame.height()});
  });
  if (const Kind* kind = kindOf(type())) bar->setPlaceholder(kind->placeholder);

  const double width = view()->bounds().width();
  const double height = kit::Screen::main().bounds().height();
  contentScroll_ = VScrollView::content({0, 0, width, height - 50});
  contentScroll_->setClipsToBounds(false);
  contentScroll_->setDelegate(weakSelf<VZSearchTextController>());
  view()->addSubview(contentScroll_);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, kit::guard(weakSelf<VZSearchTextController>(),
                                       [this](kit::GestureRecognizer&) { searchBar()->resignFirstResponder(); }));
  view()->addGestureRecognizer(tap);

  auto weak = weakSelf<VZSearchTextController>();
  tagView_ = kit::make<VZSearchTagView>();
  tagView_->initWithFrame({0, 5, width, 100});
  tagView_->setSearchType(4);
  // A hot word is saved to the history before the search, because beginSearch closes the screen.
  tagView_->setHandle(kit::guard(weak, [this](kit::Button& button) {
    const std::string word = button.currentTitle().value_or("");
    if (auto kind = historyKind()) DBManager::defaultDBManager()->saveSearchHistory(*kind, word);
    beginSearch(word);
  }));
  contentScroll_->addSubview(tagView_);
  historyView_ = kit::make<VZSearchTagView>();
  historyView_->initWithFrame({0, tagView_->frame().maxY(), width, 100});
  historyView_->setSearchType(100);
  historyView_->setHistoryKind(historyKind());
  // Nothing is saved here, since the word comes from the history already.
  historyView_->setHandle(
      kit::guard(weak, [this](kit::Button& button) { beginSearch(button.currentTitle().value_or("")); }));
  contentScroll_->addSubview(historyView_);

  // Comes after both tag views are made: for a type without hot words the failure block runs
  // inside this call and uses them.
  getHotKeys();
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kClearSearchHistory, kit::guard(weak, [this](const kit::Notification&) { clearHistorys(); }));
}

// Not a plain getter: each call moves the history to just below the hot words. With the tag view
// at y 5 and 100 high it lands at 105; once hideHotWords has made the height 0, at 5.
const std::shared_ptr<VZSearchTagView>& VZSearchTextController::historyView() {
  if (historyView_ && tagView_) {
    kit::Rect frame = historyView_->frame();
    frame.origin.y = tagView_->frame().maxY();
    historyView_->setFrame(frame);
  }
  return historyView_;
}

void VZSearchTextController::viewWillAppear(bool animated) {
  VZBaseSearchCtl::viewWillAppear(animated);
  navigationItem()->setLeftBarButtonItem(nullptr);
  navigationItem()->setHidesBackButton(true);
  // Read again at each appearance, as words may have been saved since the last one.
  showHistoryView();
  searchBar()->becomeFirstResponder();
}

void VZSearchTextController::viewWillDisappear(bool animated) {
  VZBaseSearchCtl::viewWillDisappear(animated);
  if (searchService_) searchService_->cancel();
  searchBar()->resignFirstResponder();
}

void VZSearchTextController::viewDidDisappear(bool animated) {
  VZBaseSearchCtl::viewDidDisappear(animated);
  // Puts back the last text searched for, dropping anything typed but not sent.
  if (searchBar()) searchBar()->setText(searchText().value_or(""));
}

void VZSearchTextController::showHistoryView() {
  // Without the hot-word view there is nothing to place the history under.
  if (!tagView_) return;
  auto history = historyView();
  const auto kind = historyKind();
  const auto words = kind ? DBManager::defaultDBManager()->getHistory(*kind) : std::nullopt;
  // No history kind, no stored list and an empty list are treated alike: the history and the line
  // above it are both hidden.
  if (!words || words->empty()) {
    history->setHidden(true);
    tagView_->bottomLine()->setHidden(true);
    return;
  }
  history->setHidden(false);
  history->setSearchTags(*words);
  tagView_->bottomLine()->setHidden(false);
  // Measured after the tags are set, so that any change of the history's height counts.
  contentScroll_->setContentSize({view()->bounds().width(), history->frame().maxY()});
}

// Hiding alone would leave a gap, because the history is placed by this view's lower edge. Call
// showHistoryView afterwards to move it up.
void VZSearchTextController::hideHotWords() {
  tagView_->setHidden(true);
  kit::Rect frame = tagView_->frame();
  frame.size.height = 0;
  tagView_->setFrame(frame);
}

void VZSearchTextController::getHotKeys() {
  // Empties the view first, so that no older words show while the request is under way.
  tagView_->setSearchTags(std::vector<std::string>{});
  searchService_->setSearchType(type());
  auto weak = weakSelf<VZSearchTextController>();
  searchService_->getHotSearchResult(nlohmann::json::object(),
                                     kit::guard(weak,
                                                [this](const std::string&, const nlohmann::json& response) {
                                                  const auto words = VZSearchService::hotWordsOf(response);
                                                  if (words.empty()) {
                                                    hideHotWords();
                                                  } else {
                                                    tagView_->setHidden(false);
                                                    tagView_->setSearchTags(words);
                                                  }
                                                  showHistoryView();
                                                }),
                                     kit::guard(weak, [this](const std::optional<kit::Error>&, const nlohmann::json&) {
                                       hideHotWords();
                                       showHistoryView();
                                     }));
}

void VZSearchTextController::clearHistorys() {
  if (tagView_) tagView_->bottomLine()->setHidden(true);
}

void VZSearchTextController::close() {
  if (searchService_) searchService_->cancel();
  dismissViewControllerAnimated(false);
}

// The delegate gets the keyword before the screen is dismissed, and a missing delegate does not
// stop the closing.
void VZSearchTextController::beginSearch(const std::string& keyword) {
  setSearchText(keyword);
  searchBar()->setText(keyword);
  searchBar()->resignFirstResponder();
  if (auto d = delegate()) d->textSearchWithKeyword(keyword);
  close();
}

void VZSearchTextController::searchBarSearchButtonClicked(kit::SearchBar& bar) {
  setSearchText(bar.text());
  const std::string text = bar.text();
  // Text that fails the isNONil check is not stored, but the search below still runs with it.
  if (auto kind = historyKind(); kind && VZStringUtil::shareInstance()->isNONil(text)) {
    DBManager::defaultDBManager()->saveSearchHistory(*kind, text);
  }
  beginSearch(text);
}

void VZSearchTextController::searchBarCancelButtonClicked(kit::SearchBar& bar) {
  VZBaseSearchCtl::searchBarCancelButtonClicked(bar);
  if (searchService_) searchService_->cancel();
  // A presented screen is dismissed, any other goes back through the base.
  if (isPresent_) {
    dismissViewControllerAnimated(false);
  } else {
    goBack();
  }
}

// Scrolling the words puts the keyboard away, which frees the room it covers.
void VZSearchTextController::scrollViewDidScroll(kit::ScrollView&) {
  if (searchBar()) searchBar()->resignFirstResponder();
}
