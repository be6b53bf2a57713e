/*
 * Shows a row of equal-width tab buttons with an underline that slides to the chosen one and
 * optional counts by the titles. Buttons, underline frames, titles and counts are kept in the same
 * order, so one index serves them all, and a button's tag leads back to it. Taps and
 * setSelectIndex both end in selectIndex, which refuses a new choice while an animation runs; only
 * a tap is reported to the delegate. Counts come in through setNumber as title text or a badge, or
 * through two setters that write into a tagged label.
 */
#include "ui/controls/VZMyVoucherSelectHeader.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Label.h"
#include "kit/core/Make.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"

namespace {

constexpr uint32_t kAccent = 0xFF4770;
// getColor picks with % 5, so the number of entries and that divisor have to change together.
constexpr uint32_t kRandomColors[] = {0xAC8FB7, 0xFF9989, 0x7ECEF4, 0x85D2C5, 0xFADC9C};

kit::AttributedString coloured(const std::string& text, const kit::Color& color) {
  kit::TextAttributes attributes;
  attributes.foregroundColor = color;
  return kit::AttributedString(text, attributes);
}

// The text of a button as shown: its normal-state attributed title, else its plain title.
std::string shownText(const kit::Button& button) {
  if (auto a = button.attributedTitleForState(kit::ControlStateNormal)) return a->string();
  return button.titleForState(kit::ControlStateNormal).value_or("");
}

}  // namespace

void VZMyVoucherSelectHeader::initWithFrame(const kit::Rect& frame, const std::vector<std::string>& titles) {
  kit::View::initWithFrame(frame);
  // build needs at least one title: it divides the width by their number and takes the first
  // underline frame.
  if (titles.empty()) return;
  build(frame, titles);
}

void VZMyVoucherSelectHeader::initWithFrame(const kit::Rect& frame, const std::vector<std::string>& titles,
                                            bool isNeedNum) {
  kit::View::initWithFrame(frame);
  if (titles.empty()) return;
  // Must be set before build, which reads it for the font size and for two-line titles.
  isNeedNum_ = isNeedNum;
  build(frame, titles);
}

kit::Font VZMyVoucherSelectHeader::titleFont() const {
  return vzfont::appFont(isNeedNum_ ? 13 : 15);
}

void VZMyVoucherSelectHeader::build(const kit::Rect& frame, const std::vector<std::string>& titles) {
  const double W = frame.size.width, H = frame.size.height;
  const size_t n = titles.size();
  const double w = W / static_cast<double>(n);
  setBackgroundColor(colorWithHex(0xF2F2F2));
  layer()->setBorderWidth(0.5);
  layer()->setBorderColor(colorWithHex(0xCDCDCD));
  // Taken once so that the underline and the selected titles match; with random colours a second
  // call could give another one.
  const kit::Color accent = getColor();
  buttons_.clear();
  floatViewOffsets_.clear();
  countArray_.clear();
  titlesArray_ = titles;
  titleCount_ = static_cast<long>(n);
  std::weak_ptr<VZMyVoucherSelectHeader> weak = self<VZMyVoucherSelectHeader>();
  for (size_t i = 0; i < n; ++i) {
    countArray_.push_back(std::nullopt);
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({static_cast<double>(i) * w, 0, w, H});
    // The tag carries the index, which selectIndex, didSelectedIndex and the comment and like
    // setters work out from kButtonTagBase.
    button->setTag(kButtonTagBase + static_cast<long>(i));
    button->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
    button->setTitleColor(accent, kit::ControlStateSelected);
    button->addTarget(
        this,
        [weak](kit::Control& sender) {
          if (auto me = weak.lock()) me->didSelectedIndex(static_cast<kit::Button&>(sender));
        },
        kit::ControlEventTouchUpInside);
    button->titleLabel()->setFont(titleFont());
    button->titleLabel()->setTextAlignment(kit::TextAlignment::Center);
    button->setTitle(titles[i], kit::ControlStateNormal);
    // The first tab starts out selected, without a call to the delegate.
    if (i == 0) {
      button->setSelected(true);
      perBtn_ = button;
    }
    if (isNeedNum_) {
      button->titleLabel()->setNumberOfLines(2);
      button->titleLabel()->setLineBreakMode(kit::LineBreakMode::WordWrap);
    }
    addSubview(button);
    buttons_.push_back(button);
  }
  for (size_t i = 0; i < n; ++i) {
    // The underline is sized by 18 per character, not by measuring. Three characters give 54;
    // under the second of several 100-wide buttons it starts at 100 + 50 - 27 = 123.
    const double uw = static_cast<double>(kit::text::length(titles[i])) * 18;
    floatViewOffsets_.push_back({static_cast<double>(i) * w + w / 2 - uw / 2, H - 2, uw, 2});
  }
  floatView_ = vzview::filled(floatViewOffsets_.front(), accent);
  addSubview(floatView_);
}

