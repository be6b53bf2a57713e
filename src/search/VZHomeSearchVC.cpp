/*
 * Shows the results of a keyword search as a feed of goods or of deals, with a search bar for
 * searching again. type_ makes that choice throughout: the list kind, the columns, the parameter
 * names, the service asked and the page a tapped cell opens. The feed asks for data through
 * onFeedViewLoadData and onFeedViewLoadMoreData, both of which lead to request. That builds the
 * query from the current fields and reports back to the feed with items, an empty list or a
 * failure.
 */
#include "search/VZHomeSearchVC.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationController.h"
#include "pay/VZPayService.h"
#include "search/VZBaseSearchVC.h"
#include "search/VZSearchService.h"
#include "search/bar/VZSearchBarLook.h"
#include "search/history/DBManager.h"
#include "service/VZServices.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/orders/couponContentItem.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VZFeedList.h"
#include "ui/routes/VZDealRoutes.h"
#include "ui/routes/VZFeedRoutes.h"
#include "ui/routes/VZGoodsRoutes.h"
#include "umeng/MobClick.h"

namespace {
// The type value for goods; other values are treated as deals.
constexpr int32_t kGoods = 0;
constexpr int kGoodsList = 4, kDealList = 3;
constexpr double kTopInset = 64;

std::optional<std::string> idText(const std::optional<int64_t>& id) {
  return id ? std::optional<std::string>(std::to_string(*id)) : std::nullopt;
}
}  // namespace

// Calls still running are cancelled, and the bar is removed by hand because it sits on the
// navigation bar, not in this page's view.
VZHomeSearchVC::~VZHomeSearchVC() {
  if (searchService_) searchService_->cancel();
  if (payService_) payService_->cancel();
  if (searchBar_) searchBar_->removeFromSuperview();
}

const std::shared_ptr<kit::SearchBar>& VZHomeSearchVC::searchBar() {
  if (!searchBar_) {
    auto nav = navigationController();
    const double height = nav ? nav->navigationBar()->bounds().height() : 44;
    searchBar_ = vzsearchbar::make({40, 0, view()->bounds().width() - 60, height}, weakSelf<VZHomeSearchVC>(),
                                   type_ == kGoods ? "搜索喜欢的款式" : "搜索团购", true);
    if (nav) nav->navigationBar()->addSubview(searchBar_);
  }
  return searchBar_;
}

void VZHomeSearchVC::createModel() {
  vzservices::madeOnce(searchService_);
  vzservices::madeOnce(payService_);
}

// Runs once, as a second feed would lie over the first. The delegate is set before loadData, so
// that the first load can reach this page.
void VZHomeSearchVC::setupFeedView() {
  if (feedView_) return;
  const bool goods = type_ == kGoods;
  feedView_ = VZRoutes::feedList(goods ? kGoodsList : kDealList, view()->bounds(), true, true, true);
  feedView_->liftHeader(kTopInset);
  feedView_->setIsSearch(true);
  if (!goods) feedView_->setIsShowName(true);
  feedView_->setNumberOfColumns(goods ? 2 : 1);
  feedView_->setDelegate(weakSelf<VZHomeSearchVC>());
  view()->addSubview(feedView_->listView());
  feedView_->loadData();
}

void VZHomeSearchVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  // The services must exist before setupFeedView, whose first load can lead straight to request,
  // which uses them unchecked.
  createModel();
  setupFeedView();
  searchBar()->setText(searchText_.value_or(""));
}

void VZHomeSearchVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  searchBar()->setHidden(false);
  MobClick::beginLogPageView("进入搜索团购页面");
  VZRoutes::hidesTabBar(true, true);
}

void VZHomeSearchVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  if (searchBar_) {
    searchBar_->setHidden(true);
    searchBar_->resignFirstResponder();
  }
  MobClick::endLogPageView("离开搜索团购页面");
}

// Takes the pages where the search began out of the stack before popping, so the user does not
// land on them again. With home, VZBaseSearchVC and this page on the stack, the middle one is
// removed and the pop shows home.
void VZHomeSearchVC::goBack() {
  auto nav = navigationController();
  if (!nav) return;
  auto stack = nav->viewControllers();
  stack.erase(std::remove_if(stack.begin(), stack.end(),
                             [](const auto& vc) { return dynamic_cast<VZBaseSearchVC*>(vc.get()) != nullptr; }),
              stack.end());
  nav->setViewControllers(stack);
  nav->popViewControllerAnimated(true);
}

// Goods and deals use different names for the same values, and a value that is not set is left
// out. For deals with city "A" and location city "A" this gives city_location "A" and current_city
// "1"; with location city "B" current_city is "0".
nlohmann::json VZHomeSearchVC::parameters() const {
  auto& strings = *VZStringUtil::shareInstance();
  nlohmann::json p = nlohmann::json::object();
  const bool goods = type_ == kGoods;
  if (city_) p[goods ? "city" : "city_location"] = *city_;
  if (!goods && city_ && locationCity_) p["current_city"] = *city_ == *locationCity_ ? "1" : "0";
  if (searchText_) p[goods ? "title" : "coupons_name"] = *searchText_;
  // The coordinates go out as a pair, or not at all if either is unset.
  if (lati_ && loti_) {
    p[goods ? "latitude" : "user_latitude"] = *lati_;
    p[goods ? "longitude" : "user_longitude"] = *loti_;
  }
  if (strings.isNONil(district_)) p["county_location"] = *district_;
  if (!goods) p["order_by"] = "latest";
  return p;
}

