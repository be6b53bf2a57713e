#pragma once

#include <memory>
#include <vector>

#include "kit/views/View.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit
class VZNewPostDetail1Item;

// The evaluation block of a share-order post: the goods picture, title, price and shop, and the
// four grades "质量 :", "效果 :", "形象 :" and "守时 :". 150 points high.
class VZContentEvatuationView : public kit::View {
 public:
  // Creation with an empty frame.
  void init() { initWithFrame({}); }
  void initWithFrame(const kit::Rect& frame) override;
  void fillEvatuationViewData(const std::shared_ptr<VZNewPostDetail1Item>& post);
  void layoutSubviews() override;

  const std::shared_ptr<kit::ImageView>& goodsImageView() const { return goodsImageView_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Label>& priceLabel() const { return priceLabel_; }
  const std::shared_ptr<kit::Label>& storeLabel() const { return storeLabel_; }
  const std::vector<std::shared_ptr<kit::Label>>& gradeLabels() const { return gradeLabels_; }

 private:
  std::shared_ptr<kit::ImageView> goodsImageView_, priceMark_, storeMark_, lineView_;
  std::shared_ptr<kit::Label> titleLabel_, priceLabel_, storeLabel_;
  std::vector<std::shared_ptr<kit::Label>> gradeLabels_;
};
