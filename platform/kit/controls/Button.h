#pragma once

#include <map>
#include <optional>
#include <string>

#include "kit/controls/Control.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/text/AttributedString.h"

namespace kit {

enum class ButtonType { Custom = 0, System = 1, DetailDisclosure = 2, InfoLight = 3, InfoDark = 4, ContactAdd = 5 };

// A control with a title, an image and a background image per state. A state without its own
// value shows the normal state's (a combined state such as selected|highlighted takes only a value
// set for exactly that combination). The title label and image view are subviews laid out in the
// content rectangle.
class Button : public Control {
 public:
  static std::shared_ptr<Button> buttonWithType(ButtonType type);
  ButtonType buttonType() const { return type_; }

  void setTitle(std::optional<std::string> title, unsigned state);
  std::optional<std::string> titleForState(unsigned state) const;
  void setAttributedTitle(std::optional<AttributedString> title, unsigned state);
  std::optional<AttributedString> attributedTitleForState(unsigned state) const;
  void setTitleColor(std::optional<Color> color, unsigned state);
  Color titleColorForState(unsigned state) const;
  void setTitleShadowColor(std::optional<Color> color, unsigned state);
  std::optional<Color> titleShadowColorForState(unsigned state) const;
  void setImage(ImagePtr image, unsigned state);
  ImagePtr imageForState(unsigned state) const;
  void setBackgroundImage(ImagePtr image, unsigned state);
  ImagePtr backgroundImageForState(unsigned state) const;

  // The values of the current state.
  std::optional<std::string> currentTitle() const { return titleForState(state()); }
  std::optional<AttributedString> currentAttributedTitle() const { return attributedTitleForState(state()); }
  Color currentTitleColor() const { return titleColorForState(state()); }
  ImagePtr currentImage() const { return imageForState(state()); }
  ImagePtr currentBackgroundImage() const { return backgroundImageForState(state()); }

  // The title label (its font is the title font) and the image view, made on first use.
  std::shared_ptr<Label> titleLabel();
  std::shared_ptr<ImageView> imageView();

  EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
  void setContentEdgeInsets(EdgeInsets i) { contentEdgeInsets_ = i, setNeedsLayout(); }
  EdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
  void setTitleEdgeInsets(EdgeInsets i) { titleEdgeInsets_ = i, setNeedsLayout(); }
  EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
  void setImageEdgeInsets(EdgeInsets i) { imageEdgeInsets_ = i, setNeedsLayout(); }
  bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
  void setAdjustsImageWhenHighlighted(bool a) { adjustsImageWhenHighlighted_ = a; }
  bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
  void setAdjustsImageWhenDisabled(bool a) { adjustsImageWhenDisabled_ = a; }
  bool showsTouchWhenHighlighted() const { return showsTouchWhenHighlighted_; }
  void setShowsTouchWhenHighlighted(bool s) { showsTouchWhenHighlighted_ = s; }

  // Layout rectangles (override points as on the platform).
  virtual Rect contentRectForBounds(const Rect& bounds) const;
  virtual Rect titleRectForContentRect(const Rect& contentRect) const;
  virtual Rect imageRectForContentRect(const Rect& contentRect) const;
  virtual Rect backgroundRectForBounds(const Rect& bounds) const { return bounds; }

  void layoutSubviews() override;
  Size sizeThatFits(Size size) const override;

 protected:
  std::string defaultAccessibilityLabel() const override;
  void stateDidChange() override;

 private:
  template <class T>
  struct PerState {
    std::map<unsigned, T> values;
    std::optional<T> lookup(unsigned state) const {
      auto it = values.find(state);
      if (it != values.end()) return it->second;
      it = values.find(0);
      if (it != values.end()) return it->second;
      return std::nullopt;
    }
  };
  void updateContent();
  Size titleSize(double maxWidth) const;
  Size imageSize() const;

  ButtonType type_ = ButtonType::Custom;
  PerState<std::string> titles_;
  PerState<AttributedString> attributedTitles_;
  PerState<Color> titleColors_;
  PerState<Color> titleShadowColors_;
  PerState<ImagePtr> images_;
  PerState<ImagePtr> backgroundImages_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ImageView> imageView_;
  std::shared_ptr<ImageView> backgroundView_;
  EdgeInsets contentEdgeInsets_, titleEdgeInsets_, imageEdgeInsets_;
  bool adjustsImageWhenHighlighted_ = true;
  bool adjustsImageWhenDisabled_ = true;
  bool showsTouchWhenHighlighted_ = false;
};

}  // namespace kit
