/*
 * Lists the fans of a user page by page and opens a fan's page on a tap. Refreshing and loading
 * more both end in request, which asks the user service and hands the rows to the base's paging;
 * dataArray_ is what the table methods read. isOther_ picks the wording for the own or another
 * user's list and decides whether leaving brings the tab bar back, so it has to be set before the
 * view loads.
 */
#include "people/VZUserFollowListVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "lq/views/RefreshHeader.h"
#include "people/PeopleLists.h"
#include "service/VZServices.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VZUserFansCell.h"
#include "ui/routes/VZPeopleRoutes.h"

using json = nlohmann::json;

void VZUserFollowListVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  createModel();
  setTitle(isOther_ ? "TA的粉丝" : "我的粉丝");
  const auto size = view()->bounds().size;
  tableView()->setBackgroundColor(colorWithHex(0xEBEBEB));
  if (vzsystem::isSystem7OrLater()) {
    // Under the status and navigation bars: the rows start 64 points down, the refresh header
    // shows under the bars.
    tableView()->setFrame({0, 0, size.width, size.height});
    tableView()->setContentInset({64, 0, 0, 0});
    if (header()) {
      auto f = header()->frame();
      header()->setFrame({f.x(), f.y() - 64, f.size.width, f.size.height});
    }
  } else {
    tableView()->setFrame({0, 44, size.width, size.height - 44});
  }
  tableView()->setRowHeight(60);
  // Comes last, once the service, the table's frame and the header's place are set.
  startRefresh();
}

void VZUserFollowListVC::createModel() {
  vzservices::madeOnce(userService_);
}

void VZUserFollowListVC::startRefresh() {
  if (header()) header()->beginRefreshing();
}

// Asks for the first page, or for the next one with loadMore. The base's helpers take the opposite
// flag, true for a first page, hence the !loadMore passed to them.
void VZUserFollowListVC::request(bool loadMore) {
  createModel();
  json parameters = json::object();
  // Without a user or an id the parameter is left out, and the service's answer tells whether
  // anything was sent.
  if (userInfo_ && userInfo_->user_id) parameters["host_id"] = *userInfo_->user_id;
  auto weak = weakSelf<VZUserFollowListVC>();
  const bool sent = userService_->sendFansListWithParameters(
      parameters, loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZUserService::ObjectList& rows) {
                   std::vector<std::shared_ptr<VZFansItem>> fans;
                   for (const auto& row : rows)
                     if (auto fan = std::dynamic_pointer_cast<VZFansItem>(row)) fans.push_back(fan);
                   // The rows that arrived, fans or not, decide whether more can come.
                   pageLoaded(dataArray_, fans, !loadMore, rows.size());
                   // Only the first page can show that there are no fans; an empty later page just
                   // means the list has ended.
                   if (!loadMore) checkIsEmpty(rows.size());
                 }),
      // A failed page keeps the rows; a failed next page can be asked for again.
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const json& response) {
        loadDataFailWithHeader(!loadMore);
        // A failed refresh stops here without an error message from this callback. A failed next
        // page reports one, but only while a screen of this class is on top.
        if (!loadMore) return;
        auto nav = navigationController();
        if (nav && std::dynamic_pointer_cast<VZUserFollowListVC>(nav->topViewController()))
          showNetWrokError(error, response);
      }));
  // Without a user nothing can be asked for: the refresh that started ends at once.
  if (!sent) loadDataFailWithHeader(!loadMore);
}

void VZUserFollowListVC::loadData() {
  VZTableBaseVC::loadData();
  // The flag is true for a refresh and false in loadMoreData, the opposite of the value given to
  // request.
  peoplelists::sendWhenOnline(*this, true, [this] { request(false); });
}

void VZUserFollowListVC::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  peoplelists::sendWhenOnline(*this, false, [this] { request(true); });
}

void VZUserFollowListVC::goBack() {
  // Another user's list leaves the tab bar as it is.
  if (!isOther_) VZRoutes::hidesTabBar(false, true);
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Takes the number of rows that arrived, before entries that are not fans are dropped.
void VZUserFollowListVC::checkIsEmpty(std::size_t count) {
  if (count == 0) {
    emptyView();
    showEmptyView(isOther_ ? "TA还没有粉丝呢!~" : "您还没有粉丝呢!~", true);
  } else {
    showEmptyView(std::nullopt, false);
  }
}

int64_t VZUserFollowListVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(dataArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZUserFollowListVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                              const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZUserFansCell>(table, kCellIdentifier);
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  // Set on each pass, since the cell may be new or reused.
  cell->setDelegate(weakSelf<VZUserFollowListVC>());
  // A row beyond the data leaves the cell unfilled instead of reading past the end of the vector.
  if (vzindex::within(dataArray_, ip.row)) cell->setFansItem(dataArray_[static_cast<size_t>(ip.row)]);
  return cell;
}

void VZUserFollowListVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (!vzindex::within(dataArray_, ip.row)) return;
  // A tap on the row takes the same path as one on the avatar, so both open the same page.
  onUserFansCellHeaderClick(dataArray_[static_cast<size_t>(ip.row)]->userInfo);
}

void VZUserFollowListVC::onUserFansCellHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) {
  pushVC(VZRoutes::userPage(user));
}