// Stores the count for currentNum and shows it by form: 0 on a second line, 1 in brackets after
// the title, 2 as a badge. Counts above 99 become 99, so 150 is stored and shown as 99. An index
// out of range is ignored.
void VZMyVoucherSelectHeader::setNumber(long count, long index, long form) {
  if (index < 0 || static_cast<size_t>(index) >= buttons_.size()) return;
  const std::string text = count > 99 ? "99" : std::to_string(count);
  countArray_[static_cast<size_t>(index)] = text;
  auto& button = *buttons_[static_cast<size_t>(index)];
  const std::string& title = titlesArray_[static_cast<size_t>(index)];
  // Zero takes away both ways of showing a count, the text in the title and the badge.
  if (lq::convert::integerValue(text) == 0) {
    showBareTitle(button, index);
    removeTipNum(button);
    return;
  }
  kit::AttributedString shown;
  if (form == 0) {
    shown = kit::AttributedString(title + "\n(" + text + ")");
    kit::TextAttributes second;
    second.font = vzfont::appFont(13);
    // The + 1 skips the line break, so the smaller font covers just the bracket: a title of 4
    // characters with count 12 makes 9 in all, and the range is 4 long from position 5.
    const int64_t at = kit::text::length(title) + 1;
    shown.addAttributes(second, {at, shown.length() - at});
  } else if (form == 1) {
    shown = kit::AttributedString(title + "(" + text + ")");
    kit::TextAttributes bracket;
    bracket.font = vzfont::appFont(14);
    const int64_t at = kit::text::length(title);
    shown.addAttributes(bracket, {at, shown.length() - at});
  } else if (form == 2) {
    // The bare title goes in first, because the badge is placed by the width of the text the
    // button shows.
    showBareTitle(button, index);
    creatNumBtn(text, button);
    return;
  } else {
    return;
  }
  kit::TextAttributes paint;
  // The colour is written into the text itself. The selected tab gets the text for both states, so
  // it looks the same whichever state is drawn.
  if (index == selectIndex_) {
    paint.foregroundColor = getColor();
    shown.addAttributes(paint, {0, shown.length()});
    button.setAttributedTitle(shown, kit::ControlStateNormal);
    button.setAttributedTitle(shown, kit::ControlStateSelected);
  } else {
    paint.foregroundColor = kit::Color::blackColor();  // no colour of its own: drawn black
    shown.addAttributes(paint, {0, shown.length()});
    button.setAttributedTitle(shown, kit::ControlStateNormal);
  }
}

void VZMyVoucherSelectHeader::showBareTitle(kit::Button& button, long index) {
  // An attributed title takes precedence over a plain one, so it has to be cleared before the
  // plain title can show.
  for (unsigned state : {kit::ControlStateNormal, kit::ControlStateSelected})
    button.setAttributedTitle(std::nullopt, state);
  button.setTitle(titlesArray_[static_cast<size_t>(index)], kit::ControlStateNormal);
}

