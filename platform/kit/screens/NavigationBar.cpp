/*
 * Lays out a navigation bar from its stack of navigation items, of which the top one supplies the
 * side buttons and the title. Changes to the stack or to a shown item lead to layoutSubviews,
 * which places the back button and side items first, gives the title the room left between them,
 * and finally puts the subviews in order. Buttons made for bar button items are cached between
 * layouts. Callbacks hold weak references, so neither items nor buttons keep the bar alive.
 */
#include "kit/screens/NavigationBar.h"

#include <algorithm>
#include <cmath>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Singleton.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Path.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "kit/text/TextMeasurer.h"

namespace kit {

NavigationBar::Appearance& NavigationBar::appearance() {
  static Appearance a;
  registerSingletonReset([] { appearance() = Appearance{}; });
  return a;
}

void NavigationBar::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  // Copied once at creation: later changes to this appearance do not reach existing bars, whereas
  // the bar button appearance is read again at each layout.
  const auto& a = appearance();
  titleTextAttributes_ = a.titleTextAttributes;
  barTintColor_ = a.barTintColor;
  if (a.tintColor) setTintColor(a.tintColor);
  backgroundImage_ = a.backgroundImage;
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated) {
  (void)animated;
  // Items that leave must stop triggering this bar's layout; those that stay get a new handler in
  // itemsChanged. No entry may be null, since each one is called.
  for (auto& item : items_) item->setChangeHandlerForBar(nullptr);
  items_ = std::move(items);
  itemsChanged();
}

void NavigationBar::pushNavigationItem(std::shared_ptr<NavigationItem> item, bool animated) {
  (void)animated;
  if (!item) return;
  items_.push_back(std::move(item));
  itemsChanged();
}

std::shared_ptr<NavigationItem> NavigationBar::popNavigationItem(bool animated) {
  (void)animated;
  if (items_.empty()) return nullptr;
  auto top = items_.back();
  items_.pop_back();
  // Whoever keeps the popped item can change it without laying out a bar it has left.
  top->setChangeHandlerForBar(nullptr);
  itemsChanged();
  return top;
}

void NavigationBar::itemsChanged() {
  // An item can outlive the bar, so its handler locks a weak pointer and does nothing once the bar
  // is gone.
  std::weak_ptr<NavigationBar> weak = self<NavigationBar>();
  for (auto& item : items_)
    item->setChangeHandlerForBar([weak] {
      if (auto bar = weak.lock()) bar->layoutSubviews();
    });
  layoutSubviews();
}

void NavigationBar::relayout() {
  // Before the first layout there are no own views to refresh, and that layout will read the
  // current values anyway.
  if (background_) layoutSubviews();
}

