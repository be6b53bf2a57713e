/*
 * Builds the booking result page with one label for the goods title, then requests the booking
 * detail to fill it. createModel must have made the payment service before loadDetail runs, and
 * subscribe_id must be set before the view loads, as it is read once there.
 */
#include "order/VZNewOrderResultVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Control.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "pay/VZPayService.h"
#include "service/VZSubscribeDetailItem.h"

void VZNewOrderResultVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle(pageTitle());
  // No back button: the way out is "返回首页", back to the root screen of the tab.
  navigationItem()->setLeftBarButtonItem(nullptr);
  navigationItem()->setHidesBackButton(true);
  auto home = kit::make<kit::BarButtonItem>();
  // The closure captures a bare this, so it depends on kit::guard and the weak reference for the
  // case where the page is gone.
  home->initWithTitle("返回首页", kit::BarButtonItemStyle::Done, kit::guard(weakSelf<VZNewOrderResultVC>(), [this] {
                        if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
                      }));
  kit::TextAttributes attributes;
  attributes.foregroundColor = colorWithHex(0x666666);
  attributes.font = kit::Font::named("FZLanTingHeiS-EL-GB", 15);
  home->setTitleTextAttributes(attributes, kit::ControlStateNormal);
  navigationItem()->setRightBarButtonItem(home);
  const double w = view()->bounds().width();
  goodsLabel_ = kit::make<kit::Label>();
  // The label starts at y 84, 20 points below a 64 point strip at the top.
  goodsLabel_->initWithFrame({15, 64 + 20, w - 30, 20});
  goodsLabel_->setFont(vzfont::appFont(15));
  goodsLabel_->setTextColor(colorWithHex(0x333333));
  view()->addSubview(goodsLabel_);
  loadDetail();
}

void VZNewOrderResultVC::createModel() {
  // An existing service is kept, so a repeated call does not replace it.
  if (!payService_) payService_ = kit::make<VZPayService>();
}

void VZNewOrderResultVC::loadDetail() {
  // Without a usable id no request is sent and the label stays empty; the check also protects the
  // dereference below.
  if (!VZStringUtil::shareInstance()->isNONil(subscribe_id_)) return;
  payService_->getMyOrderDetail(
      nlohmann::json{{"subscribe_id", *subscribe_id_}},
      kit::guard(weakSelf<VZNewOrderResultVC>(),
                 [this](const std::string&, const std::shared_ptr<VZSubscribeDetailItem>& detail) {
                   // The reply is stored even when it is null, while the label changes only for a
                   // detail with a title.
                   detail_ = detail;
                   if (detail && VZStringUtil::shareInstance()->isNONil(detail->goods_title))
                     goodsLabel_->setText(*detail->goods_title);
                 }),
      kit::guard(weakSelf<VZNewOrderResultVC>(),
                 [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
                   showNetWrokError(error, response);
                 }));
}
