#include "app/HostActions.h"

#include <functional>

#include "app/FrameComposer.h"
#include "kit/controls/Button.h"
#include "kit/screens/EscapeResponder.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/stores/FileSystem.h"
#include "kit/views/Input.h"
#include "kit/views/PanGestureRecognizer.h"
#include "kit/views/Window.h"

namespace apphost {
namespace {

// Whether a person can see the view: it and its ancestors shown, in a shown window.
bool isShown(const std::shared_ptr<kit::View>& view) {
  if (!view || !view->window()) return false;
  for (auto v = view; v; v = v->superview())
    if (v->isHidden() || v->alpha() < 0.01) return false;
  return true;
}

// The sheet in front of every screen that leaves by a control of its own (a view laid over the
// window, as the pay password's is): the frontmost shown view of the topmost window that shows
// one, found before any view of a navigation controller; null when a screen is in front.
std::shared_ptr<kit::EscapeResponder> frontSheet() {
  std::shared_ptr<kit::EscapeResponder> sheet;
  // True once the walk has found what is in front: a sheet, or a screen's view.
  std::function<bool(const std::shared_ptr<kit::View>&)> walk = [&](const std::shared_ptr<kit::View>& v) {
    if (v->isHidden() || v->alpha() < 0.01) return false;
    if ((sheet = std::dynamic_pointer_cast<kit::EscapeResponder>(v))) return true;
    const auto& subs = v->subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
      if (walk(*it)) return true;
    return std::dynamic_pointer_cast<kit::NavigationController>(v->viewDelegate()) != nullptr;
  };
  auto windows = kit::Window::windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (walk(*it)) return sheet;
  return nullptr;
}

}  // namespace

std::shared_ptr<kit::Window> windowForTouch(kit::Point p) {
  auto windows = kit::Window::windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    const auto& w = *it;
    kit::Rect f = w->frame();
    if (!f.contains(p)) continue;
    if (w->hitTest({p.x - f.x(), p.y - f.y()}, nullptr)) return w;
  }
  return windows.empty() ? nullptr : windows.back();
}

// The navigation controller of the screen in front: the frontmost shown view, in the topmost
// window, that belongs to one (whatever kind of container holds it).
std::shared_ptr<kit::NavigationController> frontNavigation() {
  std::shared_ptr<kit::NavigationController> found;
  std::function<bool(const std::shared_ptr<kit::View>&)> walk = [&](const std::shared_ptr<kit::View>& v) {
    if (v->isHidden() || v->alpha() < 0.01) return false;
    const auto& subs = v->subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
      if (walk(*it)) return true;
    found = std::dynamic_pointer_cast<kit::NavigationController>(v->viewDelegate());
    return found != nullptr;
  };
  auto windows = kit::Window::windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (walk(*it)) return found;
  return nullptr;
}

bool goBack() {
  if (auto sheet = frontSheet(); sheet && sheet->accessibilityPerformEscape()) return true;
  auto nav = frontNavigation();
  if (!nav) return false;
  if (!nav->isNavigationBarHidden()) {
    auto bar = nav->navigationBar();
    std::shared_ptr<kit::View> target;
    if (bar->showsBackButton()) {
      target = bar->backButton();
    } else if (auto item = bar->topItem(); item && item->leftBarButtonItem()) {
      target = bar->viewForItem(*item->leftBarButtonItem());
    }
    if (isShown(target)) {
      kit::input::tap(target);
      return true;
    }
  }
  // A screen that has its own way back where there is no bar and nothing to pop (the root of a
  // presented stack, as the try-on camera is).
  if (auto own = std::dynamic_pointer_cast<kit::EscapeResponder>(nav->topViewController());
      own && own->accessibilityPerformEscape())
    return true;
  // The edge swipe, as the phone's system gesture: it goes first, before the screen's own scroll
  // views and pagers could take the drag (a screen under a hidden bar is mostly one), so one back
  // pops the screen wherever the screen allows the swipe.
  const auto& pop = nav->interactivePopGestureRecognizer();
  if (nav->viewControllers().size() < 2 || !pop || !pop->isEnabled() || !isShown(nav->view())) return false;
  if (nav->isInTransition()) return true;
  if (auto d = pop->delegate(); d && !d->gestureRecognizerShouldBegin(*pop)) return true;
  nav->popViewControllerAnimated(true);
  return true;
}

bool writeScreenshot(const std::string& path) {
  auto frame = composeFrame();
  if (!frame) return false;
  kit::fs::createDirectory(kit::fs::deletingLastPathComponent(path));
  return kit::writePNG(*frame, path);
}

std::string nextScreenshotPath(const std::string& dir, const std::string& stem) {
  for (int n = 1;; ++n) {
    std::string path = kit::fs::join(dir, stem + "-" + std::to_string(n) + ".png");
    if (!kit::fs::exists(path)) return path;
  }
}

}  // namespace apphost