namespace {

// The system back chevron in a colour, 12.5 × 21 points.
ImagePtr chevronImage(const Color& color) {
  GraphicsContext g({12.5, 21}, false, Screen::main().scale());
  Path p;
  // Half the line width of 3 is 1.5, so the rounded stroke spans x 0.5 to 12 and y 0.5 to 20.5 and
  // fits inside the image.
  p.moveTo({10.5, 2});
  p.addLineTo({2, 10.5});
  p.addLineTo({10.5, 19});
  g.setStrokeColor(color);
  g.setLineWidth(3);
  g.setLineCap(LineCap::Round);
  g.setLineJoin(LineJoin::Round);
  g.strokePath(p);
  return g.makeImage();
}

Size textSize(const std::string& text, const TextAttributes& a) {
  if (text.empty()) return {0, 0};
  TextLayoutOptions o;
  o.usesLineFragmentOrigin = false;
  auto m = TextMeasurer::current().measure(AttributedString(text, a), a.font ? *a.font : Font::system(17), o);
  // Rounded up to whole points so that a label sized with this is not narrower than its text.
  return {std::ceil(m.size.width), std::ceil(m.size.height)};
}

bool finite(const Rect& r) {
  return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

}  // namespace

void NavigationBar::makeOwnViews() {
  // background_ doubles as the mark that the views exist, so each layout can call this at no cost.
  if (background_) return;
  background_ = make<ImageView>();
  background_->initWithFrame({});
  background_->setContentMode(ContentMode::ScaleToFill);
  background_->setUserInteractionEnabled(false);
  title_ = make<Label>();
  title_->initWithFrame({});
  title_->setTextAlignment(TextAlignment::Center);
  title_->setLineBreakMode(LineBreakMode::TruncateTail);
  title_->setUserInteractionEnabled(false);
  back_ = Button::buttonWithType(ButtonType::Custom);
  back_->setClipsToBounds(true);
  // The bar owns this button, so a strong pointer in the handler would form a cycle and keep both
  // alive.
  back_->addTarget(
      this,
      [weak = std::weak_ptr<NavigationBar>(self<NavigationBar>())] {
        if (auto bar = weak.lock()) bar->tapBackButtonForTests();
      },
      ControlEventTouchUpInside);
  backTitle_ = make<Label>();
  backTitle_->initWithFrame({});
  backTitle_->setUserInteractionEnabled(false);
  back_->addSubview(backTitle_);
}

// The back button at the left edge: the appearance's back background image for its state, else
// the chevron, and the back title moved by the appearance's adjustment (out of sight: hidden).
void NavigationBar::layoutBackButton(double& left) {
  Rect b = bounds();
  if (!showsBackButton()) {
    back_->setHidden(true);
    return;
  }
  back_->setHidden(false);
  const auto& look = BarButtonItem::appearance();
  ImagePtr normalBackground;
  // Each state is set even without an image, so that one removed from the appearance also
  // disappears from the button.
  for (unsigned state : {ControlStateNormal, ControlStateHighlighted, ControlStateSelected, ControlStateDisabled}) {
    auto it = look.backButtonBackgroundImage.find(state);
    ImagePtr image = it == look.backButtonBackgroundImage.end() ? nullptr : it->second;
    back_->setBackgroundImage(image, state);
    if (state == ControlStateNormal) normalBackground = image;
  }
  back_->setImage(normalBackground ? nullptr : chevronImage(tintColor()), ControlStateNormal);
  // The mark is the background image or the chevron; its width sets where the title starts and how
  // wide the button is without a title in sight.
  Size mark = normalBackground ? normalBackground->size() : Size{12.5, 21};
  double height = normalBackground ? std::min(b.height(), mark.height) : b.height();

  auto backItem = this->backItem();
  // The back title comes from the previous item's back button item, then from that item's own
  // title, then from the default. backItem is not null here, since showsBackButton checked it.
  std::string text = backItem->backBarButtonItem() && !backItem->backBarButtonItem()->title().empty()
                         ? backItem->backBarButtonItem()->title()
                         : backItem->title();
  if (text.empty()) text = kDefaultBackTitle;
  TextAttributes attributes;
  if (auto it = look.titleTextAttributes.find(ControlStateNormal); it != look.titleTextAttributes.end())
    attributes = it->second;
  if (!attributes.font) attributes.font = Font::system(17);
  if (!attributes.foregroundColor) attributes.foregroundColor = tintColor();
  backTitle_->setFont(*attributes.font);
  backTitle_->setTextColor(*attributes.foregroundColor);
  backTitle_->setText(text);
  Size ts = textSize(text, attributes);
  double gap = 6;
  Rect natural{mark.width + gap, (height - ts.height) / 2, ts.width, ts.height};
  Point shift = look.backButtonTitlePositionAdjustment;
  // A non-finite adjustment counts as no shift on that axis.
  if (!std::isfinite(shift.x)) shift.x = 0;
  if (!std::isfinite(shift.y)) shift.y = 0;
  Rect moved{natural.x() + shift.x, natural.y() + shift.y, natural.width(), natural.height()};
  double widthWithTitle = natural.maxX();
  // With the chevron and a 40-point title, the title runs from 18.5 to 58.5. A shift of -60 moves
  // it to -41.5 to -1.5, so it is hidden and the button shrinks to 12.5; a title still partly in
  // sight keeps the full width and is clipped.
  bool inSight = finite(moved) && moved.intersects({0, 0, widthWithTitle, height});
  backTitle_->setFrame(moved);
  backTitle_->setHidden(!inSight);
  double width = inSight ? widthWithTitle : mark.width;
  back_->setFrame({left, (b.height() - height) / 2, width, height});
  back_->setContentHorizontalAlignment(ControlContentHorizontalAlignment::Left);
  // Moves the caller's left edge past the button, so the left items start after it.
  left += width + kMargin;
}

std::shared_ptr<View> NavigationBar::buttonForItem(const std::shared_ptr<BarButtonItem>& item) {
  std::shared_ptr<Button> button;
  // Reusing the button for the same item keeps its identity across layouts. An expired entry locks
  // to null and so cannot match a live item.
  for (auto& [weak, b] : itemButtons_)
    if (weak.lock() == item) button = b;
  if (!button) {
    button = Button::buttonWithType(ButtonType::Custom);
    button->addTarget(
        this,
        [weak = std::weak_ptr<BarButtonItem>(item)] {
          if (auto i = weak.lock()) i->tapForTests();
        },
        ControlEventTouchUpInside);
    itemButtons_.emplace_back(item, button);
  }
  button->setEnabled(item->isEnabled());
  if (auto image = item->image()) {
    // An image takes the place of the title, so titles from an earlier layout are cleared; the
    // other branch clears the image in turn.
    button->setTitle(std::nullopt, ControlStateNormal);
    button->setAttributedTitle(std::nullopt, ControlStateNormal);
    button->setAttributedTitle(std::nullopt, ControlStateDisabled);
    button->setImage(image, ControlStateNormal);
  } else {
    button->setImage(nullptr, ControlStateNormal);
    Color tint = item->tintColor().value_or(tintColor());
    for (unsigned state : {ControlStateNormal, ControlStateDisabled}) {
      TextAttributes a = item->effectiveTitleTextAttributes(state);
      if (!a.font) a.font = Font::system(17);
      if (!a.foregroundColor)
        a.foregroundColor = state == ControlStateDisabled ? tint.withAlpha(tint.alpha * 0.35) : tint;
      button->setAttributedTitle(AttributedString(item->title(), a), state);
    }
  }
  // Measured after the content is set, as the fitted width depends on it; a positive item width
  // overrides it.
  Size fit = button->sizeThatFits({});
  double width = item->width() > 0 ? item->width() : fit.width;
  button->setFrame({0, 0, width, kHeight});
  button->setNeedsLayout();
  return button;
}

void NavigationBar::layoutSubviews() {
  makeOwnViews();
  for (auto& v : itemViews_)
    if (v->superview().get() == this) v->removeFromSuperview();
  itemViews_.clear();
  Rect b = bounds();

  // Background, behind the status bar too.
  background_->setFrame({0, -kBackgroundExtension, b.width(), b.height() + kBackgroundExtension});
  background_->setImage(backgroundImage_);
  Color plain = barStyle_ == BarStyle::Black ? Color::white(0.1, translucent_ ? 0.9 : 1)
                                             : Color::white(0.97, translucent_ ? 0.96 : 1);
  background_->setBackgroundColor(backgroundImage_ ? std::nullopt
                                                   : std::optional<Color>(barTintColor_.value_or(plain)));

  // The bar's own views first, so that views screens add stay above them.
  std::vector<std::shared_ptr<View>> own{background_, title_, back_};
  auto top = topItem();
  // The edges of the free room; each placed view moves its side inward, and what remains goes to
  // the title.
  double left = kMargin, right = b.width() - kMargin;
  if (top) {
    layoutBackButton(left);
    auto place = [&](const std::shared_ptr<BarButtonItem>& item, bool fromLeft) {
      std::weak_ptr<NavigationBar> weak = self<NavigationBar>();
      item->setChangeHandlerForBar([weak] {
        if (auto bar = weak.lock()) bar->layoutSubviews();
      });
      auto v = item->customView() ? item->customView() : buttonForItem(item);
      Size s = v->frame().size;
      // Right items are placed from the edge inward, so the first is outermost: with right at 300,
      // a 40-point view lands at x 260.
      double x = fromLeft ? left : right - s.width;
      v->setFrame({x, (b.height() - s.height) / 2, s.width, s.height});
      if (fromLeft)
        left += s.width + kMargin;
      else
        right -= s.width + kMargin;
      itemViews_.push_back(v);
    };
    for (const auto& item : top->leftBarButtonItems()) place(item, true);
    for (const auto& item : top->rightBarButtonItems()) place(item, false);
  } else {
    back_->setHidden(true);
  }
  // Buttons of items no longer shown go.
  std::erase_if(itemButtons_, [&](const auto& entry) {
    // Runs once the side items are placed, since itemViews_ must already hold this layout's
    // buttons. An item that has switched to a custom view loses its cached button too.
    auto item = entry.first.lock();
    return !item || std::find(itemViews_.begin(), itemViews_.end(), entry.second) == itemViews_.end();
  });

  // The title: the title view as it is, else the title in the bar's attributes, centred in the
  // bar and cut with "…" to the room between the side items.
  title_->setHidden(true);
  if (top && top->titleView()) {
    auto t = top->titleView();
    Size s = t->frame().size;
    // Centred at its own size, without regard to the room between the side items.
    t->setFrame({(b.width() - s.width) / 2, (b.height() - s.height) / 2, s.width, s.height});
    itemViews_.push_back(t);
  } else if (top && !top->title().empty()) {
    TextAttributes a = titleTextAttributes_;
    if (!a.font) a.font = Font::boldSystem(17);
    if (!a.foregroundColor)
      a.foregroundColor = barStyle_ == BarStyle::Black ? Color::whiteColor() : Color::blackColor();
    title_->setFont(*a.font);
    title_->setTextColor(*a.foregroundColor);
    title_->setText(top->title());
    double room = std::max(0.0, right - left);
    double width = std::min(textSize(top->title(), a).width, room);
    // Centred if possible, else pushed off the side items: in a 320-point bar with left 130, right
    // 310 and a 120-point title, the centred x of 100 becomes 130. The inner max keeps the upper
    // bound from falling below the lower, which std::clamp requires.
    double x = std::clamp((b.width() - width) / 2, left, std::max(left, right - width));
    title_->setFrame({x, 0, width, b.height()});
    title_->setHidden(width <= 0);
  }

  for (auto& v : itemViews_) own.push_back(v);
  // A view already at its index is left alone. The item views, taken out at the start of the
  // layout, go in after the bar's three and ahead of views added by others.
  for (size_t i = 0; i < own.size(); ++i)
    if (i >= subviews().size() || subviews()[i] != own[i]) insertSubview(own[i], i);
}

bool NavigationBar::showsBackButton() const {
  auto top = topItem();
  // Left items replace the back button unless the top item says they supplement it.
  return top && backItem() && !top->hidesBackButton() &&
         (top->leftBarButtonItems().empty() || top->leftItemsSupplementBackButton());
}

bool NavigationBar::tapBackButtonForTests() {
  // Touches on the back button arrive here too. The bar does not pop its own stack; that is left
  // to the action, which is copied because it may replace backAction_ while running.
  if (!showsBackButton() || isHidden() || !isUserInteractionEnabled() || !backAction_) return false;
  auto action = backAction_;
  action();
  return true;
}

std::shared_ptr<Button> NavigationBar::backButton() const {
  return back_ && !back_->isHidden() ? back_ : nullptr;
}

std::shared_ptr<Label> NavigationBar::titleLabel() const {
  return title_ && !title_->isHidden() ? title_ : nullptr;
}

std::shared_ptr<View> NavigationBar::viewForItem(const BarButtonItem& item) const {
  if (item.customView()) return item.customView();
  // A button is found only after a layout has placed its item, while a custom view is returned
  // whether or not the bar shows it.
  for (const auto& [weak, b] : itemButtons_)
    if (weak.lock().get() == &item) return b;
  return nullptr;
}

}  // namespace kit
