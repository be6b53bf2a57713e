/*
 * Keeps a stack of navigation items, the last being the top one, and a look taken from a shared
 * appearance. The animated flags change nothing here.
 */
#include "kit/NavigationBar.h"

#include "kit/NavigationItem.h"
#include "kit/Singleton.h"

namespace kit {

NavigationBar::Appearance& NavigationBar::appearance() {
  static Appearance a;
  registerSingletonReset([] { appearance() = Appearance{}; });
  return a;
}

void NavigationBar::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  // Read once, so replacing an appearance value later affects only bars initialised after that.
  const auto& a = appearance();
  titleTextAttributes_ = a.titleTextAttributes;
  barTintColor_ = a.barTintColor;
  if (a.tintColor) setTintColor(a.tintColor);
  backgroundImage_ = a.backgroundImage;
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated) {
  (void)animated;
  items_ = std::move(items);
}

void NavigationBar::pushNavigationItem(std::shared_ptr<NavigationItem> item, bool animated) {
  (void)animated;
  if (item) items_.push_back(std::move(item));
}

std::shared_ptr<NavigationItem> NavigationBar::popNavigationItem(bool animated) {
  (void)animated;
  // An empty stack gives null; the last remaining item can be popped too.
  if (items_.empty()) return nullptr;
  auto top = items_.back();
  items_.pop_back();
  return top;
}

}  // namespace kit