void VZMyVoucherSelectHeader::creatNumBtn(const std::string& text, kit::Button& button) {
  // Removes the old badge first; otherwise each new count would stack another on top.
  removeTipNum(button);
  auto label = button.titleLabel();
  const double tw = VZStringUtil::getLabelLength(shownText(button), label->font(), label->frame().size.height);
  const double bw = button.bounds().size.width;
  auto badge = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // Starts 3 points before the end of the centred title: in a button 100 wide with text 40 wide, x
  // is 30 + 40 - 3 = 67. The corner radius of 8, half the side, makes it round.
  badge->setFrame({(bw - tw) / 2 + tw - 3, 8, 16, 16});
  badge->setBackgroundColor(colorWithHex(0xE50202));
  badge->titleLabel()->setFont(kit::Font::system(10));
  badge->setTitle(text, kit::ControlStateNormal);
  badge->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  // An offset from the button's own tag lets removeTipNum find this badge again.
  badge->setTag(button.tag() + kBadgeTagOffset);
  badge->layer()->setCornerRadius(8);
  badge->setClipsToBounds(true);
  button.addSubview(badge);
}

void VZMyVoucherSelectHeader::removeTipNum(kit::Button& button) {
  // Walks a copy of the list, since removing a badge changes the button's subviews.
  for (auto& v : std::vector<std::shared_ptr<kit::View>>(button.subviews()))
    if (v->tag() == button.tag() + kBadgeTagOffset && std::dynamic_pointer_cast<kit::Button>(v))
      v->removeFromSuperview();
}

// Selects from code, without telling the delegate; an index out of range is ignored.
void VZMyVoucherSelectHeader::setSelectIndex(long index) {
  if (index < 0 || static_cast<size_t>(index) >= buttons_.size()) return;
  selectIndex_ = index;
  selectIndex(buttons_[static_cast<size_t>(index)]);
}

bool VZMyVoucherSelectHeader::selectIndex(const std::shared_ptr<kit::Button>& button) {
  // The current tab, or any tab during an animation, is refused; the false result also keeps
  // didSelectedIndex from reporting the tap.
  if (button == perBtn_ || animating_) return false;
  // Choosing a tab clears its badge, but countArray_ keeps the number, so currentNum still returns
  // it.
  removeTipNum(*button);
  auto previous = perBtn_;
  if (previous) {
    kit::View::animateWithDuration(kAnimationDuration, [previous] { previous->setTransform(kit::AffineTransform{}); });
  }
  animating_ = true;
  // Flipping is enough here because perBtn_ is the selected button and the new one is not.
  if (previous) previous->setSelected(!previous->isSelected());
  button->setSelected(!button->isSelected());
  // Read once so that title and underline share the colour even when colours are random.
  const kit::Color k = getColor();
  if (isNeedNum_) {
    // Titles with counts may be attributed and carry their own colour, which setTitleColor would
    // not change, so the text itself is recoloured.
    button->setAttributedTitle(coloured(shownText(*button), k), kit::ControlStateNormal);
    if (previous)
      previous->setAttributedTitle(coloured(shownText(*previous), kit::Color::blackColor()), kit::ControlStateNormal);
  } else {
    button->setTitleColor(k, kit::ControlStateSelected);
  }
  perBtn_ = button;
  floatView_->setBackgroundColor(k);
  const long index = button->tag() - kButtonTagBase;
  const kit::Rect target = floatViewOffsets_[static_cast<size_t>(index)];
  std::weak_ptr<VZMyVoucherSelectHeader> weak = self<VZMyVoucherSelectHeader>();
  kit::View::animateWithDuration(
      kAnimationDuration,
      [this, button, target] {
        floatView_->setFrame(target);
        if (zoomCurrentSelectedTitle_) button->setTransform(kit::AffineTransform::scale(1.13, 1.13));
      },
      [weak, index](bool) {
        // The header may be gone when the animation ends, hence the weak reference. Until then
        // animating_ blocks further choices, and after a tap selectIndex_ still names the previous
        // tab.
        if (auto me = weak.lock()) {
          me->animating_ = false;
          me->selectIndex_ = index;
        }
      });
  return true;
}

void VZMyVoucherSelectHeader::didSelectedIndex(kit::Button& button) {
  std::shared_ptr<kit::Button> tapped;
  for (auto& b : buttons_)
    if (b.get() == &button) tapped = b;
  // Only a button from buttons_ goes further, and the delegate hears only of a choice that was
  // accepted. The index comes from the tag because selectIndex_ changes only when the animation
  // ends.
  if (!tapped || !selectIndex(tapped)) return;
  if (auto d = delegate()) d->didSelectedItemIndex(tapped->tag() - kButtonTagBase);
}

