#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// A recommendation entry row: an icon, "推荐有奖", a red "HOT" badge and an arrow, on white with a
// grey hairline border. Whoever places it gives the frame and the tap.
class VZRecommendAwardView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void setUpRecommendView();
  void layoutSubviews() override;

  const std::shared_ptr<kit::ImageView>& leftImageView() const { return leftImageView_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::ImageView>& rightArrowImageView() const { return rightArrowImageView_; }

 private:
  std::shared_ptr<kit::ImageView> leftImageView_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::Label> hotLabel_;
  std::shared_ptr<kit::ImageView> rightArrowImageView_;
};
