/*
 * Shows a loading view or a short tip on the application's first window and takes it off again. No
 * variable remembers what is up: the window's tagged subviews do, so the functions here must agree
 * on the tags and the window. Both loading views pass through makeHUD and presentLoadingHUD, while
 * tips go through showTipWithCustomView. A loading view stays until something hides it, whereas a
 * tip is given its hiding time as it is shown. The screen passed in matters only for its hooks,
 * which a HUDScreen may override.
 */
#include "foundation/views/UIViewController+HUD.h"

#include "foundation/views/UILabel+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ActivityIndicatorView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Guard.h"
#include "kit/stores/Bundle.h"
#include "kit/views/Layer.h"
#include "lq/views/ProgressHUD.h"

namespace {

// Null while the application has no window; the callers test for that and then do nothing.
std::shared_ptr<kit::Window> hudWindow() {
  auto windows = kit::Window::windows();
  return windows.empty() ? nullptr : windows.front();
}

// The tip on the window while it is shown. A tip already fading out is taken off at once: a text
// given to it would fade with it unseen.
std::shared_ptr<kit::View> shownTip(kit::Window& w) {
  auto tip = w.viewWithTag(kTipViewTag);
  auto hud = std::dynamic_pointer_cast<lq::ProgressHUD>(tip);
  if (!hud || hud->isShowing()) return tip;
  hud->removeFromSuperview();
  return nullptr;
}

// Only prepares the HUD: the caller still has to tag it, add it to the window and show it. Removal
// on hide is switched on here because a tip is never removed by its own timer code, only hidden.
std::shared_ptr<lq::ProgressHUD> makeHUD(const std::shared_ptr<kit::Window>& on,
                                         const std::shared_ptr<kit::View>& content) {
  auto hud = kit::make<lq::ProgressHUD>();
  hud->initWithView(on);
  hud->setRemoveFromSuperViewOnHide(true);
  hud->setMargin(0);
  hud->setCustomView(content);
  hud->setMode(lq::ProgressHUDMode::CustomView);
  return hud;
}

// The loading view's spinner, left of its text.
void addSpinner(kit::View& background) {
  auto spinner = kit::make<kit::ActivityIndicatorView>();
  spinner->initWithActivityIndicatorStyle(kit::ActivityIndicatorViewStyle::White);
  spinner->setFrame({18, 20, 20, 20});
  spinner->startAnimating();
  background.addSubview(spinner);
}

// Puts a loading HUD on the window: twice the window's size, centred on it (so it covers the
// window in any orientation), tagged as the loading view, shown at 0.7 and in front.
void presentLoadingHUD(const std::shared_ptr<kit::Window>& w, const std::shared_ptr<lq::ProgressHUD>& hud) {
  kit::Rect f = hud->frame();
  // A 320 by 480 frame becomes 640 by 960. Centred on (160, 240) it spans x from -160 to 480 and y
  // from -240 to 720, so a 480 by 320 area at the origin is covered too.
  hud->setFrame({f.x(), f.y(), 2 * f.width(), 2 * f.height()});
  hud->setCenter(w->bounds().center());
  hud->setTag(kLoadingViewTag);
  w->addSubview(hud);
  hud->show(true);
  hud->setAlpha(0.7);
  w->bringSubviewToFront(hud);
}

std::shared_ptr<kit::ImageView> imageViewNamed(const std::string& name) {
  auto view = kit::make<kit::ImageView>();
  view->initWithImage(kit::Image::imageNamed(name));
  return view;
}

// Null when nothing under the parent has the tag or when the tagged view is not a label.
std::shared_ptr<kit::Label> hudLabel(kit::View& parent) {
  return std::dynamic_pointer_cast<kit::Label>(parent.viewWithTag(kHUDLabelTag));
}

}  // namespace

void HUDScreen::loadingViewCancle() {
  hidLoadingView();
}

void HUDScreen::didNetworkError(const kit::Error&) {
  hidLoadingView();
}

std::shared_ptr<kit::Window> window(const kit::ViewController&) {
  return hudWindow();
}

bool isLoadingViewExists(const kit::ViewController&) {
  auto w = hudWindow();
  if (!w) return false;
  // The tag alone is not enough: a loading view still on the window at alpha 0 counts as absent.
  auto loading = w->viewWithTag(kLoadingViewTag);
  return loading && loading->alpha() > 0;
}

void showLoadingView(kit::ViewController& screen, const std::optional<std::string>& text) {
  auto w = window(screen);
  // The tag on the window is the lock that keeps a second loading view from being stacked on the
  // first.
  if (!w || w->viewWithTag(kLoadingViewTag)) return;
  // Only a missing text falls back to the localized message; an empty string is a text and is
  // shown as given.
  std::string shown = text.value_or(kit::Bundle::main().localizedString("loadingMessage"));

  auto background = imageViewNamed("tishi_bg1.png");
  background->setAlpha(0.7);
  background->setUserInteractionEnabled(true);
  auto label = customLabelWithFrame({40, 0, 105, 62});
  label->setTag(kHUDLabelTag);
  label->setText(shown);
  label->setFont(vzfont::appFont(14));
  label->setAdjustsFontSizeToFitWidth(true);
  background->addSubview(label);
  addSpinner(*background);

  presentLoadingHUD(w, makeHUD(w, background));
}

