/*
 * Fills a table with the followers of one shop, page by page, and opens a follower's page on a
 * tap. loadData and loadMoreData do their own network checks and then share request, which differs
 * between them only by its flag. Answers reach dataArray_ through the base's pageLoaded, and the
 * table callbacks read their rows from it. The shop has to be set before the first refresh,
 * because request takes the id from it.
 */
#include "shop/VZStoreFollowListVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZSystemVersion.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "lq/views/RefreshHeader.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/lists/VZUserFansCell.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZShopRoutes.h"

using json = nlohmann::json;

// Keeps a copy, so later changes to the caller's record do not alter which shop is asked for. Null
// clears the shop.
void VZStoreFollowListVC::setShopProfileItem(const std::shared_ptr<VZShopProfileItem>& shop) {
  shopProfileItem_ = shop ? shop->copy() : nullptr;
}

void VZStoreFollowListVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("关注");
  createModel();
  const auto size = view()->bounds().size;
  const bool seventhOrLater = vzsystem::isSystem7OrLater();
  // A view 568 high gives a table of 504 on system 7 or later and of 528 before it.
  tableView()->setFrame({0, 0, size.width, size.height - (seventhOrLater ? 64 : 40)});
  // The rows start under the status and navigation bars, as the platform insets a screen's table.
  if (seventhOrLater) tableView()->setContentInset({64, 0, 0, 0});
  tableView()->setBackgroundColor(kit::Color::clearColor());
  tableView()->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  tableView()->setSeparatorInset({0, 0, 0, 0});
  tableView()->setRowHeight(70);
  // Comes last, when the service and the table's layout are in place for the refresh.
  startRefresh();
}

// An existing service is kept, because it holds the page counter; a new one would lose the place
// in the list.
void VZStoreFollowListVC::createModel() {
  if (!userService()) {
    auto service = kit::make<VZUserService>();
    service->init();
    setUserService(service);
  }
}

void VZStoreFollowListVC::startRefresh() {
  if (header()) header()->beginRefreshing();
}

// Sends one page request. Both callbacks are guarded by a weak pointer, so an answer after the
// screen has gone is ignored.
void VZStoreFollowListVC::request(bool loadMore) {
  // A shop with id 42 is asked for as host_id store_42.
  json parameters = json::object();
  // Without a shop id the service sends nothing; the refresh that asked must still end.
  if (shopProfileItem_ && shopProfileItem_->store_id)
    parameters["host_id"] = "store_" + shopProfileItem_->storeIdText();
  auto weak = weakSelf<VZStoreFollowListVC>();
  userService()->setPayaType(0);
  const bool sent = userService()->sendFansListWithParameters(
      parameters, loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZUserService::ObjectList& rows) {
                   // Rows that are null or of another type are left out here, so the row code can
                   // use each entry without a null check.
                   std::vector<std::shared_ptr<VZFansItem>> page;
                   for (const auto& row : rows)
                     if (auto fan = std::dynamic_pointer_cast<VZFansItem>(row)) page.push_back(fan);
                   pageLoaded(dataArray_, page, !loadMore, std::string(kEmptyText));
                 }),
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const json& response) {
        // The refresh ends in any case, but the error is shown only while a screen of this class
        // is on top, so it does not appear over a page opened since.
        loadDataFailWithHeader(!loadMore);
        auto nav = navigationController();
        if (nav && std::dynamic_pointer_cast<VZStoreFollowListVC>(nav->topViewController()))
          showNetWrokError(error, response);
      }));
  if (!sent) loadDataFailWithHeader(!loadMore);
}

void VZStoreFollowListVC::loadData() {
  VZTableBaseVC::loadData();
  if (!checkNetWorkForFirstPage()) {
    // Followers already loaded stay visible without a network; the placeholder is only for an
    // empty list.
    if (dataArray_.empty()) {
      auto placeholder = noNetView();
      view()->addSubview(placeholder);
      view()->bringSubviewToFront(placeholder);
    }
    return;
  }
  // The empty text and the placeholder of an earlier try are cleared before asking again.
  showEmptyView(std::nullopt, false);
  setNoNetView(nullptr);  // the base took it off the screen
  request(false);
}

void VZStoreFollowListVC::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  if (!checkNetWork()) {
    showNoNetTip();
    return;  // the base ended the footer's refresh
  }
  request(true);
}

int64_t VZStoreFollowListVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(dataArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZStoreFollowListVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                               const kit::IndexPath& ip) {
  return VZUserFansCell::rowOf(table, kCellIdentifier, vzindex::at(dataArray_, ip.row));
}

void VZStoreFollowListVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (!vzindex::within(dataArray_, ip.row)) return;
  const auto& fan = dataArray_[static_cast<size_t>(ip.row)];
  const auto session = GlobalDataModel::sharedInstance();
  // Without a session there is no own row to detect, so the comparison needs both a signed-in user
  // and a user in the record.
  if (session->isLogin() && fan->userInfo) {
    const std::string rowUser = lq::convert::describe(fan->userInfo->user_id);
    if (rowUser == session->userId().value_or("(null)")) {
      showErrorTip(*this, kOwnRowTip);
      return;
    }
  }
  pushVC(VZRoutes::userPage(fan->userInfo));
}
