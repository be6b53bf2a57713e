// The shop page's tabs: which list each tab shows, their requests and answers, the technician list
// with its owner and join cards, and what a tap on an entry opens.
#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/core/Guard.h"
#include "lq/Convert.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "lq/views/WaterfallGridView.h"
#include "pay/VZPayService.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZShopService.h"
#include "shop/VZStoreDetailController.h"
#include "ui/base/VZPageablePosts.h"
#include "ui/lists/VZFeedList.h"
#include "ui/routes/VZCertifyRoutes.h"
#include "ui/routes/VZDealRoutes.h"
#include "ui/routes/VZGoodsRoutes.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZTutorialRoutes.h"

namespace {

using nlohmann::json;

// The values are stored in type_ and handed unchanged to the feed view's setViewType, so they are
// not free to be renumbered here. They are also not tab positions; listOfTab translates those.
enum ListType { kPosts = 0, kDeals = 3, kGoods = 4, kNails = 5 };

// The list behind a tab: an ordinary shop's four tabs, or a virtual shop's three; -1 for none.
int listOfTab(long index, bool virtualStore) {
  // The same position can mean different lists: tab 1 is deals in an ordinary shop and posts in a
  // virtual one, which has no deals tab at all.
  static constexpr int ordinary[] = {kGoods, kDeals, kPosts, kNails};
  static constexpr int virtualShop[] = {kGoods, kPosts, kNails};
  if (index < 0) return -1;
  if (virtualStore) return index < 3 ? virtualShop[index] : -1;
  return index < 4 ? ordinary[index] : -1;
}

// Copies a typed answer into the feed view's list of plain objects. didSelectCell later casts each
// entry back according to type_.
template <class List>
VZFeedList::Items itemsOf(const List& list) {
  return VZFeedList::Items(list.begin(), list.end());
}

}  // namespace

// The index is stored first because setupFeedView picks the list from it.
void VZStoreDetailController::didSelectedItemIndex(long index) {
  currentIndex_ = index;
  setupFeedView();
}

// Switches the feed view to the current tab's list and requests its first page. The old entries
// are cleared first, so they are never drawn with the new list's type or columns. A tab without a
// list leaves the view empty and type_ as it was.
void VZStoreDetailController::setupFeedView() {
  feedView_->clearData();
  feedView_->collectionView()->reloadData();
  const int list = listOfTab(currentIndex_, virtualStore_);
  if (list < 0) return;
  type_ = list;
  feedView_->setViewType(list);
  auto grid = feedView_->collectionView();
  // Decided by the tab's position, not by its list. onFeedViewLoadData sets the footer again once
  // its checks pass, showing it for every list but deals.
  const bool hideFooter = currentIndex_ == 1;
  if (feedView_->footer()) feedView_->footer()->setHidden(hideFooter);
  if (hideFooter) feedView_->setIsShowName(false);
  const int64_t columns = list == kDeals ? 1 : 2;
  grid->setNumColsPortrait(columns);
  grid->setNumColsLandscape(columns);
  onFeedViewLoadData();
}

