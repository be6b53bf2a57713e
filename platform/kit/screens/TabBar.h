#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"
#include "kit/views/View.h"

namespace kit {

class TabBar;
class TabBarItem;

class TabBarDelegate {
 public:
  virtual ~TabBarDelegate() = default;
  virtual void didSelectItem(TabBar&, TabBarItem&) {}
};

// The platform's tab bar: a row of items at the bottom of a tab bar controller.
class TabBar : public View {
 public:
  static constexpr double kHeight = 49;

  const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<TabBarItem>> items, bool animated = false);
  std::shared_ptr<TabBarItem> selectedItem() const { return selected_.lock(); }
  void setSelectedItem(const std::shared_ptr<TabBarItem>& item) { selected_ = item; }

  std::shared_ptr<TabBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TabBarDelegate> d) { delegate_ = std::move(d); }

  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool t) { translucent_ = t; }
  std::optional<Color> barTintColor() const { return barTintColor_; }
  void setBarTintColor(std::optional<Color> c) { barTintColor_ = c; }
  const ImagePtr& backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(ImagePtr i) { backgroundImage_ = std::move(i); }
  const ImagePtr& shadowImage() const { return shadowImage_; }
  void setShadowImage(ImagePtr i) { shadowImage_ = std::move(i); }
  const ImagePtr& selectionIndicatorImage() const { return selectionIndicatorImage_; }
  void setSelectionIndicatorImage(ImagePtr i) { selectionIndicatorImage_ = std::move(i); }

  // A tap on the item at the index: selects it and tells the delegate (nothing for a disabled
  // item, an index out of range, or a hidden bar or one that takes no touches).
  bool tapItemForTests(size_t index);

 private:
  std::vector<std::shared_ptr<TabBarItem>> items_;
  std::weak_ptr<TabBarItem> selected_;
  std::weak_ptr<TabBarDelegate> delegate_;
  bool translucent_ = true;
  std::optional<Color> barTintColor_;
  ImagePtr backgroundImage_, shadowImage_, selectionIndicatorImage_;
};

}  // namespace kit
