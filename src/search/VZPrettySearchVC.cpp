/*
 * Runs a search page for one fixed history kind, kPictures. Loading builds the word lists, then
 * asks the service for hot words; success and failure both end in showHistoryView, so the history
 * appears without hot words too. Typed, hot and history words meet in beginSearch, which pushes
 * the results. The service has to exist and the lists have to be built before getHotKeys runs.
 */
#include "search/VZPrettySearchVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/system/Device.h"
#include "search/VZSearchService.h"
#include "search/history/DBManager.h"
#include "search/results/VZSearchPostResultController.h"
#include "ui/lists/VScrollView.h"

namespace {
constexpr const char* kClearSearchHistory = "ClearSearchHistory";
}

VZPrettySearchVC::~VZPrettySearchVC() {
  if (searchService_) searchService_->cancel();
  if (words_.contentScroll()) words_.contentScroll()->removeFromSuperview();
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

// Creates the service once and returns early on later calls. getHotKeys uses the service without a
// null check, so this has to come first.
void VZPrettySearchVC::createResultModel() {
  if (searchService_) return;
  searchService_ = kit::make<VZSearchService>();
  searchService_->init();
}

void VZPrettySearchVC::viewDidLoad() {
  VZBaseSearchCtl::viewDidLoad();
  createResultModel();
  const double height = kit::Screen::main().bounds().height();
  auto bar = searchBar();
  bar->setText(searchText().value_or(""));
  // The bar moves 25 points left and grows 30 points wider than its container makes it.
  const kit::Rect frame = bar->frame();
  // The frame is captured by value before the animation. A bar at x 40 with width 280 ends at x 15
  // with width 310, so its right edge moves from 320 to 325.
  kit::View::animateWithDuration(0.3, [bar, frame] {
    bar->setFrame({frame.x() - 25, frame.y(), frame.width() + 30, frame.height()});
  });
  bar->setPlaceholder("搜索美图");

  const double width = view()->bounds().width();
  words_.build(*view(), {0, 0, width, height - 50}, 5, weakSelf<VZPrettySearchVC>());
  words_.contentScroll()->setClipsToBounds(false);
  words_.setHistoryKind(DBManager::kPictures);
  auto weak = weakSelf<VZPrettySearchVC>();
  // The first handler saves the word before searching. The second serves words tapped in the
  // history, which are stored already, so it only searches.
  words_.setHandlers(kit::guard(weak,
                                [this](const std::string& word) {
                                  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kPictures, word);
                                  beginSearch(word);
                                }),
                     kit::guard(weak, [this](const std::string& word) { beginSearch(word); }));
  getHotKeys();
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kClearSearchHistory, kit::guard(weak, [this](const kit::Notification&) { clearHistorys(); }));
}

void VZPrettySearchVC::viewWillAppear(bool animated) {
  VZBaseSearchCtl::viewWillAppear(animated);
  searchBar()->setShowsCancelButton(true);
  searchBar()->becomeFirstResponder();
}

// The history is read again here, so a word saved by the search that is leaving this page is
// listed when the user comes back.
void VZPrettySearchVC::viewWillDisappear(bool animated) {
  VZBaseSearchCtl::viewWillDisappear(animated);
  searchBar()->resignFirstResponder();
  showHistoryView();
  if (searchService_) searchService_->cancel();
}

void VZPrettySearchVC::viewDidDisappear(bool animated) {
  VZBaseSearchCtl::viewDidDisappear(animated);
  if (searchBar()) searchBar()->setText(searchText().value_or(""));
}

void VZPrettySearchVC::getHotKeys() {
  // The hot words are emptied before the request, so the area starts blank until updateData fills
  // it.
  words_.showHotWords({});
  searchService_->setSearchType(type());
  auto weak = weakSelf<VZPrettySearchVC>();
  searchService_->getHotSearchResult(
      nlohmann::json::object(),
      kit::guard(weak, [this](const std::string&,
                              const nlohmann::json& response) { updateData(VZSearchService::hotWordsOf(response)); }),
      kit::guard(weak, [this](const std::optional<kit::Error>&, const nlohmann::json&) { showHistoryView(); }));
}

void VZPrettySearchVC::updateData(const std::vector<std::string>& words) {
  words_.showHotWords(words);
  showHistoryView();
}

void VZPrettySearchVC::showHistoryView() {
  // The history view is null until the lists are built, and a call before that does nothing.
  if (!words_.historyView()) return;
  words_.showHistory(DBManager::defaultDBManager()->getHistory(DBManager::kPictures));
}

void VZPrettySearchVC::clearHistorys() {
  if (words_.contentScroll()) words_.historyCleared();
}

void VZPrettySearchVC::scrollViewDidScroll(kit::ScrollView&) {
  searchBar()->resignFirstResponder();
}

void VZPrettySearchVC::searchBarCancelButtonClicked(kit::SearchBar& bar) {
  VZBaseSearchCtl::searchBarCancelButtonClicked(bar);
  goBack();
}

void VZPrettySearchVC::searchBarSearchButtonClicked(kit::SearchBar& bar) {
  setSearchText(bar.text());
  // The word is held in a local copy because beginSearch writes to the bar's text while it still
  // uses the word.
  const std::string word = bar.text();
  if (VZStringUtil::shareInstance()->isNONil(word))
    DBManager::defaultDBManager()->saveSearchHistory(DBManager::kPictures, word);
  beginSearch(word);
}

// Stores the word and mirrors it in the bar before the push, so a tapped word looks the same as a
// typed one. Saving to the history is left to the callers.
void VZPrettySearchVC::beginSearch(const std::string& word) {
  setSearchText(word);
  searchBar()->setText(word);
  searchBar()->resignFirstResponder();
  toPostVC(word);
}

void VZPrettySearchVC::toPostVC(const std::string& word) {
  auto results = kit::make<VZSearchPostResultController>();
  results->initWithShowBackButton(true);
  results->setSearchText(word);
  pushVC(results);
}
