#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"
#include "kit/text/AttributedString.h"
#include "kit/text/Font.h"
#include "kit/views/View.h"

namespace kit {

class NavigationItem;
class BarButtonItem;
class Button;
class ImageView;
class Label;

enum class BarStyle : int { Default = 0, Black = 1 };

// The bar at the top of a navigation controller: a real view (subviews may be added to it) with
// the stack of navigation items its controller keeps in step with its screens. It draws its
// background (reaching up behind the status bar), the top item's title, the back button and the
// top item's bar button items; views that screens add to the bar stay above these.
class NavigationBar : public View {
 public:
  static constexpr double kHeight = 44;
  // How far the background reaches above the bar (behind the status bar).
  static constexpr double kBackgroundExtension = 20;
  // Room between the bar's edges, items and title.
  static constexpr double kMargin = 8;
  // The back title when the back item has none.
  static constexpr const char* kDefaultBackTitle = "返回";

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
  void setBarStyle(BarStyle s) { barStyle_ = s, relayout(); }
  std::optional<Color> barTintColor() const { return barTintColor_; }
  void setBarTintColor(std::optional<Color> c) { barTintColor_ = c, relayout(); }
  const TextAttributes& titleTextAttributes() const { return titleTextAttributes_; }
  void setTitleTextAttributes(const TextAttributes& a) { titleTextAttributes_ = a, relayout(); }
  const ImagePtr& backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(ImagePtr i) { backgroundImage_ = std::move(i), relayout(); }
  const ImagePtr& shadowImage() const { return shadowImage_; }
  void setShadowImage(ImagePtr i) { shadowImage_ = std::move(i); }

  const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated = false);
  void pushNavigationItem(std::shared_ptr<NavigationItem> item, bool animated = false);
  std::shared_ptr<NavigationItem> popNavigationItem(bool animated = false);
  std::shared_ptr<NavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
  std::shared_ptr<NavigationItem> backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2]; }

  // The top item's views are subviews of the bar while the item is on top: left items from the
  // left edge (after the back button), right items from the right edge, in order, each a custom
  // view or a button made for the item; the title view, else a label of the title, centred and
  // cut to the room between them.
  const std::vector<std::shared_ptr<View>>& itemViews() const { return itemViews_; }
  void layoutSubviews() override;

  // The system back button: shown when there is a back item and the top item does not hide it,
  // unless the top item has left items that do not supplement it. Tapping it runs the back
  // action (its navigation controller pops).
  bool showsBackButton() const;
  void setBackActionForBar(std::function<void()> action) { backAction_ = std::move(action); }
  bool tapBackButtonForTests();

  // The bar's own views (null when not shown): the back button and its title, the title label,
  // the button made for an item without a custom view (an item with one: that view).
  std::shared_ptr<Button> backButton() const;
  const std::shared_ptr<Label>& backTitleLabel() const { return backTitle_; }
  std::shared_ptr<Label> titleLabel() const;
  std::shared_ptr<View> viewForItem(const BarButtonItem& item) const;
  const std::shared_ptr<ImageView>& backgroundView() const { return background_; }

 private:
  bool translucent_ = true;
  BarStyle barStyle_ = BarStyle::Default;
  std::optional<Color> barTintColor_;
  TextAttributes titleTextAttributes_;
  ImagePtr backgroundImage_, shadowImage_;
  void itemsChanged();
  void relayout();
  void makeOwnViews();
  std::shared_ptr<View> buttonForItem(const std::shared_ptr<BarButtonItem>& item);
  void layoutBackButton(double& left);
  std::vector<std::shared_ptr<NavigationItem>> items_;
  std::vector<std::shared_ptr<View>> itemViews_;
  std::function<void()> backAction_;
  std::shared_ptr<ImageView> background_;
  std::shared_ptr<Label> title_;
  std::shared_ptr<Button> back_;
  std::shared_ptr<Label> backTitle_;
  // Buttons made for items without a custom view, kept while their item is on top.
  std::vector<std::pair<std::weak_ptr<BarButtonItem>, std::shared_ptr<Button>>> itemButtons_;
};

}  // namespace kit
