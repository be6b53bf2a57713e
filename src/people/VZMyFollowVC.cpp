/*
 * Keeps the follow feed in `dataArray_`, which the table methods read and `request` alone fetches
 * from the service. A first page replaces the array, and a next page is appended to it, continuing
 * from the last entry's time stamp. The screen starts from the rows handed over in `localArray_`
 * or, without them, with a refresh, and loads the first page again on the notifications listed
 * below. A row tap picks the screen to push by the entry's feed type, while avatar taps arrive
 * through the cell's delegate methods.
 */
#include "people/VZMyFollowVC.h"

#include <nlohmann/json.hpp>

#include "feed/VZFeedItem.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/VZCells.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "lq/views/RefreshHeader.h"
#include "people/PeopleLists.h"
#include "service/VZServices.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZStoreGoodsItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZDealRoutes.h"
#include "ui/routes/VZGoodsRoutes.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/routes/VZTutorialRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {
// A post deleted, a follow or an unfollow, or the album picker closed: the newest page again.
constexpr const char* kReloadNotifications[] = {"PostDeleteSuccessNotificationName", "FollowNotificationName",
                                                "CancleSelectMoreImageNotificationName",
                                                "CancelFollowSuccessNotifiactionName"};

}  // namespace

// The notification centre was given a plain `this`, so the registration has to end with the
// object. If the view never loaded, `observing_` is false and there is nothing to remove.
VZMyFollowVC::~VZMyFollowVC() {
  if (observing_) kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZMyFollowVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("我的关注");
  auto table = tableView();
  // From system 7 on, the inset starts the rows 64 points down and the refresh header moves up by
  // the same 64. Older systems get no inset but a table 44 points taller.
  if (vzsystem::isSystem7OrLater()) {
    if (header()) {
      auto f = header()->frame();
      header()->setFrame({f.x(), f.y() - 64, f.size.width, f.size.height});
    }
    table->setContentInset({64, 0, 0, 0});
  } else {
    auto f = table->frame();
    table->setFrame({f.x(), f.y(), f.size.width, f.size.height + 44});
  }
  createModel();
  // The flag keeps a repeated `viewDidLoad` from registering again, which would send several
  // requests for one notification.
  if (!observing_) {
    observing_ = true;
    auto weak = weakSelf<VZMyFollowVC>();
    for (const char* name : kReloadNotifications)
      kit::NotificationCenter::defaultCenter().addObserver(
          this, name, kit::guard(weak, [this](const kit::Notification&) { loadData(); }));
  }
  // Handed-over rows are shown at once, and a request follows only if `isLoadData_` asks for it.
  // Without rows the load starts through the refresh header.
  if (!localArray_.empty()) {
    dataArray_ = localArray_;
    table->reloadData();
    if (isLoadData_) loadData();
  } else {
    startRefresh();
  }
}

void VZMyFollowVC::viewWillAppear(bool animated) {
  VZTableBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入关注页面");
  VZRoutes::hidesTabBar(true, true);
  kit::Application::sharedApplication().setStatusBarHidden(false);
}

VZBaseVC::PageAppearance VZMyFollowVC::pageAppearance() const {
  return {"", "离开关注页面"};
}

void VZMyFollowVC::createModel() {
  vzservices::madeOnce(userService_);
}

void VZMyFollowVC::startRefresh() {
  if (header()) header()->beginRefreshing();
}

void VZMyFollowVC::scrollToTop() {
  // The inset of 64 set in `viewDidLoad` puts the top of the list at offset -64, not 0.
  if (tableView()) tableView()->setContentOffset({0, -64}, true);
}

void VZMyFollowVC::getUserLocalFeeds() {
  if (!dataArray_.empty()) {
    tableView()->reloadData();
  } else {
    startRefresh();
  }
}

void VZMyFollowVC::saveTime() {
  // One entry is enough: keeping the old stamp would flag an entry already seen as new for good.
  if (dataArray_.empty() || !dataArray_.front()) return;
  // Called after a first page, when the front entry is the newest. The stamp is set before
  // archiving so that the stored session contains it.
  auto gdm = GlobalDataModel::sharedInstance();
  gdm->setUser_time_stamp(dataArray_.front()->time_stamp.value_or("(null)"));
  gdm->archive();
}

