/*
 * Runs a paged search and shows its posts as table rows. A refresh and a further page both go
 * through request(), whose flag decides whether dataArray_ is replaced or extended, and the table
 * callbacks then read that array. The search bar lives in the navigation bar rather than in this
 * screen's view, so it is added, hidden and removed by hand as the screen comes and goes.
 */
#include "tutorial/VZCourseController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "kit/core/Guard.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "search/VZSearchService.h"
#include "service/VZServices.h"
#include "service/records/VZPostDetailItem.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VZCourseCell.h"
#include "ui/routes/VZSearchRoutes.h"
#include "ui/routes/VZTutorialRoutes.h"
#include "ui/search/VZBaseSearchHeaderView.h"
#include "umeng/MobClick.h"

namespace {

constexpr int32_t kTutorialSearch = 3;

// Vectors of different element types don't convert into each other, so a new vector is built. Its
// pointers share ownership of the same posts.
std::vector<std::shared_ptr<kit::Object>> objects(const std::vector<std::shared_ptr<VZPostDetailItem>>& posts) {
  return {posts.begin(), posts.end()};
}

}  // namespace

// The navigation bar can outlive this screen and holds the search bar as a subview, so the bar has
// to be taken out here or it would stay behind.
VZCourseController::~VZCourseController() {
  if (searchHeaderView_) searchHeaderView_->removeFromSuperview();
}

// The service is made before the refresh is started at the end, because request() uses
// searchService_ without a null test.
void VZCourseController::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  vzservices::madeOnce(searchService_);
  dataArray_.clear();
  createSearchView();
  const auto& table = tableView();
  table->setContentInset({64, 0, 0, 0});
  auto header = kit::make<kit::View>();
  header->initWithFrame({0, 0, view()->bounds().size.width, 13});
  table->setTableHeaderView(header);
  if (auto refresh = this->header()) refresh->beginRefreshing();
}

// The bar leaves 50 points free at either side: on a screen 375 wide it starts at 50 and is 275
// wide. With no navigation controller yet, it stays unattached until viewWillAppear adds it.
void VZCourseController::createSearchView() {
  const double w = kit::Screen::main().bounds().size.width;
  searchHeaderView_ = kit::make<VZBaseSearchHeaderView>();
  searchHeaderView_->initWithFrame({50, 8, w - 100, 28}, "搜索教程");
  searchHeaderView_->setDelegate(weakSelf<VZCourseController>());
  if (auto nav = navigationController()) nav->navigationBar()->addSubview(searchHeaderView_);
}

void VZCourseController::viewWillAppear(bool animated) {
  VZTableBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入教程页面");
  if (searchHeaderView_) {
    // Pushed after its view loaded, the bar joins the navigation bar now.
    if (!searchHeaderView_->superview())
      if (auto nav = navigationController()) nav->navigationBar()->addSubview(searchHeaderView_);
    searchHeaderView_->setHidden(false);
  }
  VZRoutes::hidesTabBar(true, true);
}

void VZCourseController::viewWillDisappear(bool animated) {
  VZTableBaseVC::viewWillDisappear(animated);
  // The navigation bar is shared with the other screens of the stack, so the search bar would
  // otherwise show over the next one.
  if (searchHeaderView_) searchHeaderView_->setHidden(true);
  MobClick::endLogPageView("离开教程页面");
}

void VZCourseController::loadData() {
  VZTableBaseVC::loadData();
  request(false);
}

// Offline, the load is ended through the failure path with false, the same flag a failed further
// page gives, and no request is sent.
void VZCourseController::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  if (!checkNetWork()) {
    showNoNetTip();
    loadDataFailWithHeader(false);
    return;
  }
  request(true);
}

// Both callbacks hold a strong pointer, so the controller stays alive while the search service
// keeps them.
void VZCourseController::request(bool loadMore) {
  searchService_->setSearchType(kTutorialSearch);
  auto self = this->self<VZCourseController>();
  searchService_->searchFromService(
      {{"search_key", kSearchKey}}, loadMore,
      [self, loadMore](const std::string&, const VZSearchService::PostList& posts) {
        // The old rows are dropped only once the new ones have arrived, so a failed refresh keeps
        // the list. With 20 rows shown and 20 posts received, a refresh ends with 20 rows and a
        // further page with 40.
        if (!loadMore) self->dataArray_.clear();
        self->dataArray_.insert(self->dataArray_.end(), posts.begin(), posts.end());
        self->tableView()->reloadData();
        self->loadDataFinishWithHeader(!loadMore, posts);
        if (!loadMore) VZRoutes::clearSpotlightIndex();
        VZRoutes::indexInSpotlight(objects(posts));
      },
      [self, loadMore](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        self->loadDataFailWithHeader(!loadMore);
        // The load is ended in either case, but the error is shown only while a screen of this
        // class is the visible one.
        auto nav = self->navigationController();
        if (nav && std::dynamic_pointer_cast<VZCourseController>(nav->visibleViewController()))
          self->showNetWrokError(error, response);
      });
}

void VZCourseController::scrollToTop() {
  if (tableView()) tableView()->setContentOffset({0, -114}, true);
}

void VZCourseController::searchHeaderTap() {
  pushVC(VZRoutes::searchEntry(0));
}

int64_t VZCourseController::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(dataArray_.size());
}

std::optional<double> VZCourseController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // The range test comes before the cast to size_t, so a row outside the array gets height 0
  // instead of a bad access.
  if (!vzindex::within(dataArray_, ip.row)) return 0.0;
  return VZCourseCell::getCoureCellHeight(dataArray_[static_cast<size_t>(ip.row)]);
}

std::shared_ptr<kit::TableViewCell> VZCourseController::cellForRowAtIndexPath(kit::TableView& table,
                                                                              const kit::IndexPath& ip) {
  return VZCourseCell::cellFor(table, kCellIdentifier, vzindex::at(dataArray_, ip.row));
}

void VZCourseController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (!vzindex::within(dataArray_, ip.row)) return;
  const auto& post = dataArray_[static_cast<size_t>(ip.row)];
  // A null post yields an empty id, and the page is still pushed. The conditional makes a
  // temporary, whose life the const reference extends to the end of the method.
  const auto& id = post ? post->post_id : std::nullopt;
  pushVC(VZRoutes::tutorial(lq::convert::describe(id), true));
}