// Asks for the first page of the list in type_. Each early return ends the running refresh itself,
// because no answer will come to do it.
void VZStoreDetailController::onFeedViewLoadData() {
  if (!checkNetWork()) {
    showNoNetTip();
    if (feedView_->header()) feedView_->header()->endRefreshing();
    return;
  }
  if (!storeIdParameter_) {
    // Nothing to ask for: the pull ends rather than spinning.
    feedView_->didLoadDataFail();
    return;
  }
  if (feedView_->footer()) feedView_->footer()->setHidden(false);
  const json parameters{{"store_id", *storeIdParameter_}};
  // Each first-page request takes the next number, and an answer counts only while its number is
  // the latest. If goods asked as 4 and the user moves to posts, which asks as 5, the goods answer
  // finds 4 against 5 and is dropped.
  const uint64_t asked = ++listRequest_;
  auto weak = weakSelf<VZStoreDetailController>();
  auto self = this->self<VZStoreDetailController>();
  // This holds a strong pointer, so the page lives at least as long as the callback does. The
  // success callbacks go through the guard with a weak pointer instead.
  auto failed = [self](const std::optional<kit::Error>& error, const json& response) {
    self->feedView_->didLoadDataFail();
    self->reportFailure(error, response);
  };
  // A late answer of a list the user has left is dropped.
  auto current = [this, asked](int list) { return asked == listRequest_ && type_ == list; };

  switch (type_) {
    case kPosts:
      shopService_->getShopList(parameters, false,
                                kit::guard(weak,
                                           [this, current](const std::string&, const VZShopService::PostList& posts) {
                                             if (current(kPosts)) feedView_->didLoadDataFinish(itemsOf(posts), true);
                                           }),
                                failed);
      break;
    case kDeals:
      // Deals come in one piece: this request has no load-more flag, and onFeedViewLoadMoreData
      // turns them away.
      if (feedView_->footer()) feedView_->footer()->setHidden(true);
      payService_->getStoreCoupons(
          parameters,
          kit::guard(weak,
                     [this, current](const std::string&, const VZPayService::CouponsList& deals) {
                       reloadView();
                       if (current(kDeals)) feedView_->didLoadDataFinish(itemsOf(deals), true);
                     }),
          failed);
      break;
    case kGoods:
      shopService_->getStoreAllGoods(
          parameters, false,
          kit::guard(weak,
                     [this, current](const std::string&, const VZShopService::GoodsList& goods) {
                       if (!current(kGoods)) return;
                       reloadView();
                       feedView_->didLoadDataFinish(itemsOf(goods), true);
                     }),
          failed);
      break;
    case kNails:
      shopService_->getStoreNailList(
          parameters, false,
          kit::guard(weak,
                     [this, current](const std::string&, const VZShopService::UserList& nails) {
                       if (!current(kNails)) return;
                       reloadView();
                       // Not handed to the feed view directly: onNailLoadData first puts the owner
                       // and join cards around the people.
                       onNailLoadData(itemsOf(nails));
                     }),
          failed);
      break;
    default:
      feedView_->didLoadDataFail();
      break;
  }
}

// Asks for the next page of the list in type_. The parameters are the same as for the first page;
// only the true flag tells the service to continue, and no page number is kept here.
void VZStoreDetailController::onFeedViewLoadMoreData() {
  if (!checkNetWork()) {
    showNoNetTip();
    if (feedView_->footer()) feedView_->footer()->endRefreshing();
    return;
  }
  // Deals have no further pages, so the footer is just released.
  if (type_ == kDeals) {
    if (feedView_->footer()) feedView_->footer()->endRefreshing();
    return;
  }
  if (!storeIdParameter_) {
    feedView_->didLoadMoreDataFail();
    return;
  }
  const json parameters{{"store_id", *storeIdParameter_}};
  auto weak = weakSelf<VZStoreDetailController>();
  auto self = this->self<VZStoreDetailController>();
  auto failed = [self](const std::optional<kit::Error>& error, const json& response) {
    self->feedView_->didLoadMoreDataFail();
    self->reportFailure(error, response);
  };
  switch (type_) {
    case kPosts:
      shopService_->getShopList(parameters, true,
                                kit::guard(weak,
                                           [this](const std::string&, const VZShopService::PostList& posts) {
                                             feedView_->didLoadMoreDataFinish(itemsOf(posts));
                                           }),
                                failed);
      break;
    case kGoods:
      shopService_->getStoreAllGoods(parameters, true,
                                     kit::guard(weak,
                                                [this](const std::string&, const VZShopService::GoodsList& goods) {
                                                  feedView_->didLoadMoreDataFinish(itemsOf(goods));
                                                }),
                                     failed);
      break;
    case kNails:
      shopService_->getStoreNailList(parameters, true,
                                     kit::guard(weak,
                                                [this](const std::string&, const VZShopService::UserList& nails) {
                                                  // Later pages are passed on without cards, since
                                                  // onNailLoadData adds the owner and the join card to
                                                  // the first page only.
                                                  feedView_->didLoadMoreNailDataFinish(itemsOf(nails));
                                                }),
                                     failed);
      break;
    default:
      feedView_->didLoadMoreDataFail();
      break;
  }
}

