/*
 * Drives one page whose tabs share a single pair of word lists. Choosing a tab sets the search
 * type and the history kind together, then refills the history and the hot words from them. Hot
 * words come from a per-type cache or from the service, and late answers are sorted by the type
 * they were asked for. Typed and tapped words go through startSearching, which picks the result
 * screen by type. The service and the lists have to exist before a tab is selected.
 */
#include "search/VZSearchMainController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/views/TapGestureRecognizer.h"
#include "search/VZSearchService.h"
#include "search/filters/VZTypeView.h"
#include "search/history/DBManager.h"
#include "search/history/VZSearchTagView.h"
#include "search/results/VZSearchPostResultController.h"
#include "search/results/VZSearchUserResultController.h"
#include "ui/lists/VScrollView.h"
#include "ui/routes/VZGoodsRoutes.h"
#include "ui/routes/VZShopRoutes.h"

namespace {
// The picture search page listens for this same string, so a changed name has to be changed there
// and at the sender as well.
constexpr const char* kClearSearchHistory = "ClearSearchHistory";
constexpr const char* kPlaceholder = "搜索款式、店铺、美图、用户";
// The goods list opened by a search of styles.
constexpr int64_t kGoodsFilterSearch = 3;
}  // namespace

// The row order is the tab order: viewDidLoad takes the titles from here and typeSelectedIndex
// uses the tab index to find the row. The type is not the index; tab 0 has type 4 and tab 2 has
// type 0. A new row also needs a case in startSearching, or its searches open nothing.
const std::vector<VZSearchMainController::Kind>& VZSearchMainController::kinds() {
  static const std::vector<Kind> all = {
      {"款式", 4, DBManager::kStyles},
      {"店铺", 1, DBManager::kShops},
      {"美图", 0, DBManager::kPictures},
      {"用户", 2, DBManager::kUsers},
  };
  return all;
}

VZSearchMainController::~VZSearchMainController() {
  // The request is cancelled and the delegates are cleared first, so neither the tab view nor the
  // scroll view calls back into a page that is being destroyed.
  if (searchService_) searchService_->cancel();
  if (typeView_) typeView_->setDelegate({});
  if (words_.contentScroll()) words_.contentScroll()->setDelegate({});
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZSearchMainController::creatModel() {
  if (searchService_) return;
  searchService_ = kit::make<VZSearchService>();
  searchService_->init();
}

void VZSearchMainController::viewDidLoad() {
  VZBaseSearchCtl::viewDidLoad();
  creatModel();
  const double width = view()->bounds().width();
  typeView_ = kit::make<VZTypeView>();
  typeView_->initWithFrame({15, 74, width - 30, 30});
  std::vector<std::string> titles;
  for (const auto& kind : kinds()) titles.emplace_back(kind.title);
  typeView_->setTitles(titles);
  typeView_->setDelegate(weakSelf<VZSearchMainController>());
  view()->addSubview(typeView_);

  // With the frame set above, the lists start at 74 + 30 + 8 = 112 and take the rest of the
  // height, 555 points in a view 667 high.
  const double top = typeView_->frame().maxY() + 8;
  words_.build(*view(), {0, top, width, view()->bounds().height() - top}, 0, weakSelf<VZSearchMainController>());
  words_.contentScroll()->setClipsToBounds(true);
  words_.contentScroll()->setContentInset({});
  words_.contentScroll()->setContentOffset({0, 0});
  auto weak = weakSelf<VZSearchMainController>();
  words_.setHandlers(kit::guard(weak,
                                [this](const std::string& word) {
                                  DBManager::defaultDBManager()->saveSearchHistory(historyKind_, word);
                                  startSearching(word);
                                }),
                     kit::guard(weak, [this](const std::string& word) { startSearching(word); }));

  // The title area is stretched to the left while its right edge stays put: x 40 with width 280
  // becomes x 15 with width 305, and both end at 320. The bar then takes the full new width.
  if (auto top = topView()) {
    kit::Rect frame = top->frame();
    top->setFrame({15, frame.y(), frame.width() + frame.x() - 15, frame.height()});
    kit::Rect bar = searchBar()->frame();
    searchBar()->setFrame({0, bar.y(), top->frame().width(), bar.height()});
  }
  searchBar()->setShowsCancelButton(true);

  // Selected only now because typeSelectedIndex works on the service and the word lists, which are
  // ready at this point.
  typeView_->buttonSelectedAtIndex(0);
  // Set after the first tab is selected, so the general hint replaces the tab's own one until
  // another tab is chosen.
  searchBar()->setPlaceholder(kPlaceholder);
  searchBar()->becomeFirstResponder();

  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, kit::guard(weak, [this](kit::GestureRecognizer&) { searchBar()->resignFirstResponder(); }));
  // Touches still reach the views below, so a tap that closes the keyboard can also choose a tab
  // or a word.
  tap->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(tap);
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kClearSearchHistory, kit::guard(weak, [this](const kit::Notification&) { clearHistorys(); }));
}

