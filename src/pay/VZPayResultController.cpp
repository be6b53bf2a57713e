#include "pay/VZPayResultController.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Label.h"
#include "ui/routes/VZPayRoutes.h"
#include "ui/routes/VZPromoRoutes.h"

void VZPayResultController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  const bool success = result_ == 0;
  setTitle(success ? "支付成功" : "支付失败");
  view()->setBackgroundColor(colorWithHex(0xEBEBEB));
  const double width = view()->bounds().size.width;
  const std::string lines[] = {success ? "支付成功" : errcode_, orderName_, "订单号：" + orderNumber_};
  double y = 84;
  for (const auto& text : lines) {
    auto label = kit::make<kit::Label>();
    label->initWithFrame({15, y, width - 30, 24});
    label->setFont(vzfont::appFont(15));
    label->setTextColor(colorWithHex(0x333333));
    label->setText(text);
    view()->addSubview(label);
    y += 32;
  }
  if (success && VZStringUtil::shareInstance()->isNONil(shareRedId_)) {
    getRedView_ = VZRoutes::rewardCard({10, y + 8, width - 20, 156},
                                       std::dynamic_pointer_cast<customDelegate>(self<VZPayResultController>()));
    view()->addSubview(getRedView_);
  }
}

bool VZPayResultController::shareRedForPaySuccee() {
  if (VZStringUtil::shareInstance()->isNONil(shareRedId_)) VZRoutes::shareRedPacket(shareRedId_);
  return true;
}

std::shared_ptr<kit::ViewController> VZRoutes::dealPayResult(const DealPayResult& outcome) {
  auto vc = kit::make<VZPayResultController>();
  vc->initWithShowBackButton(true);
  vc->setResult(outcome.result);
  vc->setErrcode(outcome.errcode);
  vc->setOrder_id(outcome.order_id);
  vc->setOrderName(outcome.orderName);
  vc->setRePay(outcome.rePay);
  vc->setOrderNumber(outcome.orderNumber);
  vc->setMyItem(outcome.myItem);
  vc->setOrderInfo(outcome.orderInfo);
  vc->setShareRedId(outcome.shareRedId);
  return vc;
}
