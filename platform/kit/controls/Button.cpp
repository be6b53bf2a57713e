/*
 * Keeps a button's titles, colours and images per state and copies those of the current state into
 * its subviews. Each setter and each state change goes through updateContent, which makes missing
 * subviews on demand and asks for layout. Layout then treats image and title as one block, image
 * first, placed by the control's alignments. Measuring for layout uses the label as last filled,
 * so content has to be updated before rectangles are computed.
 */
#include "kit/controls/Button.h"

#include <algorithm>
#include <cmath>

namespace kit {

std::shared_ptr<Button> Button::buttonWithType(ButtonType type) {
  auto b = make<Button>();
  // A button made without this function stays Custom, which changes the default title colour.
  b->type_ = type;
  b->initWithFrame({});
  return b;
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
  // Passing no value removes the state's entry, so the normal state's title shows again. An empty
  // string is a value of its own: it blocks that fallback and leaves the label hidden. The other
  // setters remove entries the same way.
  if (title)
    titles_.values[state] = *title;
  else
    titles_.values.erase(state);
  updateContent();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
  return titles_.lookup(state);
}

void Button::setAttributedTitle(std::optional<AttributedString> title, unsigned state) {
  if (title)
    attributedTitles_.values[state] = *title;
  else
    attributedTitles_.values.erase(state);
  updateContent();
}

std::optional<AttributedString> Button::attributedTitleForState(unsigned state) const {
  return attributedTitles_.lookup(state);
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
  if (color)
    titleColors_.values[state] = *color;
  else
    titleColors_.values.erase(state);
  updateContent();
}

Color Button::titleColorForState(unsigned state) const {
  // The lookup already falls back to the normal state, so a colour set for normal also covers
  // disabled and highlighted. The defaults below apply only when neither is set, and disabled wins
  // over highlighted.
  if (auto c = titleColors_.lookup(state)) return *c;
  if (type_ == ButtonType::Custom) return Color::whiteColor();
  if (state & ControlStateDisabled) return Color::white(0.5, 0.5);
  if (state & ControlStateHighlighted) return tintColor().withAlpha(0.2);
  return tintColor();
}

void Button::setTitleShadowColor(std::optional<Color> color, unsigned state) {
  if (color)
    titleShadowColors_.values[state] = *color;
  else
    titleShadowColors_.values.erase(state);
  updateContent();
}

std::optional<Color> Button::titleShadowColorForState(unsigned state) const {
  return titleShadowColors_.lookup(state);
}

void Button::setImage(ImagePtr image, unsigned state) {
  if (image)
    images_.values[state] = std::move(image);
  else
    images_.values.erase(state);
  updateContent();
}

ImagePtr Button::imageForState(unsigned state) const {
  return images_.lookup(state).value_or(nullptr);
}

void Button::setBackgroundImage(ImagePtr image, unsigned state) {
  if (image)
    backgroundImages_.values[state] = std::move(image);
  else
    backgroundImages_.values.erase(state);
  updateContent();
}

ImagePtr Button::backgroundImageForState(unsigned state) const {
  return backgroundImages_.lookup(state).value_or(nullptr);
}

std::shared_ptr<Label> Button::titleLabel() {
  if (!titleLabel_) {
    titleLabel_ = make<Label>();
    titleLabel_->initWithFrame({});
    titleLabel_->setFont(Font::system(15));
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateMiddle);
    titleLabel_->setHidden(true);
    addSubview(titleLabel_);
    // titleLabel_ is set by now, so updateContent fills the new label instead of calling back
    // here.
    updateContent();
  }
  return titleLabel_;
}

std::shared_ptr<ImageView> Button::imageView() {
  if (!imageView_) {
    imageView_ = make<ImageView>();
    imageView_->initWithFrame({});
    // The frame is the picture's size, or smaller keeping its aspect when it does not fit.
    imageView_->setContentMode(ContentMode::ScaleAspectFit);
    imageView_->setClipsToBounds(true);
    imageView_->setHidden(true);
    // The image goes under the title whichever of the two is made first.
    if (titleLabel_)
      insertSubviewBelow(imageView_, titleLabel_);
    else
      addSubview(imageView_);
    updateContent();
  }
  return imageView_;
}

