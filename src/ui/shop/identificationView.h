#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

class VZShopProfileItem;

// The strip of service badges in a shop row (120 × 12): booking at the shop, booking at home,
// group deals and red packets, each shown when the shop offers it.
class identificationView : public kit::View {
 public:
  static constexpr double kWidth = 120;
  static constexpr double kHeight = 12;

  // A strip of its own size (plain `init`).
  void init();
  void initWithFrame(const kit::Rect& frame) override;

  // Shows the badges that apply, left to right from the strip's edge: 22 points after a booking
  // badge, 15 after the others, each at its picture's own size and centred on the strip. A
  // booking mode other than 0 to 3 leaves the booking badges as they were.
  void fillIdentifyViewWithItem(const std::shared_ptr<VZShopProfileItem>& shop);
  // Shows the badges that apply on one line from x 4, 2 points apart (booking 19 × 12, the others
  // 12 × 12), sets the strip's width to the last badge's right edge + 2 (0 with none) and answers
  // it. A booking mode other than 0 to 3 changes nothing and answers the current width.
  double fileWithShopItem(const std::shared_ptr<VZShopProfileItem>& shop);

  const std::shared_ptr<kit::ImageView>& orderStoreImage() const { return orderStoreImage_; }
  const std::shared_ptr<kit::ImageView>& orderHomeImage() const { return orderHomeImage_; }
  const std::shared_ptr<kit::ImageView>& cardImage() const { return cardImage_; }
  const std::shared_ptr<kit::ImageView>& redImage() const { return redImage_; }

 private:
  std::shared_ptr<kit::ImageView> orderStoreImage_, orderHomeImage_, cardImage_, redImage_;
};
