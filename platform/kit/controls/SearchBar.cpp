/*
 * Builds and runs a search field on a coloured bar, with a cancel button added while it is wanted.
 * The constructor only makes the parts; initWithFrame sizes, styles and connects them, so it has
 * to run before the bar is used. The field's events reach the bar's delegate by two paths: a small
 * delegate object reports begin, end and the return key, while a target action reports text
 * changes. Layout places the cancel button first and gives the field the width that is left.
 */
#include "kit/controls/SearchBar.h"

#include <algorithm>
#include <cmath>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/GraphicsContext.h"

namespace kit {
namespace {

constexpr double kBarHeight = 44, kFieldHeight = 28, kMargin = 8;
const Color kIconGrey = Color::rgb(142 / 255.0, 142 / 255.0, 147 / 255.0);

// The magnifier the field shows at its left unless an image is set.
ImagePtr defaultSearchIcon() {
  GraphicsContext g({13, 13}, false, 2);
  g.setStrokeColor(kIconGrey);
  g.setLineWidth(1.5);
  g.strokeEllipse({1, 1, 8.5, 8.5});
  Path handle;
  handle.moveTo({8.5, 8.5});
  handle.addLineTo({12.2, 12.2});
  g.strokePath(handle);
  return g.makeImage();
}

// A grey disc with a white cross.
ImagePtr defaultClearIcon() {
  GraphicsContext g({14, 14}, false, 2);
  g.setFillColor(kIconGrey);
  g.fillEllipse({0, 0, 14, 14});
  g.setStrokeColor(Color::whiteColor());
  g.setLineWidth(1.5);
  Path cross;
  cross.moveTo({4.5, 4.5});
  cross.addLineTo({9.5, 9.5});
  cross.moveTo({9.5, 4.5});
  cross.addLineTo({4.5, 9.5});
  g.strokePath(cross);
  return g.makeImage();
}

}  // namespace

// The field draws its clear button with the bar's clear icon.
class SearchBar::Field : public TextField {
 public:
  ImagePtr clearIcon;
  void drawRect(const Rect& rect) override {
    // The base class draws first, so the icon lands on top of the field's own drawing.
    TextField::drawRect(rect);
    auto* gc = GraphicsContext::current();
    if (!gc || !clearIcon || !isClearButtonVisible()) return;
    Rect r = clearButtonRectForBounds(bounds());
    Size s = clearIcon->size();
    gc->drawImage(*clearIcon, {r.midX() - s.width / 2, r.midY() - s.height / 2, s.width, s.height});
  }
};

// Passes the field's editing to the bar's delegate.
class SearchBar::FieldDelegate : public TextFieldDelegate {
 public:
  // Weak because the bar owns this object; a strong pointer back would keep both alive for good.
  std::weak_ptr<SearchBar> bar;

  // With no bar or no delegate, editing is allowed.
  bool textFieldShouldBeginEditing(TextField&) override {
    auto b = bar.lock();
    auto d = b ? b->delegate() : nullptr;
    return !d || d->searchBarShouldBeginEditing(*b);
  }
  void textFieldDidBeginEditing(TextField&) override {
    if (auto b = bar.lock())
      if (auto d = b->delegate()) d->searchBarTextDidBeginEditing(*b);
  }
  void textFieldDidEndEditing(TextField&) override {
    if (auto b = bar.lock())
      if (auto d = b->delegate()) d->searchBarTextDidEndEditing(*b);
  }
  bool textFieldShouldReturn(TextField&) override {
    if (auto b = bar.lock())
      if (auto d = b->delegate()) d->searchBarSearchButtonClicked(*b);
    return false;
  }
};

SearchBar::SearchBar() {
  content_ = make<View>();
  background_ = make<View>();
  auto field = make<Field>();
  field->clearIcon = defaultClearIcon();
  field_ = field;
  cancel_ = Button::buttonWithType(ButtonType::System);
  fieldDelegate_ = std::make_shared<FieldDelegate>();
}

void SearchBar::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  content_->initWithFrame(bounds());
  background_->initWithFrame(bounds());
  // The empty frame marks the field as not yet placed, which is what lets the first layout
  // position it.
  field_->initWithFrame({});
  field_->setFont(Font::system(14));
  field_->setBackgroundColor(Color::rgb(0.93, 0.93, 0.94));
  field_->layer()->setCornerRadius(5);
  field_->setClipsToBounds(true);
  field_->setClearButtonMode(TextFieldViewMode::WhileEditing);
  field_->setReturnKeyType(ReturnKeyType::Search);
  field_->setEnablesReturnKeyAutomatically(true);
  auto magnifier = make<ImageView>();
  magnifier->initWithImage(defaultSearchIcon());
  magnifier->setFrame({0, 0, 26, 14});
  magnifier->setContentMode(ContentMode::Center);
  field_->setLeftView(magnifier);
  field_->setLeftViewMode(TextFieldViewMode::Always);
  fieldDelegate_->bar = weakSelf<SearchBar>();
  field_->setDelegate(fieldDelegate_);
  // The closure holds the bar weakly, since the bar owns the field that keeps the closure.
  field_->addTarget(this, std::function<void()>([w = weakSelf<SearchBar>()] {
                      if (auto b = w.lock())
                        if (auto d = b->delegate()) d->searchBarTextDidChange(*b, b->text());
                    }),
                    ControlEventEditingChanged);
  cancel_->setTitle("取消", ControlStateNormal);
  cancel_->titleLabel()->setFont(Font::system(16));
  cancel_->addTarget(this, std::function<void()>([w = weakSelf<SearchBar>()] {
                       if (auto b = w.lock()) b->cancelTapped();
                     }),
                     ControlEventTouchUpInside);
  // The background goes in first so that it lies behind the field.
  content_->addSubview(background_);
  content_->addSubview(field_);
  addSubview(content_);
  updateBackground();
}

