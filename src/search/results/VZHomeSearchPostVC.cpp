/*
 * Searches tutorials for the current words and shows them as a paged table. loadData and
 * loadMoreData both go through request, which replaces or extends dataArray_, reloads the table
 * and tells the base class how the load ended. The search bar belongs to this page but sits on the
 * navigation bar, outside the page's own view, so the page has to show, hide and remove it by
 * hand.
 */
#include "search/results/VZHomeSearchPostVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationController.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "search/VZSearchService.h"
#include "search/bar/VZSearchBarLook.h"
#include "search/history/DBManager.h"
#include "service/VZServices.h"
#include "service/records/VZPostDetailItem.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VZCourseCell.h"
#include "ui/routes/VZTutorialRoutes.h"
#include "umeng/MobClick.h"

namespace {
constexpr int32_t kTutorials = 3;
constexpr double kTopInset = 64;
}  // namespace

VZHomeSearchPostVC::~VZHomeSearchPostVC() {
  if (searchService_) searchService_->cancel();
  // The navigation bar holds the search bar as a subview and can outlive this page, so the search
  // bar would stay there if it were not removed.
  if (searchBar_) searchBar_->removeFromSuperview();
}

const std::shared_ptr<kit::SearchBar>& VZHomeSearchPostVC::searchBar() {
  if (!searchBar_) {
    // The bar is attached only when it is made, so the first call has to come when the page
    // already has its navigation controller. Without one the height falls back to 44 and the bar
    // is added nowhere.
    auto nav = navigationController();
    const double height = nav ? nav->navigationBar()->bounds().height() : 44;
    searchBar_ =
        vzsearchbar::make({40, 0, view()->bounds().width() - 60, height}, weakSelf<VZHomeSearchPostVC>(), "", false);
    if (nav) nav->navigationBar()->addSubview(searchBar_);
  }
  return searchBar_;
}

void VZHomeSearchPostVC::createModel() {
  vzservices::madeOnce(searchService_);
}

void VZHomeSearchPostVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  createModel();
  searchBar()->setText(searchText_.value_or(""));
  searchBar()->setHidden(false);
  auto table = tableView();
  table->setContentInset({kTopInset, 0, 0, 0});
  // The refresh header moves up by the same 64 as the content inset; one at y -60 would land at
  // -124.
  if (auto refresh = header()) {
    kit::Rect frame = refresh->frame();
    refresh->setFrame({frame.x(), frame.y() - kTopInset, frame.width(), frame.height()});
  }
  startRefresh();
}

void VZHomeSearchPostVC::viewWillAppear(bool animated) {
  VZTableBaseVC::viewWillAppear(animated);
  // Undoes the hiding in viewWillDisappear when the user comes back to this page.
  searchBar()->setHidden(false);
  MobClick::beginLogPageView("进入搜索教程页面");
  VZRoutes::hidesTabBar(true, true);
}

void VZHomeSearchPostVC::viewWillDisappear(bool animated) {
  VZTableBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开搜索教程页面");
  // Uses the field and not searchBar(), which would create a bar just to hide it. Giving up first
  // responder also closes the keyboard.
  if (searchBar_) {
    searchBar_->setHidden(true);
    searchBar_->resignFirstResponder();
  }
}

void VZHomeSearchPostVC::startRefresh() {
  if (auto refresh = header()) refresh->beginRefreshing();
}

void VZHomeSearchPostVC::loadData() {
  VZTableBaseVC::loadData();
  request(false);
}

void VZHomeSearchPostVC::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  request(true);
}

void VZHomeSearchPostVC::request(bool loadMore) {
  // Offline, the service is not called and the rows stay. The load is still reported as failed,
  // with loadMore inverted: true for a first page, false for a next one.
  if (!checkNetWork()) {
    showNoNetTip();
    loadDataFailWithHeader(!loadMore);
    return;
  }
  searchService_->setSearchType(kTutorials);
  // The suffix begins with a blank, so "红色" is sent as "红色 美甲教程 视频教程". It goes only into the
  // request; the bar, searchText_ and the history keep the plain words.
  const nlohmann::json parameters = {{"search_key", searchText_.value_or("") + kKeySuffix}};
  auto weak = weakSelf<VZHomeSearchPostVC>();
  searchService_->searchFromService(
      parameters, loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZSearchService::PostList& posts) {
                   // A first page replaces the rows and alone decides whether the empty view
                   // shows. A next page is appended, so 20 rows and 20 more make 40, and an empty
                   // next page leaves the list as it was.
                   if (!loadMore) {
                     dataArray_ = posts;
                     if (posts.empty())
                       showEmptyView(std::string(kEmptyText), true);
                     else
                       showEmptyView(std::nullopt, false);
                   } else {
                     dataArray_.insert(dataArray_.end(), posts.begin(), posts.end());
                   }
                   tableView()->reloadData();
                   loadDataFinishWithHeader(!loadMore, posts);
                 }),
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        // The rows stay; a failed next page can be asked for again.
        loadDataFailWithHeader(!loadMore);
        auto nav = navigationController();
        // The message shows only while a page of this class is on top of the stack, so a late
        // failure does not disturb a page pushed over it.
        if (nav && dynamic_cast<VZHomeSearchPostVC*>(nav->topViewController().get())) showNetWrokError(error, response);
      }));
}

int64_t VZHomeSearchPostVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(dataArray_.size());
}

std::optional<double> VZHomeSearchPostVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (!vzindex::within(dataArray_, ip.row)) return 0.0;
  return VZCourseCell::getCoureCellHeight(dataArray_[static_cast<size_t>(ip.row)]);
}

std::shared_ptr<kit::TableViewCell> VZHomeSearchPostVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                              const kit::IndexPath& ip) {
  return VZCourseCell::cellFor(table, kCellIdentifier, vzindex::at(dataArray_, ip.row));
}

void VZHomeSearchPostVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (!vzindex::within(dataArray_, ip.row)) return;
  // A post without an id is passed on as no id, not as the text of some default number.
  const auto& id = dataArray_[static_cast<size_t>(ip.row)]->post_id;
  pushVC(VZRoutes::tutorial(id ? std::optional<std::string>(std::to_string(*id)) : std::nullopt));
}

void VZHomeSearchPostVC::searchBarTextDidBeginEditing(kit::SearchBar& bar) {
  vzsearchbar::beginEditing(bar, 0xFFFFFF);
}

// Ends the editing only. searchText_ keeps its value, so a later refresh still searches for the
// previous words.
void VZHomeSearchPostVC::searchBarCancelButtonClicked(kit::SearchBar& bar) {
  vzsearchbar::endEditing(bar);
}

void VZHomeSearchPostVC::searchBarSearchButtonClicked(kit::SearchBar& bar) {
  const std::string text = bar.text();
  // Blanks are words here; only an empty bar is refused.
  if (text.empty()) {
    showErrorTip(*this, "您还什么都没输入呢!~");
    return;
  }
  vzsearchbar::endEditing(bar);
  // Set before loadData, because request builds the search key from searchText_.
  searchText_ = text;
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kTutorials, text);
  loadData();
}
