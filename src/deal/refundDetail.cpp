/*
 * Fills a titled card with two caption and value pairs and a fixed note on when the money returns.
 * The value labels start without text and are reached through the accessors, which are useful only
 * after initWithFrame has built them through setView.
 */
#include "deal/refundDetail.h"

#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Label.h"

void refundDetail::initWithFrame(const kit::Rect& frame) {
  VZCustomView::initWithFrame(frame);
  title_Label()->setText("退款明细");
  setView();
}

// Adds new labels on each call, so a second call would stack another set over the first.
void refundDetail::setView() {
  const double w = frame().size.width;
  const auto black = kit::Color::blackColor(), red = kit::Color::redColor();
  // Captions are right-aligned and end at 15 + 70 = 85, exactly where the values begin.
  for (const auto& [y, text] : {std::pair{40.0, "数量："}, std::pair{60.0, "退款金额："}}) {
    auto caption = CreateWidget::createLabelWith({15, y, 70, 20}, 14, std::nullopt, black);
    caption->setTextAlignment(kit::TextAlignment::Right);
    caption->setText(text);
    addSubview(caption);
  }
  refundCount_ = CreateWidget::createLabelWith({85, 40, 100, 20}, 14, std::nullopt, red);
  addSubview(refundCount_);
  refundPrice_ = CreateWidget::createLabelWith({85, 60, 140, 20}, 14, std::nullopt, red);
  addSubview(refundPrice_);
  refundExplain_ = CreateWidget::createLabelWith({15, 85, w - 30, 40}, 12, std::nullopt, colorWithHex(0x999999));
  refundExplain_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  refundExplain_->setNumberOfLines(2);
  refundExplain_->setText("注：以上费用将在3-10个工作日内退回到原支付账户中，暂不收取手续费");
  addSubview(refundExplain_);
}
