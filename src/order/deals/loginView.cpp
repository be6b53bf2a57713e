/*
 * Draws a one-line hint whose tail looks like a link, and lays an untitled button at the right to
 * take the taps. A tap goes from the button through toLogin to the block that the owner has set;
 * until one is set, taps do nothing.
 */
#include "order/deals/loginView.h"

#include <algorithm>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/text/AttributedString.h"
#include "kit/text/Text.h"
#include "ui/controls/VZFeedViews.h"

void loginView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const double w = frame.size.width;
  hintLabel_ = vzfeed::child<kit::Label>(self<kit::View>(), {0, 0, w, 15});
  hintLabel_->setFont(vzfont::appFont(13));
  hintLabel_->setBackgroundColor(kit::Color::clearColor());
  kit::AttributedString text(kText);
  const int64_t length = kit::text::length(kText);
  // The text has 10 characters, so the grey run is {0, 7} and the link run {7, 3}; a new text must
  // still end in a three-character link.
  text.addAttributes({.foregroundColor = colorWithHex(0x999999)}, {0, length - 3});
  text.addAttributes({.foregroundColor = colorWithHex(0xFF4770), .underline = kit::UnderlineStyle::Single},
                     {length - 3, 3});
  hintLabel_->setAttributedText(text);

  loginButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // The button ends 20 pt before the right edge: x is 260 at width 320, and 0 for a view narrower
  // than 60.
  loginButton_->setFrame({std::max(0.0, w - 20 - 40), 0, 40, frame.size.height});
  loginButton_->setAutoresizingMask(kit::AutoresizingFlexibleHeight);
  auto weak = weakSelf<loginView>();
  loginButton_->addTarget(
      this,
      [weak] {
        if (auto v = weak.lock()) v->toLogin();
      },
      kit::ControlEventTouchUpInside);
  addSubview(loginButton_);
}

void loginView::setLblock(std::function<void()> block) {
  if (block) lblock_ = std::move(block);
}

void loginView::toLogin() {
  if (lblock_) lblock_();
}
