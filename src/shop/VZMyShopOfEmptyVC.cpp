/*
 * Leads a user without a shop to the sign-up page, but only past a check for a bound mobile
 * number. Loading the page starts the check, whose answer is kept in is_check_success_ and
 * mobile_phone_; enterCreatShop reads both on a tap and chooses between asking again, binding and
 * signing up. The button is built on load, hung on the navigation bar on appearing and hidden on
 * leaving.
 */
#include "shop/VZMyShopOfEmptyVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationBar.h"
#include "lq/Convert.h"
#include "service/VZInterface.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZAccountRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "umeng/MobClick.h"

void VZMyShopOfEmptyVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("我的店铺");
  is_check_success_ = false;
  checkUserBindStatus();

  rightButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  rightButton_->setTitle("开微店", kit::ControlStateNormal);
  rightButton_->titleLabel()->setFont(vzfont::appFont(15));
  rightButton_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  rightButton_->setBackgroundColor(kit::Color::clearColor());
  // The handler locks a weak handle, so the button does not keep its page alive and a late tap
  // does nothing.
  std::weak_ptr<VZMyShopOfEmptyVC> weak = weakSelf<VZMyShopOfEmptyVC>();
  rightButton_->addTarget(
      this,
      [weak](kit::Control&) {
        if (auto me = weak.lock()) me->enterCreatShop();
      },
      kit::ControlEventTouchUpInside);

  emptyView();
  showEmptyView(std::string("您还没有任何店铺,去开个美甲店吧!"), true);
}

void VZMyShopOfEmptyVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入空白店铺页面");
  if (auto nav = navigationController(); nav && rightButton_ && !rightButton_->superview()) {
    // On the bar itself (not as a bar item): 15 points in from its right edge, centred and 1 lower.
    const auto& bar = nav->navigationBar();
    const kit::Rect b = bar->bounds();
    // On a bar of 320 by 44 this gives x 255 and y 3.5.
    rightButton_->setFrame({b.size.width - 15 - 50, (b.size.height - 39) / 2 + 1, 50, 39});
    bar->addSubview(rightButton_);
  }
  if (rightButton_) rightButton_->setHidden(false);
  VZRoutes::hidesTabBar(true, true);
}

void VZMyShopOfEmptyVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开空白店铺页面");
  // The navigation bar outlives this page, so a button left visible would show over the next one.
  if (rightButton_) rightButton_->setHidden(true);
}

void VZMyShopOfEmptyVC::checkUserBindStatus() {
  if (!userService()) setUserService(kit::make<VZUserService>());
  auto weak = weakSelf<VZMyShopOfEmptyVC>();
  userService()->checkMobileBindStatus(
      nlohmann::json::object(),
      kit::guard(weak,
                 [this](const std::string&, const nlohmann::json& response) {
                   // Any answer counts as success, even one without "mobile_phone"; the number
                   // then stays unset and a tap leads to binding.
                   is_check_success_ = true;
                   if (response.is_object() && response.contains("mobile_phone"))
                     mobile_phone_ = lq::convert::textOf(response["mobile_phone"]);
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>&, const nlohmann::json&) { is_check_success_ = false; }));
}

void VZMyShopOfEmptyVC::enterCreatShop() {
  // This tap only repeats the question, after a failure as well; the user has to tap again once
  // the answer is in.
  if (!is_check_success_) {
    checkUserBindStatus();
    return;
  }
  if (!VZStringUtil::shareInstance()->isNONil(mobile_phone_)) {
    showBindingController();
    return;
  }
  gdm()->setUser_moible_phone(mobile_phone_);
  gdm()->archive();
  pushVC(VZRoutes::webPage(VZRoutes::WebPageOptions{
      .url = VZInterface::sharedInstance()->getAPIWithKey("onLineSignStore"), .isBackToRoot = true}));
}

void VZMyShopOfEmptyVC::showBindingController() {
  auto binding = VZRoutes::bindPhone();
  if (auto nav = navigationController(); nav && binding) nav->presentViewController(binding, true);
}
