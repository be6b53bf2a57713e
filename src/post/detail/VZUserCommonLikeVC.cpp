/*
 * Lists the users who like a post, a page at a time, and opens a user's page when a row is tapped.
 * Refreshing and loading more share one request that differs by a flag, and both put their results
 * in the same list, from which the table takes its rows.
 */
#include "post/detail/VZUserCommonLikeVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZSystemVersion.h"
#include "kit/core/Guard.h"
#include "kit/core/RunLoop.h"
#include "kit/system/Device.h"
#include "lq/views/RefreshHeader.h"
#include "post/service/VZPostService.h"
#include "service/VZServices.h"
#include "service/records/VZFansItem.h"
#include "ui/lists/VZUserFansCell.h"
#include "ui/routes/VZPeopleRoutes.h"

using json = nlohmann::json;

void VZUserCommonLikeVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  // The service has to exist before the refresh starts, since the request uses it without a check.
  createModel();
  setTitle("我们也喜欢Ta");
  const auto size = view()->bounds().size;
  if (vzsystem::isSystem7OrLater()) {
    tableView()->setFrame({0, 0, size.width, size.height});
    // The base insets the table by the 64 points of the status and navigation bars.
  } else {
    tableView()->setFrame({0, 44, size.width, size.height - 44});
  }
  tableView()->setRowHeight(70);
  startRefresh();
}

void VZUserCommonLikeVC::createModel() {
  vzservices::madeOnce(postService_);
}

void VZUserCommonLikeVC::startRefresh() {
  // Without a header nothing is requested here.
  if (header()) header()->beginRefreshing();
}

void VZUserCommonLikeVC::request(bool loadMore) {
  json parameters = json::object();
  // With no post id set the key is left out and the request still goes out.
  if (postId_) parameters["post_id"] = *postId_;
  auto weak = weakSelf<VZUserCommonLikeVC>();
  // Both answers are guarded by a weak pointer, because the page may be closed while the request
  // is under way.
  postService_->sendGetPostLikeListWithDictionary(
      parameters, loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZPostService::FansList& page) {
                   // The last argument is true for a refresh and false for a further page.
                   pageLoaded(dataSource_, page, !loadMore);
                 }),
      // A failed page keeps the rows and leaves the load-more footer ready to ask again.
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>&, const json&) {
        loadDataFailWithHeader(!loadMore);
      }));
}

void VZUserCommonLikeVC::loadData() {
  VZTableBaseVC::loadData();
  // A refresh waits half a second before asking, whereas loading more asks at once; the guard
  // covers a page closed during the wait.
  kit::RunLoop::main().performAfter(0.5, kit::guard(weakSelf<VZUserCommonLikeVC>(), [this] { request(false); }), this,
                                    "loadData");
}

void VZUserCommonLikeVC::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  request(true);
}

int64_t VZUserCommonLikeVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(dataSource_.size());
}

std::shared_ptr<kit::TableViewCell> VZUserCommonLikeVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                              const kit::IndexPath& ip) {
  return VZUserFansCell::rowOf(table, kCellIdentifier, vzindex::at(dataSource_, ip.row));
}

void VZUserCommonLikeVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // Checks the row against the current list, which also makes the cast to an unsigned index below
  // valid.
  if (!vzindex::within(dataSource_, ip.row)) return;
  pushVC(VZRoutes::userPage(dataSource_[static_cast<size_t>(ip.row)]->userInfo));
}
