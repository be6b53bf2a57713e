/*
 * Builds the bar under a post in one pass: a blurred backdrop, a hairline on top and four buttons
 * made from a table. Each table entry ties a tap method, the field that keeps the icon and an
 * image name together. A tap runs its method, which passes it to the delegate if there still is
 * one.
 */
#include "ui/post/VZContentTabBar.h"

#include <cmath>

#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "kit/views/VisualEffectView.h"
#include "ui/controls/VZFeedViews.h"

void VZContentTabBar::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const auto me = self<kit::View>();
  const double h = frame.size.height;
  // The background is made fully transparent so that the blur, put at the bottom of the view
  // order, shows through.
  if (vzsystem::isSystem7OrLater()) {
    setBackgroundColor(kit::Color::white(1, 0));
    auto blur = kit::make<kit::VisualEffectView>();
    blur->initWithEffect(kit::BlurEffect::effectWithStyle(kit::BlurEffectStyle::ExtraLight));
    blur->setFrame(bounds());
    blur->setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
    insertSubview(blur, 0);
  }
  // Widths come from the screen, not the frame, and are rounded down: 375 gives 93 each, which
  // leaves 3 points free on the right.
  const double w = std::floor(kit::Screen::main().bounds().size.width / 4);
  vzfeed::strip(me, {0, 0, frame.size.width, 0.5}, 0xDFDFDF);
  struct Slot {
    void (VZContentTabBar::*action)();
    std::shared_ptr<kit::ImageView> VZContentTabBar::*icon;
    const char* image;
  };
  // The order sets the position on screen, and the tests for i == 0 below rely on like being
  // first.
  const Slot slots[] = {{&VZContentTabBar::likeBtnClick, &VZContentTabBar::likeBtnImage_, "3tagDetailLike"},
                        {&VZContentTabBar::discussBtnClick, &VZContentTabBar::commentBtnImage_, "3tagDetailComment"},
                        {&VZContentTabBar::collectBtnClick, &VZContentTabBar::collectBtnImage_, "3tagDetailCollect"},
                        {&VZContentTabBar::shareBtnClick, &VZContentTabBar::shareBtnImage_, "3tagDetailShare"}};
  // Centres a 21-point icon in its button: for a width of 93 it starts at 36.
  const double iconX = std::floor((w - 21) / 2);
  for (size_t i = 0; i < 4; ++i) {
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({w * static_cast<double>(i), 0, w, i == 0 ? h : 40});
    // Copied out of the table because the table is local and the handler runs long after it is
    // gone.
    const auto action = slots[i].action;
    button->addTarget(
        this, std::function<void()>(kit::guard(weakSelf<VZContentTabBar>(), [this, action] { (this->*action)(); })),
        kit::ControlEventTouchUpInside);
    auto icon = vzfeed::child<kit::ImageView>(button, {iconX, (h - 35) / 2, 21, 35});
    icon->setContentMode(kit::ContentMode::ScaleAspectFit);
    icon->setImage(vzscreenscale::scaledResource(slots[i].image));
    this->*slots[i].icon = icon;
    addSubview(button);
    if (i == 0) likeBtn_ = button;
  }
}

void VZContentTabBar::likeBtnClick() {
  if (auto d = delegate()) d->onContentLikeClick();
}

void VZContentTabBar::discussBtnClick() {
  if (auto d = delegate()) d->onContentDiscussClick();
}

void VZContentTabBar::collectBtnClick() {
  if (auto d = delegate()) d->onContentCollectClick();
}

void VZContentTabBar::shareBtnClick() {
  if (auto d = delegate()) d->onContentShareClick();
}
