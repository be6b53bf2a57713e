/*
 * Keeps one shared list of the windows on show and which of them is key. Showing or hiding a
 * window updates the list, and hiding the key window passes the role to the frontmost one left.
 * The list holds weak pointers, so it does not own windows, and readers must skip those that have
 * gone.
 */
#include "kit/views/Window.h"

#include <algorithm>

#include "kit/core/Changes.h"
#include "kit/core/Singleton.h"
#include "kit/system/Device.h"

namespace kit {
namespace {

struct WindowList {
  std::vector<std::weak_ptr<Window>> visible;  // in showing order
  std::weak_ptr<Window> key;
};

std::shared_ptr<WindowList> list() {
  return Singleton<WindowList>::get();
}

}  // namespace

// Set on the layer directly, so a new window starts hidden without touching the shared list.
Window::Window() {
  layer()->setHidden(true);
}

Window::~Window() = default;

void Window::init() {
  initWithFrame(Screen::main().bounds());
}

void Window::setHidden(bool hidden) {
  View::setHidden(hidden);
  if (hidden) {
    unregister();
  } else {
    registerVisible();
  }
}

// Showing a window again first drops its old entry, so it moves to the end, in front of others of
// its level.
void Window::registerVisible() {
  auto l = list();
  auto& v = l->visible;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& w) { return w.expired() || w.lock().get() == this; }),
          v.end());
  v.push_back(weakSelf<Window>());
  changes::note();
}

void Window::unregister() {
  if (!Singleton<WindowList>::exists()) return;
  auto l = list();
  auto& v = l->visible;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& w) { return w.expired() || w.lock().get() == this; }),
          v.end());
  changes::note();
  if (l->key.lock().get() == this) {
    l->key.reset();
    resignKeyWindowNotice();
    // This window has already left the list, so it cannot be picked again.
    auto rest = windows();
    if (!rest.empty()) rest.back()->makeKeyWindow();
  }
}

void Window::makeKeyWindow() {
  auto l = list();
  auto old = l->key.lock();
  if (old.get() == this) return;
  // The key is switched before either notice, so both windows already see the new state.
  l->key = weakSelf<Window>();
  if (old) old->resignKeyWindowNotice();
  becomeKeyWindow();
}

void Window::makeKeyAndVisible() {
  setHidden(false);
  makeKeyWindow();
}

bool Window::isKeyWindow() const {
  return Singleton<WindowList>::exists() && list()->key.lock().get() == this;
}

void Window::resignKeyWindow() {
  auto l = list();
  if (l->key.lock().get() != this) return;
  l->key.reset();
  resignKeyWindowNotice();
}

std::shared_ptr<Window> Window::keyWindow() {
  return list()->key.lock();
}

std::vector<std::shared_ptr<Window>> Window::windows() {
  std::vector<std::shared_ptr<Window>> out;
  for (const auto& w : list()->visible)
    if (auto s = w.lock()) out.push_back(s);
  // A stable sort keeps showing order within a level: A, B, C with levels 0, 1, 0 come out as A,
  // C, B, frontmost last.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
  return out;
}

}  // namespace kit
