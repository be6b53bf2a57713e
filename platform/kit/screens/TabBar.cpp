/*
 * Keeps the bar's selection in step with its items, and turns a tap on an item into a selection
 * followed by a delegate call.
 */
#include "kit/screens/TabBar.h"

#include "kit/screens/TabBarItem.h"

namespace kit {

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items, bool animated) {
  (void)animated;
  items_ = std::move(items);
  auto selected = selected_.lock();
  if (selected && std::find(items_.begin(), items_.end(), selected) == items_.end()) selected_.reset();
}

bool TabBar::tapItemForTests(size_t index) {
  if (index >= items_.size() || isHidden() || !isUserInteractionEnabled()) return false;
  auto item = items_[index];
  if (!item->isEnabled()) return false;
  // Holds the bar alive while the delegate runs.
  auto keep = self<TabBar>();
  selected_ = item;
  if (auto d = delegate()) d->didSelectItem(*this, *item);
  return true;
}

}  // namespace kit
