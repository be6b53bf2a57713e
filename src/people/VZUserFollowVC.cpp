/*
 * Runs one tab of the follow page as a table of people or shops, with the type fixed at creation
 * choosing row height, request kind, cell class and tap callback. The refresh header and the
 * follow notifications start loads, which end in one request method that fills the row array or
 * ends the refresh on failure. Taps go to a weakly held delegate, so they do nothing once the
 * owner is gone. The type has to be set before the view loads.
 */
#include "people/VZUserFollowVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/VZCells.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "lq/views/RefreshHeader.h"
#include "people/PeopleLists.h"
#include "people/VZUserFollowListViewController.h"
#include "service/VZServices.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VZUserFansCell.h"
#include "ui/shop/VZShopTableCell.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {
// A follow or an unfollow somewhere, or the album picker closed: the list is asked anew.
constexpr const char* kReloadNotifications[] = {"FollowNotificationName", "CancelFollowSuccessNotifiactionName",
                                                "CancleSelectMoreImageNotificationName"};
// The table starts under the navigation bar (64) and the tab header (37).
constexpr double kTopInset = 64 + 37;
}  // namespace

// The type is stored before the base setup and has no setter, so the rows, the request and the
// cells cannot disagree about it later.
void VZUserFollowVC::initWithUserFollowType(int type) {
  type_ = type;
  initWithShowBackButton(true, true, true);
}

VZUserFollowVC::~VZUserFollowVC() {
  // The flag is false when the view never loaded, and then there is no registration to remove.
  if (observing_) kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZUserFollowVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  createModel();
  auto table = tableView();
  if (vzsystem::isSystem7OrLater()) {
    // The rows may scroll under the bars but rest 101 points down, so the resting offset is -101,
    // the value scrollToTop uses.
    table->setContentInset({kTopInset, 0, 0, 0});
    if (header()) {
      auto f = header()->frame();
      header()->setFrame({f.x(), f.y() - 64, f.size.width, f.size.height});
    }
  } else {
    auto f = table->frame();
    table->setFrame({f.x(), f.y() - 44, f.size.width, f.size.height});
    if (header()) header()->setFrame({0, -64, f.size.width, 44});
  }
  table->setRowHeight(type_ == 0 ? 60 : 90);
  // Registers once even if viewDidLoad runs again; a second registration would load the list twice
  // for each notification. The guard ties the callback to the weak reference, so it does not keep
  // this list alive.
  if (!observing_) {
    observing_ = true;
    auto weak = weakSelf<VZUserFollowVC>();
    for (const char* name : kReloadNotifications)
      kit::NotificationCenter::defaultCenter().addObserver(
          this, name, kit::guard(weak, [this](const kit::Notification&) { loadData(); }));
  }
  // The first load is started through the refresh header, so its indicator shows; without a header
  // nothing starts here.
  startRefresh();
}

VZBaseVC::PageAppearance VZUserFollowVC::pageAppearance() const {
  return {"进入关注页面", "离开关注页面", TabBarOnAppear::Hidden};
}

void VZUserFollowVC::createModel() {
  vzservices::madeOnce(userService_);
}

void VZUserFollowVC::startRefresh() {
  if (header()) header()->beginRefreshing();
}

void VZUserFollowVC::scrollToTop() {
  if (tableView()) tableView()->setContentOffset({0, -kTopInset}, true);
}

// True when the navigation's top screen is a follow page. A list placed inside another controller
// asks its parent for the navigation, and one without a parent asks its own.
bool VZUserFollowVC::followPageOnTop() const {
  auto parent = parentVC();
  auto nav = parent ? parent->navigationController() : navigationController();
  return nav && std::dynamic_pointer_cast<VZUserFollowListViewController>(nav->topViewController());
}

void VZUserFollowVC::request(bool loadMore) {
  createModel();
  json parameters = json::object();
  if (userInfo_ && userInfo_->user_id) parameters["host_id"] = *userInfo_->user_id;
  // The service numbers the kinds differently from the tabs: type 0 is sent as 0, and type 1, the
  // shops, as 2.
  userService_->setPayaType(type_ == 0 ? 0 : 2);
  auto weak = weakSelf<VZUserFollowVC>();
  const bool sent = userService_->sendFollowListWithParameters(
      parameters, loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZUserService::ObjectList& rows) {
                   // Only an empty first page means that nothing is followed; an empty next page
                   // just adds no rows.
                   if (!loadMore && rows.empty()) emptyView();
                   pageLoaded(userDataArray_, rows, !loadMore, "TA还没关注任何内容哦!~");
                 }),
      // A failed page keeps the rows; a failed next page can be asked for again.
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const json& response) {
        // The message is shown only while the follow page is on top, but the loading state is
        // ended in either case, or the indicator would keep running.
        if (followPageOnTop()) showNetWrokError(error, response);
        loadDataFailWithHeader(!loadMore);
      }));
  // Without a user nothing can be asked for: the refresh that started ends at once.
  if (!sent) loadDataFailWithHeader(!loadMore);
}

void VZUserFollowVC::loadData() {
  VZTableBaseVC::loadData();
  // The request is handed over as a callback, so the helper decides whether it runs. The flag is
  // the reverse of loadMore: true here for a first page, false in loadMoreData.
  peoplelists::sendWhenOnline(*this, true, [this] { request(false); });
}

void VZUserFollowVC::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  peoplelists::sendWhenOnline(*this, false, [this] { request(true); });
}

int64_t VZUserFollowVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(userDataArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZUserFollowVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                          const kit::IndexPath& ip) {
  const auto row = vzindex::at(userDataArray_, ip.row);
  if (type_ == 0) {
    auto cell = vzcells::reusable<VZUserFansCell>(table, kCellIdentifier);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setDelegate(weakSelf<VZUserFollowVC>());
    // The cast gives null for a row of another kind or a null row, and the cell is then returned
    // without new data.
    if (auto fan = std::dynamic_pointer_cast<VZFansItem>(row)) cell->setFansItem(fan);
    return cell;
  }
  auto cell = vzcells::reusable<VZShopTableCell>(table, kStoreIdentifier);
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  cell->setIsRecommend(true);
  if (auto shop = std::dynamic_pointer_cast<VZShopProfileItem>(row)) cell->setCellData(shop);
  return cell;
}

void VZUserFollowVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // The index is checked against the current array before the direct access below, since a reload
  // can have changed the rows.
  if (!vzindex::within(userDataArray_, ip.row)) return;
  auto d = delegate();
  if (!d) return;
  const auto& row = userDataArray_[static_cast<size_t>(ip.row)];
  if (type_ == 0) {
    if (auto fan = std::dynamic_pointer_cast<VZFansItem>(row)) d->onUserFollowHeaderClick(fan->userInfo);
  } else if (auto shop = std::dynamic_pointer_cast<VZShopProfileItem>(row)) {
    d->onUserFollowShopProfileClick(shop);
  }
}

// A tap on the avatar ends in the same delegate call as a tap on the row, so both open the same
// person.
void VZUserFollowVC::onUserFansCellHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) {
  if (auto d = delegate()) d->onUserFollowHeaderClick(user);
}
