/*
 * Draws the balance block and animates its amount. initWithFrame builds the subviews from back to
 * front; setMyBalanceFrom turns the service's value into fen for setMyBalance, which recentres the
 * amount with its currency sign and starts the count. Taps go through buttonClicked to the block
 * given to setBalanceOperation. The balance setters use the labels, so initWithFrame must run
 * first.
 */
#include "wallet/balance/VZMyBalanceHeader.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "lq/views/CountingLabel.h"
#include "service/session/GlobalDataModel.h"

namespace {

// The buttons end where the picture does, 145 + 55 = 200, which leaves 20 points of the view's own
// background below them, up to kHeight.
constexpr double kBgHeight = 200, kButtonTop = 145, kButtonHeight = 55;
constexpr double kMoneyY = 54, kMoneyHeight = 40, kLogoGap = 18, kLogoY = 68;
constexpr int64_t kLineColor = 0xDFDFDF;

}  // namespace

void VZMyBalanceHeader::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const double w = frame.width();
  setBackgroundColor(colorWithHex(0xF2F2F2));

  bgView_ = createImageViewWithName("balance_rechargeableBG", {0, 0, w, kBgHeight});
  bgView_->setClipsToBounds(true);
  addSubview(bgView_);

  currentBalanceL_ = vzlabel::clear({15, 20, 200, 20}, 13, 0x333333);
  currentBalanceL_->setText("当前余额");
  addSubview(currentBalanceL_);

  moneyLogoL_ = vzlabel::clear({77, kLogoY, 20, 18}, kit::Font::boldSystem(20), colorWithHex(0xFF4770));
  moneyLogoL_->setText("￥");
  addSubview(moneyLogoL_);

  moneyLabel_ = kit::make<lq::CountingLabel>();
  moneyLabel_->initWithFrame({100, kMoneyY, w - 105, kMoneyHeight});
  moneyLabel_->setFont(vzfont::appFont(39));
  moneyLabel_->setTextColor(colorWithHex(0xFF4770));
  moneyLabel_->setBackgroundColor(kit::Color::clearColor());
  // The label counts in fen; this turns the running value into yuan text with the same conversion
  // that setMyBalance measures.
  moneyLabel_->setFormat([](int64_t fen) { return vzmoney::yuanText(fen); });
  addSubview(moneyLabel_);

  // Merchants keep their balance in the merchant application; decided once, here.
  const auto session = GlobalDataModel::sharedInstance();
  // With no user type, or a different one, storeUserTipL_ stays null and its accessor returns that
  // null.
  if (session->user_type() && *session->user_type() == "2") {
    storeUserTipL_ = vzlabel::clear({10, 122, w - 20, 15}, 11, 0x666666);
    storeUserTipL_->setText("商家余额请登录到甲漆坊商家版进行查看！");
    storeUserTipL_->setTextAlignment(kit::TextAlignment::Center);
    addSubview(storeUserTipL_);
  }

  button_rechargeable_ = createButtonWithBgImage("balance_rechargeable", "充值", {0, kButtonTop, w / 2, kButtonHeight});
  button_withdraw_ = createButtonWithBgImage("balance_withdraw", "提现", {w / 2, kButtonTop, w / 2, kButtonHeight});
  addSubview(button_rechargeable_);
  addSubview(button_withdraw_);

  // One device pixel in points, 0.5 at scale 2. The lines are added after the buttons so that they
  // lie over the buttons' white background.
  const double pixel = 1.0 / kit::Screen::main().scale();
  addSubview(createLineViewWithFrame({w / 2 - pixel, kButtonTop, pixel, kButtonHeight}));
  addSubview(createLineViewWithFrame({0, kButtonTop, w, pixel}));
  addSubview(createLineViewWithFrame({0, kButtonTop + kButtonHeight - pixel, w, pixel}));
  addSubview(createLineViewWithFrame({0, kHeight - pixel, w, pixel}));

  // The height passed in is replaced: a caller's 210 still ends as 220. Position and width are
  // kept.
  setFrame({frame.x(), frame.y(), w, kHeight});
}

std::shared_ptr<kit::ImageView> VZMyBalanceHeader::createImageViewWithName(const std::string& name,
                                                                           const kit::Rect& frame) {
  return vzview::picture(frame, vzscreenscale::scaledResource(name));
}

std::shared_ptr<kit::Button> VZMyBalanceHeader::createButtonWithBgImage(const std::string& image,
                                                                        const std::string& title,
                                                                        const kit::Rect& frame) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame(frame);
  button->setBackgroundColor(kit::Color::whiteColor());
  button->setTitle(title, kit::ControlStateNormal);
  button->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(15));
  button->setImage(vzscreenscale::scaledResource(image), kit::ControlStateNormal);
  button->setTitleEdgeInsets({20, 20, 20, 5});
  button->setContentEdgeInsets({0, 0, 0, 10});
  // The button owns this action, so a shared pointer to the button in it would form a cycle. The
  // header is held weakly for the same reason, as it owns both buttons.
  const kit::Button* sender = button.get();
  auto weak = weakSelf<VZMyBalanceHeader>();
  button->addTarget(
      this,
      [weak, sender] {
        if (auto me = weak.lock()) me->buttonClicked(*sender);
      },
      kit::ControlEventTouchUpInside);
  return button;
}

std::shared_ptr<kit::View> VZMyBalanceHeader::createLineViewWithFrame(const kit::Rect& frame) {
  return vzview::filled(frame, colorWithHex(kLineColor));
}

// Without a block a tap does nothing. Only the recharge button is compared; a different sender
// counts as 1.
void VZMyBalanceHeader::buttonClicked(const kit::Button& sender) {
  if (!balanceOperation_) return;
  balanceOperation_(&sender == button_rechargeable_.get() ? 0 : 1);
}

void VZMyBalanceHeader::setMyBalanceFrom(const nlohmann::json& value) {
  setMyBalance(lq::convert::integerOf(value).value_or(0));
}

void VZMyBalanceHeader::setMyBalance(int64_t fen) {
  myBalance_ = fen;
  const std::string text = vzmoney::yuanText(fen);
  const double w = frame().width();
  // Measured on the final text, so the frames take their end position at once while the digits
  // still count.
  const double length = VZStringUtil::getLabelLength(text, moneyLabel_->font(), kMoneyHeight);
  // The 9 is half of kLogoGap, which centres sign and amount as a pair. With w 320 and a text 100
  // wide, the amount starts at 119 and the sign at 101, and the span from 101 to 219 has its
  // middle at 160.
  moneyLabel_->setFrame({(w - length) / 2 + 9, kMoneyY, length + 100, kMoneyHeight});
  const auto logo = moneyLogoL_->frame();
  moneyLogoL_->setFrame({moneyLabel_->frame().x() - kLogoGap, logo.y(), logo.width(), logo.height()});
  moneyLabel_->countFromCurrentValueTo(fen, kCountDuration);
}
