/*
 * Shows a full-screen sheet with the date and three entries, for the album, the camera and the
 * order share, over a blurred picture. The picture lies in the controller's own view, but the
 * layer with the controls lies on the key window and has to be taken off by hand. The sheet ends
 * in one of two ways: backAnimator drops the entries and returns to the previous tab, while
 * fadeOut clears the layer for the screen an entry opens. closings_ and closingDone_ make sure
 * that a closing is completed once, although an animation and a timer both report its end.
 */
#include "publish/VZPostController.h"

#include <algorithm>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/NSDate+Extend.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Clock.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationBar.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "lq/ImageBlur.h"
#include "lq/views/SpringAnimation.h"
#include "service/VZInterface.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"
#include "ui/base/VZTPNVController.h"
#include "ui/photo/VZSelectImageTypeView.h"
#include "ui/routes/VZPhotoRoutes.h"
#include "ui/routes/VZTryonRoutes.h"
#include "umeng/MobClick.h"

namespace {

constexpr double kFall = 0.2;
// Delay between neighbouring entries, in seconds: they spring up at 0, 0.05 and 0.1.
constexpr double kStagger = 0.05;
constexpr double kBlurRadius = 10;
constexpr double kBounciness = 7;
constexpr double kSpeed = 10;

kit::Size screenSize() {
  return kit::Screen::main().bounds().size;
}

// Takes just the x from its argument, which is why callers pass zeros for the rest. The result
// lies 20 points below the screen's bottom edge, the height at which the entries also start.
kit::Rect lowered(const kit::Rect& f) {
  return {f.origin.x, screenSize().height + 20, VZPostController::kButtonWidth, VZPostController::kButtonHeight};
}

}  // namespace

VZPostController::~VZPostController() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  // The window holds the layer too, so without this it would stay on screen after the controller
  // has gone.
  if (backView_) backView_->removeFromSuperview();
}

double VZPostController::gap() {
  // What the two margins and three buttons leave of the width is shared by the two gaps between
  // the buttons.
  return (screenSize().width - 2 * kMargin - 3 * kButtonWidth) / 2;
}

kit::ImagePtr VZPostController::sheetImage(const std::string& name) {
  return vzscreenscale::scaledResource(name);
}

