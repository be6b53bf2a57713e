#pragma once

#include <memory>

#include "kit/Forward.h"
#include "ui/controls/VZCustomView.h"

// The card "退款明细" of a bought voucher with refunded codes: the refunded quantity and amount,
// and when the money returns. The page sets the two values.
class refundDetail : public VZCustomView {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void setView();

  const std::shared_ptr<kit::Label>& refundCount() const { return refundCount_; }
  const std::shared_ptr<kit::Label>& refundPrice() const { return refundPrice_; }
  const std::shared_ptr<kit::Label>& refundExplain() const { return refundExplain_; }

 private:
  std::shared_ptr<kit::Label> refundCount_, refundPrice_, refundExplain_;
};
