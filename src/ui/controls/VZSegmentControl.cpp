/*
 * Builds a row of segment buttons from a list of item texts and keeps their titles, badges and
 * indicator in step with the selection. The items hold the names, while a title count lives only
 * in its button's text, as a line that is split off again when it is read. setItems makes blank
 * buttons, didMoveToWindow fills in their titles, and layoutSubviews sizes them and places badges,
 * rule and indicator. A touch goes through willSelectedButton to setSelected, which moves the
 * indicator and sends the value-changed event; transitioning_ blocks further selections until that
 * animation completes.
 */
#include "ui/controls/VZSegmentControl.h"

#include <cmath>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Label.h"
#include "kit/core/Make.h"
#include "kit/stores/Bundle.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"

namespace {

constexpr uint32_t kAccent = 0xFF4770;
constexpr unsigned kDidSelectEvents = 508;  // drags, touch-up inside and outside, cancel

// Empty parts are kept and text without the separator comes back whole, so the result has at least
// one part: "12\nLikes" gives two, a blank title gives one. The separator must not be empty, or
// the search would not advance.
std::vector<std::string> split(const std::string& text, const std::string& sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + sep.size())
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::string stateKey(unsigned state) {
  return "UIControlState" + std::to_string(state);
}

kit::Color defaultTitleColor(unsigned state) {
  switch (state) {
    case 0:
    case 2:
      return colorWithHex(0x3C3C3C);
    case 1:
    case 4:
      return colorWithHex(kAccent);
    default:
      return kit::Color::whiteColor();
  }
}

std::string titleText(const kit::Button& button) {
  auto title = button.attributedTitleForState(kit::ControlStateNormal);
  return title ? title->string() : std::string();
}

}  // namespace

// Creation and geometry.

void VZSegmentControl::init() {
  // While this flag is up, setTintColor and setHairlineColor return without effect, so calls made
  // to them during set-up change nothing.
  initializing_ = true;
  kit::Control::initWithFrame({});
  setBackgroundColor(kit::Color::whiteColor());
  selectedSegmentIndex_ = -1;
  barPosition_ = VZBarPositionAny;
  height_ = 44;
  selectionIndicatorHeight_ = 2;
  animationDuration_ = 0.2;
  showsCount_ = true;
  autoAdjustWidth_ = true;
  inverseTitles_ = false;
  numShowLocation_ = 0;
  selectionIndicator_ = kit::make<kit::View>();
  selectionIndicator_->initWithFrame({});
  selectionIndicator_->setBackgroundColor(colorWithHex(kAccent));
  addSubview(selectionIndicator_);
  font_ = vzfont::appFont(14);
  colors_.clear();
  if (auto layer = shapeLayer()) layer->setFillColor(std::nullopt);
  initializing_ = false;
}

void VZSegmentControl::initWithItems(const std::vector<std::string>& items) {
  init();
  setItems(items);
}

void VZSegmentControl::initWithFrame(const kit::Rect& frame) {
  kit::Control::initWithFrame(frame);
}

void VZSegmentControl::placeIndicator() {
  // A control made with initWithFrame alone has no indicator.
  if (selectionIndicator_) selectionIndicator_->setFrame(selectionIndicatorRect());
}

std::shared_ptr<kit::Layer> VZSegmentControl::makeLayer() const {
  return kit::make<kit::ShapeLayer>();
}

std::shared_ptr<kit::ShapeLayer> VZSegmentControl::shapeLayer() const {
  return std::dynamic_pointer_cast<kit::ShapeLayer>(layer());
}

kit::Size VZSegmentControl::sizeThatFits(kit::Size) const {
  auto parent = superview();
  return {parent ? parent->bounds().size.width : 0, height_};
}

void VZSegmentControl::sizeToFit() {
  const kit::Rect f = frame();
  setFrame({f.origin, sizeThatFits(f.size)});
}

void VZSegmentControl::willMoveToSuperview(kit::View* newSuperview) {
  kit::Control::willMoveToSuperview(newSuperview);
  layoutIfNeeded();
}

