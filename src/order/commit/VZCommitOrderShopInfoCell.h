#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZSubscribeListItem;

// The shop row of the commit-order form: the shop's round logo and its name.
class VZCommitOrderShopInfoCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;

  // Shows the shop of the booked goods: its logo asked for at 40 × 40, the bundle's shop picture
  // meanwhile (and for a shop without a logo).
  void assigmentCommitOrderShopInfoCellWith(const std::shared_ptr<VZSubscribeListItem>& item);

  const std::shared_ptr<kit::ImageView>& shopIconImageView() const { return shopIconImageView_; }
  const std::shared_ptr<kit::Label>& shopNameLabel() const { return shopNameLabel_; }

 private:
  std::shared_ptr<kit::ImageView> shopIconImageView_;
  std::shared_ptr<kit::Label> shopNameLabel_;
};
