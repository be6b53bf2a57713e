/*
 * Hosts the phone and the e-mail registration pages as two items of one swipe view, with a title
 * switch placed in the navigation bar. Selection travels both ways: a tapped title scrolls the
 * swipe view, and a swipe that changes the current item moves the title. Both pages report success
 * through their delegate calls, which meet in openProfileStep, while the login notification
 * dismisses the whole container. The pages have to be built first, then the header, then the swipe
 * view, because the swipe view's callbacks use the other two without checking them.
 */
#include "account/VZPhoneAndMailRegisterVC.h"

#include "account/VZAccountParts.h"
#include "account/VZMailRegViewController.h"
#include "account/VZRegistViewController.h"
#include "foundation/views/VZScreen.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZMeRoutes.h"

VZPhoneAndMailRegisterVC::~VZPhoneAndMailRegisterVC() {
  // Removes the registration made in viewDidLoad, which is keyed by this object's address and must
  // not outlive it.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZPhoneAndMailRegisterVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  auto me = self<VZPhoneAndMailRegisterVC>();
  phnRegisterVC_ = kit::make<VZRegistViewController>();
  phnRegisterVC_->init();
  phnRegisterVC_->setParentVC(me);
  phnRegisterVC_->setDelegate(std::static_pointer_cast<RegSuccessed>(me));
  mailRegisterVC_ = kit::make<VZMailRegViewController>();
  mailRegisterVC_->init();
  mailRegisterVC_->setParentVC(me);
  mailRegisterVC_->setDelegate(std::static_pointer_cast<VZMailRegViewControllerDelegate>(me));
  setupNavigationbar();
  setupSwipeView();
  kit::NotificationCenter::defaultCenter().addObserver(
      this, vzaccount::kLoginSuccess,
      kit::guard(weakSelf<VZPhoneAndMailRegisterVC>(), [this](const kit::Notification&) { onLoginSuccess(); }));
}

void VZPhoneAndMailRegisterVC::setupNavigationbar() {
  // The header is built once; a later call reuses it and just adds it to the bar again.
  if (!barHeaderView_) {
    const double w = vzscreen::width();
    barHeaderView_ = kit::make<VZMyVoucherSelectHeader>();
    // Centres a 200-point header: on a screen 375 wide, x is (375 - 200) / 2 = 87.5.
    barHeaderView_->initWithFrame({(w - 200) / 2, 0, 200, 44}, {"手机注册", "邮箱注册"});
    barHeaderView_->setBackgroundColor(kit::Color::clearColor());
    barHeaderView_->setZoomCurrentSelectedTitle(true);
    if (barHeaderView_->floatView()) barHeaderView_->floatView()->setHidden(false);
    barHeaderView_->layer()->setBorderColor(kit::Color::clearColor());
    barHeaderView_->setDelegate(std::static_pointer_cast<selectedHeaderDelegate>(self<VZPhoneAndMailRegisterVC>()));
  }
  if (auto nav = navigationController()) nav->navigationBar()->addSubview(barHeaderView_);
}

void VZPhoneAndMailRegisterVC::setupSwipeView() {
  auto me = self<VZPhoneAndMailRegisterVC>();
  swipeView_ = kit::make<lq::SwipeView>();
  swipeView_->initWithFrame({0, 0, vzscreen::width(), vzscreen::height()});
  swipeView_->setDelegate(std::static_pointer_cast<lq::SwipeViewDelegate>(me));
  swipeView_->setDataSource(std::static_pointer_cast<lq::SwipeViewDataSource>(me));
  view()->addSubview(swipeView_);
}

std::shared_ptr<kit::View> VZPhoneAndMailRegisterVC::viewForItemAtIndex(lq::SwipeView&, int64_t index,
                                                                        std::shared_ptr<kit::View>) {
  // Hands out the pages' own views and ignores the view offered for reuse, so each page keeps what
  // was typed into it.
  if (index == 0) return phnRegisterVC_->view();
  if (index == 1) return mailRegisterVC_->view();
  return nullptr;
}

std::optional<kit::Size> VZPhoneAndMailRegisterVC::swipeViewItemSize(lq::SwipeView&) {
  return kit::Size{vzscreen::width(), vzscreen::height()};
}

void VZPhoneAndMailRegisterVC::swipeViewCurrentItemIndexDidChange(lq::SwipeView& swipeView) {
  barHeaderView_->setSelectIndex(swipeView.currentItemIndex());
}

void VZPhoneAndMailRegisterVC::didSelectedItemIndex(long index) {
  swipeView_->scrollToPage(index, kPageScrollDuration);
}

void VZPhoneAndMailRegisterVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  // The header is a subview of the navigation bar, not of this page's view, so it doesn't leave
  // with the page. It is shown here and hidden in viewWillDisappear; otherwise it would stay over
  // the bar of the profile step pushed on top.
  if (barHeaderView_) barHeaderView_->setHidden(false);
  VZRoutes::hidesTabBar(true, true);
}

void VZPhoneAndMailRegisterVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  if (barHeaderView_) barHeaderView_->setHidden(true);
}

void VZPhoneAndMailRegisterVC::registerSuccessed(const std::string&, const std::string&) {
  openProfileStep();
}

void VZPhoneAndMailRegisterVC::didFinishedRegisterBymail() {
  openProfileStep();
}

void VZPhoneAndMailRegisterVC::openProfileStep() {
  auto profile = VZRoutes::profileCompletion();
  // Without a navigation controller the profile step is not opened.
  if (auto nav = navigationController()) nav->pushViewController(profile, true);
}

void VZPhoneAndMailRegisterVC::goBack() {
  dismissViewControllerAnimated(true);
}

void VZPhoneAndMailRegisterVC::onLoginSuccess() {
  dismissViewControllerAnimated(true);
}
