/*
 * Builds a result page's header from an order, in one of two layouts. Both initialisers store the
 * order, lay the shop band across the top 44 points, then place either the goods panel or the
 * add-item block below it. All frames are absolute and worked out once from the screen width, so a
 * later change to the order or the size does not update the views. Taps end in the delegate, which
 * is held weakly and looked up at the moment of the tap, so it may be set after the views are
 * built.
 */
#include "order/results/VZOrderResultSectionHeaderView.h"

#include <functional>
#include <limits>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreen.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "lq/images/WebImageViews.h"
#include "order/refunds/VZNailInfoView.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "service/records/VZImageItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

// Gives an empty string where isNONil rejects the field; the dereference relies on that check
// refusing an unset optional.
std::string text(const std::optional<std::string>& t) {
  return VZStringUtil::shareInstance()->isNONil(t) ? *t : std::string();
}

}  // namespace

void VZOrderResultSectionHeaderView::initWithFrame(const kit::Rect& frame,
                                                   const std::shared_ptr<VZSubscribeDetailItem>& orderItem) {
  kit::View::initWithFrame(frame);
  // Has to precede setUpShopViews, which takes the order from this field and not from a parameter.
  orderItem_ = orderItem;
  setUpShopViews();
  // A null order is read through this empty item, so the field reads below need no null check. It
  // is static because a reference to it is kept.
  static const VZSubscribeDetailItem kNone;
  const VZSubscribeDetailItem& o = orderItem_ ? *orderItem_ : kNone;
  nailInfoView_ = kit::make<VZNailInfoView>();
  // Starts at y 44, where the shop band ends, and reaches down to 130. An unset price is formatted
  // as 0.
  nailInfoView_->initWithFrame({0, 44, vzscreen::width(), 86}, text(o.goods_image), text(o.goods_title),
                               vzmoney::yuanText(o.goods_price.value_or(0)), "", true);
  nailInfoView_->setBackgroundColor(kit::Color::whiteColor());
  // The lambda captures a bare this, so the weak reference given to guard ties it to the view's
  // lifetime. A strong pointer here would let the view own itself through its panel and button.
  nailInfoView_->backButton()->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZOrderResultSectionHeaderView>(), [this] { enterGoodsShot(); })),
      kit::ControlEventTouchUpInside);
  addSubview(nailInfoView_);
}

// On this path nailInfoView_ stays null, just as addItemDescriptionLabel_ does on the other, so
// users of those accessors must allow for null.
void VZOrderResultSectionHeaderView::initAddOrderResultWithFrame(
    const kit::Rect& frame, const std::shared_ptr<VZSubscribeDetailItem>& orderItem) {
  kit::View::initWithFrame(frame);
  orderItem_ = orderItem;
  setUpShopViews();
  setUpAddOrderViews();
}

