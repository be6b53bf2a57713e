/*
 * Replaces a side's bar button items and then runs changed(), so the handler sees the new list.
 */
#include "kit/screens/NavigationItem.h"

#include "kit/screens/BarButtonItem.h"

namespace kit {

// A null item is not stored, so passing null empties the side and leftBarButtonItem() then returns
// null; any further items on that side go too.
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
  (void)animated;
  left_.clear();
  if (item) left_.push_back(std::move(item));
  changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
  (void)animated;
  right_.clear();
  if (item) right_.push_back(std::move(item));
  changed();
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated) {
  (void)animated;
  left_ = std::move(items);
  changed();
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated) {
  (void)animated;
  right_ = std::move(items);
  changed();
}

}  // namespace kit