void VZPostController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  const kit::Size s = screenSize();
  auto weak = weakSelf<VZPostController>();
  kit::Application::sharedApplication().setStatusBarHidden(true);
  auto& center = kit::NotificationCenter::defaultCenter();
  // Drops earlier registrations, so that loading the view again does not make a handler run twice.
  center.removeObserver(this);
  center.addObserver(this, "ApplicationOpenExternal",
                     kit::guard(weak, [this](const kit::Notification&) { tapRemoveView(); }));

  blurImageView_ = kit::make<kit::ImageView>();
  blurImageView_->initWithFrame({0, 0, s.width, s.height});
  blurImageView_->setBackgroundColor(kit::Color::clearColor());
  blurImageView_->setUserInteractionEnabled(true);
  // Without a picture the view stays clear and the layer's translucent fill alone covers what is
  // behind.
  if (blurImage_) blurImageView_->setImage(lq::applyBlur(*blurImage_, kBlurRadius, kit::Color::clearColor(), 1));
  blurImageView_->setAlpha(0);
  view()->addSubview(blurImageView_);

  backView_ = vzview::filled({0, 0, s.width, s.height}, kit::Color::white(0.9453125, 0.7));
  backView_->setAlpha(0);
  // On the window the layer lies above the controller's view, including the blurred picture.
  if (auto window = kit::Window::keyWindow()) window->addSubview(backView_);

  // Must come before getDate, which fills the labels made here.
  createDateView();
  getDate();
  kit::View::animateWithDuration(kFadeIn, [this] {
    backView_->setAlpha(1);
    blurImageView_->setAlpha(1);
  });

  tap_ = kit::make<kit::TapGestureRecognizer>();
  tap_->initWithTarget(this, kit::guard(weak, [this](kit::GestureRecognizer&) { tapRemoveView(); }));
  // Off until the last entry has started. A closing begun by a tap before that would stop the
  // springs already running, but the delayed ones would still start and lift their entries again.
  // The cancel button waits for the same reason.
  tap_->setEnabled(false);
  backView_->addGestureRecognizer(tap_);

  // Makes an entry just below the screen and wires it to a method of the sheet. An entry's x is
  // taken from the frame of the one before, so they must be made from left to right.
  auto entry = [&](double x, const char* image, void (VZPostController::*action)()) {
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({x, s.height + 20, kButtonWidth, kButtonHeight});
    button->setImage(sheetImage(image), kit::ControlStateNormal);
    button->addTarget(this, std::function<void()>(kit::guard(weak, [this, action] { (this->*action)(); })),
                      kit::ControlEventTouchUpInside);
    backView_->addSubview(button);
    return button;
  };
  albumButton_ = entry(kMargin, "3_1tagAlbum", &VZPostController::onClickFromAlbum);
  cameraButton_ = entry(albumButton_->frame().maxX() + gap(), "3_1tagCamera", &VZPostController::onClickTakePhoto);
  shareButton_ = entry(cameraButton_->frame().maxX() + gap(), "3_1tagOrderShare", &VZPostController::gotoOrderShare);

  auto bar = vzview::filled({0, s.height - kBarHeight, s.width, kBarHeight}, colorWithHex(0xFFFFFF));
  // Index 0 puts the bar behind the entries and the date labels already on the layer.
  backView_->insertSubview(bar, 0);
  cancleButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  cancleButton_->setFrame({(s.width - 16) / 2, (kBarHeight - 16) / 2, 16, 16});
  cancleButton_->setImage(sheetImage("3_1tagPostCancle"), kit::ControlStateNormal);
  cancleButton_->addTarget(this, std::function<void()>(kit::guard(weak, [this] { tapRemoveView(); })),
                           kit::ControlEventTouchUpInside);
  cancleButton_->setEnabled(false);
  bar->addSubview(cancleButton_);

  // The entries spring up one after another; the layer takes taps once the last has started.
  auto springUp = [](const std::shared_ptr<kit::Button>& button, const char* key) {
    auto spring = lq::SpringAnimation::animationWithPropertyNamed("center");
    // The spring moves the centre, so half the button height is added: the top edge comes to rest
    // kRestFromBottom above the screen's bottom edge. The x stays as it is.
    spring->setToValue(kit::Point{button->center().x, screenSize().height - kRestFromBottom + kButtonHeight / 2});
    spring->setSpringBounciness(kBounciness);
    spring->setSpringSpeed(kSpeed);
    lq::addAnimation(*button, spring, key);
  };
  springUp(albumButton_, "changeAlbumFrame");
  // A strong reference, because the delayed blocks use the sheet's buttons and must find them
  // alive.
  auto self = this->self<VZPostController>();
  kit::RunLoop::main().performAfter(kStagger, [self, springUp] { springUp(self->cameraButton_, "changePhotoFrame"); });
  kit::RunLoop::main().performAfter(2 * kStagger, [self, springUp] {
    springUp(self->shareButton_, "changeShareFrame");
    self->tap_->setEnabled(true);
    self->cancleButton_->setEnabled(true);
  });

  center.addObserver(this, "ChangeTabNotificationName",
                     kit::guard(weak, [this](const kit::Notification&) { changeTab(); }));
}

// The labels are placed from one another. The month takes y 65 to 80, the year starts at 65 + 15 +
// 1 = 81 and the slogan at 81 + 15 + 5 = 101. The day starts 8 points before the month's frame
// ends.
void VZPostController::createDateView() {
  monthLabel_ = vzlabel::clear({kMargin, 65, 40, 15}, 14, 0x999999);
  const kit::Rect month = monthLabel_->frame();
  yearLabel_ = vzlabel::clear({month.origin.x, month.maxY() + 1, 40, 15}, 12, 0x999999);
  dayLabel_ = vzlabel::clear({month.maxX() - 8, month.origin.y, 60, 30}, 32, 0x666666);
  const kit::Rect year = yearLabel_->frame();
  auto slogan = vzlabel::clear({year.origin.x, year.maxY() + 5, screenSize().width - 30, 20}, 13, 0x777777);
  slogan->setText("甲漆坊 · 指尖生花");
  for (const auto& label : {monthLabel_, yearLabel_, dayLabel_, slogan}) backView_->addSubview(label);
}

