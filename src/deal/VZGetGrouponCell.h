#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZCouponsItem;

// A row of the group-deal list: cover, deal name, price, struck-through market price, buyers and
// the sold-out stamp; in flat lists also the shop's name (`isShowName`) and distance (`isShowDis`).
class VZGetGrouponCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void fillObject(const std::shared_ptr<VZCouponsItem>& item, int64_t index);
  void layoutSubviews() override;
  void prepareForReuse() override;
  // Writes the distance from the user to the deal's shop, when the shop has both coordinates.
  void getDistance();
  // The row height of a deal, with or without the shop-name line.
  static double getHotInfoHeight(const VZCouponsItem& item, bool showName);

  const std::shared_ptr<VZCouponsItem>& item() const { return item_; }
  bool isShowName() const { return isShowName_; }
  void setIsShowName(bool v) { isShowName_ = v; }
  bool isShowDis() const { return isShowDis_; }
  void setIsShowDis(bool v) { isShowDis_ = v; }
  const std::shared_ptr<kit::ImageView>& groupImage() const { return groupImage_; }
  const std::shared_ptr<kit::Label>& lblName() const { return lblName_; }
  const std::shared_ptr<kit::Label>& lblDistance() const { return lblDistance_; }
  const std::shared_ptr<kit::Label>& lblInfo() const { return lblInfo_; }
  const std::shared_ptr<kit::ImageView>& priceImage() const { return priceImage_; }
  const std::shared_ptr<kit::Label>& lblNewPrice() const { return lblNewPrice_; }
  const std::shared_ptr<kit::ImageView>& oldPriceImage() const { return oldPriceImage_; }
  const std::shared_ptr<kit::Label>& lblOldPrice() const { return lblOldPrice_; }
  const std::shared_ptr<kit::View>& middleLine() const { return middleLine_; }
  const std::shared_ptr<kit::Label>& lblBuyNum() const { return lblBuyNum_; }
  const std::shared_ptr<kit::View>& lineView() const { return lineView_; }
  // Created, placed and added on the first call.
  const std::shared_ptr<kit::ImageView>& soldOutImage();
  bool hasSoldOutImage() const { return soldOutImage_ != nullptr; }

 private:
  std::shared_ptr<VZCouponsItem> item_;
  bool isShowName_ = false;
  bool isShowDis_ = false;
  std::shared_ptr<kit::ImageView> groupImage_, priceImage_, oldPriceImage_, soldOutImage_;
  std::shared_ptr<kit::Label> lblName_, lblDistance_, lblInfo_, lblNewPrice_, lblOldPrice_, lblBuyNum_;
  std::shared_ptr<kit::View> middleLine_, lineView_;
};
