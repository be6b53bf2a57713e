#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The goods block of the booking result and refund pages: one button covering the view, holding
// the goods picture, its title and "价钱：￥…". Enabled, it shows an arrow near its right edge and
// takes taps (the page adds its own target to `backButton`); disabled it shows no arrow and
// ignores taps. The page gives it its frame.
class VZNailInfoView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame, const std::string& goodsImageId, const std::string& goodsName,
                     const std::string& goodsDiscountPrice, const std::string& goodsOriginalPrice, bool isEnable);
  using kit::View::initWithFrame;
  void layoutSubviews() override;

  const std::shared_ptr<kit::Button>& backButton() const { return backButton_; }
  const std::shared_ptr<kit::ImageView>& goodsImageView() const { return goodsImageView_; }
  const std::shared_ptr<kit::Label>& goodsNameLabel() const { return goodsNameLabel_; }
  const std::shared_ptr<kit::Label>& discountPriceLabel() const { return discountPriceLabel_; }
  const std::string& imageId() const { return imageId_; }
  const std::string& goodsName() const { return goodsName_; }
  const std::string& discountPrice() const { return discountPrice_; }
  const std::string& originalPrice() const { return originalPrice_; }  // kept, not shown
  bool enable() const { return enable_; }

 private:
  void setUpNailTypeView();
  void makeContraints();

  std::shared_ptr<kit::Button> backButton_;
  std::shared_ptr<kit::ImageView> goodsImageView_;
  std::shared_ptr<kit::Label> goodsNameLabel_;
  std::shared_ptr<kit::Label> discountPriceLabel_;
  std::string imageId_, goodsName_, discountPrice_, originalPrice_;
  bool enable_ = false;
  double priceWidth_ = 0;
};