void VZSegmentControl::didMoveToWindow() {
  kit::Control::didMoveToWindow();
  if (!backgroundColor()) setBackgroundColor(kit::Color::whiteColor());
  configureAllSegments();
  layoutIfNeeded();
}

void VZSegmentControl::layoutSubviews() {
  kit::Control::layoutSubviews();
  // Resizing comes first because the segment widths below are taken from the bounds it produces.
  sizeToFit();
  const auto all = buttons();
  if (all.empty()) {
    selectedSegmentIndex_ = -1;
  } else if (selectedSegmentIndex_ < 0) {
    selectedSegmentIndex_ = 0;
  }
  const kit::Rect b = bounds();
  const size_t n = numberOfSegments();
  const double inset = barAtBottom() ? 4 : -4;
  for (size_t i = 0; i < all.size(); ++i) {
    auto& button = all[i];
    // Widths are rounded to whole points, so the row may not match the bounds exactly: 320 points
    // over three segments gives 107 each, 321 in all.
    const double w = n > 0 ? std::round(static_cast<float>(b.size.width / static_cast<double>(n))) : 0;
    button->setFrame({w * static_cast<double>(i), 0, w, b.size.height});
    button->setTitleEdgeInsets({5, 0, inset, 0});
    const bool selected = static_cast<long>(i) == selectedSegmentIndex_;
    if (selected) {
      // The selected segment's badge is drawn again from scratch.
      if (auto it = badges_.find(i); it != badges_.end()) {
        it->second->removeFromSuperview();
        badges_.erase(it);
      }
    }
    // Badges belong to fixed positions: comments on segment 0, likes on 1, messages on 2. These
    // calls must follow the erase above, because layoutBadge reuses a badge that is still in
    // badges_.
    if (i == 0 && isShowCommentCount_) layoutBadge(*button, i, inset, commentCount_);
    if (i == 1 && isShowLikeCount_) layoutBadge(*button, i, inset, likeCount_);
    if (i == 2 && isShowMessageCount_) layoutBadge(*button, i, inset, messageCount_);
    if (selected) button->setSelected(true);
  }
  if (!bottomRule_) {
    bottomRule_ = kit::make<kit::View>();
    bottomRule_->initWithFrame({});
    bottomRule_->setBackgroundColor(colorWithHex(0xDFDFDF));
    addSubview(bottomRule_);
  }
  bottomRule_->setFrame({0, b.size.height - 0.5, b.size.width, 0.5});
  placeIndicator();
  // The rule is added as a subview after the indicator, so the indicator is raised again to lie
  // above it and the buttons.
  if (selectionIndicator_) bringSubviewToFront(selectionIndicator_);
}

void VZSegmentControl::layoutBadge(kit::Button& button, size_t index, double inset, int32_t number) {
  const std::string text = std::to_string(number);
  if (numShowLocation_ == 0) {
    auto& badge = badges_[index];
    // A badge is reused only while it still sits in this button; otherwise the image view and its
    // label are rebuilt. Later passes then change just the frame and the text.
    if (!badge || badge->superview().get() != &button) {
      if (badge) badge->removeFromSuperview();
      badge = kit::make<kit::ImageView>();
      badge->initWithFrame({});
      if (auto path = kit::Bundle::main().pathForResource("messageCenter@2x", "png"))
        badge->setImage(kit::Image::imageWithContentsOfFile(*path));
      auto label = vzlabel::clear(index == 0 ? kit::Rect{0, 3, 20, 13} : kit::Rect{0, 0, 20, 21}, vzfont::appFont(10),
                                  kit::Color::whiteColor());
      label->setTextAlignment(kit::TextAlignment::Center);
      if (index == 2) label->setTag(kCountLineTag);
      badge->addSubview(label);
      button.addSubview(badge);
    }
    badge->setFrame({65, inset + 2, 20, 21});
    if (auto label = std::dynamic_pointer_cast<kit::Label>(badge->subviews().front())) label->setText(text);
    return;
  }
  // The loop walks a copy because removing a view changes the button's own list of subviews. The
  // old line must go first, or each layout pass would stack another on top.
  for (auto v : std::vector<std::shared_ptr<kit::View>>(button.subviews()))
    if (v->tag() == kCountLineTag) v->removeFromSuperview();
  const kit::Rect bb = button.bounds();
  auto line = vzlabel::clear({0, bb.size.height - 20, bb.size.width, 20}, 12, 0x8C8C8C);
  line->setTextAlignment(kit::TextAlignment::Center);
  line->setTag(kCountLineTag);
  line->setText(text);
  button.addSubview(line);
}

