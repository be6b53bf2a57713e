#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The header block of the order confirmation page: "数量:", "总价:" and "优惠:" rows with their
// value labels, which the page fills. It makes itself as high as the third row's bottom and clips,
// so a page without a discount shortens it to two rows (kTwoRowsHeight).
class confirmTop : public kit::View {
 public:
  static constexpr double kHeight = 133;
  static constexpr double kTwoRowsHeight = 91;

  void initWithFrame(const kit::Rect& frame) override;

  const std::shared_ptr<kit::Label>& order_count() const { return order_count_; }
  const std::shared_ptr<kit::Label>& order_total() const { return order_total_; }
  const std::shared_ptr<kit::Label>& redValueLabel() const { return redValueLabel_; }

 private:
  std::shared_ptr<kit::Label> order_count_, order_total_, redValueLabel_;
};