void VZHomeSearchVC::onFeedViewLoadData() {
  request(false);
}

void VZHomeSearchVC::onFeedViewLoadMoreData() {
  request(true);
}

// Every path has to end in one of the feed's finish or fail calls, matched to loadMore, because
// that is how the feed learns that the load is over. The early returns follow this rule too.
void VZHomeSearchVC::request(bool loadMore) {
  if (!checkNetWork()) {
    showNoNetTip();
    if (loadMore)
      feedView_->didLoadMoreDataFail();
    else
      feedView_->didLoadDataFail();
    return;
  }
  // Without a city there is nothing to look in: the refresh ends on the empty list.
  if (!VZStringUtil::shareInstance()->isNONil(city_)) {
    if (loadMore)
      feedView_->didLoadMoreDataFail();
    else
      feedView_->didLoadDataFinish({}, true);
    return;
  }
  auto weak = weakSelf<VZHomeSearchVC>();
  // Both kinds of result end here as plain feed items. Only a weak reference is captured, so a
  // reply that comes after the page has gone is dropped.
  auto hand = [weak, loadMore](VZFeedList::Items items) {
    auto self = weak.lock();
    if (!self) return;
    if (loadMore)
      self->feedView_->didLoadMoreDataFinish(items);
    else
      self->feedView_->didLoadDataFinish(items, true);
  };
  auto failure =
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        failed(loadMore, error, response);
      });
  // The two services return different types: goods come as a list, deals inside a content item
  // whose coupons are copied out. Both lists are turned into VZFeedList::Items for the shared
  // handler.
  if (type_ == kGoods) {
    searchService_->getSearchStyle(
        parameters(), loadMore,
        [hand](const std::string&, const VZSearchService::GoodsList& goods) {
          hand(VZFeedList::Items(goods.begin(), goods.end()));
        },
        failure);
  } else {
    payService_->getCouponsList(
        parameters(), loadMore,
        [hand](const std::string&, const std::shared_ptr<couponContentItem>& list) {
          hand(VZFeedList::Items(list->coupons.begin(), list->coupons.end()));
        },
        failure);
  }
}

// The feed is told of the failure in any case, but the error is shown only while a page of this
// class is on top, so it does not appear over a page opened since.
void VZHomeSearchVC::failed(bool loadMore, const std::optional<kit::Error>& error, const nlohmann::json& response) {
  if (loadMore)
    feedView_->didLoadMoreDataFail();
  else
    feedView_->didLoadDataFail();
  auto nav = navigationController();
  if (nav && dynamic_cast<VZHomeSearchVC*>(nav->topViewController().get())) showNetWrokError(error, response);
}

void VZHomeSearchVC::didSelectCell(VZFeedView&, lq::WaterfallGridCell&, int64_t index) {
  const auto& items = feedView_->dataArray();
  // The index comes from the cell, so it is checked against the current data before it is used.
  if (!vzindex::within(items, index)) return;
  const auto& item = items[static_cast<size_t>(index)];
  // An item that is not of the type expected for this kind of search fails the cast, and the tap
  // does nothing.
  if (type_ == kGoods) {
    if (auto goods = std::dynamic_pointer_cast<VZSubscribeListItem>(item))
      pushVC(VZRoutes::goods(idText(goods->goods_id), idText(goods->store_id)));
  } else if (auto deal = std::dynamic_pointer_cast<VZCouponsItem>(item)) {
    // The deal's coupons_id is preferred, with its id as the fallback: with coupons_id unset and
    // id 5, the page is opened for 5.
    pushVC(VZRoutes::voucher(deal, deal->coupons_id ? deal->coupons_id : deal->id, deal->store_info));
  }
}

bool VZHomeSearchVC::searchBarShouldBeginEditing(kit::SearchBar& bar) {
  bar.setShowsCancelButton(true);
  return true;
}

void VZHomeSearchVC::searchBarTextDidBeginEditing(kit::SearchBar& bar) {
  vzsearchbar::beginEditing(bar, 0xFF4770);
}

void VZHomeSearchVC::searchBarCancelButtonClicked(kit::SearchBar& bar) {
  vzsearchbar::endEditing(bar);
}

void VZHomeSearchVC::searchBarSearchButtonClicked(kit::SearchBar& bar) {
  const std::string text = bar.text();
  if (!VZStringUtil::shareInstance()->isNONil(text)) {
    showErrorTip(*this, kEmptyWords);
    return;
  }
  bar.setShowsCancelButton(false);
  bar.resignFirstResponder();
  // Stored before the load below, since parameters() reads the keyword from this field.
  searchText_ = text;
  // Goods searches go to the styles history and deals to the group deals history, the same two
  // that VZBaseSearchVC uses for kinds 4 and 2.
  DBManager::defaultDBManager()->saveSearchHistory(type_ == kGoods ? DBManager::kStyles : DBManager::kGroupDeals, text);
  // Starts a fresh request for the new keyword directly, with loadMore false, so its result goes
  // to didLoadDataFinish and not to the load-more calls.
  onFeedViewLoadData();
}