// The third argument alone selects this form: passing false still gives the dimmed backdrop, just
// without the close button.
void showLoadingView(kit::ViewController& screen, const std::optional<std::string>& text, bool isCancel) {
  auto w = window(screen);
  if (!w || w->viewWithTag(kLoadingViewTag)) return;
  std::string shown = text.value_or(kit::Bundle::main().localizedString("loadingMessage"));

  auto background = imageViewNamed("tishi_bg2.png");
  background->setUserInteractionEnabled(true);
  auto label = customLabelWithFrame({40, 0, 105, 62});
  label->setTag(kHUDLabelTag);
  label->setText(shown);
  background->addSubview(label);
  addSpinner(*background);
  if (isCancel) {
    auto close = kit::Button::buttonWithType(kit::ButtonType::Custom);
    close->setFrame({125, 0, 50, 60});
    close->setImage(kit::Image::imageNamed("tishi_chacha.png"), kit::ControlStateNormal);
    // The button lives on the window, not on the screen, so it can outlast the screen. A weak
    // reference avoids keeping the screen alive, and if it is gone the tap still hides the loading
    // view.
    std::weak_ptr<kit::ViewController> weakScreen = screen.weakSelf<kit::ViewController>();
    close->addTarget(
        nullptr,
        [weakScreen] {
          if (auto s = weakScreen.lock()) {
            loadingViewCancle(*s);
          } else {
            hidLoadingView();
          }
        },
        kit::ControlEventTouchUpInside);
    background->addSubview(close);
  }

  auto hud = makeHUD(w, background);
  hud->setBackgroundColor(kit::Color{0, 0, 0, 0.6});
  presentLoadingHUD(w, hud);
}

// Hides without animation and removes the view in the same call, so the tag is free at once and a
// showLoadingView straight afterwards is not turned away. A tagged view that is not a ProgressHUD
// is simply removed.
void hidLoadingView() {
  auto w = hudWindow();
  if (!w) return;
  if (auto hud = std::dynamic_pointer_cast<lq::ProgressHUD>(w->viewWithTag(kLoadingViewTag))) {
    hud->hide(false);
    hud->removeFromSuperview();
  } else if (auto other = w->viewWithTag(kLoadingViewTag)) {
    other->removeFromSuperview();
  }
}

void hidLoadingView(const kit::ViewController&) {
  hidLoadingView();
}

// Does not look for an earlier tip: showErrorTip and showSuccessTip deal with that before they
// call it, and a direct caller has to do the same to avoid two views under one tag.
void showTipWithCustomView(kit::ViewController& screen, const std::shared_ptr<kit::View>& view, double duration) {
  auto w = window(screen);
  if (!w) return;
  auto hud = makeHUD(w, view);
  hud->setTag(kTipViewTag);
  // A tip only tells: taps go through it to what it lies over.
  hud->setUserInteractionEnabled(false);
  w->addSubview(hud);
  hud->show(true);
  hud->setAlpha(0.6);
  hud->layer()->setCornerRadius(3);
  hud->setClipsToBounds(true);
  // Hiding is requested right away with the duration as its delay; the removal set up in makeHUD
  // then clears the window.
  hud->hide(true, duration);
  w->bringSubviewToFront(hud);
}

void showErrorTip(kit::ViewController& screen, const std::string& text) {
  auto w = window(screen);
  if (!w) return;
  if (auto tip = shownTip(*w)) {
    // A tip without a label tagged 1000, such as a custom view, stays as it is, and no second tip
    // is made.
    if (auto label = hudLabel(*tip)) label->setText(text);
    return;
  }
  auto background = vzview::picture({0, 0, 174, 68}, kit::Image::imageNamed("tishi_bg3.png"));
  background->layer()->setCornerRadius(3);
  background->setClipsToBounds(true);
  auto label = customLabelWithFrame({15, 0, 144, 68});
  label->setTextAlignment(kit::TextAlignment::Center);
  label->setNumberOfLines(3);
  label->setFont(vzfont::appFont(14));
  label->setTag(kHUDLabelTag);
  label->setTextColor(kit::Color::whiteColor());
  // The frame already centres the label, as 15 + 144 / 2 = 87 is half of 174; this keeps it
  // centred if either size changes.
  label->setCenter(background->bounds().center());
  label->setText(text);
  background->addSubview(label);
  showTipWithCustomView(screen, background, 1.5);
}

void showSuccessTip(kit::ViewController& screen, const std::string& text) {
  auto w = window(screen);
  if (!w) return;
  // Taken off before the new tip goes on, so a later lookup by tag cannot find the old one.
  if (auto tip = w->viewWithTag(kTipViewTag)) tip->removeFromSuperview();
  auto background = imageViewNamed("tishi_bg2.png");
  auto label = customLabelWithFrame({0, 0, 155, 62});
  label->setText(text);
  label->setFont(vzfont::appFont(15));
  label->setTag(kHUDLabelTag);
  background->addSubview(label);
  showTipWithCustomView(screen, background, 1);
}

void showTextTip(kit::ViewController& screen, const std::string& text) {
  auto w = window(screen);
  // The check also removes a tip that is fading out, so such a tip does not cause the text to be
  // dropped.
  if (!w || shownTip(*w)) return;
  showErrorTip(screen, text);
}

void loadingViewCancle(kit::ViewController& screen) {
  // The cast goes across to a separate base class, so it succeeds only for screens that also
  // derive from HUDScreen; the call is virtual and reaches their override.
  if (auto* hud = dynamic_cast<HUDScreen*>(&screen)) {
    hud->loadingViewCancle();
  } else {
    hidLoadingView();
  }
}

void didNetworkError(kit::ViewController& screen, const kit::Error& error) {
  if (auto* hud = dynamic_cast<HUDScreen*>(&screen)) {
    hud->didNetworkError(error);
  } else {
    hidLoadingView();
  }
}
