/*
 * Makes the pieces of a floating form and plays its entrance. The makers return views that are not
 * yet attached, so the caller adds them and decides their order. The dimming layer comes out
 * transparent and stays so until springIn() raises its alpha, while the card starts wherever the
 * caller's frame puts it. Actions are registered with the owner view as their target, and the
 * callers pass closures that capture the owner weakly.
 */
#include "ui/popups/VZFloatingCard.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "lq/views/SpringAnimation.h"

namespace vzfloatingcard {

namespace {

// Holds what the cancel and confirm buttons have in common; the two makers below add just the
// colours and, for cancel, the border.
std::shared_ptr<kit::Button> button(kit::View& owner, const kit::Rect& frame, const std::string& title,
                                    std::function<void()> action) {
  auto b = kit::Button::buttonWithType(kit::ButtonType::Custom);
  b->setFrame(frame);
  b->setTitle(title, kit::ControlStateNormal);
  b->titleLabel()->setFont(vzfont::appFont(14));
  b->layer()->setCornerRadius(2);
  b->addTarget(&owner, std::move(action), kit::ControlEventTouchUpInside);
  return b;
}

}  // namespace

std::shared_ptr<kit::View> dimmer(kit::View& owner, const kit::Rect& bounds, std::function<void()> onTap) {
  // The two alphas multiply: the colour carries 0.6 and the view 0, so raising the view's alpha to
  // 1 gives the intended 60% black.
  auto v = vzview::filled(bounds, kit::Color::blackColor().withAlpha(0.6));
  v->setAlpha(0);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // `onTap` is called without a check, so it must not be an empty function.
  tap->initWithTarget(&owner, [onTap = std::move(onTap)](kit::GestureRecognizer&) { onTap(); });
  v->addGestureRecognizer(tap);
  return v;
}

std::shared_ptr<kit::View> card(const kit::Rect& frame, double cornerRadius) {
  auto v = vzview::filled(frame, kit::Color::whiteColor());
  v->layer()->setCornerRadius(cornerRadius);
  return v;
}

std::shared_ptr<kit::Button> cancelButton(kit::View& owner, const kit::Rect& frame, const std::string& title,
                                          std::function<void()> action) {
  auto b = button(owner, frame, title, std::move(action));
  b->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  b->setBackgroundColor(kit::Color::clearColor());
  b->layer()->setBorderWidth(0.5);
  b->layer()->setBorderColor(colorWithHex(0x999999));
  return b;
}

std::shared_ptr<kit::Button> confirmButton(kit::View& owner, const kit::Rect& frame, const std::string& title,
                                           std::function<void()> action) {
  auto b = button(owner, frame, title, std::move(action));
  b->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  b->setBackgroundColor(colorWithHex(0xFF4770));
  return b;
}

void springIn(kit::View& dimmer, kit::View& card, const std::string& springKey) {
  kit::View::animateWithDuration(0.3, [&] { dimmer.setAlpha(1); });
  const kit::Size s = kit::Screen::main().bounds().size;
  auto spring = lq::SpringAnimation::animationWithPropertyNamed("center");
  // The target is in the coordinates of the card's superview, so the card lands in the middle of
  // the screen only if that superview starts at the screen's top left corner.
  spring->setToValue(kit::Point{s.width / 2, s.height / 2});
  spring->setSpringBounciness(8);
  spring->setSpringSpeed(11);
  lq::addAnimation(card, spring, springKey);
}

}  // namespace vzfloatingcard
