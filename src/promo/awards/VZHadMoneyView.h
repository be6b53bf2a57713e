#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The earned-money badge of the reward page: a white pill with the text "已获…元" and an arrow at
// its right; its owner gives the frame and the tap.
class VZHadMoneyView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void layoutSubviews() override;

  const std::shared_ptr<kit::Label>& textLabel() const { return textLabel_; }
  const std::shared_ptr<kit::ImageView>& rightArrowImageView() const { return rightArrowImageView_; }

 private:
  std::shared_ptr<kit::Label> textLabel_;
  std::shared_ptr<kit::ImageView> rightArrowImageView_;
};