// Builds the first page of people: the owner, then the technicians, then a null entry that stands
// for the join card. With three technicians a visitor to an ordinary shop gets five entries, while
// the owner, or anyone at a virtual shop, gets four. If the owner or the owner's id is missing,
// the technicians are shown alone.
void VZStoreDetailController::onNailLoadData(const std::vector<std::shared_ptr<kit::Object>>& nails) {
  const auto owner = distanceItem_ ? distanceItem_->ownerItem : nullptr;
  const std::string ownerId = lq::convert::describe(owner ? owner->user_id : std::nullopt);
  if (!owner || !owner->user_id) {
    feedView_->didLoadStoreNailDataFinish(nails, true);
    return;
  }
  VZFeedList::Items list;
  list.push_back(owner);
  list.insert(list.end(), nails.begin(), nails.end());
  const auto& me = gdm()->userId();
  // The null is deliberate: didSelectCell recognises the join card by it. Signed-out users get the
  // card too, as they cannot be told apart from the owner yet.
  if (!virtualStore_ && (!gdm()->isLogin() || me.value_or("(null)") != ownerId)) list.push_back(nullptr);
  feedView_->didLoadStoreNailDataFinish(list, true);
}

// Opens what was tapped, reading the entry according to type_. The index is checked against the
// current entries first, and an entry of an unexpected type opens nothing.
void VZStoreDetailController::didSelectCell(VZFeedView&, lq::WaterfallGridCell&, int64_t index) {
  const auto& items = feedView_->dataArray();
  if (!vzindex::within(items, index)) return;
  const auto& entry = items[static_cast<size_t>(index)];
  switch (type_) {
    case kPosts: {
      auto post = std::dynamic_pointer_cast<VZPostDetailItem>(entry);
      if (!post) return;
      const std::string kind = post->post_type.value_or("");
      // A video opens as a slide post does.
      if (kind == "slide" || kind == "video") {
        pushVC(VZRoutes::tutorial(lq::convert::describe(post->post_id), false));
        return;
      }
      // A post of any other kind has no place in the pager: nothing opens.
      const auto pageable = vzpageable::pageablePosts(items, post);
      if (pageable.position) showDetailVC(pageable.posts, *pageable.position, false);
      return;
    }
    case kDeals: {
      auto deal = std::dynamic_pointer_cast<VZCouponsItem>(entry);
      if (deal) pushVC(VZRoutes::voucher(deal, deal->coupons_id, distanceItem_));
      return;
    }
    case kGoods: {
      auto goods = std::dynamic_pointer_cast<VZSubscribeListItem>(entry);
      if (!goods) return;
      pushVC(VZRoutes::goods(lq::convert::describe(goods->goods_id),
                             lq::convert::describe(distanceItem_ ? distanceItem_->store_id : std::nullopt)));
      return;
    }
    case kNails: {
      if (auto person = std::dynamic_pointer_cast<VZUserInfoItem>(entry)) {
        pushVC(VZRoutes::userPage(person));
        return;
      }
      // A null entry fails the cast above just as a foreign type does; only the null one is the
      // join card.
      if (entry) return;
      // The join card.
      if (!gdm()->isLogin()) {
        showErrorTip(*this, "您还没登录呢!~");
        showLoginVC(false);
        return;
      }
      const auto owner = distanceItem_ ? distanceItem_->ownerItem : nullptr;
      // The card can still be on screen for the owner: it was added while nobody was signed in,
      // and the owner signed in afterwards.
      if (gdm()->userId().value_or("(null)") == lq::convert::describe(owner ? owner->user_id : std::nullopt)) {
        showErrorTip(*this, "您已经是这个店铺的店主了");
        return;
      }
      pushVC(VZRoutes::approveNailer(lq::convert::describe(distanceItem_ ? distanceItem_->store_id : std::nullopt),
                                     distanceItem_ ? distanceItem_->store_name : std::nullopt));
      return;
    }
    default:
      return;
  }
}

void VZStoreDetailController::onFeedViewBottomClick(const std::shared_ptr<kit::Object>& item) {
  auto post = std::dynamic_pointer_cast<VZPostDetailItem>(item);
  if (post) pushVC(VZRoutes::userPage(post->user));
}

// Requests the first page of the current list again rather than removing one entry. The new
// request number also makes any first-page answer still under way count as late.
void VZStoreDetailController::sendorDeletePost() {
  onFeedViewLoadData();
}
