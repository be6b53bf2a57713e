#include "WayBack.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "app/HostActions.h"
#include "app/ViewFinder.h"
#include "kit/controls/Control.h"
#include "kit/lists/CollectionView.h"
#include "kit/lists/CollectionViewCell.h"
#include "kit/lists/TableView.h"
#include "kit/lists/TableViewCell.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/ViewController.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"

namespace wayback {
namespace {

template <class T>
std::string className(const T& object) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : typeid(object).name();
  std::free(name);
  return out;
}

double area(const kit::Rect& r) {
  return r.width() * r.height();
}

bool shown(const kit::View& v) {
  return !v.isHidden() && v.alpha() >= 0.01;
}

// The part of a view on the screen, in screen points.
kit::Rect onScreen(const kit::View& v) {
  kit::Rect r = v.convertRect(v.bounds(), nullptr);
  if (auto w = v.window()) r = r.offsetBy(w->frame().x(), w->frame().y());
  return r.intersection(kit::Screen::main().bounds());
}

bool isTopLevel(const kit::ViewController& vc) {
  auto nav = vc.navigationController();
  if (!nav || nav->viewControllers().empty() || nav->viewControllers().front().get() != &vc) return false;
  return !nav->presentingViewController() && !vc.presentingViewController();
}

bool inside(const std::shared_ptr<kit::View>& v, const Screen& s) {
  if (!v) return false;
  if (v == s.view || v->isDescendantOfView(s.view.get())) return true;
  auto nav = s.controller ? s.controller->navigationController() : nullptr;
  return nav && nav->isViewLoaded() && v->isDescendantOfView(nav->navigationBar().get());
}

// The view a tap at a screen point goes to.
std::shared_ptr<kit::View> hitAt(kit::Point p) {
  auto w = apphost::windowForTouch(p);
  if (!w) return nullptr;
  return w->hitTest({p.x - w->frame().x(), p.y - w->frame().y()}, nullptr);
}

void tapAt(kit::Point p) {
  auto w = apphost::windowForTouch(p);
  if (w) kit::input::tap({p.x - w->frame().x(), p.y - w->frame().y()}, w);
}

// The first row of a list (the first item of its first section that has any), when it is shown.
std::shared_ptr<kit::View> firstRow(kit::View& list) {
  if (auto* table = dynamic_cast<kit::TableView*>(&list)) {
    for (int64_t s = 0; s < table->numberOfSections(); ++s)
      if (table->numberOfRowsInSection(s) > 0) return table->cellForRowAtIndexPath({s, 0});
  } else if (auto* grid = dynamic_cast<kit::CollectionView*>(&list)) {
    for (int64_t s = 0; s < grid->numberOfSections(); ++s)
      if (grid->numberOfItemsInSection(s) > 0) return grid->cellForItemAtIndexPath({s, 0});
  }
  return nullptr;
}

}  // namespace

const void* Screen::id() const {
  return controller ? static_cast<const void*>(controller.get()) : static_cast<const void*>(view.get());
}

Screen front() {
  const kit::Rect screen = kit::Screen::main().bounds();
  auto windows = kit::Window::windows();
  for (auto wit = windows.rbegin(); wit != windows.rend(); ++wit) {
    const auto& window = *wit;
    if (!shown(*window)) continue;
    auto rootView = window->rootViewController() ? window->rootViewController()->viewIfLoaded() : nullptr;
    Screen found;
    std::function<bool(const std::shared_ptr<kit::View>&)> walk = [&](const std::shared_ptr<kit::View>& v) {
      if (!shown(*v) || onScreen(*v).isEmpty()) return false;
      // A screen of a navigation stack (with what it holds), or one that holds no others.
      if (auto vc = std::dynamic_pointer_cast<kit::ViewController>(v->viewDelegate());
          vc && (std::dynamic_pointer_cast<kit::NavigationController>(vc->parentViewController()) ||
                 vc->appearanceChildren().empty())) {
        found = {vc, v, className(*vc), isTopLevel(*vc)};
        return true;
      }
      // A view over the window that takes no touches (a tip, a toast) is no screen: taps go through it.
      if (v->superview() == window && v != rootView && !v->viewDelegate() && v->isUserInteractionEnabled() &&
          area(onScreen(*v)) >= area(screen) / 2) {
        found = {nullptr, v, className(*v), false};
        return true;
      }
      const auto& subs = v->subviews();
      for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (walk(*it)) return true;
      return false;
    };
    if (walk(window)) return found;
  }
  return {};
}

std::string leave(const Screen& s, const std::function<bool()>& settle) {
  auto gone = [&] {
    settle();
    return !front().same(s);
  };
  // The bar's back or close button (or the edge swipe) of the screen's navigation controller.
  if (s.controller && s.controller->navigationController() && apphost::goBack() && gone()) return "back";
  // A cancel or close button of the screen.
  for (const char* text : {"取消", "关闭", "返回"}) {
    for (const auto& f : apphost::viewfinder::reachable(apphost::viewfinder::showing(text))) {
      if (!inside(f.view, s)) continue;
      tapAt(f.visible.center());
      if (gone()) return text;
    }
  }
  // The dim layer: a tap near the top of the screen on the screen's own background.
  const kit::Rect screen = kit::Screen::main().bounds();
  const kit::Point top{screen.midX(), 40};
  auto hit = hitAt(top);
  // (A laid-over view that is itself a control, such as a menu's full-screen backdrop, is one.)
  if (inside(hit, s) && (!std::dynamic_pointer_cast<kit::Control>(hit) || (!s.controller && hit == s.view))) {
    tapAt(top);
    if (gone()) return "dim layer";
  }
  return {};
}

bool takesTap(const Screen& s) {
  if (!s.view || !s.view->window()) return false;
  kit::Rect r = onScreen(*s.view);
  if (r.isEmpty()) return false;
  return inside(hitAt(r.center()), s);
}

std::string firstRowsUnderTheBar(const Screen& s) {
  auto nav = s.controller ? s.controller->navigationController() : nullptr;
  if (!nav || !s.view || !s.view->window() || nav->isNavigationBarHidden()) return {};
  const auto& bar = nav->navigationBar();
  if (!bar->window() || !shown(*bar)) return {};
  const kit::Rect barRect = onScreen(*bar);
  std::string out;
  std::function<void(const std::shared_ptr<kit::View>&)> walk = [&](const std::shared_ptr<kit::View>& v) {
    if (!shown(*v) || onScreen(*v).isEmpty()) return;
    if (auto row = firstRow(*v); row && shown(*row)) {
      const kit::Rect r = onScreen(*row);
      if (!r.isEmpty() && r.minY() < barRect.maxY() - 0.5 && r.maxY() > barRect.minY() && r.minX() < barRect.maxX() &&
          r.maxX() > barRect.minX()) {
        out += (out.empty() ? "" : "; ") + className(*v) + "'s first row starts at y " +
               std::to_string(static_cast<int>(r.minY())) + ", under the bar that ends at y " +
               std::to_string(static_cast<int>(barRect.maxY()));
      }
    }
    for (const auto& sub : v->subviews()) walk(sub);
  };
  walk(s.view);
  return out;
}

}  // namespace wayback
