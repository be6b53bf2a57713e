#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"
#include "kit/text/AttributedString.h"
#include "kit/text/Font.h"
#include "kit/views/View.h"

namespace kit {

class NavigationItem;

enum class BarStyle : int { Default = 0, Black = 1 };

// The bar at the top of a navigation controller: a real view (subviews may be added to it) with
// the stack of navigation items its controller keeps in step with its screens.
class NavigationBar : public View {
 public:
  static constexpr double kHeight = 44;

  // The look every new bar starts from (the platform's appearance proxy).
  struct Appearance {
    TextAttributes titleTextAttributes;
    std::optional<Color> barTintColor;
    std::optional<Color> tintColor;
    ImagePtr backgroundImage;
  };
  static Appearance& appearance();

  void initWithFrame(const Rect& frame) override;

  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool t) { translucent_ = t; }
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle s) { barStyle_ = s; }
  std::optional<Color> barTintColor() const { return barTintColor_; }
  void setBarTintColor(std::optional<Color> c) { barTintColor_ = c; }
  const TextAttributes& titleTextAttributes() const { return titleTextAttributes_; }
  void setTitleTextAttributes(const TextAttributes& a) { titleTextAttributes_ = a; }
  const ImagePtr& backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(ImagePtr i) { backgroundImage_ = std::move(i); }
  const ImagePtr& shadowImage() const { return shadowImage_; }
  void setShadowImage(ImagePtr i) { shadowImage_ = std::move(i); }

  const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated = false);
  void pushNavigationItem(std::shared_ptr<NavigationItem> item, bool animated = false);
  std::shared_ptr<NavigationItem> popNavigationItem(bool animated = false);
  std::shared_ptr<NavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
  std::shared_ptr<NavigationItem> backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2]; }

  // The top item's custom views (left items from the left edge, right items from the right
  // edge, the title view centred) are subviews of the bar while the item is on top.
  const std::vector<std::shared_ptr<View>>& itemViews() const { return itemViews_; }
  void layoutSubviews() override;

  // The system back button: shown when there is a back item, the top item does not hide it and
  // has no left item. Tapping it runs the back action (its navigation controller pops).
  bool showsBackButton() const;
  void setBackActionForBar(std::function<void()> action) { backAction_ = std::move(action); }
  bool tapBackButtonForTests();

 private:
  bool translucent_ = true;
  BarStyle barStyle_ = BarStyle::Default;
  std::optional<Color> barTintColor_;
  TextAttributes titleTextAttributes_;
  ImagePtr backgroundImage_, shadowImage_;
  void itemsChanged();
  std::vector<std::shared_ptr<NavigationItem>> items_;
  std::vector<std::shared_ptr<View>> itemViews_;
  std::function<void()> backAction_;
};

}  // namespace kit
