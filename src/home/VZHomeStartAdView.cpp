/*
 * Runs the start-up overlay from building its picture and skip button to taking itself off the
 * window. initWithFrame builds the views, and showAdView must come afterwards, since it fills them
 * and schedules leaveAnimation. The timed exit, a tap and a skip each fade the view and then meet
 * in finish, while a removal from outside reaches it through didMoveToWindow. finished_ lets just
 * the first of these through.
 */
#include "home/VZHomeStartAdView.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "home/VZStartAdObject.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "ui/VZRoutes.h"
#include "umeng/MobClick.h"

VZHomeStartAdView::~VZHomeStartAdView() {
  kit::RunLoop::main().cancelPerforms(this);
}

void VZHomeStartAdView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setUpAdViews();
}

std::shared_ptr<kit::Window> VZHomeStartAdView::mainWindow() {
  return VZRoutes::mainWindow();
}

void VZHomeStartAdView::setUpAdViews() {
  const kit::Rect screen = kit::Screen::main().bounds();
  const double W = screen.width(), H = screen.height();
  setBackgroundColor(kit::Color::hex(0xF2F2F2));
  setUserInteractionEnabled(true);

  startImageView_ = kit::make<kit::ImageView>();
  startImageView_->initWithFrame({0, 0, W, H});
  startImageView_->setUserInteractionEnabled(true);
  startImageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  addSubview(startImageView_);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The handlers are stored by views that this view owns, so a strong reference in them would form
  // a cycle and the overlay would never be freed.
  std::weak_ptr<VZHomeStartAdView> weak = self<VZHomeStartAdView>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto view = weak.lock()) view->adAction();
  });
  startImageView_->addGestureRecognizer(tap);

  skipButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  skipButton_->initWithFrame({W - 52 - 15, 35, 54, 23});
  skipButton_->setBackgroundColor(kit::Color::blackColor());
  skipButton_->setAlpha(0.3);
  skipButton_->layer()->setCornerRadius(10);
  skipButton_->setTitle("跳过", kit::ControlStateNormal);
  skipButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  skipButton_->titleLabel()->setFont(vzfont::appFont(13));
  skipButton_->setContentEdgeInsets({0, -10, 0, 0});
  skipButton_->addTarget(
      this,
      [weak] {
        if (auto view = weak.lock()) view->skipAction();
      },
      kit::ControlEventTouchUpInside);
  addSubview(skipButton_);

  // Centred by height: (23 - 16) / 2 puts the arrow 3.5 points from the top.
  auto arrow = vzview::picture({33, (skipButton_->frame().height() - 16) / 2, 16, 16},
                               kit::Image::imageNamed("rightArrowWhite"));
  skipButton_->addSubview(arrow);
}

void VZHomeStartAdView::showAdView() {
  double displayTime = kAdDisplayTime;
  auto ad = VZStartAdObject::defaultAdObject();
  if (ad->isFinished() && ad->adImage()) {
    MobClick::event("start_ad_show");
    startImageView_->setImage(ad->adImage());
  } else {
    skipButton_->setHidden(true);
    displayTime = kLaunchImageDisplayTime;
    startImageView_->setContentMode(kit::ContentMode::ScaleToFill);
    startImageView_->setImage(
        resourceImage(kit::Screen::main().hasPixelSize(640, 960) ? "Default@2x" : "Default-568h@2x", "png"));
  }

  if (auto window = mainWindow()) {
    window->addSubview(self<VZHomeStartAdView>());
  }
  // The task owns the overlay until it runs or is cancelled, so the sequence goes on even if no
  // window was found above.
  auto strong = self<VZHomeStartAdView>();
  timedStep_ = kit::RunLoop::main().performAfter(
      displayTime, [strong] { strong->leaveAnimation(); }, this, "leave");
}

void VZHomeStartAdView::leaveAnimation() {
  timedStep_ = 0;
  if (finished_) return;
  const kit::Rect screen = kit::Screen::main().bounds();
  const double W = screen.width(), H = screen.height();
  // The picture grows by 400 points in height and by 128000 / H in width, half on each side. On a
  // 320 by 568 screen that is about 225, giving 545 by 968, the same proportions as before. The
  // test avoids dividing by zero.
  const double grow = H > 0 ? 128000 / H : 0;
  auto strong = self<VZHomeStartAdView>();
  kit::View::animateWithDuration(
      3.0, 0, kit::ViewAnimationOptionCurveEaseInOut,
      [strong, W, H, grow] {
        strong->skipButton_->setAlpha(0);
        strong->startImageView_->setFrame({-grow / 2, -200, W + grow, H + 400});
      },
      nullptr);
  // The fade waits one second and lasts one, so finish runs about two seconds in, while the
  // three-second zoom is still going.
  kit::View::animateWithDuration(
      1.0, 1.0, kit::ViewAnimationOptionCurveLinear, [strong] { strong->setAlpha(0); },
      [strong](bool finished) {
        if (finished) strong->finish();
      });
}

void VZHomeStartAdView::adAction() {
  auto strong = self<VZHomeStartAdView>();
  kit::View::animateWithDuration(
      0.25, [strong] { strong->setAlpha(0); },
      [strong](bool finished) {
        if (finished) strong->finish();
      });
  // Called as soon as the fade is started, so the delegate can react to the tap without waiting
  // for finishedAd.
  if (auto d = delegate()) d->clickStartAd();
}

void VZHomeStartAdView::skipAction() {
  auto strong = self<VZHomeStartAdView>();
  kit::View::animateWithDuration(
      0.2, [strong] { strong->setAlpha(0); },
      [strong](bool finished) {
        if (finished) strong->finish();
      });
}

void VZHomeStartAdView::didMoveToWindow() {
  kit::View::didMoveToWindow();
  if (window()) {
    shownInWindow_ = true;
  } else if (shownInWindow_) {
    // Taken off the window by anyone: the timed step stops and the delegate hears the end.
    finish();
  }
}

void VZHomeStartAdView::finish() {
  if (finished_) return;
  // Set before removeFromSuperview, because that call leads back here through didMoveToWindow and
  // must find the work done.
  finished_ = true;
  if (timedStep_) kit::RunLoop::main().cancel(timedStep_);
  timedStep_ = 0;
  // Removal may drop the last owner, and the delegate call below still needs this object.
  auto keep = self<VZHomeStartAdView>();
  removeFromSuperview();
  if (auto d = delegate()) d->finishedAd();
}
