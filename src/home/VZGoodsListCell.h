#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"

class VZSubscribeListItem;

// A nearby goods on the Home tab: its first picture as a square, the title with the marks of where
// it can be booked (at the shop, at home), the shop's name and distance, the price and the number
// of bookings. Each fill shows the given goods only: every view is set anew.
class VZGoodsListCell : public kit::CollectionViewCell {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void configGoodsListCellWith(const std::shared_ptr<VZSubscribeListItem>& goods);
  // The distance text and the width it takes (none without both coordinates).
  void setDistanceLabelWith(const VZSubscribeListItem& goods);
  void layoutSubviews() override;

  const std::shared_ptr<kit::ImageView>& goodsImageView() const { return goodsImageView_; }
  const std::shared_ptr<kit::Label>& goodsNameLabel() const { return goodsNameLabel_; }
  const std::shared_ptr<kit::ImageView>& storeIcon() const { return storeIcon_; }
  const std::shared_ptr<kit::ImageView>& homeIcon() const { return homeIcon_; }
  const std::shared_ptr<kit::Label>& storeNameLabel() const { return storeNameLabel_; }
  const std::shared_ptr<kit::Label>& distanceLabel() const { return distanceLabel_; }
  const std::shared_ptr<kit::Label>& priceLabel() const { return priceLabel_; }
  const std::shared_ptr<kit::Label>& numberOfOrderLabel() const { return numberOfOrderLabel_; }

 private:
  void setUpViews();
  void makeConstraints();

  std::shared_ptr<kit::ImageView> goodsImageView_;
  std::shared_ptr<kit::Label> goodsNameLabel_;
  std::shared_ptr<kit::ImageView> storeIcon_;
  std::shared_ptr<kit::ImageView> homeIcon_;
  std::shared_ptr<kit::Label> storeNameLabel_;
  std::shared_ptr<kit::Label> distanceLabel_;
  std::shared_ptr<kit::Label> priceLabel_;
  std::shared_ptr<kit::Label> numberOfOrderLabel_;

  double titleInset_ = 5;
  double distanceWidth_ = 60;
  bool storeNextToHome_ = false;  // the shop mark stands left of the home mark (both shown)
};
