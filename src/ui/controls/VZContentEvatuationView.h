#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/graphics/Color.h"
#include "kit/views/View.h"

class VZNewPostDetail1Item;

// One grade of the evaluation block: its name ("质量 :") and its value in `textColor`.
class VZContentEvatuationScroeView : public kit::View {
 public:
  void init() { initWithFrame({}); }
  void initWithFrame(const kit::Rect& frame) override;
  void fillContentWithName(const std::string& name, const std::string& scroe);
  // Applied at the next layout.
  void setTextColor(const kit::Color& color) {
    textColor_ = color;
    setNeedsLayout();
  }
  void layoutSubviews() override;

  const std::shared_ptr<kit::Label>& lblName() const { return lblName_; }
  const std::shared_ptr<kit::Label>& lblScore() const { return lblScore_; }

 private:
  std::shared_ptr<kit::Label> lblName_, lblScore_;
  std::optional<kit::Color> textColor_;
};

// The evaluation block of a share-order post: the goods picture, title, price and shop, and the
// four grades "质量 :", "效果 :", "形象 :" and "守时 :". 150 points high.
class VZContentEvatuationView : public kit::View {
 public:
  // Creation with an empty frame.
  void init() { initWithFrame({}); }
  void initWithFrame(const kit::Rect& frame) override;
  void fillEvatuationViewData(const std::shared_ptr<VZNewPostDetail1Item>& post);
  void layoutSubviews() override;

  const std::shared_ptr<kit::ImageView>& goodsImage() const { return goodsImage_; }
  const std::shared_ptr<kit::Label>& lblGoodsTitle() const { return lblGoodsTitle_; }
  const std::shared_ptr<kit::ImageView>& storeImage() const { return storeImage_; }
  const std::shared_ptr<kit::Label>& lblStoreName() const { return lblStoreName_; }
  const std::shared_ptr<kit::ImageView>& lineImageView() const { return lineImageView_; }
  const std::shared_ptr<kit::Label>& lblPrice() const { return lblPrice_; }
  // scroeView1 to scroeView4.
  const std::array<std::shared_ptr<VZContentEvatuationScroeView>, 4>& scroeViews() const { return scroeViews_; }

 private:
  std::shared_ptr<kit::ImageView> goodsImage_, goodsPriceImage_, storeImage_, lineImageView_;
  std::shared_ptr<kit::Label> lblGoodsTitle_, lblStoreName_, lblPrice_;
  std::array<std::shared_ptr<VZContentEvatuationScroeView>, 4> scroeViews_;
};
