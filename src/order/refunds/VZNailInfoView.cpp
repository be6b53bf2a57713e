/*
 * Builds a goods block whose picture and labels all sit inside one button, so the page needs a
 * single tap target. The texts are stored first, the views are made from them, and the price is
 * then measured from its finished label. Positions are set only in the layout pass, which uses
 * that measured width.
 */
#include "order/refunds/VZNailInfoView.h"

#include <cmath>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "lq/images/WebImageViews.h"
#include "service/records/VZImageItem.h"
#include "ui/controls/VZFeedViews.h"

void VZNailInfoView::initWithFrame(const kit::Rect& frame, const std::string& goodsImageId,
                                   const std::string& goodsName, const std::string& goodsDiscountPrice,
                                   const std::string& goodsOriginalPrice, bool isEnable) {
  kit::View::initWithFrame(frame);
  imageId_ = goodsImageId;
  goodsName_ = goodsName;
  discountPrice_ = "￥" + goodsDiscountPrice;
  originalPrice_ = "￥" + goodsOriginalPrice;
  enable_ = isEnable;
  // The order matters: this step reads the fields set above, and the next one measures the label
  // made here.
  setUpNailTypeView();
  makeContraints();
}

void VZNailInfoView::setUpNailTypeView() {
  backButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  backButton_->setImage(enable_ ? kit::Image::imageNamed("3tagMeRightArrow") : nullptr, kit::ControlStateNormal);
  // The left inset pushes the arrow to the right: on a 320 pt screen it is 285. It follows the
  // screen's width, not the view's, so it fits a block that spans the screen.
  backButton_->setImageEdgeInsets({0, kit::Screen::main().bounds().size.width - 35, 0, 0});
  backButton_->setEnabled(enable_);
  addSubview(backButton_);

  goodsImageView_ = vzfeed::child<kit::ImageView>(backButton_);
  goodsImageView_->setClipsToBounds(true);
  goodsImageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  goodsImageView_->setAutoresizingMask(kit::AutoresizingFlexibleWidth);
  lq::setImageWithURL(goodsImageView_, imageBaseAddress() + imageId_ + "_150_150", nullptr);

  goodsNameLabel_ = vzfeed::label(backButton_, {}, 14, 0x333333);
  goodsNameLabel_->setBackgroundColor(kit::Color::clearColor());
  goodsNameLabel_->setNumberOfLines(1);
  goodsNameLabel_->setText(goodsName_);

  discountPriceLabel_ = vzfeed::label(backButton_, {}, 12, 0x999999);
  discountPriceLabel_->setText("价钱：" + discountPrice_);
}

// Sets no constraints: it stores the price width, measured at the label's size of 12, and requests
// a layout pass.
void VZNailInfoView::makeContraints() {
  // The measured text plus 3 points, so that no price is cut.
  priceWidth_ = VZStringUtil::getSizeWith(discountPriceLabel_->text(), vzfont::appFont(12), {1e9, 15}).width + 3;
  setNeedsLayout();
}

void VZNailInfoView::layoutSubviews() {
  kit::View::layoutSubviews();
  const kit::Rect b = bounds();
  backButton_->setFrame(b);
  const kit::Rect picture{15, 12, 61, 61};
  goodsImageView_->setFrame(picture);
  // The text column begins at 15 + 61 + 13 = 89, the title at y = 17 and the price at 17 + 15 + 23
  // = 55.
  const double titleX = picture.origin.x + picture.size.width + 13;
  const double titleY = picture.origin.y + 5;
  // The title takes the rest up to a margin of 15: 216 pt in a view 320 wide. Below 104 the
  // difference turns negative and is held at 0.
  goodsNameLabel_->setFrame({titleX, titleY, std::max(0.0, b.size.width - 15 - titleX), 15});
  discountPriceLabel_->setFrame({titleX, titleY + 15 + 23, priceWidth_, 15});
}