void VZPostController::getDate() {
  // The clock is read once, so that the three labels belong to the same day even around midnight.
  const DateComponents today = components(kit::Clock::current().date());
  monthLabel_->setText(VZStringUtil::getEnglishMonthWithNumberMonth(today.month));
  yearLabel_->setText(std::to_string(today.year));
  dayLabel_->setText(std::to_string(today.day));
}

void VZPostController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入发帖页面");
  MobClick::event("add_showbutton");
}

void VZPostController::viewDidDisappear(bool animated) {
  VZBaseVC::viewDidDisappear(animated);
  MobClick::endLogPageView("离开发帖页面");
}

void VZPostController::goBack() {
  changeTab();
}

// Switches the tab at once, with no animation; backAnimator gets here after its falls.
void VZPostController::changeTab() {
  VZRoutes::selectPreviousTab();
}

void VZPostController::tapRemoveView() {
  backAnimator();
}

void VZPostController::stopSprings() {
  for (const auto& button : {albumButton_, cameraButton_, shareButton_})
    if (button) lq::removeAllAnimations(*button);
}

void VZPostController::backAnimator() {
  kit::Application::sharedApplication().setStatusBarHidden(false);
  // Without a layer there is nothing to animate, so the tab changes straight away.
  if (!backView_) {
    changeTab();
    return;
  }
  // A spring still running would go on moving its button against the fall.
  stopSprings();
  auto self = this->self<VZPostController>();
  kit::View::animateWithDuration(
      kFall, 0, 0,
      [self] {
        self->shareButton_->setFrame(lowered({self->cameraButton_->frame().maxX() + gap(), 0, 0, 0}));
      },
      nullptr);
  kit::View::animateWithDuration(
      kFall, kStagger, 0,
      [self] {
        self->cameraButton_->setFrame(lowered({self->albumButton_->frame().maxX() + gap(), 0, 0, 0}));
        self->cancleButton_->setAlpha(0);
      },
      nullptr);
  // The closing goes on when the last fall has run to its end (at once when the entries were
  // already down); a fall cut short by a newer closing leaves it to that one. The run loop keeps
  // the moment too, so that the previous tab is selected exactly kCloseDuration after the
  // closing began, whatever the rounding of the animation's own end; it also keeps the sheet
  // alive until then. Animation completions hold the sheet weakly: the animations live on the
  // sheet's own views.
  const uint64_t closing = ++closings_;
  closingDone_ = false;
  std::weak_ptr<VZPostController> weak = self;
  // The album entry falls last, its delay chosen so that the fall ends at (kCloseDuration - kFall)
  // + kFall = kCloseDuration, the moment of the timer below.
  kit::View::animateWithDuration(
      kFall, kCloseDuration - kFall, 0,
      [self] {
        self->albumButton_->setFrame(lowered({kMargin, 0, 0, 0}));
      },
      [weak, closing](bool finished) {
        auto sheet = weak.lock();
        if (!sheet) return;
        if (finished) {
          sheet->finishClosing(closing);
        } else if (sheet->closings_ == closing) {
          sheet->closingDone_ = true;  // cut short: this closing ends here
        }
      });
  kit::RunLoop::main().performAfter(kCloseDuration, [self, closing] { self->finishClosing(closing); });
}

void VZPostController::finishClosing(uint64_t closing) {
  // Both the album's animation and the timer may come here for one closing; whichever is first
  // does the work and the other returns.
  if (closings_ != closing || closingDone_) return;
  closingDone_ = true;
  // The tab changes before the fade, so that the previous tab is already in place when the layer
  // clears.
  changeTab();
  // The fade holds the views weakly and does not need the sheet: if the tab change releases it,
  // the destructor removes the layer and the blocks find nothing to do.
  std::weak_ptr<kit::View> back = backView_, blur = blurImageView_;
  kit::View::animateWithDuration(
      kLayerFade,
      [back, blur] {
        if (auto v = blur.lock()) v->setAlpha(0);
        if (auto v = back.lock()) v->setAlpha(0);
      },
      [back](bool) {
        if (auto v = back.lock()) v->removeFromSuperview();
      });
}

