#pragma once

#include <cstdint>
#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

class VZCouponsItem;

// The content of one group-deal card of the waterfall lists: cover, deal name, price, struck-through
// market price, buyers and the sold-out mark; with `isShowName` also the shop's name and distance.
// The card is the screen's width less 16 wide and 101 high.
class VZStoreGroupFeedView : public kit::View {
 public:
  void setUp();
  // Keeps the deal and sets the texts and the cover; the index is not used.
  void fillObject(const std::shared_ptr<kit::Object>& object, int64_t index);
  void layoutSubviews() override;
  static double rowHeightForObject(const std::shared_ptr<kit::Object>& object, double columnWidth);

  bool isShowName() const { return isShowName_; }
  void setIsShowName(bool v) { isShowName_ = v; }
  const std::shared_ptr<VZCouponsItem>& item() const { return item_; }
  const std::shared_ptr<kit::ImageView>& groupImage() const { return groupImage_; }
  const std::shared_ptr<kit::Label>& lblName() const { return lblName_; }
  const std::shared_ptr<kit::Label>& lblDistance() const { return lblDistance_; }
  const std::shared_ptr<kit::Label>& lblInfo() const { return lblInfo_; }
  const std::shared_ptr<kit::Label>& lblNewPrice() const { return lblNewPrice_; }
  const std::shared_ptr<kit::Label>& lblOldPrice() const { return lblOldPrice_; }
  const std::shared_ptr<kit::Label>& lblBuyNum() const { return lblBuyNum_; }
  const std::shared_ptr<kit::View>& lineView() const { return lineView_; }
  const std::shared_ptr<kit::ImageView>& priceImage() const { return priceImage_; }
  const std::shared_ptr<kit::ImageView>& oldPriceImage() const { return oldPriceImage_; }
  const std::shared_ptr<kit::View>& middleLine() const { return middleLine_; }
  // Created, placed and added on the first call.
  const std::shared_ptr<kit::ImageView>& soldOutImage();
  bool hasSoldOutImage() const { return soldOutImage_ != nullptr; }

 private:
  bool isShowName_ = false;
  std::shared_ptr<VZCouponsItem> item_;
  std::shared_ptr<kit::ImageView> groupImage_, priceImage_, oldPriceImage_, soldOutImage_;
  std::shared_ptr<kit::Label> lblName_, lblDistance_, lblInfo_, lblNewPrice_, lblOldPrice_, lblBuyNum_;
  std::shared_ptr<kit::View> lineView_, middleLine_;
};