// Items and segments.

void VZSegmentControl::setItems(std::optional<std::vector<std::string>> items) {
  // With nullopt the old segments are removed and none are added. New buttons have no title text
  // until a configure call or a setter writes it.
  if (items_) removeAllSegments();
  if (items) {
    items_ = std::move(items);
    insertAllSegments();
  }
}

void VZSegmentControl::insertAllSegments() {
  for (size_t i = 0; i < numberOfSegments(); ++i) addButtonForSegment(static_cast<long>(i));
}

void VZSegmentControl::addButtonForSegment(long index) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // The button is a subview of the control and holds these handlers, so a strong capture would
  // form a cycle that keeps both alive.
  std::weak_ptr<VZSegmentControl> weak = self<VZSegmentControl>();
  button->addTarget(
      this,
      [weak](kit::Control& sender) {
        if (auto me = weak.lock()) me->willSelectedButton(static_cast<kit::Button&>(sender));
      },
      kit::ControlEventTouchDown);
  button->addTarget(
      this,
      [weak](kit::Control& sender) {
        if (auto me = weak.lock()) me->didSelectedButton(static_cast<kit::Button&>(sender));
      },
      kDidSelectEvents);
  button->setBackgroundColor(std::nullopt);
  button->setOpaque(true);
  button->setClipsToBounds(true);
  button->setAdjustsImageWhenHighlighted(false);
  button->setAdjustsImageWhenDisabled(false);
  button->setExclusiveTouch(true);
  // The tag is how a button names its segment: willSelectedButton and configureAllSegments read
  // it, so it must equal the segment's position.
  button->setTag(index);
  addSubview(button);
}

void VZSegmentControl::removeAllSegments() {
  if (transitioning_) return;
  // buttons() returns a new vector, so removing subviews while walking it does not disturb the
  // loop. The badges go too, since they sit inside the removed buttons.
  for (auto& button : buttons()) button->removeFromSuperview();
  badges_.clear();
  items_.reset();
}

// Buttons that already have text are skipped, which keeps their counts; a blank one gets its item,
// with the count 0 when counts are shown.
void VZSegmentControl::configureAllSegments() {
  for (auto& button : buttons())
    if (titleText(*button).empty()) configureButtonForSegment(button->tag());
  placeIndicator();
  if (selectionIndicator_) selectionIndicator_->setBackgroundColor(colorWithHex(kAccent));
}

void VZSegmentControl::configureButtonForSegment(long index) {
  if (showsCount_) {
    // The count is read from the title and written straight back because setCount rebuilds the
    // whole text, picking up a changed item or font.
    setCount(countForSegmentAtIndex(index), index);
  } else if (items_ && index >= 0 && static_cast<size_t>(index) < items_->size()) {
    setTitle((*items_)[static_cast<size_t>(index)], index);
  }
}

void VZSegmentControl::setTitle(const std::optional<std::string>& title, long index) {
  if (!title) return;
  std::vector<std::string> copy = items_ ? *items_ : std::vector<std::string>{};
  // An index at or past the end appends the text as a new item with a blank button. Otherwise the
  // item is replaced and the title rebuilt around the count already shown.
  if (static_cast<size_t>(index) >= numberOfSegments()) {
    copy.push_back(*title);
    items_ = std::move(copy);
    addButtonForSegment(index);
  } else {
    copy[static_cast<size_t>(index)] = *title;
    items_ = std::move(copy);
    setCount(countForSegmentAtIndex(index), index);
  }
}

std::string VZSegmentControl::countText(int64_t count) {
  return std::to_string(count);
}

