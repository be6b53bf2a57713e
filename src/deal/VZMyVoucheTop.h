#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

class VZCouponsItem;

// The first block of a bought voucher: the deal's cover, name, amount and count, validity, the two
// refund promises and the order's receipt. Its upper part opens the snapshot of the deal.
class VZMyVoucheTop : public kit::View {
 public:
  // The voucher states the order lists give an order.
  enum VoucherState : int64_t { kPaid = 0, kUnpaid = 1, kCompleted = 2, kRefund = 3, kCancelled = 4, kUnresolved = 5 };

  void initWithFrame(const kit::Rect& frame) override;
  // Fills the block; its height is final on return. Nothing happens for an absent record.
  void dataWithObject(const std::shared_ptr<VZCouponsItem>& item, int64_t state);
  // The tap area over the upper part, with the right arrow.
  void addButtonEnterVoucherShot();
  void enterVoucher();

  const std::function<void()>& enterVocherShotBlock() const { return enterVocherShotBlock_; }
  void setEnterVocherShotBlock(std::function<void()> block) { enterVocherShotBlock_ = std::move(block); }
  const std::shared_ptr<kit::Label>& orderTitleLabel() const { return orderTitleLabel_; }
  const std::shared_ptr<kit::Label>& orderPriceLabel() const { return orderPriceLabel_; }
  const std::shared_ptr<kit::Label>& orderCountLabel() const { return orderCountLabel_; }
  const std::shared_ptr<kit::Label>& validityLabel() const { return validityLabel_; }
  const std::shared_ptr<kit::Label>& orderID_label() const { return orderID_label_; }
  const std::shared_ptr<kit::Label>& buyTimeLabel() const { return buyTimeLabel_; }
  const std::shared_ptr<kit::Label>& countLabel() const { return countLabel_; }
  const std::shared_ptr<kit::Label>& original_Price() const { return original_Price_; }
  const std::shared_ptr<kit::Label>& realPayLabel() const { return realPayLabel_; }
  const std::shared_ptr<kit::Button>& enterButton() const { return enterButton_; }

 private:
  std::shared_ptr<kit::ImageView> voucherImageView_;
  std::shared_ptr<kit::Label> orderTitleLabel_, orderPriceLabel_, orderCountLabel_, validityLabel_, orderID_label_,
      buyTimeLabel_, countLabel_, original_Price_, realPayLabel_;
  std::shared_ptr<kit::Button> enterButton_;
  std::function<void()> enterVocherShotBlock_;
};