// Returns 0 when the tab has no count yet; the result never exceeds 99, as setNumber stores the
// capped text.
long VZMyVoucherSelectHeader::currentNum() {
  if (selectIndex_ < 0 || static_cast<size_t>(selectIndex_) >= countArray_.size()) return 0;
  const auto& text = countArray_[static_cast<size_t>(selectIndex_)];
  return text ? lq::convert::integerValue(*text) : 0;
}

void VZMyVoucherSelectHeader::setZoomCurrentSelectedTitle(bool zoom) {
  zoomCurrentSelectedTitle_ = zoom;
  // Enlarges the current tab at once. Turning zoom off leaves its scale alone until another tab is
  // chosen.
  if (zoom && perBtn_) perBtn_->setTransform(kit::AffineTransform::scale(1.1, 1.1));
}

void VZMyVoucherSelectHeader::setIsNeedLineView(bool need) {
  isNeedLineView_ = need;
  // The accessor makes the line on first use, so even asking for no line creates one, hidden.
  bottomline()->setHidden(!need);
}

// Placed from the bounds at the moment of first use, so the header should have its final size by
// then.
const std::shared_ptr<kit::View>& VZMyVoucherSelectHeader::bottomline() {
  if (!bottomline_) {
    const kit::Rect b = bounds();
    bottomline_ = vzview::filled({0, b.size.height - 0.5, b.size.width, 0.5}, colorWithHex(0xCDCDCD));
    bottomline_->setTag(kBottomLineTag);
    addSubview(bottomline_);
  }
  return bottomline_;
}

void VZMyVoucherSelectHeader::setIsNeedBlur(bool need) {
  isNeedBlur_ = need;
  if (need) {
    // Systems before 7 keep the plain background and get no blur view, though the flag is still
    // recorded.
    if (kit::Device::current().systemVersionNumber() < 7) return;
    setBackgroundColor(kit::Color::clearColor());
    if (!blurView_) {
      blurView_ = kit::make<kit::VisualEffectView>();
      blurView_->initWithEffect(kit::BlurEffect::effectWithStyle(kit::BlurEffectStyle::Light));
      blurView_->setFrame(bounds());
      blurView_->setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
      addSubview(blurView_);
      // Sent behind the buttons, which it would otherwise cover as the newest subview.
      sendSubviewToBack(blurView_);
    }
    blurView_->setHidden(false);
  } else if (blurView_) {
    blurView_->removeFromSuperview();
    blurView_.reset();
  }
}

// Works one way: false is ignored. Colours already applied stay, so it has to be set before
// initWithFrame to affect the first tab and underline.
void VZMyVoucherSelectHeader::setGetRandomColor(bool random) {
  if (random) getRandomColor_ = true;
}

// In random mode each call draws anew, so code that needs matching parts must keep the result.
kit::Color VZMyVoucherSelectHeader::getColor() {
  if (!getRandomColor_) return colorWithHex(kAccent);
  return colorWithHex(kRandomColors[random_() % 5]);
}

namespace {

// Writes into the first label found under tag 1000 among the button's subviews, and does nothing
// if the button or such a label is absent.
void writeCount(kit::View* header, long buttonTag, const std::string& text) {
  auto button = header->viewWithTag(buttonTag);
  if (!button) return;
  for (auto& v : button->subviews()) {
    auto label = std::dynamic_pointer_cast<kit::Label>(v->viewWithTag(1000));
    if (!label) continue;
    label->setText(text);
    if (!text.empty()) label->setTextColor(colorWithHex(kAccent));
    return;
  }
}

// Here 99 gives "(99)" and 100 gives "(99+)", unlike setNumber, which caps without a plus.
std::string bracketed(long count) {
  return count >= 100 ? "(99+)" : "(" + std::to_string(count) + ")";
}

}  // namespace

// Goes to the second tab, index 1; a count of 0 empties the label.
void VZMyVoucherSelectHeader::setCommentNum(long count) {
  writeCount(this, kButtonTagBase + 1, count != 0 ? bracketed(count) : "");
}

// Same as setCommentNum, but for the third tab, index 2.
void VZMyVoucherSelectHeader::setLikeNum(long count) {
  writeCount(this, kButtonTagBase + 2, count != 0 ? bracketed(count) : "");
}
