/*
 * Shows a thumbnail, a title and a price in a small bordered strip. initWithFrame creates the
 * children through setUpBuyViews, layoutSubviews derives their frames from the current bounds, and
 * configBuyViewWithUrl fills them afterwards.
 */
#include "tutorial/VZDetaiImageTextBuyView.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "ui/controls/VZFeedViews.h"

void VZDetaiImageTextBuyView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setUpBuyViews();
}

void VZDetaiImageTextBuyView::setUpBuyViews() {
  setBackgroundColor(colorWithHex(0xF7F7F7));
  layer()->setCornerRadius(2);
  layer()->setBorderWidth(0.5);
  layer()->setBorderColor(colorWithHex(0xF2F2F2));
  setClipsToBounds(true);
  auto self = this->self<kit::View>();
  leftIamgeView_ = vzfeed::child<kit::ImageView>(self);
  leftIamgeView_->setContentMode(kit::ContentMode::ScaleAspectFit);
  titleLabel_ = vzfeed::label(self, {}, 14, 0x333333);
  priceLabel_ = vzfeed::label(self, {}, 11, 0xFF4770);
  layoutSubviews();
}

void VZDetaiImageTextBuyView::layoutSubviews() {
  kit::View::layoutSubviews();
  // A layout pass that comes before setUpBuyViews finds no children to place.
  if (!leftIamgeView_) return;
  // The thumbnail is a square as high as the strip; title and price follow it.
  const auto size = bounds().size;
  leftIamgeView_->setFrame({0, 0, size.height, size.height});
  // In a strip of 300 by 70, the thumbnail is 70 by 70, the text starts at 84 and is 300 - 30 - 84
  // = 186 wide, and the price sits at y 40.
  const double x = size.height + 14;
  titleLabel_->setFrame({x, 16, size.width - 30 - x, 14});
  priceLabel_->setFrame({x, 16 + 14 + 10, size.width - 30 - x, 11});
}

void VZDetaiImageTextBuyView::configBuyViewWithUrl(const std::optional<std::string>& url,
                                                   const std::optional<std::string>& title,
                                                   const std::optional<std::string>& price) {
  imageWithUrlStr(leftIamgeView_, url, nullptr);
  titleLabel_->setText(title.value_or(""));
  if (!VZStringUtil::shareInstance()->isNONil(price)) return;
  char text[64];
  // The test above guards the dereference of price, and snprintf cuts the text at the buffer's
  // size. "12.5" becomes "￥12.50", and a text with no leading number becomes "￥0.00".
  std::snprintf(text, sizeof text, "￥%.2f", std::strtod(price->c_str(), nullptr));
  priceLabel_->setText(std::string(text));
}
