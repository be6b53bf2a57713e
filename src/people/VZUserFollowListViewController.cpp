/*
 * Holds two lists, followed users and followed shops, as pages of a swipe view under a header with
 * two tabs. A swipe or a tap on a tab updates pageIndex_, and showCurrentList then tells the old
 * list that it disappears and the new one that it appears. Each list is made when the swipe view
 * first asks for its page. shownList_ remembers which list was last told that it appears, so the
 * calls stay in pairs.
 */
#include "people/VZUserFollowListViewController.h"

#include "foundation/values/VZSystemVersion.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZShopRoutes.h"

void VZUserFollowListViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle(isOther_ ? "TA的关注" : "我的关注");
  pageIndex_ = 0;
  const auto size = view()->bounds().size;
  const bool modern = vzsystem::isSystem7OrLater();
  const double headerY = modern ? 64 : 44;
  headerView_ = kit::make<VZMyVoucherSelectHeader>();
  headerView_->initWithFrame({0, headerY, size.width, 37}, {"个人", "店铺"});
  headerView_->setZoomCurrentSelectedTitle(true);
  headerView_->setIsNeedLineView(true);
  headerView_->setDelegate(weakSelf<VZUserFollowListViewController>());
  view()->addSubview(headerView_);

  swipeView_ = kit::make<lq::SwipeView>();
  if (modern) {
    swipeView_->initWithFrame({0, 0, size.width, size.height});
  } else {
    // Starts below the header with a gap of 6: 44 + 37 + 6 = 87.
    swipeView_->initWithFrame({0, headerY + 37 + 6, size.width, size.height - 37});
  }
  swipeView_->setDataSource(weakSelf<VZUserFollowListViewController>());
  swipeView_->setDelegate(weakSelf<VZUserFollowListViewController>());
  swipeView_->setAlignment(lq::SwipeViewAlignment::Center);
  swipeView_->setPagingEnabled(true);
  swipeView_->setBounces(false);
  view()->addSubview(swipeView_);
  // In the full-height case the pages reach under the header, so they must lie behind it or they
  // would cover the tabs.
  view()->sendSubviewToBack(swipeView_);
  swipeView_->scrollToItemAtIndex(pageIndex_, 0);
}

void VZUserFollowListViewController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  kit::Application::sharedApplication().setStatusBarHidden(false);
  showCurrentList(animated);
}

void VZUserFollowListViewController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  hideShownList(animated);
}

// Null until the page's list has been made, and for any index other than 0 and 1.
std::shared_ptr<VZUserFollowVC> VZUserFollowListViewController::currentList() const {
  return pageIndex_ == 0 ? followUser_ : pageIndex_ == 1 ? followStore_ : nullptr;
}

void VZUserFollowListViewController::showCurrentList(bool animated) {
  // While the screen itself is not on show, no list may be told that it appears; viewWillAppear
  // calls again.
  if (!(isAppearing() || isVisibleForAppearance())) return;
  auto list = currentList();
  // A list already on show is not told twice, which lets several events call this for the same
  // page.
  if (!list || list == shownList_.lock()) return;
  // The old list leaves before the new one comes, so at most one counts as shown.
  hideShownList(animated);
  list->beginAppearanceTransition(true, animated);
  list->endAppearanceTransition();
  shownList_ = list;
}

void VZUserFollowListViewController::hideShownList(bool animated) {
  auto shown = shownList_.lock();
  // Cleared even when the list is already gone, so the next showCurrentList starts afresh.
  shownList_.reset();
  if (!shown) return;
  shown->beginAppearanceTransition(false, animated);
  shown->endAppearanceTransition();
}

// The type is the page index: 0 for users, 1 for shops.
std::shared_ptr<VZUserFollowVC> VZUserFollowListViewController::makeList(int type) {
  auto list = kit::make<VZUserFollowVC>();
  list->initWithUserFollowType(type);
  list->setParentVC(self<VZUserFollowListViewController>());
  list->setUserInfo(userInfo_);
  list->setDelegate(weakSelf<VZUserFollowListViewController>());
  return list;
}

std::shared_ptr<kit::View> VZUserFollowListViewController::viewForItemAtIndex(lq::SwipeView& swipe, int64_t index,
                                                                              std::shared_ptr<kit::View>) {
  // Points at the member for this page, so a list made here is kept and swiping back finds the
  // same one.
  std::shared_ptr<VZUserFollowVC>* slot = index == 0 ? &followUser_ : index == 1 ? &followStore_ : nullptr;
  if (!slot) return nullptr;
  if (!*slot) {
    *slot = makeList(static_cast<int>(index));
    (*slot)->view()->setFrame({0, 0, swipe.bounds().size.width, swipe.bounds().size.height});
    // An earlier showCurrentList may have found no list for this page, so it is repeated now that
    // there is one.
    if (index == pageIndex_) showCurrentList(false);
  }
  return (*slot)->view();
}

void VZUserFollowListViewController::swipeViewDidEndDecelerating(lq::SwipeView& swipe) {
  pageIndex_ = swipe.currentItemIndex();
  // After a swipe the header has to be moved along; after a tap on a tab, didSelectedItemIndex
  // leaves the header alone.
  headerView_->setSelectIndex(static_cast<long>(pageIndex_));
  showCurrentList(true);
}

void VZUserFollowListViewController::didSelectedItemIndex(long index) {
  swipeView_->scrollToItemAtIndex(index, 0);
  // Read back after the scroll call, so pageIndex_ holds the page the swipe view reports and not
  // the one asked for.
  pageIndex_ = swipeView_->currentItemIndex();
  showCurrentList(false);
}

void VZUserFollowListViewController::onUserFollowHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) {
  pushVC(VZRoutes::userPage(user));
}

void VZUserFollowListViewController::onUserFollowShopProfileClick(const std::shared_ptr<VZShopProfileItem>& shop) {
  pushVC(VZRoutes::store(shop));
}