void SearchBar::setShowsCancelButton(bool show, bool animated) {
  showsCancel_ = show;
  // The superview check keeps a button that is already showing from being added again.
  if (show && cancel_->superview() != content_) content_->addSubview(cancel_);
  if (!show) cancel_->removeFromSuperview();
  setNeedsLayout();
  // Animated, the field's width follows in the keyboard's time.
  if (animated)
    View::animateWithDuration(0.25, [this] { layoutIfNeeded(); });
  else
    layoutIfNeeded();
}

void SearchBar::setBarStyle(BarStyle s) {
  barStyle_ = s;
  updateBackground();
}

void SearchBar::setBarTintColor(std::optional<Color> c) {
  barTint_ = c;
  updateBackground();
}

// A bar tint wins over the style's colour; clearing the tint brings the style's colour back.
void SearchBar::updateBackground() {
  Color standard =
      barStyle_ == BarStyle::Black ? Color::white(0.15) : Color::rgb(201 / 255.0, 201 / 255.0, 206 / 255.0);
  background_->setBackgroundColor(barTint_ ? *barTint_ : standard);
}

ImagePtr SearchBar::imageForSearchBarIcon(SearchBarIcon icon, unsigned state) const {
  auto it = icons_.find({icon, state});
  // A state without an entry falls back to the normal one. An entry holding null counts as found,
  // so it returns null without falling back.
  if (it == icons_.end()) it = icons_.find({icon, ControlStateNormal});
  return it == icons_.end() ? nullptr : it->second;
}

void SearchBar::setImage(ImagePtr image, SearchBarIcon icon, unsigned state) {
  icons_[{icon, state}] = image;
  // Images for other states are only stored for lookup; the normal one changes what the field
  // shows, and null there restores the default icon.
  if (state != ControlStateNormal) return;
  if (icon == SearchBarIcon::Clear) {
    // The cast holds because the constructor always makes field_ as a Field.
    static_cast<Field&>(*field_).clearIcon = image ? image : defaultClearIcon();
    field_->setNeedsDisplay();
  } else if (auto magnifier = std::dynamic_pointer_cast<ImageView>(field_->leftView())) {
    // If the left view has been replaced by something other than an image view, the new image is
    // stored but not shown.
    magnifier->setImage(image ? image : defaultSearchIcon());
  }
}

void SearchBar::cancelTapped() {
  // Keeps the bar alive if the delegate lets go of it during the call.
  auto keep = self<SearchBar>();
  if (auto d = delegate()) d->searchBarCancelButtonClicked(*this);
}

void SearchBar::layoutSubviews() {
  Rect b = bounds();
  content_->setFrame(b);
  background_->setFrame(content_->bounds());
  double right = b.width() - kMargin;
  if (showsCancel_) {
    Size s = cancel_->sizeThatFits({0, 0});
    // Rounded up to whole points and at least 30 wide. In a bar 320 wide, a button measuring 31.2
    // becomes 32 and starts at 280; right is then 272 and the field gets 264.
    double w = std::ceil(std::max(s.width, 30.0));
    cancel_->setFrame({b.width() - kMargin - w, std::round((b.height() - kFieldHeight) / 2), w, kFieldHeight});
    right = cancel_->frame().minX() - kMargin;
  }
  // The bar places the field unless code gave it a frame of its own.
  bool placedByBar = laidFieldFrame_ ? field_->frame() == *laidFieldFrame_ : field_->frame().isEmpty();
  // Before the first layout an empty frame means the bar may place the field. Later, the frame
  // must still equal the one the bar last gave; any other frame was set by code and is left alone.
  if (placedByBar) {
    field_->setFrame(
        {kMargin, std::round((b.height() - kFieldHeight) / 2), std::max(0.0, right - kMargin), kFieldHeight});
    // Read back from the field, so the next layout compares with the frame as the field reports
    // it.
    laidFieldFrame_ = field_->frame();
  }
}

Size SearchBar::sizeThatFits(Size size) const {
  return {size.width > 0 ? size.width : bounds().width(), kBarHeight};
}

}  // namespace kit
