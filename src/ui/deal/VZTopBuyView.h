#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

class UICustomLineLabel;
class VZCouponsItem;
class customDelegate;

// The buy bar under a deal's cover: the deal price, the struck-through market price and "立即抢购".
// The layout follows the frame's height at creation.
class VZTopBuyView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  // Prices from fen; a stock of 0 or less shows the sold-out button, disabled (an absent stock
  // leaves the button as it is).
  void setCouponsItem(const std::shared_ptr<VZCouponsItem>& item);
  void setShadow(bool shadow);
  bool shadow() const { return shadow_; }
  // The button's action: tells the delegate `buyVoucher`.
  void buyVouchers();

  std::shared_ptr<customDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<customDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Label>& priceLabel() const { return priceLabel_; }
  const std::shared_ptr<UICustomLineLabel>& originalPriceLabel() const { return originalPriceLabel_; }
  const std::shared_ptr<kit::Button>& buyBtn() const { return buyBtn_; }

 private:
  std::weak_ptr<customDelegate> delegate_;
  std::shared_ptr<kit::Label> priceLabel_;
  std::shared_ptr<UICustomLineLabel> originalPriceLabel_;
  std::shared_ptr<kit::Button> buyBtn_;
  bool shadow_ = false;
};
