/*
 * Lays out one deal row: the name on top, the current price and the struck-through market price
 * below it, an arrow at the right and a separator at the bottom. The market price has no fixed
 * place: setPriceNow measures the new price and moves it along, so initWithFrame must have run
 * first.
 */
#include "deal/otherCell.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "ui/controls/UICustomLineLabel.h"

void otherCell::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const double w = frame.size.width;
  setBackgroundColor(kit::Color::whiteColor());
  otherNameLabel_ = CreateWidget::createLabelWith({10, 2, w - 40, 20}, 16, std::nullopt, std::nullopt);
  otherNameLabel_->setNumberOfLines(2);
  otherNameLabel_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  addSubview(otherNameLabel_);
  price_now_ = CreateWidget::createLabelWith({10, 24, 50, 20}, 16, std::nullopt, kit::Color::redColor());
  addSubview(price_now_);
  price_orgin_ = kit::make<UICustomLineLabel>();
  price_orgin_->initWithFrame({price_now_->frame().size.width + 11, price_now_->frame().origin.y + 2, 60, 16});
  price_orgin_->setFont(vzfont::appFont(14));
  price_orgin_->setTextColor(kit::Color::grayColor());
  price_orgin_->setLineType(CustomLineMiddle);
  price_orgin_->setLineColor(kit::Color::grayColor());
  addSubview(price_orgin_);
  auto arrow = vzview::picture({w - 25, 13, 12, 18}, kit::Image::imageNamed("other_arrow@2x"));
  addSubview(arrow);
  auto separator = kit::make<kit::View>();
  // At y 44 and 1 point high, the line closes the 45-point row.
  separator->initWithFrame({0, 44, w, 1});
  separator->setBackgroundColor(colorWithHex(0xF2F2F2));
  addSubview(separator);
}

void otherCell::setPriceNow(const std::string& price) {
  priceNow_ = price;
  price_now_->setText(price);
  auto f = price_now_->frame();
  // The measuring font has to stay the same size as the label's, 16, or the price is cut or leaves
  // a gap. A measured 40 gives a width of 43, so the market price starts at 10 + 43 = 53.
  const double width = VZStringUtil::getLabelLength(price, vzfont::appFont(16), 20) + 3;
  price_now_->setFrame({f.origin.x, f.origin.y, width, f.size.height});
  auto o = price_orgin_->frame();
  price_orgin_->setFrame({f.origin.x + width, o.origin.y, o.size.width, o.size.height});
}
