/*
 * Builds the buy bar once and then refreshes it for a deal. The labels and the button are created
 * with the frame, and filling a deal only resizes and retexts them, so initWithFrame has to run
 * before setCouponsItem. A tap goes from the button through a weakly guarded handler to
 * buyVouchers and on to the weakly held delegate.
 */
#include "ui/deal/VZTopBuyView.h"

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Path.h"
#include "kit/views/Layer.h"
#include "service/orders/VZCouponsItem.h"
#include "ui/controls/UICustomLineLabel.h"
#include "ui/controls/customDelegate.h"

void VZTopBuyView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const double w = frame.size.width, h = frame.size.height;
  vzview::panel(*this);
  auto money = vzview::picture({15, (h - 17) / 2 + 2, 13, 17}, kit::Image::imageNamed("3tagMoney@2x"));
  money->setBackgroundColor(kit::Color::clearColor());
  addSubview(money);
  // The width of 100 is provisional: setCouponsItem replaces it with the measured width of the
  // price.
  priceLabel_ = CreateWidget::createLabelWith({money->frame().maxX() + 1, (h - 25) / 2 + 1.5, 100, 25}, 24,
                                              std::nullopt, colorWithHex(0xFF4770));
  priceLabel_->setNumberOfLines(1);
  addSubview(priceLabel_);
  originalPriceLabel_ = kit::make<UICustomLineLabel>();
  originalPriceLabel_->initWithFrame({priceLabel_->frame().maxX() + 5, (h - 25) / 2 + 4, 120, 24});
  originalPriceLabel_->setFont(vzfont::appFont(14));
  originalPriceLabel_->setTextColor(colorWithHex(0x999999));
  originalPriceLabel_->setLineType(CustomLineMiddle);
  originalPriceLabel_->setLineColor(colorWithHex(0x999999));
  addSubview(originalPriceLabel_);
  buyBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // Pinned 15 from the right edge and centred in height: in a bar 320 wide it spans 211 to 305.
  buyBtn_->initWithFrame({w - 94 - 15, (h - 35) / 2, 94, 35});
  buyBtn_->setBackgroundImage(kit::Image::imageNamed("3tag_buy_nor@2x"), kit::ControlStateNormal);
  buyBtn_->setBackgroundImage(kit::Image::imageNamed("3tag_buy_hit@2x"), kit::ControlStateHighlighted);
  buyBtn_->setTitle("立即抢购", kit::ControlStateNormal);
  buyBtn_->titleLabel()->setFont(vzfont::appFont(15));
  // The lambda uses a raw `this`, so it is wrapped with a weak reference to the view.
  buyBtn_->addTarget(this, std::function<void()>(kit::guard(weakSelf<VZTopBuyView>(), [this] { buyVouchers(); })),
                     kit::ControlEventTouchUpInside);
  addSubview(buyBtn_);
}

void VZTopBuyView::setCouponsItem(const std::shared_ptr<VZCouponsItem>& item) {
  // Without a deal the bar keeps what it last showed.
  if (!item) return;
  const std::string price = vzmoney::yuanText(item->real_price.value_or(0));
  // Size 24 and height 25 repeat the values the price label was created with; change them together
  // or the measured width no longer fits the text.
  const double width = VZStringUtil::getLabelLength(price, vzfont::appFont(24), 25);
  auto pf = priceLabel_->frame();
  priceLabel_->setFrame({pf.origin.x, pf.origin.y, width, pf.size.height});
  priceLabel_->setText(price);
  auto of = originalPriceLabel_->frame();
  // The market price follows the deal price's new right edge: with the price at x 29 and 60 wide
  // it starts at 29 + 60 + 5 = 94.
  originalPriceLabel_->setFrame({pf.origin.x + width + 5, of.origin.y, of.size.width, of.size.height});
  originalPriceLabel_->setText("￥" + vzmoney::yuanText(item->market_price.value_or(0)));
  if (!item->coupons_stock) return;
  if (*item->coupons_stock > 0) {
    buyBtn_->setEnabled(true);
  } else {
    buyBtn_->setTitle("", kit::ControlStateNormal);
    buyBtn_->setBackgroundImage(kit::Image::imageNamed("sold_out@2x"), kit::ControlStateNormal);
    buyBtn_->setEnabled(false);
  }
}

void VZTopBuyView::setShadow(bool shadow) {
  shadow_ = shadow;
  // The path is taken from the bounds at this moment, so call this again after a resize for the
  // shadow to follow.
  layer()->setShadowPath(kit::Path::rect(bounds()));
  layer()->setShadowColor(kit::Color::blackColor());
  layer()->setShadowOffset(shadow ? kit::Size{0, 2} : kit::Size{0, 0});
  layer()->setShadowOpacity(shadow ? 0.1 : 0);
  layer()->setShadowRadius(shadow ? 4 : 0);
}

void VZTopBuyView::buyVouchers() {
  // The locked pointer keeps the delegate alive during the call; once it is gone a tap does
  // nothing.
  if (auto d = delegate()) d->buyVoucher();
}