void Button::stateDidChange() {
  // The subviews hold only one state's values, so all of them are looked up again.
  updateContent();
}

void Button::updateContent() {
  unsigned s = state();
  auto title = titleForState(s);
  auto attributed = attributedTitleForState(s);
  // titleLabel() makes the label and calls updateContent again, and that inner call does the whole
  // job, so this one stops. With a title and an image both new, the calls nest twice, once per
  // subview.
  if ((title || attributed) && !titleLabel_) return (void)titleLabel();
  if (titleLabel_) {
    // An attributed title beats a plain one, even when it comes from the normal state and the
    // plain one was set for the current state.
    if (attributed)
      titleLabel_->setAttributedText(*attributed);
    else
      titleLabel_->setText(title.value_or(""));
    titleLabel_->setTextColor(titleColorForState(s));
    titleLabel_->setShadowColor(titleShadowColorForState(s));
    titleLabel_->setHidden(!(title || attributed) || titleLabel_->text().empty());
  }
  auto image = imageForState(s);
  if (image && !imageView_) return (void)imageView();
  if (imageView_) {
    imageView_->setImage(image);
    imageView_->setHidden(!image);
  }
  auto background = backgroundImageForState(s);
  if (background && !backgroundView_) {
    backgroundView_ = make<ImageView>();
    backgroundView_->initWithFrame(bounds());
    // Index 0 puts the background behind the title and image.
    insertSubview(backgroundView_, 0);
  }
  if (backgroundView_) {
    backgroundView_->setImage(background);
    backgroundView_->setHidden(!background);
  }
  setNeedsLayout();
}

Size Button::imageSize() const {
  auto img = currentImage();
  return img ? img->size() : Size{0, 0};
}

Size Button::titleSize(double maxWidth) const {
  // A hidden label takes no room, so an image alone is placed as if there were no title.
  if (!titleLabel_ || titleLabel_->isHidden()) return {0, 0};
  return titleLabel_->sizeThatFits({maxWidth > 0 ? maxWidth : 0, 0});
}

Rect Button::contentRectForBounds(const Rect& b) const {
  return contentEdgeInsets_.inset(b);
}

namespace {
// Places a block of `width` × `height` in the content rectangle by the control's alignments.
Point placeBlock(const Rect& c, double width, double height, ControlContentHorizontalAlignment h,
                 ControlContentVerticalAlignment v) {
  // Fill starts at the left or top edge and does not stretch the block. In a rectangle from x 10,
  // 100 wide, a block 60 wide starts at 10 for left, 30 for centre and 50 for right.
  double x = h == ControlContentHorizontalAlignment::Left || h == ControlContentHorizontalAlignment::Fill
                 ? c.x()
                 : (h == ControlContentHorizontalAlignment::Right ? c.maxX() - width : c.x() + (c.width() - width) / 2);
  double y =
      v == ControlContentVerticalAlignment::Top || v == ControlContentVerticalAlignment::Fill
          ? c.y()
          : (v == ControlContentVerticalAlignment::Bottom ? c.maxY() - height : c.y() + (c.height() - height) / 2);
  return {x, y};
}

// How far an item's edge insets move it under the alignment.
// A picture's size in a content rectangle: its own, scaled down keeping its aspect when it is
// wider or higher than the rectangle.
Size fitted(Size image, const Rect& c) {
  // Returns before the divisions by the image's width and height.
  if (image.isEmpty()) return image;
  // The factor never exceeds 1, so small images are not enlarged. 100 × 50 in a 50 × 40 rectangle
  // gives min(1, 0.5, 0.8) = 0.5, hence 50 × 25. Insets larger than the bounds count as zero width
  // or height, not as a negative scale.
  double k = std::min({1.0, std::max(0.0, c.width()) / image.width, std::max(0.0, c.height()) / image.height});
  return {image.width * k, image.height * k};
}

Point shift(const EdgeInsets& i, ControlContentHorizontalAlignment h, ControlContentVerticalAlignment v) {
  // Insets move an item without resizing it. With left 10 and right 0, a left-aligned item moves
  // by 10, a centred one by 5 and a right-aligned one by 0.
  double dx = h == ControlContentHorizontalAlignment::Left    ? i.left
              : h == ControlContentHorizontalAlignment::Right ? -i.right
                                                              : (i.left - i.right) / 2;
  double dy = v == ControlContentVerticalAlignment::Top      ? i.top
              : v == ControlContentVerticalAlignment::Bottom ? -i.bottom
                                                             : (i.top - i.bottom) / 2;
  return {dx, dy};
}
}  // namespace

