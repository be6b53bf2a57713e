#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/core/Make.h"
#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationBar.h"

namespace kit {

class View;

enum class BarButtonItemStyle : int { Plain = 0, Bordered = 1, Done = 2 };

enum class BarButtonSystemItem : int {
  Done = 0,
  Cancel = 1,
  Edit = 2,
  Save = 3,
  Add = 4,
  FlexibleSpace = 5,
  FixedSpace = 6,
  Compose = 7,
  Reply = 8,
  Action = 9,
  Organize = 10,
  Bookmarks = 11,
  Search = 12,
  Refresh = 13,
  Stop = 14,
  Camera = 15,
  Trash = 16,
  Play = 17,
  Pause = 18,
  Rewind = 19,
  FastForward = 20,
};

// A button of a navigation bar or toolbar: a title, an image or a custom view, and an action.
class BarButtonItem : public Object {
 public:
  using Action = std::function<void()>;

  // The process-wide look of bar button items (the platform's appearance proxy), by control
  // state (ControlState bits of kit/Control.h).
  struct Appearance {
    std::map<unsigned, ImagePtr> backButtonBackgroundImage;
    Point backButtonTitlePositionAdjustment;
    std::map<unsigned, TextAttributes> titleTextAttributes;
  };
  static Appearance& appearance();

  virtual void init() {}
  virtual void initWithTitle(const std::string& title, BarButtonItemStyle style, Action action);
  virtual void initWithImage(ImagePtr image, BarButtonItemStyle style, Action action);
  virtual void initWithCustomView(std::shared_ptr<View> customView);
  virtual void initWithBarButtonSystemItem(BarButtonSystemItem item, Action action);

  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) { title_ = t, changed(); }
  const ImagePtr& image() const { return image_; }
  void setImage(ImagePtr i) { image_ = std::move(i), changed(); }
  BarButtonItemStyle style() const { return style_; }
  void setStyle(BarButtonItemStyle s) { style_ = s; }
  std::optional<BarButtonSystemItem> systemItem() const { return systemItem_; }
  const std::shared_ptr<View>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<View> v) { customView_ = std::move(v), changed(); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e, changed(); }
  std::optional<Color> tintColor() const { return tintColor_; }
  void setTintColor(std::optional<Color> c) { tintColor_ = c, changed(); }
  double width() const { return width_; }
  void setWidth(double w) { width_ = w, changed(); }
  long tag() const { return tag_; }
  void setTag(long t) { tag_ = t; }
  const Action& action() const { return action_; }
  void setAction(Action a) { action_ = std::move(a); }

  // The title's attributes for a control state (ControlState bits), over the appearance's.
  void setTitleTextAttributes(const TextAttributes& attributes, unsigned state);
  std::optional<TextAttributes> titleTextAttributesForState(unsigned state) const;
  // What the title is drawn with in a state, attribute by attribute: the normal state's (the
  // item's over the appearance's), under the state's own (the item's over the appearance's).
  TextAttributes effectiveTitleTextAttributes(unsigned state) const;

  // A tap on the item: runs the action when the item is enabled. Returns whether it ran.
  bool tapForTests();

  // The bar showing the item hears of changes to it.
  void setChangeHandlerForBar(std::function<void()> handler) { onChange_ = std::move(handler); }

 private:
  std::string title_;
  ImagePtr image_;
  BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
  std::optional<BarButtonSystemItem> systemItem_;
  std::shared_ptr<View> customView_;
  bool enabled_ = true;
  std::optional<Color> tintColor_;
  double width_ = 0;
  long tag_ = 0;
  Action action_;
  std::map<unsigned, TextAttributes> titleTextAttributes_;
  std::function<void()> onChange_;
  void changed() {
    if (onChange_) onChange_();
  }
};

}  // namespace kit