void VZMyFollowVC::request(bool loadMore) {
  createModel();
  std::string stamp = "0";
  // The last row's stamp is the cursor: if it is "1400", the next page is asked for with "1400".
  // Without rows, or without a stamp on the last one, the request falls back to "0", the value a
  // first page uses.
  if (loadMore && !dataArray_.empty() && dataArray_.back()) stamp = dataArray_.back()->time_stamp.value_or("0");
  // The direction is kept on the service, not in the parameters, so it must be set before sending:
  // 2 for a next page, 1 for the newest.
  userService_->setFollowOrientation(loadMore ? 2 : 1);
  auto weak = weakSelf<VZMyFollowVC>();
  userService_->sendFeedsListWithParameters(
      {{"time_stamp", stamp}},
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZUserService::FeedList& entries) {
                   if (!loadMore) {
                     // An empty first page also replaces the old rows, so the hint appears over an
                     // empty list.
                     dataArray_.assign(entries.begin(), entries.end());
                     if (dataArray_.empty()) {
                       showEmptyView("您还没有关注别人的动态哦!~", true);
                     } else {
                       showEmptyView(std::nullopt, false);
                     }
                     tableView()->reloadData();
                     saveTime();
                   } else {
                     dataArray_.insert(dataArray_.end(), entries.begin(), entries.end());
                     tableView()->reloadData();
                   }
                   // Gets the entries of this page alone, not the whole array, after the table has
                   // been reloaded.
                   loadDataFinishWithHeader(!loadMore, entries);
                 }),
      // A failed page keeps the rows; a failed next page can be asked for again.
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const json& response) {
        // The error is shown only while a screen of this class is on top of the stack, but the
        // loading state ends in either case.
        auto nav = navigationController();
        if (nav && std::dynamic_pointer_cast<VZMyFollowVC>(nav->topViewController())) showNetWrokError(error, response);
        loadDataFailWithHeader(!loadMore);
      }));
}

void VZMyFollowVC::loadData() {
  VZTableBaseVC::loadData();
  // Takes away the hint of an earlier empty answer before the new one arrives.
  showEmptyView(std::nullopt, false);
  request(false);
}

void VZMyFollowVC::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  peoplelists::sendWhenOnline(*this, false, [this] { request(true); });
}

int64_t VZMyFollowVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(dataArray_.size());
}

std::optional<double> VZMyFollowVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // A row outside the array gets height 0 instead of reading past the end.
  if (!vzindex::within(dataArray_, ip.row)) return 0.0;
  return VZMyFollowCell::getFollowCellHeight(dataArray_[static_cast<size_t>(ip.row)]);
}

std::shared_ptr<kit::TableViewCell> VZMyFollowVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                        const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZMyFollowCell>(table, kCellIdentifier);
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  // Cells are reused, so the delegate and the entry are set on every pass.
  cell->setDelegate(weakSelf<VZMyFollowVC>());
  if (vzindex::within(dataArray_, ip.row)) cell->fillFollowCellItem(dataArray_[static_cast<size_t>(ip.row)]);
  return cell;
}

void VZMyFollowVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (!vzindex::within(dataArray_, ip.row)) return;
  const auto& entry = dataArray_[static_cast<size_t>(ip.row)];
  if (!entry) return;
  const std::string kind = entry->feed_type.value_or("");
  if (kind == "post") {
    const auto& post = entry->feedPostDetail;
    // A missing post gives an empty type, which matches neither branch, so `post` is not null
    // where it is used below.
    const std::string type = post ? post->post_type.value_or("") : "";
    if (type == "post" || type == "plot") {
      showDetailVC({post}, 0, false);
    } else if (type == "slide" || type == "video") {
      pushVC(VZRoutes::tutorial(lq::convert::describe(post->post_id)));
    }
  } else if (kind == "plot") {
    const auto& plot = entry->feedNewPostDetail;
    if (!plot) return;
    // A "plot" entry carries a different record, while the detail screen takes post items. A new
    // item with just the author, id and type stands for it.
    auto post = kit::make<VZPostDetailItem>();
    post->user = plot->user_info;
    post->post_id = plot->post_id;
    post->post_type = plot->post_type;
    showDetailVC({post}, 0, false);
  } else if (kind == "slide") {
    pushVC(VZRoutes::tutorial(
        lq::convert::describe(entry->feedPostDetail ? entry->feedPostDetail->post_id : std::nullopt)));
  } else if (kind == "goods") {
    const auto& goods = entry->goodsItem;
    pushVC(VZRoutes::goods(goods ? goods->goods_id : std::nullopt, goods ? goods->store_id : std::nullopt));
  } else if (kind == "coupons") {
    const auto& deal = entry->couponsItem;
    // The coupon's `coupons_id` goes before its `id`: with 7 and 3 the voucher opens for 7,
    // without the first for 3. An entry without a deal passes no id.
    pushVC(VZRoutes::voucher(deal, deal ? (deal->coupons_id ? deal->coupons_id : deal->id) : std::nullopt,
                             entry->shopProfileItem));
  }
}

void VZMyFollowVC::onFollowCellHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) {
  pushVC(VZRoutes::userPage(user));
}

void VZMyFollowVC::onFollowCellShopHeaderClick(const std::shared_ptr<VZShopProfileItem>& shop) {
  pushVC(VZRoutes::store(shop));
}