// The count 5 on "Likes" becomes "5\nLikes", or "Likes\n5" when inverted. An item must hold no
// line break of its own: a third line would make the readers return 0 for the count and nullopt
// for the title.
void VZSegmentControl::setCount(std::optional<int64_t> count, long index) {
  if (!count || !items_) return;
  // The index must name an item; others are ignored.
  if (index < 0 || static_cast<size_t>(index) >= items_->size()) return;
  const std::string& item = (*items_)[static_cast<size_t>(index)];
  std::string text;
  if (!showsCount_) {
    text = item;
  } else if (!inverseTitles_) {
    text = countText(*count) + "\n" + item;
  } else {
    text = item + "\n" + countText(*count);
  }
  setAttributedTitle(kit::AttributedString(text), index);
}

void VZSegmentControl::setAttributedTitle(const kit::AttributedString& title, long index) {
  if (auto button = index >= 0 ? buttonAtIndex(static_cast<size_t>(index)) : nullptr) {
    button->titleLabel()->setNumberOfLines(showsCount_ ? 2 : 1);
    for (unsigned state : {0u, 1u, 4u, 2u}) button->setAttributedTitle(title, state);
  }
  // The new string carries no colour or font yet, so both are laid on again for each state.
  // setTitleColor walks the whole row, not just this button.
  for (unsigned state : {0u, 1u, 2u, 4u}) setTitleColor(titleColorForState(state), state);
  placeIndicator();
}

void VZSegmentControl::setEnabled(bool enabled, long index) {
  if (auto button = index >= 0 ? buttonAtIndex(static_cast<size_t>(index)) : nullptr) button->setEnabled(enabled);
}

void VZSegmentControl::setDisplayCount(bool showsCount) {
  if (showsCount == showsCount_) return;
  showsCount_ = showsCount;
  const size_t count = buttons().size();
  // Hiding counts discards them, since they exist only in the title: "12\nLikes" becomes "Likes",
  // and showing counts again gives "0\nLikes".
  for (size_t i = 0; i < count; ++i) configureButtonForSegment(static_cast<long>(i));
  placeIndicator();
}

// Queries.

std::vector<std::shared_ptr<kit::Button>> VZSegmentControl::buttons() const {
  // Segments are found by type, in subview order, with no list kept beside them. Another
  // kit::Button added directly to the control would count as a segment.
  std::vector<std::shared_ptr<kit::Button>> out;
  for (auto& v : subviews())
    if (auto b = std::dynamic_pointer_cast<kit::Button>(v)) out.push_back(b);
  return out;
}

std::shared_ptr<kit::Button> VZSegmentControl::buttonAtIndex(size_t index) const {
  if (!items_ || items_->empty()) return nullptr;
  auto all = buttons();
  return vzindex::at(all, index);
}

std::shared_ptr<kit::Button> VZSegmentControl::selectedButton() const {
  if (selectedSegmentIndex_ < 0) return nullptr;
  return buttonAtIndex(static_cast<size_t>(selectedSegmentIndex_));
}

std::string VZSegmentControl::stringForSegmentAtIndex(long index) const {
  auto button = index >= 0 ? buttonAtIndex(static_cast<size_t>(index)) : nullptr;
  return button ? titleText(*button) : std::string();
}

std::vector<std::string> VZSegmentControl::splitTitle(const kit::Button& button) const {
  return split(titleText(button), "\n");
}

std::optional<std::string> VZSegmentControl::titleForSegmentAtIndex(long index) const {
  if (!showsCount_) {
    if (!items_ || index < 0 || static_cast<size_t>(index) >= items_->size()) return std::nullopt;
    return (*items_)[static_cast<size_t>(index)];
  }
  auto button = index >= 0 ? buttonAtIndex(static_cast<size_t>(index)) : nullptr;
  if (!button) return std::nullopt;
  // A blank or single-line title does not split into two parts; the nullopt that follows tells
  // selectionIndicatorRect that there is nothing to underline yet.
  auto parts = splitTitle(*button);
  if (parts.size() != 2) return std::nullopt;
  return inverseTitles_ ? parts[0] : parts[1];
}