// Clears the sheet's views and then runs the given block, even if the fade was interrupted. With
// holdWeakly true nothing here keeps the sheet alive, so a block that needs it must check that it
// still exists.
void VZPostController::fadeOut(std::function<void()> then, bool holdWeakly) {
  kit::Application::sharedApplication().setStatusBarHidden(false);
  stopSprings();
  std::weak_ptr<kit::View> back = backView_, blur = blurImageView_;
  kit::View::animateWithDuration(
      kFadeOut,
      [back, blur] {
        if (auto v = back.lock()) v->setAlpha(0);
        if (auto v = blur.lock()) v->setAlpha(0);
      },
      [back, blur, then = std::move(then)](bool) {
        if (auto v = back.lock()) v->removeFromSuperview();
        if (auto v = blur.lock()) v->removeFromSuperview();
        if (then) then();
      });
  // Unless the route asks otherwise, the sheet lives until its fade has ended.
  if (!holdWeakly) kit::RunLoop::main().performAfter(kFadeOut, [keep = self<VZPostController>()] {});
}

void VZPostController::onClickFromAlbum() {
  // Asked before the fade, so that a refusal leaves the sheet open and usable.
  if (VZSelectImageTypeView::refusesPhotos()) return;
  std::weak_ptr<VZPostController> weak = self<VZPostController>();
  fadeOut(
      [weak] {
        // Posting lets the fade's completion return before the library is presented. The sheet is
        // looked up again in the posted block, as it may have gone in between.
        kit::RunLoop::main().post([weak] {
          if (auto sheet = weak.lock()) sheet->goToLibrary();
        });
      },
      false);
}

void VZPostController::goToLibrary() {
  auto nav = VZRoutes::navigationController(VZRoutes::photoLibrary(0, 0, true, false));
  // Presented from the root tab bar controller, since the sheet is on its way out.
  if (auto root = VZRoutes::rootTabBarController()) root->presentViewController(nav, true);
}

void VZPostController::onClickTakePhoto() {
  // Both checks come before fadeOut, so without a camera the tip appears on a sheet that is still
  // there.
  if (!VZRoutes::hasCamera()) {
    showErrorTip(*this, "设备没有摄像头");
    return;
  }
  if (VZSelectImageTypeView::refusesCamera()) return;
  // Unlike the album, the camera does not wait for the fade: it is presented while the layer is
  // still clearing.
  fadeOut({}, false);
  auto nav = kit::make<VZTPNVController>();
  nav->initWithRootViewController(VZRoutes::takePicture(true));
  // From system 7 on, the tint colour applies to the bar's buttons and the bar itself has a colour
  // of its own; up to 6.1 the tint colours the bar.
  if (kit::Device::current().systemVersionNumber() > 6.1) {
    nav->navigationBar()->setBarTintColor(colorWithHex(0xF8F8F8));
  } else {
    nav->navigationBar()->setTintColor(colorWithHex(0xF8F8F8));
  }
  if (auto root = VZRoutes::rootTabBarController()) root->presentViewController(nav, true);
}

void VZPostController::gotoOrderShare() {
  if (!GlobalDataModel::sharedInstance()->isLogin()) {
    kit::Application::sharedApplication().setStatusBarHidden(false);
    // A user who is not logged in gets the usual closing and the login screen; the share page is
    // not opened.
    tapRemoveView();
    showLoginVC(true);
    return;
  }
  std::weak_ptr<VZPostController> weak = self<VZPostController>();
  // The page opens from the fade's completion and needs the sheet to be alive then; if it has been
  // released, nothing is presented.
  fadeOut(
      [weak] {
        auto sheet = weak.lock();
        if (!sheet) return;
        auto nav = VZRoutes::navigationController(VZRoutes::webPage(
            VZRoutes::WebPageOptions{.url = VZInterface::sharedInstance()->getAPIWithKey("onLineShareOrderList"),
                                     .isPresent = true,
                                     .isFromLq = true}));
        if (auto root = VZRoutes::rootTabBarController()) root->presentViewController(nav, true);
      },
      true);
}
