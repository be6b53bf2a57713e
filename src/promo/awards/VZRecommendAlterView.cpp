/*
 * Builds the popup's views in one pass, shows them over the main window and takes them away again.
 * The message is measured first, since the panel's height and the button row follow from it. Send
 * and cancel first tell the delegate and then join the dimmer's tap in one closing method, which
 * lets only its first call through. An instance therefore serves for one opening: the closing flag
 * is never cleared.
 */
#include "promo/awards/VZRecommendAlterView.h"

#include <algorithm>
#include <limits>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "kit/views/Window.h"
#include "lq/views/SpringAnimation.h"
#include "ui/VZRoutes.h"
#include "ui/popups/VZFloatingCard.h"

namespace {

constexpr double kButtonWidth = 106, kButtonHeight = 35, kSide = 18;

kit::Size screenSize() {
  return kit::Screen::main().bounds().size;
}

}  // namespace

void VZRecommendAlterView::initWithFrame(const kit::Rect& frame, const std::string& message) {
  kit::View::initWithFrame(frame);
  // Has to be stored before the views are built, because the panel's height is measured from it.
  message_ = message;
  setUpRecommendView();
}

void VZRecommendAlterView::setUpRecommendView() {
  const kit::Size s = screenSize();
  auto weak = weakSelf<VZRecommendAlterView>();

  blackView_ = vzfloatingcard::dimmer(*this, {0, 0, s.width, s.height}, [weak] {
    if (auto self = weak.lock()) self->removeSelfTap();
  });
  addSubview(blackView_);

  // The measuring width is the label's real one: the panel is the screen less 58, and the label
  // loses 18 more on each side, which makes 94.
  const double measured =
      VZStringUtil::getSizeWith(message_, vzfont::appFont(13), {s.width - 94, std::numeric_limits<double>::max()})
          .height;
  // A long tip stops the panel from growing: a text 200 high counts as 90 and gives a panel of
  // 242, while one of 40 gives 192.
  const double tip = std::min(measured, kTipCap);
  backViewHeight_ = tip + kPanelExtra;
  // Starts with its top at the screen's lower edge, out of sight, until show() springs it in.
  backView_ = vzfloatingcard::card({29, s.height, s.width - 58, backViewHeight_}, 2.5);
  addSubview(backView_);
  const double w = backView_->frame().width(), h = backViewHeight_;

  phoneTextField_ = kit::make<kit::TextField>();
  phoneTextField_->initWithFrame({kSide, 29, w - 2 * kSide, 35});
  phoneTextField_->setBackgroundColor(colorWithHex(0xEAEAEA));
  phoneTextField_->layer()->setCornerRadius(2.5);
  phoneTextField_->setPlaceholder("请输入好友手机号");
  phoneTextField_->setFont(vzfont::appFont(15));
  phoneTextField_->setTextColor(colorWithHex(0x333333));
  phoneTextField_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  phoneTextField_->setReturnKeyType(kit::ReturnKeyType::Send);
  phoneTextField_->setKeyboardType(kit::KeyboardType::NumberPad);
  // A weak pointer, since the popup owns the field and a strong one back would tie the two
  // together for good.
  phoneTextField_->setDelegate(std::weak_ptr<kit::TextFieldDelegate>(self<VZRecommendAlterView>()));
  auto indent = vzview::filled({0, 0, 10, 30}, kit::Color::clearColor());
  phoneTextField_->setLeftView(indent);
  phoneTextField_->setLeftViewMode(kit::TextFieldViewMode::Always);
  backView_->addSubview(phoneTextField_);

  // The height comes to the tip plus 12. For a tip of 40 the panel is 192, the label runs from 82
  // to 134, and the buttons start at 149. A tip beyond the cap is clipped.
  tipsLabel_ = vzlabel::clear({kSide, phoneTextField_->frame().maxY() + 18, w - 2 * kSide, h - 140}, 13, 0x333333);
  tipsLabel_->setText(message_);
  tipsLabel_->setNumberOfLines(0);
  tipsLabel_->setClipsToBounds(true);
  backView_->addSubview(tipsLabel_);

  const double buttonY = h - 8 - kButtonHeight;
  cancleButton_ = vzfloatingcard::cancelButton(*this, {kSide, buttonY, kButtonWidth, kButtonHeight}, "取消", [weak] {
    if (auto self = weak.lock()) self->cancleAction();
  });
  cancleButton_->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  cancleButton_->layer()->setCornerRadius(2.5);
  backView_->addSubview(cancleButton_);
  sendButton_ = vzfloatingcard::confirmButton(*this, {w - kSide - kButtonWidth, buttonY, kButtonWidth, kButtonHeight},
                                              "发送", [weak] {
                                                if (auto self = weak.lock()) self->sendAction();
                                              });
  sendButton_->layer()->setCornerRadius(2.5);
  backView_->addSubview(sendButton_);
}

std::shared_ptr<kit::Window> VZRecommendAlterView::mainWindow() {
  return VZRoutes::mainWindow();
}

void VZRecommendAlterView::show() {
  auto window = mainWindow();
  // Without a main window the popup is not attached and nothing appears.
  if (!window) return;
  window->addSubview(self<VZRecommendAlterView>());
  vzfloatingcard::springIn(*blackView_, *backView_, kSpringKey);
}

bool VZRecommendAlterView::textFieldShouldBeginEditing(kit::TextField&) {
  // A spring still running would compete with the move below for the panel's position.
  lq::removeAllAnimations(*backView_);
  const kit::Size s = screenSize();
  // Centres the panel 60 points above the middle to make room for the keyboard: at 224 on a screen
  // 568 high.
  kit::View::animateWithDuration(0.25, [&] { backView_->setCenter({s.width / 2, s.height / 2 - kEditingRaise}); });
  return true;
}

bool VZRecommendAlterView::textFieldShouldReturn(kit::TextField&) {
  sendAction();
  return true;
}

void VZRecommendAlterView::sendAction() {
  // The delegate may drop the last outside reference to the popup; this one keeps it alive until
  // the method ends.
  auto keep = self<VZRecommendAlterView>();
  if (delegate_) delegate_->clickSendButtonWith(phoneTextField_->text());
  // Closes whatever the delegate answered, so a rejected number closes the popup too.
  removeSelfTap();
}

void VZRecommendAlterView::cancleAction() {
  auto keep = self<VZRecommendAlterView>();
  if (delegate_) delegate_->clickCancleButton();
  removeSelfTap();
}

void VZRecommendAlterView::removeSelfTap() {
  // Lets a second tap during the slide pass without starting another one.
  if (closing_) return;
  closing_ = true;
  if (phoneTextField_->isEditing()) phoneTextField_->resignFirstResponder();
  lq::removeAllAnimations(*backView_);
  const kit::Size s = screenSize();
  auto weak = weakSelf<VZRecommendAlterView>();
  kit::View::animateWithDuration(
      0.32,
      [&] {
        backView_->setFrame({29, s.height, s.width - 58, backViewHeight_});
        blackView_->setAlpha(0);
      },
      [weak](bool) {
        // Runs the cleanup without looking at the finished flag, so an interrupted slide still
        // takes the popup away. Dropping the delegate here ends the popup's hold on its owner.
        if (auto self = weak.lock()) {
          self->removeFromSuperview();
          self->delegate_.reset();
        }
      });
}
