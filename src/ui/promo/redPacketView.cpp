/*
 * Lays the packets out as cards in a scroll view and reports taps by packet index. The index
 * travels in the card's tag, set while the row is built and read back in redPacketTap. From there
 * tapRedAtIndex hands it to the delegate, which is held weakly, so a tap after the delegate has
 * gone does nothing.
 */
#include "ui/promo/redPacketView.h"

#include "foundation/views/UIColor+Hex.h"
#include "kit/core/Guard.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/records/VZRedPacketItem.h"
#include "ui/lists/VScrollView.h"
#include "ui/promo/redCard.h"

void redPacketView::initWithFrame(const kit::Rect& frame, const std::vector<std::shared_ptr<VZRedPacketItem>>& reds) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  auto line = kit::make<kit::View>();
  line->initWithFrame({0, 0, frame.size.width, 0.5});
  line->setBackgroundColor(colorWithHex(0xDFDFDF));
  addSubview(line);

  redScrollView_ = kit::make<VScrollView>();
  redScrollView_->initWithFrame(bounds());
  redScrollView_->setBackgroundColor(kit::Color::clearColor());
  redScrollView_->setCanCancelContentTouches(true);
  redScrollView_->setDelaysContentTouches(false);
  redScrollView_->setClipsToBounds(true);
  redScrollView_->setScrollsToTop(false);
  redScrollView_->setShowsHorizontalScrollIndicator(false);
  redScrollView_->setContentInset({0, 0, 0, 0});
  addSubview(redScrollView_);

  for (size_t i = 0; i < reds.size(); ++i) {
    // A null packet leaves its slot empty, so later cards keep their list index, while their
    // position in cards_ shifts.
    if (!reds[i]) continue;
    const long index = static_cast<long>(i);
    auto card = kit::make<redCard>();
    card->initWithFrame({kCardStep * static_cast<double>(i) + 10, 10, kCardWidth, kCardHeight}, *reds[i]);
    card->setTag(kCardTagBase + index);
    // Only the remaining count matters here: a packet already taken still reports taps while
    // copies are left.
    if (redCard::hasRemain(*reds[i])) {
      auto tap = kit::make<kit::TapGestureRecognizer>();
      tap->initWithTarget(this, kit::guard(weakSelf<redPacketView>(),
                                           [this](kit::GestureRecognizer& recogniser) { redPacketTap(recogniser); }));
      card->addGestureRecognizer(tap);
    }
    redScrollView_->addSubview(card);
    cards_.push_back(card);
  }
  // With three packets the last card ends at 2 * 98 + 10 + 90 = 296 and the content is 330 wide.
  redScrollView_->setContentSize({105 * static_cast<double>(reds.size()) + 15, frame.size.height});
}

void redPacketView::redPacketTap(kit::GestureRecognizer& tap) {
  if (auto card = tap.view()) tapRedAtIndex(card->tag() - kCardTagBase);
}

void redPacketView::tapRedAtIndex(long index) {
  if (auto d = delegate()) d->redPackeClickAtIndex(index);
}
