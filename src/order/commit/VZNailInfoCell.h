#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZSubscribeListItem;

// The goods row of the commit-order page: the goods picture, its title and "价格：" with the price.
// The page gives it its height (85 points).
class VZNailInfoCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  // Fills the row from the booked goods. Without a picture the picture is left as it was.
  void assigmentNailInfoCellWith(const std::shared_ptr<VZSubscribeListItem>& goods);
  void layoutSubviews() override;

  const std::shared_ptr<kit::ImageView>& goodsImageView() const { return goodsImageView_; }
  const std::shared_ptr<kit::Label>& goodsNameLabel() const { return goodsNameLabel_; }
  const std::shared_ptr<kit::Label>& discountPriceLabel() const { return discountPriceLabel_; }
  const std::shared_ptr<kit::Label>& priceTipLabel() const { return priceTipLabel_; }
  const std::shared_ptr<kit::ImageView>& rightArrowImageView() const { return rightArrowImageView_; }

 private:
  void makeContraints();

  std::shared_ptr<kit::ImageView> goodsImageView_;
  std::shared_ptr<kit::Label> goodsNameLabel_;
  std::shared_ptr<kit::Label> discountPriceLabel_;
  std::shared_ptr<kit::Label> priceTipLabel_;
  std::shared_ptr<kit::ImageView> rightArrowImageView_;  // kept empty
  double tipWidth_ = 0;
};
