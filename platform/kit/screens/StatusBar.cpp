/*
 * Works out which screen is in front and from that whether the status bar shows, paints the bar
 * and handles taps on it. draw() and takesTouch() both consult isVisible(), so a hidden bar
 * neither paints nor claims touches. A tap looks through the key window for the single scroll view
 * that should go to its top.
 */
#include "kit/screens/StatusBar.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "kit/core/Clock.h"
#include "kit/core/DateFormatter.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Path.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/TabBarController.h"
#include "kit/screens/ViewController.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/text/AttributedString.h"
#include "kit/text/Font.h"
#include "kit/views/Window.h"

namespace kit {

// A presented screen wins over a container's own child. With tabs holding a navigation stack, the
// walk goes from the tabs to the selected controller, its top screen, then whatever that presents.
std::shared_ptr<ViewController> StatusBar::visibleViewController() {
  auto window = Window::keyWindow();
  auto vc = window ? window->rootViewController() : nullptr;
  // The depth limit ends the walk even if screens refer to each other in a loop.
  for (int depth = 0; vc && depth < 64; ++depth) {
    std::shared_ptr<ViewController> next = vc->presentedViewController();
    if (!next) {
      if (auto* tabs = dynamic_cast<TabBarController*>(vc.get()))
        next = tabs->selectedViewController();
      else if (auto* nav = dynamic_cast<NavigationController*>(vc.get()))
        next = nav->topViewController();
    }
    if (!next) break;
    vc = next;
  }
  return vc;
}

bool StatusBar::isVisible() {
  if (Application::sharedApplication().isStatusBarHidden()) return false;
  auto vc = visibleViewController();
  // With no screen to ask, the bar stays visible.
  return !(vc && vc->prefersStatusBarHidden());
}

Rect StatusBar::frame() {
  return {0, 0, Screen::main().bounds().width(), kHeight};
}

Color StatusBar::foregroundColor() {
  return Application::sharedApplication().statusBarStyle() == static_cast<int64_t>(StatusBarStyle::LightContent)
             ? Color::whiteColor()
             : Color::blackColor();
}

std::string StatusBar::timeText() {
  return DateFormatter("HH:mm").stringFromDate(Clock::current().date());
}

void StatusBar::draw(GraphicsContext& g) {
  if (!isVisible()) return;
  const Color ink = foregroundColor();
  const double width = frame().width();
  g.save();
  g.setFillColor(ink);
  g.setStrokeColor(ink);

  // Signal: five dots.
  for (int i = 0; i < 5; ++i) g.fillEllipse({6 + i * 6.5, 7.25, 5.5, 5.5});
  // Wi-Fi: a fan of three arcs over a point.
  Point fan{50, 15.5};
  g.setLineWidth(1.5);
  // The arcs run from -135 to -45 degrees, a quarter turn centred straight up as y grows
  // downwards; the largest reaches y 15.5 - 9 = 6.5.
  for (double r : {3.0, 6.0, 9.0}) {
    Path arc;
    arc.addArc(fan, r, -3 * std::numbers::pi / 4, -std::numbers::pi / 4, true);
    g.strokePath(arc);
  }
  g.fillEllipse({fan.x - 1.25, fan.y - 1.25, 2.5, 2.5});
  // The network activity indicator: a spinner of eight spokes.
  if (Application::sharedApplication().isNetworkActivityIndicatorVisible()) {
    Point c{70, 10};
    g.setLineWidth(1.25);
    for (int i = 0; i < 8; ++i) {
      double a = i * std::numbers::pi / 4;
      Path spoke;
      spoke.moveTo({c.x + 2.5 * std::cos(a), c.y + 2.5 * std::sin(a)});
      spoke.addLineTo({c.x + 5 * std::cos(a), c.y + 5 * std::sin(a)});
      g.save();
      // Rises from 0.3 at the first spoke to 1.0 at the eighth.
      g.setAlpha(0.3 + 0.7 * i / 7.0);
      g.strokePath(spoke);
      g.restore();
    }
  }
  // The time, centred.
  TextAttributes a{.foregroundColor = ink, .font = Font::boldSystem(12)};
  AttributedString time(timeText(), a);
  TextLayoutOptions o;
  o.maxSize = {width, kHeight};
  o.numberOfLines = 1;
  o.alignment = TextAlignment::Center;
  g.drawText(time, {0, 2.5, width, kHeight - 2.5}, *a.font, o);
  // Battery: an outline, full, with its nub.
  g.setLineWidth(1);
  // At width 320 the outline spans x 288.5 to 311.5 and the fill 290.5 to 309.5, a gap of 2 at
  // both ends; the nub starts at 312.
  g.strokeRect({width - 31.5, 5.5, 23, 10});
  g.fillRect({width - 29.5, 7.5, 19, 6});
  g.fillRect({width - 8, 8.5, 1.5, 4});
  g.restore();
}

bool StatusBar::takesTouch(Point p, const Window& window) {
  if (window.windowLevel() >= Window::kLevelStatusBar || !isVisible()) return false;
  // p is relative to the window while frame() is in screen coordinates: y 5 in a window that
  // starts at y 100 is 105 on screen.
  Point onScreen{p.x + window.frame().x(), p.y + window.frame().y()};
  return frame().contains(onScreen);
}

namespace {

bool shows(const View& v) {
  for (const View* x = &v; x; x = x->superview().get())
    if (x->isHidden() || x->alpha() <= 0) return false;
  return true;
}

}  // namespace

std::shared_ptr<ScrollView> StatusBar::scrollViewForTap() {
  auto window = Window::keyWindow();
  if (!window) return nullptr;
  std::vector<std::shared_ptr<ScrollView>> found;
  std::function<void(const std::shared_ptr<View>&)> walk = [&](const std::shared_ptr<View>& v) {
    if (v->isHidden() || v->alpha() <= 0) return;
    if (auto sv = std::dynamic_pointer_cast<ScrollView>(v); sv && sv->scrollsToTop()) {
      Rect inWindow = sv->convertRect(sv->bounds(), nullptr);
      if (inWindow.intersects(window->bounds()) && shows(*sv)) found.push_back(sv);
    }
    // The walk goes on inside a scroll view already found, so a nested one counts as a second
    // candidate.
    for (const auto& s : v->subviews()) walk(s);
  };
  walk(window);
  // With two or more candidates the choice is unclear, so the tap scrolls none of them.
  return found.size() == 1 ? found.front() : nullptr;
}

// Returns the scroll view that went to its top; null means there was no single candidate or
// scrollToTopForTests() returned false.
std::shared_ptr<ScrollView> StatusBar::tap() {
  auto sv = scrollViewForTap();
  if (sv && sv->scrollToTopForTests()) return sv;
  return nullptr;
}

}  // namespace kit
