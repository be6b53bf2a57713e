#pragma once

#include <memory>
#include <vector>

#include "kit/views/View.h"
#include "promo/redPacketViewDelegate.h"

namespace kit {
class Button;
class ScrollView;
}  // namespace kit
class VZRedPacketItem;

// A shop's red packets as a white strip with a hairline on top: one card per packet in a row that
// scrolls sideways. A card of a packet with none left takes no taps. Built once from its packets.
class redPacketView : public kit::View {
 public:
  static constexpr double kCardWidth = 90;
  static constexpr double kCardHeight = 51;
  static constexpr double kCardStep = 98;

  using kit::View::initWithFrame;
  virtual void initWithFrame(const kit::Rect& frame, const std::vector<std::shared_ptr<VZRedPacketItem>>& reds);

  std::shared_ptr<redPacketViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<redPacketViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
  const std::vector<std::shared_ptr<kit::Button>>& cards() const { return cards_; }

 private:
  std::shared_ptr<kit::Button> makeCard(const VZRedPacketItem& red, long index);

  std::weak_ptr<redPacketViewDelegate> delegate_;
  std::shared_ptr<kit::ScrollView> scrollView_;
  std::vector<std::shared_ptr<kit::Button>> cards_;
};
