#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZSubscribeOrderInfo;

// One row of a booking order's price breakdown: row 0 the goods (picture, title, price and the
// struck-through list price), rows 1 to 4 a caption and an amount (the at-home fee, the total or
// the first payment, the red packet, what is still to pay) as the order's instalments and red
// packet decide. A block has rows 0 to 3, or 0 to 4 when a red packet was used.
class VZConsumeInHomePayCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void fillOrderConsumeInHomePayCellData(const std::shared_ptr<VZSubscribeOrderInfo>& order, int64_t index);
  void layoutSubviews() override;

  // 94 for the goods row, 44 for any other.
  static double getOrderConsemeInHomePayCellHeight(const std::shared_ptr<VZSubscribeOrderInfo>& order, int64_t index);
  // The whole block: 226 without a red packet, 270 with one.
  static double getAllOrderConsumeInHomePayCellHeight(const std::shared_ptr<VZSubscribeOrderInfo>& order);
  // Whether the stored order used a red packet (a red-packet amount other than 0, or any packet listed).
  bool checkIsRed() const;

  const std::shared_ptr<VZSubscribeOrderInfo>& orderInfo() const { return orderInfo_; }
  int64_t index() const { return index_; }
  const std::shared_ptr<kit::ImageView>& goodsImage() const { return goodsImage_; }
  const std::shared_ptr<kit::Label>& lblGoodsTitle() const { return lblGoodsTitle_; }
  const std::shared_ptr<kit::ImageView>& priceImage() const { return priceImage_; }
  const std::shared_ptr<kit::Label>& lblGoodsPrice() const { return lblGoodsPrice_; }
  const std::shared_ptr<kit::ImageView>& orderPriceImage() const { return orderPriceImage_; }
  const std::shared_ptr<kit::Label>& lblOrderPrice() const { return lblOrderPrice_; }
  const std::shared_ptr<kit::View>& middleLine() const { return middleLine_; }
  const std::shared_ptr<kit::ImageView>& rightImageView() const { return rightImageView_; }
  const std::shared_ptr<kit::Label>& lblName() const { return lblName_; }
  const std::shared_ptr<kit::Label>& lblDetail() const { return lblDetail_; }
  const std::shared_ptr<kit::View>& lineView() const { return lineView_; }

 private:
  std::shared_ptr<VZSubscribeOrderInfo> orderInfo_;
  int64_t index_ = 0;
  std::shared_ptr<kit::ImageView> goodsImage_;
  std::shared_ptr<kit::Label> lblGoodsTitle_;
  std::shared_ptr<kit::ImageView> priceImage_;
  std::shared_ptr<kit::Label> lblGoodsPrice_;
  std::shared_ptr<kit::ImageView> orderPriceImage_;
  std::shared_ptr<kit::Label> lblOrderPrice_;
  std::shared_ptr<kit::View> middleLine_;
  std::shared_ptr<kit::ImageView> rightImageView_;
  std::shared_ptr<kit::Label> lblName_;
  std::shared_ptr<kit::Label> lblDetail_;
  std::shared_ptr<kit::View> lineView_;
};
