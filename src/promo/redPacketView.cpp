/*
 * Lays out one button per red packet inside a horizontal scroll view and passes taps on to the
 * delegate by the packet's position in the list. Frames are worked out once from the frame given
 * at the start; nothing is laid out again later. The cards are reported by index alone, so the
 * delegate must hold the same list in the same order.
 */
#include "promo/redPacketView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/lists/ScrollView.h"
#include "promo/VZRedPacketItem.h"

namespace {

constexpr double kInset = 10;

std::shared_ptr<kit::Label> cardLabel(const kit::Rect& frame, double size, const std::string& text) {
  auto label = kit::make<kit::Label>();
  label->initWithFrame(frame);
  label->setFont(vzfont::appFont(size));
  label->setTextColor(kit::Color::whiteColor());
  label->setTextAlignment(kit::TextAlignment::Center);
  label->setBackgroundColor(kit::Color::clearColor());
  // Keeps the label from taking the touch meant for the card button under it.
  label->setUserInteractionEnabled(false);
  label->setText(text);
  return label;
}

}  // namespace

void redPacketView::initWithFrame(const kit::Rect& frame, const std::vector<std::shared_ptr<VZRedPacketItem>>& reds) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  scrollView_ = kit::make<kit::ScrollView>();
  scrollView_->initWithFrame({0, 0, frame.size.width, frame.size.height});
  scrollView_->setShowsHorizontalScrollIndicator(false);
  addSubview(scrollView_);
  // Added to the strip itself and after the scroll view, so it stays put above the cards while
  // they scroll.
  auto line = kit::make<kit::View>();
  line->initWithFrame({0, 0, frame.size.width, 0.5});
  line->setBackgroundColor(colorWithHex(0xDFDFDF));
  addSubview(line);
  long index = 0;
  for (const auto& red : reds) {
    // A null packet gets no card but still uses up its index, which leaves a gap in the row and
    // keeps the reported indexes equal to positions in `reds`. `cards_` can then be shorter than
    // `reds`.
    if (red) {
      auto card = makeCard(*red, index);
      scrollView_->addSubview(card);
      cards_.push_back(card);
    }
    ++index;
  }
  // Three packets give 10 + 98 * 3 = 304; the last card ends at 10 + 98 * 2 + 90 = 296, so 8
  // points stay free after it.
  scrollView_->setContentSize({kInset + kCardStep * static_cast<double>(reds.size()), frame.size.height});
}

std::shared_ptr<kit::Button> redPacketView::makeCard(const VZRedPacketItem& red, long index) {
  auto card = kit::Button::buttonWithType(kit::ButtonType::Custom);
  card->setFrame({kInset + kCardStep * static_cast<double>(index), kInset, kCardWidth, kCardHeight});
  // A missing count is read as "0", so such a packet is shown as used up.
  const bool left = red.red_remain_num.value_or("0") != "0";
  card->setBackgroundColor(colorWithHex(left ? 0xFF4770 : 0xCCCCCC));
  card->layer()->setCornerRadius(3);
  card->addSubview(cardLabel({0, 6, kCardWidth, 22}, 17, "¥" + red.red_value.value_or("")));
  card->addSubview(
      cardLabel({0, 29, kCardWidth, 16}, 11, left ? "满" + red.red_min_order_val.value_or("0") + "元可用" : "已领完"));
  card->setUserInteractionEnabled(left);
  // The delegate is looked up at the moment of the tap, so it may be set after the cards are
  // built, and a tap does nothing once it is gone.
  card->addTarget(this,
                  kit::Control::Action(kit::guard(weakSelf<redPacketView>(),
                                                  [this, index](kit::Control&) {
                                                    if (auto d = delegate()) d->redPackeClickAtIndex(index);
                                                  })),
                  kit::ControlEventTouchUpInside);
  return card;
}
