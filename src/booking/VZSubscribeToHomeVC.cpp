/*
 * Shows a feed that starts with goods fetched elsewhere and then pages through a search service.
 * The feed's pull and end-of-list calls both lead to request(), whose answer goes back to the feed
 * as a fresh list or as added rows. The feed view, the bar and the service are each made on first
 * use and then kept, so the accessors may be called in whatever order. Card taps are resolved
 * against the feed's own data, since `listArray_` only seeds it and does not grow with later
 * pages.
 */
#include "booking/VZSubscribeToHomeVC.h"

#include <nlohmann/json.hpp>

#include "booking/VZSubscribeToHomeHeader.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "lq/views/WaterfallGridView.h"
#include "search/VZSearchService.h"
#include "service/orders/VZOrderTypeInfoObject.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/lists/VZFeedList.h"
#include "ui/routes/VZAccountRoutes.h"
#include "ui/routes/VZBookingRoutes.h"
#include "ui/routes/VZFeedRoutes.h"
#include "ui/routes/VZGoodsRoutes.h"
#include "umeng/MobClick.h"

namespace {
constexpr int kToStoreOrHomeCards = 7;
// The list's top inset is the bar's offset plus its height: 64 + 34 = 98.
constexpr double kListTop = 98, kListBottom = 40, kHeaderHeight = 34;
constexpr int64_t kOrderAtHome = 2;

// A missing id stays missing instead of turning into a number such as "0".
std::optional<std::string> idText(const std::optional<int64_t>& id) {
  return id ? std::optional<std::string>(std::to_string(*id)) : std::nullopt;
}

}  // namespace

void VZSubscribeToHomeVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("预约上门");
  createModel();
  view()->addSubview(feedView()->listView());
  // Added after the list so that it lies above the rows scrolling beneath it.
  view()->addSubview(headerV());
  // Shows the opener's goods without a request, so `listArray_` has to be filled before the view
  // loads.
  feedView()->didLoadDataFinish(VZFeedList::Items(listArray_.begin(), listArray_.end()), true);
}

void VZSubscribeToHomeVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  // Also runs on coming back from a goods page or the booking form, not just on first opening.
  VZOrderTypeInfoObject::defaultOrderObject()->reSetInfo();
}

VZBaseVC::PageAppearance VZSubscribeToHomeVC::pageAppearance() const {
  return {"进入预约上门页面", "离开预约上门页面"};
}

void VZSubscribeToHomeVC::createModel() {
  // request() calls this too; making a second service would lose the page count held by the first.
  if (searchService_) return;
  searchService_ = kit::make<VZSearchService>();
  // Page 0 is the one the opener fetched and handed over: the first next page is page 1.
  searchService_->setCommonGoodsListIndex(0);
}

const std::shared_ptr<VZFeedList>& VZSubscribeToHomeVC::feedView() {
  if (!feedView_) {
    const kit::Size screen = kit::Screen::main().bounds().size;
    feedView_ = VZRoutes::feedList(kToStoreOrHomeCards, {0, 0, screen.width, screen.height}, true, true, true);
    feedView_->setDelegate(weakSelf<VZSubscribeToHomeVC>());
    // The inset and the top origin below carry the same 98 with opposite signs and must change
    // together.
    feedView_->collectionView()->setContentInset({kListTop, 0, kListBottom, 0});
    feedView_->setTopOriginY(-kListTop);
  }
  return feedView_;
}

const std::shared_ptr<VZSubscribeToHomeHeader>& VZSubscribeToHomeVC::headerV() {
  if (!headerV_) {
    const double width = kit::Screen::main().bounds().size.width;
    const double y = vzsystem::isSystem7OrLater() ? 64 : 0;
    headerV_ = kit::make<VZSubscribeToHomeHeader>();
    headerV_->initWithFrame({0, y, width, kHeaderHeight});
    // The page owns the bar and the bar owns this block; the weak reference keeps the two from
    // holding each other alive.
    headerV_->headerBlock = kit::guard(weakSelf<VZSubscribeToHomeVC>(), [this] { checkLoginAndbindStatus(); });
  }
  return headerV_;
}

void VZSubscribeToHomeVC::onFeedViewLoadData() {
  request(false);
}

void VZSubscribeToHomeVC::onFeedViewLoadMoreData() {
  request(true);
}

void VZSubscribeToHomeVC::request(bool loadMore) {
  // Goes through the accessor so that the feed exists by the time the callbacks below use
  // `feedView_` directly.
  auto list = feedView();
  if (!checkNetWork()) {
    showNoNetTip();
    // No request follows and so no callback will end the spinner; the one belonging to this kind
    // of load is ended here.
    if (loadMore && list->footer()) list->footer()->endRefreshing();
    if (!loadMore && list->header()) list->header()->endRefreshing();
    return;
  }
  createModel();
  auto weak = weakSelf<VZSubscribeToHomeVC>();
  searchService_->getCommonGoodsList(
      nlohmann::json::object(), loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const GoodsList& goods) {
                   // The service answers with goods pointers, while the feed takes its own item
                   // type, so the list is converted first.
                   const VZFeedList::Items items(goods.begin(), goods.end());
                   if (loadMore)
                     feedView_->didLoadMoreDataFinish(items);
                   else
                     feedView_->didLoadDataFinish(items, true);
                 }),
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        // A failed next page keeps the rows and leaves the footer live: the service has stepped its
        // page back, so the next try asks for the same page.
        if (loadMore)
          feedView_->didLoadMoreDataFail();
        else
          feedView_->didLoadDataFail();
        // Shown for a failed first page as well as a failed next one.
        showNetWrokError(error, response);
      }));
}

void VZSubscribeToHomeVC::didSelectCell(VZFeedView&, lq::WaterfallGridCell&, int64_t index) {
  const auto& items = feedView()->dataArray();
  // The index is checked against the feed's present rows, and an item that is not a goods item is
  // ignored as well.
  if (!vzindex::within(items, index)) return;
  auto goods = std::dynamic_pointer_cast<VZSubscribeListItem>(items[static_cast<size_t>(index)]);
  if (!goods) return;
  pushVC(VZRoutes::goods(idText(goods->goods_id), idText(goods->store_id), kOrderAtHome));
}

void VZSubscribeToHomeVC::checkLoginAndbindStatus() {
  auto session = gdm() ? gdm() : GlobalDataModel::sharedInstance();
  // The login comes first because the phone number is read from the session. Each missing step
  // opens its screen and returns; this method does not resume by itself, so the user taps "查看更多"
  // again.
  if (!session->isLogin()) {
    showLoginVC(false);
    return;
  }
  if (!VZStringUtil::shareInstance()->isNONil(session->user_moible_phone())) {
    showErrorTip(*this, "请先绑定手机号");
    presentViewController(VZRoutes::bindPhone(), true);
    return;
  }
  pushVC(VZRoutes::orderToHomeInfo());
}
