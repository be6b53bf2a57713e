#pragma once

#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "ui/promo/redPacketViewDelegate.h"

class VScrollView;
class VZRedPacketItem;
class redCard;

// A shop's red packets as a white strip with a hairline on top: one card per packet in a row that
// scrolls sideways, a little past the last card. A card takes taps only while copies are left.
// Built once from its packets: a new list means a new strip.
class redPacketView : public kit::View {
 public:
  static constexpr double kCardWidth = 90;
  static constexpr double kCardHeight = 51;
  static constexpr double kCardStep = 98;
  static constexpr long kCardTagBase = 100;

  using kit::View::initWithFrame;
  virtual void initWithFrame(const kit::Rect& frame, const std::vector<std::shared_ptr<VZRedPacketItem>>& reds);

  // The action of a card's tap: the card's tag less 100 to tapRedAtIndex.
  void redPacketTap(kit::GestureRecognizer& tap);
  void tapRedAtIndex(long index);

  std::shared_ptr<redPacketViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<redPacketViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VScrollView>& redScrollView() const { return redScrollView_; }
  const std::vector<std::shared_ptr<redCard>>& cards() const { return cards_; }

 private:
  std::weak_ptr<redPacketViewDelegate> delegate_;
  std::shared_ptr<VScrollView> redScrollView_;
  std::vector<std::shared_ptr<redCard>> cards_;
};
