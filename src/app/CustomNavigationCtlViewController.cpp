/*
 * Styles navigation bars and bar buttons when its view loads, then keeps the back gesture and the
 * tab bar in step with transitions. A push or an animated pop-to switches the gesture off before
 * the base class starts the transition, and didShowViewController switches it on again unless the
 * root is alone on the stack. The will-show and did-show calls also bracket the time in which tab
 * buttons ignore taps. These calls arrive because viewDidLoad makes the object its own navigation
 * delegate.
 */
#include "app/CustomNavigationCtlViewController.h"

#include <limits>

#include "app/TesselTabBarController.h"
#include "app/UIViewController+TesselTabBarControllerSupport.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Control.h"
#include "kit/graphics/Color.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "kit/views/PanGestureRecognizer.h"

namespace {

// Does nothing when no tab bar controller is found or it has no bar, so modally presented flows
// can call this too.
void setTabBarTaps(const kit::ViewController& vc, bool enabled) {
  if (auto root = tesselTabBarController(vc); root && root->tabBar())
    root->tabBar()->setButtonsInteractionEnabled(enabled);
}

bool hasPopGesture() {
  return vzsystem::isSystem7OrLater();
}

}  // namespace

void CustomNavigationCtlViewController::initWithRootViewController(const std::shared_ptr<kit::ViewController>& root) {
  kit::NavigationController::initWithRootViewController(root);
}

void CustomNavigationCtlViewController::init() {
  kit::NavigationController::init();
}

void CustomNavigationCtlViewController::initWithNibName(const std::string& nibName, const std::string& bundle) {
  kit::NavigationController::initWithNibName(nibName, bundle);
}

void CustomNavigationCtlViewController::viewDidLoad() {
  kit::NavigationController::viewDidLoad();

  kit::TextAttributes title{.foregroundColor = kit::Color::hex(0x333333), .font = vzfont::appFont(17.5)};
  kit::NavigationBar::appearance().titleTextAttributes = title;
  navigationBar()->setTitleTextAttributes(title);  // the look reaches bars made before it was set

  auto& items = kit::BarButtonItem::appearance();
  items.backButtonBackgroundImage[kit::ControlStateNormal] = kit::Image::imageNamed("3tagBackNromal");
  items.backButtonBackgroundImage[kit::ControlStateSelected] = kit::Image::imageNamed("3tagBackHit");
  // Every back title far out of sight.
  constexpr double kOutOfSight = static_cast<double>(std::numeric_limits<int64_t>::min());
  // The limit is -2^63, about -9.2e18, which a double holds exactly. The titles stay set and only
  // their position moves, so the background image alone is seen.
  items.backButtonTitlePositionAdjustment = {kOutOfSight, kOutOfSight};
  items.titleTextAttributes[kit::ControlStateNormal] = {.foregroundColor = kit::Color::hex(0x333333),
                                                        .font = vzfont::appFont(15)};
  items.titleTextAttributes[kit::ControlStateDisabled] = {.foregroundColor = kit::Color::lightGrayColor(),
                                                          .font = kit::Font::system(15)};

  if (hasPopGesture()) {
    auto& gesture = interactivePopGestureRecognizer();
    gesture->setEnabled(true);
    // As the recognizer's delegate, gestureRecognizerShouldBegin can refuse a swipe. The reference
    // is weak, so the recognizer does not keep its own controller alive.
    gesture->setDelegate(weakSelf<CustomNavigationCtlViewController>());
    setDelegate(weakSelf<CustomNavigationCtlViewController>());
  }
}

void CustomNavigationCtlViewController::pushViewController(const std::shared_ptr<kit::ViewController>& vc,
                                                           bool animated) {
  // Off before the base class starts the push, so that no swipe can begin a pop in the middle of
  // it.
  if (hasPopGesture()) interactivePopGestureRecognizer()->setEnabled(false);
  kit::NavigationController::pushViewController(vc, animated);
  // From here on gestureRecognizerShouldBegin is no longer asked, and the enabled flag alone
  // decides.
  if (hasPopGesture()) interactivePopGestureRecognizer()->setDelegate({});
}

std::vector<std::shared_ptr<kit::ViewController>> CustomNavigationCtlViewController::popToRootViewControllerAnimated(
    bool animated) {
  if (hasPopGesture()) {
    // A jump without animation leaves the flag as it was.
    if (animated) interactivePopGestureRecognizer()->setEnabled(false);
    interactivePopGestureRecognizer()->setDelegate({});
  }
  return kit::NavigationController::popToRootViewControllerAnimated(animated);
}

std::vector<std::shared_ptr<kit::ViewController>> CustomNavigationCtlViewController::popToViewController(
    const std::shared_ptr<kit::ViewController>& vc, bool animated) {
  if (hasPopGesture()) {
    // Unlike the pop to the root, this switches off without animation as well, so the gesture
    // waits for the next didShowViewController.
    interactivePopGestureRecognizer()->setEnabled(false);
    interactivePopGestureRecognizer()->setDelegate({});
  }
  return kit::NavigationController::popToViewController(vc, animated);
}

void CustomNavigationCtlViewController::willShowViewController(kit::NavigationController& nav, kit::ViewController& vc,
                                                               bool animated) {
  (void)nav, (void)vc, (void)animated;
  setTabBarTaps(*this, false);
}

void CustomNavigationCtlViewController::didShowViewController(kit::NavigationController& nav, kit::ViewController& vc,
                                                              bool animated) {
  (void)vc, (void)animated;
  setTabBarTaps(*this, true);
  if (hasPopGesture()) {
    auto& gesture = nav.interactivePopGestureRecognizer();
    gesture->setEnabled(true);
    // A lone root has nothing beneath it to pop to. After a pop from two screens to one the
    // gesture ends up off; after a push to two it stays on.
    if (nav.viewControllers().size() == 1) gesture->setEnabled(false);
  }
}

bool CustomNavigationCtlViewController::gestureRecognizerShouldBegin(kit::GestureRecognizer& gesture) {
  if (&gesture != interactivePopGestureRecognizer().get()) return true;
  const auto& stack = viewControllers();
  // With the stack A, B and B at rest on screen the swipe begins; while B is still sliding in, or
  // with A alone, it is refused.
  return stack.size() > 1 && visibleViewController() != stack.front() && !isInTransition();
}

bool CustomNavigationCtlViewController::shouldRecognizeSimultaneouslyWithGestureRecognizer(
    kit::GestureRecognizer& gesture, kit::GestureRecognizer& other) {
  (void)other;
  // The answer depends on the first recognizer only: any kind of pan may run beside another
  // gesture, while for a tap the answer is no.
  return dynamic_cast<kit::PanGestureRecognizer*>(&gesture) != nullptr;
}