void VZOrderResultSectionHeaderView::setUpShopViews() {
  static const VZSubscribeDetailItem kNone;
  const VZSubscribeDetailItem& o = orderItem_ ? *orderItem_ : kNone;
  const double w = vzscreen::width();
  auto self = this->self<kit::View>();
  auto weak = weakSelf<VZOrderResultSectionHeaderView>();

  shopIconImageView_ = vzfeed::child<kit::ImageView>(self, {15, 6, 32, 32});
  shopIconImageView_->setClipsToBounds(true);
  // Half of the 32-point side turns the square into a circle; the clipping set above makes the
  // picture follow it.
  shopIconImageView_->layer()->setCornerRadius(16);
  shopIconImageView_->setBackgroundColor(kit::Color::clearColor());
  shopIconImageView_->setUserInteractionEnabled(true);
  auto placeholder = vzscreenscale::scaledResource("3tag_shop_default");
  if (VZStringUtil::shareInstance()->isNONil(o.store_logo)) {
    // The size suffix goes after the whole stored name: a logo "a.png" is requested as
    // "a.png_40_40" under the image base address.
    lq::setImageWithURL(shopIconImageView_, imageBaseAddress() + *o.store_logo + "_40_40", placeholder);
  } else {
    shopIconImageView_->setImage(placeholder);
  }
  const kit::Rect logo = shopIconImageView_->frame();
  // The logo's right edge is 47 and its middle 22, so the label starts at x 57, y 14. Its width is
  // the screen less 152, which gives 223 on a 375-point screen.
  shopNameLabel_ = vzfeed::label(self, {logo.maxX() + 10, logo.midY() - 8, w - 30 - 32 - 10 - 80, 15}, 14, 0x666666);
  shopNameLabel_->setText(text(o.store_name));
  shopNameLabel_->setUserInteractionEnabled(true);
  // The casts give both list elements one type, which the braced list needs. Each view gets a
  // recogniser of its own, and both lead to shopIconTap.
  for (const auto& target :
       {std::static_pointer_cast<kit::View>(shopIconImageView_), std::static_pointer_cast<kit::View>(shopNameLabel_)}) {
    auto tap = kit::make<kit::TapGestureRecognizer>();
    tap->initWithTarget(this, kit::guard(weak, [this](kit::GestureRecognizer& g) { shopIconTap(g); }));
    target->addGestureRecognizer(tap);
  }

  contactButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  contactButton_->setFrame({w - 15 - 90, 7, 90, 30});
  contactButton_->setImage(kit::Image::imageNamed("contactService"), kit::ControlStateNormal);
  // Of the 90-point width, 15 on the left and 55 on the right are cut off, leaving a 20-point
  // column for the icon beside the right-aligned title.
  contactButton_->setImageEdgeInsets({0, 15, 0, 55});
  contactButton_->setTitle("联系客服", kit::ControlStateNormal);
  contactButton_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  contactButton_->titleLabel()->setFont(vzfont::appFont(13));
  contactButton_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Right);
  contactButton_->setBackgroundColor(kit::Color::clearColor());
  contactButton_->addTarget(this, std::function<void()>(kit::guard(weak, [this] { contactAction(); })),
                            kit::ControlEventTouchUpInside);
  addSubview(contactButton_);

  // Half a point high from 43.5, so it ends exactly at 44, where the content below begins.
  vzfeed::strip(self, {15, 43.5, w, 0.5}, 0xDFDFDF);
}

// Positions are chained: the picture ends at x 76, the caption runs from 88 to 144, the badge
// starts at 147. Moving the picture therefore moves everything to its right.
void VZOrderResultSectionHeaderView::setUpAddOrderViews() {
  static const VZSubscribeDetailItem kNone;
  const VZSubscribeDetailItem& o = orderItem_ ? *orderItem_ : kNone;
  const double w = vzscreen::width();
  auto self = this->self<kit::View>();
  auto image = vzfeed::child<kit::ImageView>(self, {15, 57, 61, 61});
  if (VZStringUtil::shareInstance()->isNONil(o.goods_image))
    lq::setImageWithURL(image, imageBaseAddress() + *o.goods_image + "_150_150", nullptr);
  const double imageRight = image->frame().maxX();
  auto caption = vzfeed::label(self, {imageRight + 12, 59, 56, 14}, 14, 0x666666);
  caption->setText("加项服务");
  const kit::Rect c = caption->frame();
  auto badge = vzfeed::child<kit::ImageView>(self, {c.maxX() + 3, c.minY(), 23, 15});
  badge->setImage(kit::Image::imageNamed("add_order"));
  const std::string description = "加项描述：" + text(o.goods_title);
  // The 27 is the 12-point gap after the picture plus a 15-point right margin; on a 375-point
  // screen the text is 272 wide, from 88 to 360.
  const double width = w - 27 - imageRight;
  // Measured without a height limit, then capped at 30 for the label, so short text gets a lower
  // frame and long text is truncated. The font here must stay the same as the label's, or the
  // measured height will not fit.
  const double height =
      VZStringUtil::getSizeWith(description, vzfont::appFont(12), {width, std::numeric_limits<double>::max()}).height;
  addItemDescriptionLabel_ = vzfeed::label(self, {c.minX(), c.maxY() + 9, width, std::min(height, 30.0)}, 12, 0x666666);
  addItemDescriptionLabel_->setNumberOfLines(2);
  addItemDescriptionLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  addItemDescriptionLabel_->setText(description);
}

void VZOrderResultSectionHeaderView::shopIconTap(kit::GestureRecognizer&) {
  // The locked pointer keeps the delegate alive during the call; with no delegate the tap is
  // dropped. The two handlers below work the same way.
  if (auto d = delegate()) d->clickShopIcon();
}

void VZOrderResultSectionHeaderView::contactAction() {
  if (auto d = delegate()) d->clickContactService();
}

void VZOrderResultSectionHeaderView::enterGoodsShot() {
  if (auto d = delegate()) d->clickNailInfo();
}