int64_t VZSegmentControl::countForSegmentAtIndex(long index) const {
  auto button = index >= 0 ? buttonAtIndex(static_cast<size_t>(index)) : nullptr;
  if (!button) return 0;
  auto parts = splitTitle(*button);
  if (parts.size() != 2) return 0;
  // The integer value of the text: leading digits, 0 when there are none.
  return lq::convert::integerValue(inverseTitles_ ? parts[1] : parts[0]);
}

kit::Color VZSegmentControl::titleColorForState(unsigned state) const {
  auto it = colors_.find(stateKey(state));
  return it != colors_.end() ? it->second : defaultTitleColor(state);
}

kit::Rect VZSegmentControl::selectionIndicatorRect() const {
  auto button = selectedButton();
  if (!button) return {};
  auto title = titleForSegmentAtIndex(button->tag());
  // An empty rectangle hides the indicator while the selected segment has no readable title.
  if (!title || title->empty()) return {};
  const kit::Rect bf = button->frame();
  const double y = barAtBottom() ? bf.size.height - selectionIndicatorHeight_ : 0;
  const double index = static_cast<double>(selectedSegmentIndex_);
  if (autoAdjustWidth_) {
    if (!showsCount_) {
      auto selectedTitle = button->attributedTitleForState(kit::ControlStateSelected);
      if (!selectedTitle || selectedTitle->string().empty()) return {};
    }
    // The name alone is measured, not the count line. With 100-point segments and a 40-point name,
    // the indicator at index 2 is 60 wide and starts at 200 + (100 - 60) / 2 = 220.
    const double width = VZStringUtil::getLabelLength(*title, font_, bf.size.height) + 20;
    return {bf.size.width * index + (bf.size.width - width) / 2, y, width, selectionIndicatorHeight_};
  }
  return {bf.size.width * index, y, bf.size.width + 20, selectionIndicatorHeight_};
}

kit::Rect VZSegmentControl::hairlineRect() const {
  const kit::Rect b = bounds();
  return {0, barAtBottom() ? b.size.height : 0, b.size.width, 0.5};
}

// Appearance.

void VZSegmentControl::setFont(const kit::Font& font) {
  if (font.name == font_.name) return;
  font_ = font;
  const size_t count = buttons().size();
  for (size_t i = 0; i < count; ++i) configureButtonForSegment(static_cast<long>(i));
  placeIndicator();
}

void VZSegmentControl::setTintColor(std::optional<kit::Color> color) {
  if (!color || !items_ || initializing_) return;
  kit::Control::setTintColor(color);
  setTitleColor(*color, kit::ControlStateHighlighted);
  setTitleColor(*color, kit::ControlStateSelected);
}

// Repaints one state's title on the buttons, then stores the colour for later titles. With counts
// shown, a button without two lines ends the call before the colour is stored. So when three blank
// buttons are filled in order, the first call paints button 0 alone and the third paints the whole
// row.
void VZSegmentControl::setTitleColor(const kit::Color& color, unsigned state) {
  const kit::Color half = color.withAlpha(color.alpha * 0.5);
  for (auto& button : buttons()) {
    auto current = button->attributedTitleForState(state);
    kit::AttributedString title = current ? *current : kit::AttributedString();
    const std::string text = title.string();
    const kit::Range all{0, title.length()};
    kit::TextAttributes paragraph;
    paragraph.paragraphStyle = kit::ParagraphStyle{};
    paragraph.paragraphStyle->alignment = kit::TextAlignment::Center;
    paragraph.paragraphStyle->lineBreakMode = kit::LineBreakMode::WordWrap;
    paragraph.paragraphStyle->minimumLineHeight = 16;
    title.addAttributes(paragraph, all);
    if (showsCount_) {
      auto parts = split(text, "\n");
      if (parts.size() < 2) return;  // this and the remaining buttons keep their titles
      const std::string& countPart = inverseTitles_ ? parts[1] : parts[0];
      const std::string& titlePart = inverseTitles_ ? parts[0] : parts[1];
      kit::TextAttributes face;
      face.font = kit::Font::named(font_.name, 14);
      for (const std::string* part : {&countPart, &titlePart}) {
        const kit::Range at = kit::text::find(text, *part);
        if (at.location != kit::kNotFound) title.addAttributes(face, at);
      }
      kit::TextAttributes paint;
      if (state != kit::ControlStateNormal) {
        paint.foregroundColor = color;
        title.addAttributes(paint, all);
        if (state == kit::ControlStateSelected && selectionIndicator_) selectionIndicator_->setBackgroundColor(color);
      } else {
        // For "12\nLikes" the first range is {0, 2} and the second {2, 6}; the extra 1 covers the
        // line break. The count gets the full colour and the name half its alpha, in either order.
        const int64_t first = kit::text::length(parts[0]);
        paint.foregroundColor = inverseTitles_ ? half : color;
        title.addAttributes(paint, {0, first});
        paint.foregroundColor = inverseTitles_ ? color : half;
        title.addAttributes(paint, {first, kit::text::length(parts[1]) + 1});
      }
    } else {
      kit::TextAttributes paint;
      paint.font = font_;
      paint.foregroundColor = color;
      title.addAttributes(paint, all);
    }
    button->setAttributedTitle(title, state);
  }
  colors_[stateKey(state)] = color;
}