Rect Button::imageRectForContentRect(const Rect& c) const {
  Size is = fitted(imageSize(), c);
  if (is.isEmpty()) return {c.center(), {0, 0}};
  Size ts = titleSize(c.width() - is.width);
  ts.width = std::min(ts.width, std::max(0.0, c.width() - is.width));
  // The width is that of image and title together, the height the image's own. In a 100 × 44
  // rectangle, a 20 × 20 image and a 40 × 18 title, centred, form a block 60 wide from x 20, so
  // the image sits at (20, 12).
  Point o = placeBlock(c, is.width + ts.width, is.height, contentHorizontalAlignment(), contentVerticalAlignment());
  Point d = shift(imageEdgeInsets_, contentHorizontalAlignment(), contentVerticalAlignment());
  return {o.x + d.x, o.y + d.y, is.width, is.height};
}

Rect Button::titleRectForContentRect(const Rect& c) const {
  // The image and title widths must be worked out as in imageRectForContentRect, or the two would
  // no longer meet. In the same example the title sits at (40, 13), right after the image.
  Size is = fitted(imageSize(), c);
  Size ts = titleSize(c.width() - is.width);
  // The image has first claim on the width; the title gets what is left, down to nothing.
  ts.width = std::min(ts.width, std::max(0.0, c.width() - is.width));
  ts.height = std::min(ts.height, c.height());
  if (ts.width <= 0) return {c.center(), {0, 0}};
  Point o = placeBlock(c, is.width + ts.width, ts.height, contentHorizontalAlignment(), contentVerticalAlignment());
  Point d = shift(titleEdgeInsets_, contentHorizontalAlignment(), contentVerticalAlignment());
  return {o.x + is.width + d.x, o.y + d.y, ts.width, ts.height};
}

void Button::layoutSubviews() {
  Rect b = bounds();
  Rect c = contentRectForBounds(b);
  if (backgroundView_) backgroundView_->setFrame(backgroundRectForBounds(b));
  // The rectangles come from virtual methods, so a subclass can move one part without replacing
  // the layout.
  if (imageView_) imageView_->setFrame(imageRectForContentRect(c));
  if (titleLabel_) titleLabel_->setFrame(titleRectForContentRect(c));
}

Size Button::sizeThatFits(Size) const {
  Size is = imageSize();
  Size ts = titleSize(0);
  double w = is.width + ts.width + contentEdgeInsets_.left + contentEdgeInsets_.right;
  double h = std::max(is.height, ts.height) + contentEdgeInsets_.top + contentEdgeInsets_.bottom;
  // The background's size is a minimum. A 20 × 20 image, a 40 × 18 title and content insets of 10
  // left and right need 80 × 20; a 100 × 30 background raises that to 100 × 30. Title and image
  // insets do not count.
  if (auto bg = currentBackgroundImage()) w = std::max(w, bg->size().width), h = std::max(h, bg->size().height);
  return {w, h};
}

std::string Button::defaultAccessibilityLabel() const {
  if (auto t = currentTitle()) return *t;
  if (auto a = currentAttributedTitle()) return a->string();
  return {};
}

}  // namespace kit
