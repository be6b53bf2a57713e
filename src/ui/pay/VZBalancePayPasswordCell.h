#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"

// One box of the pay-password sheet: a white square with a round dot, dark once its digit is
// typed, pale before.
class VZBalancePayPasswordCell : public kit::CollectionViewCell {
 public:
  static constexpr double kDotSide = 15;

  void initWithFrame(const kit::Rect& frame) override;
  void layoutSubviews() override;
  // Box `indexPath.item` is filled when the text holds more characters than its index.
  void configPayPasswordCellWith(const std::string& text, const kit::IndexPath& indexPath);
  bool isFilled() const { return filled_; }

 private:
  std::shared_ptr<kit::View> secretView_;
  bool filled_ = false;
};
