/*
 * Sets up bar button items from a title, image, custom view or system item, and works out their
 * title attributes by layering. Changes to what is shown call the handler set by the bar, which
 * can then lay itself out again.
 */
#include "kit/screens/BarButtonItem.h"

#include "kit/core/Singleton.h"
#include "kit/views/View.h"

namespace kit {

BarButtonItem::Appearance& BarButtonItem::appearance() {
  static Appearance a;
  // Assigning a fresh value keeps the same static object, so references already handed out stay
  // valid.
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

void BarButtonItem::setTitleTextAttributes(const TextAttributes& attributes, unsigned state) {
  titleTextAttributes_[state] = attributes;
  changed();
}

std::optional<TextAttributes> BarButtonItem::titleTextAttributesForState(unsigned state) const {
  auto it = titleTextAttributes_.find(state);
  if (it == titleTextAttributes_.end()) return std::nullopt;
  return it->second;
}

namespace {

// `over`'s attributes where it has them, else `under`'s (as adding attributes to a text does).
TextAttributes overlay(const TextAttributes& under, const TextAttributes& over) {
  // A one-character string serves as the carrier for merging the two sets.
  AttributedString one(" ", under);
  one.addAttributes(over, {0, 1});
  return one.attributesAt(0);
}

}  // namespace

TextAttributes BarButtonItem::effectiveTitleTextAttributes(unsigned state) const {
  // The normal state's (the appearance's under the item's), then the state's own the same way.
  const auto& shared = appearance().titleTextAttributes;
  TextAttributes out;
  // Later layers win: shared normal, own normal, shared state, own state. So a colour the
  // appearance sets for the disabled state beats the item's own normal colour.
  auto layer = [&](unsigned s) {
    if (auto it = shared.find(s); it != shared.end()) out = overlay(out, it->second);
    if (auto own = titleTextAttributesForState(s)) out = overlay(out, *own);
  };
  layer(0);
  if (state != 0) layer(state);
  return out;
}

bool BarButtonItem::tapForTests() {
  if (!enabled_ || !action_) return false;
  // The action may release this item or replace its action, so both are held until the call
  // returns.
  auto keep = self<BarButtonItem>();
  auto action = action_;
  action();
  return true;
}

}  // namespace kit
