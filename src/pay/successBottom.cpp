/*
 * Builds a hint line over two picture buttons and forwards their taps to a delegate held weakly.
 * Both buttons share one creation path and one click method, so the tag set in pictureButton is
 * what tells them apart.
 */
#include "pay/successBottom.h"

#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Make.h"
#include "kit/graphics/Image.h"
#include "ui/controls/customDelegate.h"

namespace {
constexpr double kLeft = 15, kHintTop = 18, kHintHeight = 16, kGap = 15, kButtonWidth = 128, kButtonHeight = 30;
}  // namespace

void successBottom::initWithFrame(const kit::Rect& frame) {
  const double w = frame.size.width;
  const double buttonsTop = kHintTop + kHintHeight + kGap;
  // The height passed in is ignored: 18 + 16 + 15 + 30 + 15 gives 94, with the buttons starting at
  // 49.
  kit::View::initWithFrame({frame.origin.x, frame.origin.y, w, buttonsTop + kButtonHeight + kGap});
  vzview::panel(*this);
  hintLabel_ = vzlabel::make({kLeft, kHintTop, w - 2 * kLeft, kHintHeight}, 14, 0x999999);
  hintLabel_->setText("无需苦等短信，直接出示消费券就能消费喽~");
  addSubview(hintLabel_);
  // Each button is centred in its half. At width 320 the inset is 16, so the buttons start at 16
  // and 176.
  const double half = w / 2, inset = (half - kButtonWidth) / 2;
  phoneButton_ = pictureButton(inset, buttonsTop, kPhoneTag, "3tagPayShopPhone@2x.png", "3tagPayShopPhoneHit@2x.png");
  ordersButton_ =
      pictureButton(half + inset, buttonsTop, kOrdersTag, "3tag_checkmygroupNor@2x.png", "3tag_checkmygroup@2x.png");
}

std::shared_ptr<kit::Button> successBottom::pictureButton(double x, double y, long tag, const char* normal,
                                                          const char* highlighted) {
  auto button = kit::make<kit::Button>();
  button->initWithFrame({x, y, kButtonWidth, kButtonHeight});
  button->setTag(tag);
  button->setImage(kit::Image::imageNamed(normal), kit::ControlStateNormal);
  button->setImage(kit::Image::imageNamed(highlighted), kit::ControlStateHighlighted);
  // The button is owned by this view, so a strong capture in its action would form a cycle and
  // keep both alive.
  std::weak_ptr<successBottom> weak = weakSelf<successBottom>();
  button->addTarget(this, kit::Control::Action([weak](kit::Control& sender) {
                      auto self = weak.lock();
                      if (auto* b = dynamic_cast<kit::Button*>(&sender); self && b) self->buttonClick(*b);
                    }),
                    kit::ControlEventTouchUpInside);
  addSubview(button);
  return button;
}

void successBottom::buttonClick(kit::Button& button) {
  // Locking yields null once the delegate is gone, and the tap is then dropped.
  if (auto d = delegate()) d->paySuccessButtonClick(button);
}
