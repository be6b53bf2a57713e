/*
 * Builds and runs a bottom sheet that asks where a picture should come from. The construction step
 * lays out a dimming view and a panel that start out invisible, and show() and slideOut() then
 * animate that same pair in and out. Both source buttons go through a permission check first, and
 * their delegate call is handed to slideOut() as the work to do at the end. Cancel and a tap on
 * the dimmed area share one path that starts the slide and reports without waiting for it. The
 * delegate is held weakly and locked at the moment of each call, so one that has gone is skipped.
 */
#include "ui/photo/VZSelectImageTypeView.h"

#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "kit/views/Layer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"

namespace {

void showRefusal(const std::string& title, const std::string& message) {
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle(title, message, {}, std::string("确定"), {});
  alert->show();
}

}  // namespace

void VZSelectImageTypeView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const kit::Rect screen = kit::Screen::main().bounds();
  const double w = screen.size.width, h = screen.size.height;
  // The sheet owns the views and the views own these handlers, so a strong pointer here would form
  // a cycle and keep the sheet alive for good.
  auto weak = weakSelf<VZSelectImageTypeView>();

  // The 0.7 lies in the colour while the view's own alpha starts at 0, so fading that alpha to 1
  // in show() ends at a 70% black.
  blackBackView_ = vzview::filled({0, 0, w, h}, kit::Color{0, 0, 0, 0.7});
  blackBackView_->setAlpha(0);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto view = weak.lock()) view->tapRemoveView();
  });
  blackBackView_->addGestureRecognizer(tap);
  addSubview(blackBackView_);

  // The panel starts just under the bottom edge. On a screen 568 points high it lies at y 568, and
  // show() brings it up to 568 - 198 = 370.
  whiteBackView_ = vzview::filled({0, h, w, kPanelHeight}, kit::Color::hex(0xF2F2F2));
  addSubview(whiteBackView_);

  // Makes a button 25 points in from both sides and adds it to the panel, so the panel must exist
  // by now. The handler copies the weak pointer and the member pointer, since it outlives this
  // method.
  auto make = [&](const char* title, double y, double height, void (VZSelectImageTypeView::*action)()) {
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame(kit::Rect{25, y, w - 50, height});
    button->layer()->setCornerRadius(5);
    button->setTitle(std::string(title), kit::ControlStateNormal);
    button->titleLabel()->setFont(vzfont::appFont(15));
    button->addTarget(
        this,
        [weak, action] {
          if (auto view = weak.lock()) ((*view).*action)();
        },
        kit::ControlEventTouchUpInside);
    whiteBackView_->addSubview(button);
    return button;
  };
  auto plain = [](const std::shared_ptr<kit::Button>& button) {
    button->setBackgroundColor(kit::Color::whiteColor());
    button->layer()->setBorderWidth(0.5);
    button->layer()->setBorderColor(kit::Color::hex(0xE5E5E5));
    button->setTitleColor(kit::Color::hex(0x333333), kit::ControlStateNormal);
  };
  // The rows fill the 198-point panel from the top: camera 25 to 65, album 75 to 115, cancel 130
  // to 171, which leaves 27 points below. Changing a height or offset means checking kPanelHeight
  // too.
  cameraButton_ = make("拍照", 25, 40, &VZSelectImageTypeView::camera);
  plain(cameraButton_);
  albumButton_ = make("从手机相册选择", 75, 40, &VZSelectImageTypeView::album);
  plain(albumButton_);
  cancleButton_ = make("取消", 130, 41, &VZSelectImageTypeView::tapRemoveView);
  cancleButton_->setBackgroundColor(kit::Color::hex(0xFF4770));
  cancleButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
}

std::shared_ptr<VZSelectImageTypeView> VZSelectImageTypeView::showWithDelegate(
    std::weak_ptr<VZSelectImageTypeViewDelegate> delegate) {
  auto sheet = kit::make<VZSelectImageTypeView>();
  sheet->initWithFrame(kit::Screen::main().bounds());
  sheet->setDelegate(std::move(delegate));
  sheet->show();
  return sheet;
}

void VZSelectImageTypeView::show() {
  auto window = kit::Window::keyWindow();
  // Without a key window the sheet is never attached, yet showWithDelegate() still returns it, so
  // a non-null result doesn't prove that it is on screen.
  if (!window) return;
  window->addSubview(self<VZSelectImageTypeView>());
  const double h = kit::Screen::main().bounds().size.height;
  auto black = blackBackView_;
  auto white = whiteBackView_;
  kit::View::animateWithDuration(kSlideDuration, [black, white, h] {
    black->setAlpha(1);
    kit::Rect frame = white->frame();
    frame.origin.y = h - kPanelHeight;
    white->setFrame(frame);
  });
}

void VZSelectImageTypeView::slideOut(std::function<void()> then) {
  const double h = kit::Screen::main().bounds().size.height;
  auto keep = self<VZSelectImageTypeView>();  // the sheet lives until it has left
  auto black = blackBackView_;
  auto white = whiteBackView_;
  kit::View::animateWithDuration(
      kSlideDuration, 0, 0,
      [black, white, h] {
        kit::Rect frame = white->frame();
        // Ends 20 points lower than where the panel started, fully clear of the screen.
        frame.origin.y = h + 20;
        white->setFrame(frame);
        black->setAlpha(0);
      },
      [keep, black, then = std::move(then)](bool) {
        black->removeFromSuperview();
        keep->removeFromSuperview();
        if (then) then();
      });
}

void VZSelectImageTypeView::backAnimator() {
  slideOut(nullptr);
}

void VZSelectImageTypeView::hide() {
  backAnimator();
}

bool VZSelectImageTypeView::refusesCamera() {
  // Just an outright denial refuses. Any other status, such as one not yet determined, lets the
  // choice go ahead. Before system 7 the status isn't read at all, because the version test comes
  // first.
  if (!vzsystem::isSystem7OrLater() ||
      kit::CaptureDevice::authorizationStatusForMediaType(kit::kMediaTypeVideo) != kit::AuthorizationStatus::Denied)
    return false;
  showRefusal("授权请求", "访问相机需要授权\n\n请在设置-隐私-相机中打开甲漆坊");
  return true;
}

bool VZSelectImageTypeView::refusesPhotos() {
  if (kit::PhotoLibrary::shared().authorizationStatus() != kit::PhotoAuthorizationStatus::Denied) return false;
  // Before system 7 the alert has its title and an empty message.
  showRefusal("访问失败", vzsystem::isSystem7OrLater() ? "访问相册需要授权\n\n请在设置-隐私-照片中打开甲漆坊" : "");
  return true;
}

void VZSelectImageTypeView::camera() {
  if (refusesCamera()) return;
  // The block captures the delegate's weak pointer and locks it after the slide, so a delegate
  // destroyed during those 0.3 s is not called.
  slideOut([weak = delegate_] {
    if (auto d = weak.lock()) d->clickCamera();
  });
}

void VZSelectImageTypeView::album() {
  if (refusesPhotos()) return;
  slideOut([weak = delegate_] {
    if (auto d = weak.lock()) d->clickAlbum();
  });
}

void VZSelectImageTypeView::tapRemoveView() {
  // This only starts the slide, so the delegate hears of the dismissal while the sheet is still in
  // the window, unlike with the two source buttons.
  hide();
  if (auto d = delegate()) d->didTapRemoveView();
}
