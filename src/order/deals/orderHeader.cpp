/*
 * Builds the deal's cover, name and price side by side and makes the whole block one tap target.
 * initWithFrame keeps the deal and the handler, lets setUpView create the subviews from the deal,
 * and only then fixes the height. A tap travels from the covering button through clickSelf to the
 * handler, together with the kept deal. A missing deal or missing fields give an empty picture, an
 * empty name and a price of zero.
 */
#include "order/deals/orderHeader.h"

#include <algorithm>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZImageItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

constexpr double kCoverWidth = 89, kCoverHeight = 73;
constexpr double kNameLeft = 15 + kCoverWidth + 15;

}  // namespace

void orderHeader::initWithFrame(const kit::Rect& frame, const std::shared_ptr<VZCouponsItem>& coupons,
                                Handler handler) {
  kit::View::initWithFrame(frame);
  vzview::panel(*this);
  if (handler) handler_ = std::move(handler);
  couponsItem_ = coupons;
  setUpView(coupons);
  // The height changes only after setUpView, which centres the cover by the height the caller
  // gave: a frame 92 high puts it at (92 - 73) / 2 = 9.5.
  const kit::Rect f = this->frame();
  setFrame({f.origin.x, f.origin.y, f.size.width, kHeight});
}

// Adds subviews and removes none, so a second call would stack another set over the first.
void orderHeader::setUpView(const std::shared_ptr<VZCouponsItem>& item) {
  const kit::Rect f = frame();
  const double w = f.size.width;
  auto me = self<kit::View>();

  headerImage_ = vzfeed::child<kit::ImageView>(me, {15, (f.size.height - kCoverHeight) / 2, kCoverWidth, kCoverHeight});
  headerImage_->setContentMode(kit::ContentMode::ScaleAspectFill);
  headerImage_->setClipsToBounds(true);
  if (item && item->coupons_cover) {
    // The cover at twice its size in points, as the screens of scale 2 and 3 show it well.
    VZImageItem image;
    image.setImageid(item->coupons_cover);
    image.width = int64_t(kCoverWidth * 2);
    image.height = int64_t(kCoverHeight * 2);
    imageWithUrlStr(headerImage_, image.getDefaultImageURL(), nullptr);
  }

  // The name starts at 15 + 89 + 15 = 119, so width 320 leaves it 320 - 11 - 119 = 190 pt; a very
  // narrow frame gives 0, not a negative width.
  couponsName_ = vzfeed::label(me, {kNameLeft, 8, std::max(0.0, w - 11 - kNameLeft), 45}, 15, 0x333333);
  couponsName_->setNumberOfLines(0);
  couponsName_->setText(item && item->coupons_name ? *item->coupons_name : "");

  const std::string price = "￥" + vzmoney::yuanText(item && item->real_price ? *item->real_price : 0);
  const double priceWidth = VZStringUtil::getLabelLength(price, vzfont::appFont(15), 15) + 5;
  realPrice_ = vzfeed::label(me, {kNameLeft, 8 + 45 + 2, priceWidth, 15}, 15, 0xFF4770);
  realPrice_->setText(price);

  tapArea_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  tapArea_->setFrame(bounds());
  // The button is created at the caller's height; the mask stretches it when initWithFrame sets
  // the final one.
  tapArea_->setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
  auto weak = weakSelf<orderHeader>();
  tapArea_->addTarget(
      this,
      [weak] {
        if (auto v = weak.lock()) v->clickSelf();
      },
      kit::ControlEventTouchUpInside);
  // Added after the picture and the labels, so it lies above them.
  addSubview(tapArea_);
}

const std::shared_ptr<kit::Label>& orderHeader::orderCount() {
  if (!orderCount_) {
    // Placed by the frame's width at the first call; a later change of width does not move it.
    orderCount_ = vzfeed::label(self<kit::View>(), {frame().size.width - 120, 8 + 45 + 7, 120, 15}, 12, 0x999999);
    orderCount_->setBackgroundColor(kit::Color::clearColor());
  }
  return orderCount_;
}

void orderHeader::clickSelf() {
  if (handler_) handler_(couponsItem_);
}