std::optional<kit::Color> VZSegmentControl::hairlineColor() const {
  return hairline_ ? hairline_->backgroundColor() : std::nullopt;
}

void VZSegmentControl::setHairlineColor(const kit::Color& color) {
  if (initializing_) return;
  if (hairline_) hairline_->setBackgroundColor(color);
}

// Delegate and selection.

void VZSegmentControl::setDelegate(std::weak_ptr<VZSegmentControlDelegate> delegate) {
  delegate_ = std::move(delegate);
  auto d = delegate_.lock();
  auto answer = d ? d->positionForBar(*this) : std::nullopt;
  barPosition_ = answer.value_or(VZBarPositionAny);
}

void VZSegmentControl::setSelectedSegmentIndex(long index) {
  const size_t n = numberOfSegments();
  // With three segments both 3 and -1 fall back to 0, since -1 turns into a huge unsigned value.
  if (static_cast<size_t>(index) > n - 1) index = 0;  // unsigned: with no segments every index passes
  setSelected(true, index);
}

void VZSegmentControl::setSelected(bool, long index) {
  // Choosing the current segment again sends no event, and a choice made while the indicator is
  // still moving is dropped, not queued.
  if (index == selectedSegmentIndex_ || transitioning_) return;
  for (auto& button : buttons()) {
    button->setHighlighted(false);
    button->setSelected(false);
    button->setUserInteractionEnabled(true);
  }
  const double duration = selectedSegmentIndex_ < 0 ? 0 : animationDuration_;
  // Set before the animation starts because placeIndicator derives the target frame from this
  // index.
  selectedSegmentIndex_ = index;
  transitioning_ = true;
  std::shared_ptr<kit::Button> button = index >= 0 ? buttonAtIndex(static_cast<size_t>(index)) : nullptr;
  std::weak_ptr<VZSegmentControl> weak = self<VZSegmentControl>();
  std::weak_ptr<kit::Button> weakButton = button;
  kit::View::animateWithDuration(
      duration, 0, kit::ViewAnimationOptionBeginFromCurrentState,
      [this] {
        if (selectionIndicator_) selectionIndicator_->setBackgroundColor(colorWithHex(kAccent));
        placeIndicator();
      },
      [weak, weakButton](bool) {
        auto me = weak.lock();
        if (!me) return;
        // The chosen button stops taking touches once the animation completes; the loop above
        // turns them on again at the next selection.
        if (auto b = weakButton.lock()) b->setUserInteractionEnabled(false);
        me->transitioning_ = false;
      });
  // Handlers run with the new index already in place, but possibly before the animation ends, when
  // another selection made inside them would be ignored.
  sendActionsForControlEvents(kit::ControlEventValueChanged);
}

void VZSegmentControl::willSelectedButton(kit::Button& button) {
  if (!transitioning_) setSelectedSegmentIndex(button.tag());
}

void VZSegmentControl::didSelectedButton(kit::Button& button) {
  // setSelected cleared the state of the whole row at touch-down, so the selected look is put back
  // here; for a selection made in code, layoutSubviews does it.
  button.setHighlighted(false);
  button.setSelected(true);
}
