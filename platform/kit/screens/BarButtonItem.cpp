#include "kit/screens/BarButtonItem.h"

#include "kit/core/Singleton.h"
#include "kit/views/View.h"

namespace kit {

BarButtonItem::Appearance& BarButtonItem::appearance() {
  static Appearance a;
  registerSingletonReset([] { appearance() = Appearance{}; });
  return a;
}

void BarButtonItem::initWithTitle(const std::string& title, BarButtonItemStyle style, Action action) {
  init();
  title_ = title;
  style_ = style;
  action_ = std::move(action);
}

void BarButtonItem::initWithImage(ImagePtr image, BarButtonItemStyle style, Action action) {
  init();
  image_ = std::move(image);
  style_ = style;
  action_ = std::move(action);
}

void BarButtonItem::initWithCustomView(std::shared_ptr<View> customView) {
  init();
  customView_ = std::move(customView);
}

void BarButtonItem::initWithBarButtonSystemItem(BarButtonSystemItem item, Action action) {
  init();
  systemItem_ = item;
  action_ = std::move(action);
}

bool BarButtonItem::tapForTests() {
  if (!enabled_ || !action_) return false;
  auto keep = self<BarButtonItem>();
  auto action = action_;
  action();
  return true;
}

}  // namespace kit
