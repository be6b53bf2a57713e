/*
 * Builds a page of two tabs and keeps the tab header and the swipe view in step. A tap in the
 * header scrolls the swipe view, and the end of a swipe moves the header's selection. The content
 * of each tab is built when the swipe view first asks for it and is then kept in a member. Binding
 * runs from the right button through the code dialog to payService_, and a success reloads the
 * packet list if that tab has been built.
 */
#include "promo/redpackets/VZRedEnvelopeVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "pay/VZPayService.h"
#include "promo/redpackets/VZMyRedPackedViewController.h"
#include "promo/redpackets/VZRedCodeBinding.h"
#include "promo/tickets/VZMyTicketViewController.h"
#include "service/VZInterface.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZPromoRoutes.h"

// Makes the service only while there is none, so it can be called again before each send.
void VZRedEnvelopeVC::createModel() {
  if (!payService_) payService_ = kit::make<VZPayService>();
}

void VZRedEnvelopeVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("我的红包");
  createRightBtn();
  createHeaderView();
}

void VZRedEnvelopeVC::createRightBtn() {
  rightButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  rightButton_->setFrame({0, 0, 70, 44});
  rightButton_->setTitle(std::string("绑定红包"), kit::ControlStateNormal);
  rightButton_->titleLabel()->setFont(vzfont::appFont(15));
  rightButton_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  rightButton_->setBackgroundColor(kit::Color::clearColor());
  rightButton_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Right);
  // The page owns the button and the button keeps this handler, so a strong pointer here would
  // keep both alive for good.
  auto weak = weakSelf<VZRedEnvelopeVC>();
  rightButton_->addTarget(
      this,
      [weak] {
        if (auto page = weak.lock()) page->redPacketRightButtonAction(page->rightButton_.get());
      },
      kit::ControlEventTouchUpInside);
  auto item = kit::make<kit::BarButtonItem>();
  item->initWithCustomView(rightButton_);
  navigationItem()->setRightBarButtonItem(item);
}

// The order matters: createSwipeView scrolls to pageIndex_ and inserts its view below headerView_,
// so the index must be set and the header added before it runs.
void VZRedEnvelopeVC::createHeaderView() {
  pageIndex_ = 0;
  const double top = vzsystem::isSystem7OrLater() ? 64 : 0;
  headerView_ = kit::make<VZMyVoucherSelectHeader>();
  headerView_->initWithFrame({0, top, view()->bounds().size.width, 37}, {"预约红包", "商城红包"});
  headerView_->setZoomCurrentSelectedTitle(true);
  headerView_->setIsNeedLineView(true);
  headerView_->setDelegate(std::dynamic_pointer_cast<selectedHeaderDelegate>(self<VZRedEnvelopeVC>()));
  view()->addSubview(headerView_);
  createSwipeView();
}

void VZRedEnvelopeVC::createSwipeView() {
  const kit::Size s = view()->bounds().size;
  swipeView_ = kit::make<lq::SwipeView>();
  swipeView_->initWithFrame({0, 37, s.width, s.height - 37});
  swipeView_->setAlignment(lq::SwipeViewAlignment::Center);
  swipeView_->setPagingEnabled(true);
  swipeView_->setBounces(false);
  swipeView_->setDataSource(std::dynamic_pointer_cast<lq::SwipeViewDataSource>(self<VZRedEnvelopeVC>()));
  swipeView_->setDelegate(std::dynamic_pointer_cast<lq::SwipeViewDelegate>(self<VZRedEnvelopeVC>()));
  view()->insertSubviewBelow(swipeView_, headerView_);
  swipeView_->scrollToPage(pageIndex_, 0);
}

// The view offered for reuse is ignored, because each tab has a single view that its own
// controller keeps. Index 0 is the packet list and 1 the web page; any other index gives null.
std::shared_ptr<kit::View> VZRedEnvelopeVC::viewForItemAtIndex(lq::SwipeView& swipeView, int64_t index,
                                                               std::shared_ptr<kit::View>) {
  const kit::Rect fill{0, 0, swipeView.bounds().size.width, swipeView.bounds().size.height};
  if (index == 0) {
    if (!MyRedVC_) {
      MyRedVC_ = kit::make<VZMyRedPackedViewController>();
      MyRedVC_->initWithShowBackButton(true, true, true);
      // userInfo_ is passed on only here, when the list is made, so setUserInfo has to come before
      // the first tab is built; a later change does not reach the list.
      MyRedVC_->setUserInfo(userInfo_);
      MyRedVC_->setParentVC(self<VZRedEnvelopeVC>());
      MyRedVC_->view()->setFrame(fill);
    }
    return MyRedVC_->view();
  }
  if (index == 1) {
    if (!webVC_) {
      VZRoutes::WebPageOptions options;
      options.url = VZInterface::sharedInstance()->getAPIWithKey("showMallRedEnvelope");
      options.isPresent = false;
      webVC_ = VZRoutes::webPage(options);
      webVC_->view()->setFrame(fill);
      // Only the direct subviews are stretched to the tab's size; anything nested deeper keeps its
      // frame.
      for (const auto& sub : webVC_->view()->subviews()) sub->setFrame(fill);
    }
    return webVC_->view();
  }
  return nullptr;
}

void VZRedEnvelopeVC::didSelectedItemIndex(long index) {
  // The header has its delegate before the swipe view exists, hence the null check.
  if (swipeView_) swipeView_->scrollToPage(index, 0);
}

void VZRedEnvelopeVC::swipeViewDidEndDecelerating(lq::SwipeView& swipeView) {
  headerView_->setSelectIndex(static_cast<long>(swipeView.currentPage()));
  pageIndex_ = swipeView.currentPage();
}

void VZRedEnvelopeVC::redPacketRightButtonAction(kit::Object*) {
  vzredcode::askForCode(*this, weakSelf<VZRedEnvelopeVC>());
}

void VZRedEnvelopeVC::clickOkButtonOfCustomTextFieldWithText(const std::string& text) {
  if (!vzredcode::maySend(*this, text)) return;
  createModel();
  auto weak = weakSelf<VZRedEnvelopeVC>();
  payService_->bindRedPacketCodeToUser(
      nlohmann::json{{"red_code", text}},
      kit::guard(weak,
                 [this](const std::string&, const nlohmann::json&) {
                   showErrorTip(*this, "绑定成功");
                   // Without a built first tab there is no list to refresh.
                   if (MyRedVC_) MyRedVC_->loadData();
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        // The user may have moved on before the answer arrives; the error is shown only while a
        // page of this class is on top.
        auto nav = navigationController();
        if (nav && std::dynamic_pointer_cast<VZRedEnvelopeVC>(nav->topViewController()))
          showNetWrokError(error, response);
      }));
}