void VZSearchMainController::viewWillAppear(bool animated) {
  VZBaseSearchCtl::viewWillAppear(animated);
  searchBar()->setText("");
  // Read again on each appearance, so words saved before a result screen was opened show up on
  // return.
  showHistoryView();
}

void VZSearchMainController::viewWillDisappear(bool animated) {
  VZBaseSearchCtl::viewWillDisappear(animated);
  if (searchService_) searchService_->cancel();
}

void VZSearchMainController::goBack() {
  VZBaseSearchCtl::goBack();
  if (searchService_) searchService_->cancel();
}

// The type and history kind are set before the two refreshes at the end, which read them. Tab 2,
// for example, gives the hint "搜索美图", type 0 and the picture history. An index outside the table
// keeps the current kind and only scrolls up and refreshes.
void VZSearchMainController::typeSelectedIndex(int64_t index) {
  const auto& all = kinds();
  if (vzindex::within(all, index)) {
    searchBar()->setPlaceholder(std::string("搜索") + all[index].title);
    words_.contentScroll()->setContentOffset({0, 0}, true);
    setType(all[index].type);
    historyKind_ = all[index].history;
    words_.setHistoryKind(historyKind_);
  } else {
    words_.contentScroll()->setContentOffset({0, 0}, true);
  }
  showHistoryView();
  getHotKeys();
}

void VZSearchMainController::showHistoryView() {
  if (!words_.historyView()) return;
  words_.showHistory(DBManager::defaultDBManager()->getHistory(historyKind_));
}

// Clears the previous tab's words first, then shows the cached list for this type if there is one,
// without a request.
void VZSearchMainController::getHotKeys() {
  words_.showHotWords({});
  searchService_->setSearchType(type());
  if (auto cached = hotKeys_.find(type()); cached != hotKeys_.end() && !cached->second.empty()) {
    words_.showHotWords(cached->second);
    return;
  }
  auto weak = weakSelf<VZSearchMainController>();
  // Captured by value, since type() may have changed by the time the answer arrives.
  const int32_t asked = type();
  searchService_->getHotSearchResult(
      nlohmann::json::object(),
      kit::guard(weak,
                 [this, asked](const std::string&, const nlohmann::json& response) {
                   updateArray(asked, VZSearchService::hotWordsOf(response));
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>&, const nlohmann::json&) { words_.layout(); }));
}

void VZSearchMainController::updateArray(int32_t askedType, const std::vector<std::string>& words) {
  // Empty answers are not cached, so the next visit to that tab asks again. If type 4 was asked
  // for and the user is now on type 1, the words are stored under 4 and wait there.
  if (!words.empty()) hotKeys_[askedType] = words;
  // An answer for a tab the user has left is kept for that tab and not shown on this one.
  if (askedType != type()) return;
  // getHotKeys has already cleared the hot words, so only the layout needs bringing up to date.
  if (words.empty()) {
    words_.layout();
    return;
  }
  words_.showHotWords(words);
}

// The word is saved before the type is looked at, so an unknown type still records it but opens no
// screen.
void VZSearchMainController::startSearching(const std::string& keyword) {
  DBManager::defaultDBManager()->saveSearchHistory(historyKind_, keyword);
  std::shared_ptr<kit::ViewController> results;
  switch (type()) {
    case 2: {
      auto users = kit::make<VZSearchUserResultController>();
      users->initWithShowBackButton(true, false, true);
      users->setSearchText(keyword);
      results = users;
      break;
    }
    case 1:
      results = VZRoutes::shops(keyword);
      break;
    case 4:
      results = VZRoutes::goodsList(kGoodsFilterSearch, keyword);
      break;
    case 0: {
      auto posts = kit::make<VZSearchPostResultController>();
      posts->initWithShowBackButton(true);
      posts->setSearchText(keyword);
      results = posts;
      break;
    }
    default:
      return;
  }
  pushVC(results);
}

void VZSearchMainController::clearHistorys() {
  if (words_.contentScroll()) words_.historyCleared();
}

bool VZSearchMainController::searchBarShouldBeginEditing(kit::SearchBar&) {
  return true;
}

void VZSearchMainController::searchBarSearchButtonClicked(kit::SearchBar& bar) {
  const std::string text = bar.text();
  // A blank text stops here: it is neither stored nor searched, and the keyboard stays as it is.
  if (!VZStringUtil::shareInstance()->isNONil(text)) return;
  setSearchText(text);
  startSearching(text);
}

void VZSearchMainController::searchBarCancelButtonClicked(kit::SearchBar& bar) {
  bar.resignFirstResponder();
  goBack();
}

// Keeps the text whenever editing ends, even if no search was started.
void VZSearchMainController::searchBarTextDidEndEditing(kit::SearchBar& bar) {
  setSearchText(bar.text());
}

void VZSearchMainController::scrollViewDidScroll(kit::ScrollView&) {
  searchBar()->resignFirstResponder();
}
