#pragma once

#include <array>
#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "lq/Forward.h"

// The score header of the evaluations page: "综合评分" with the overall score and its stars, and
// the four average grades "形象：", "守时：", "效果：" and "服务：" as rows of stars.
class VZEvalutionScoreView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void fillStoreViewWithColligateScore(double colligate, double imageScore, double onTimeScore, double effectScore,
                                       double serveScore);

  const std::shared_ptr<kit::Label>& colligateScoreLabel() const { return colligateScoreLabel_; }
  const std::shared_ptr<lq::StarRatingView>& colligateStarRateView() const { return colligateStarRateView_; }
  // In row order: 形象, 守时, 效果, 服务.
  const std::array<std::shared_ptr<lq::StarRatingView>, 4>& rightStarArr() const { return rightStarArr_; }

 private:
  std::shared_ptr<kit::Label> colligateScoreLabel_;
  std::shared_ptr<lq::StarRatingView> colligateStarRateView_;
  std::array<std::shared_ptr<lq::StarRatingView>, 4> rightStarArr_;
};
