#include "kit/screens/NavigationBar.h"

#include "kit/core/Singleton.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"

namespace kit {

NavigationBar::Appearance& NavigationBar::appearance() {
  static Appearance a;
  registerSingletonReset([] { appearance() = Appearance{}; });
  return a;
}

void NavigationBar::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  const auto& a = appearance();
  titleTextAttributes_ = a.titleTextAttributes;
  barTintColor_ = a.barTintColor;
  if (a.tintColor) setTintColor(a.tintColor);
  backgroundImage_ = a.backgroundImage;
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated) {
  (void)animated;
  for (auto& item : items_) item->setChangeHandlerForBar(nullptr);
  items_ = std::move(items);
  itemsChanged();
}

void NavigationBar::pushNavigationItem(std::shared_ptr<NavigationItem> item, bool animated) {
  (void)animated;
  if (!item) return;
  items_.push_back(std::move(item));
  itemsChanged();
}

std::shared_ptr<NavigationItem> NavigationBar::popNavigationItem(bool animated) {
  (void)animated;
  if (items_.empty()) return nullptr;
  auto top = items_.back();
  items_.pop_back();
  top->setChangeHandlerForBar(nullptr);
  itemsChanged();
  return top;
}

void NavigationBar::itemsChanged() {
  std::weak_ptr<NavigationBar> weak = self<NavigationBar>();
  for (auto& item : items_)
    item->setChangeHandlerForBar([weak] {
      if (auto bar = weak.lock()) bar->layoutSubviews();
    });
  layoutSubviews();
}

void NavigationBar::layoutSubviews() {
  for (auto& v : itemViews_)
    if (v->superview().get() == this) v->removeFromSuperview();
  itemViews_.clear();
  auto top = topItem();
  if (!top) return;
  Rect b = bounds();
  double x = 8;
  for (const auto& item : top->leftBarButtonItems()) {
    auto v = item->customView();
    if (!v) continue;
    Size s = v->frame().size;
    v->setFrame({x, (b.height() - s.height) / 2, s.width, s.height});
    x += s.width + 8;
    addSubview(v);
    itemViews_.push_back(v);
  }
  double right = b.width() - 8;
  for (const auto& item : top->rightBarButtonItems()) {
    auto v = item->customView();
    if (!v) continue;
    Size s = v->frame().size;
    right -= s.width;
    v->setFrame({right, (b.height() - s.height) / 2, s.width, s.height});
    right -= 8;
    addSubview(v);
    itemViews_.push_back(v);
  }
  if (auto t = top->titleView()) {
    Size s = t->frame().size;
    t->setFrame({(b.width() - s.width) / 2, (b.height() - s.height) / 2, s.width, s.height});
    addSubview(t);
    itemViews_.push_back(t);
  }
}

bool NavigationBar::showsBackButton() const {
  auto top = topItem();
  return top && backItem() && !top->hidesBackButton() && top->leftBarButtonItems().empty();
}

bool NavigationBar::tapBackButtonForTests() {
  if (!showsBackButton() || isHidden() || !isUserInteractionEnabled() || !backAction_) return false;
  auto action = backAction_;
  action();
  return true;
}

}  // namespace kit
