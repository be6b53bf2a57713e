/*
 * Builds one recharge card's row and lays it out from both edges inward. initWithFrame makes the
 * subviews through initView, dataWithItem fills in the texts and requests a layout, and
 * layoutSubviews measures those texts and places everything. The subviews must exist before the
 * last two steps, which dereference them.
 */
#include "wallet/balance/VZCardsCell.h"

#include <algorithm>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "service/orders/VZRechargebleCardItem.h"

namespace {

constexpr double kLeft = 15, kGap = 3, kMeasureHeight = 20, kArrowWidth = 7, kArrowHeight = 13;
constexpr double kRechargeWidth = 60, kRechargeGap = 6, kLine = 0.5;

std::shared_ptr<kit::Label> makeLabel(const kit::Font& font, int64_t color, kit::TextAlignment alignment) {
  auto label = CreateWidget::createLabelWith({}, font.pointSize, kit::Color::clearColor(), colorWithHex(color));
  label->setFont(font);
  label->setTextAlignment(alignment);
  return label;
}

// Measures the text the label holds now, in its own font, so a width holds only until the next
// setText.
double textWidth(const kit::Label& label) {
  return VZStringUtil::getLabelLength(label.text(), label.font(), kMeasureHeight);
}

}  // namespace

void VZCardsCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  initView();
}

void VZCardsCell::initView() {
  setBackgroundColor(kit::Color::whiteColor());
  cardTitleL_ = makeLabel(vzfont::appFont(12), 0x999999, kit::TextAlignment::Natural);
  valueDisL_ = makeLabel(vzfont::appFont(14), 0x333333, kit::TextAlignment::Left);
  cardValueL_ = makeLabel(vzfont::appFont(14), 0xFF4770, kit::TextAlignment::Natural);
  rechargeNowL_ = makeLabel(kit::Font::system(12), 0xFF4770, kit::TextAlignment::Right);
  disclosureIndicator_ = kit::make<kit::ImageView>();
  disclosureIndicator_->initWithImage(resourceImage("3tag_into@2x", "png"));
  separateLine_ = vzview::filled({}, colorWithHex(0xDFDFDF));
  const auto& content = contentView();
  for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>>{
           cardTitleL_, valueDisL_, cardValueL_, rechargeNowL_, disclosureIndicator_, separateLine_})
    content->addSubview(view);
}

// A null item is accepted: the name becomes empty, the value 0 and cardItem_ null, so a reused row
// shows nothing of its former card.
void VZCardsCell::dataWithItem(const std::shared_ptr<VZRechargebleCardItem>& item) {
  cardItem_ = item;
  valueDisL_->setText("面额");
  rechargeNowL_->setText("立即充值");
  cardTitleL_->setText(item ? item->gcard_name.value_or("") : "");
  cardValueL_->setText(vzmoney::yuanText(item ? item->gcard_value.value_or(0) : 0) + "元");
  setNeedsLayout();
}

// The order matters: the value starts from the caption's right end, "立即充值" is placed from the
// arrow, and the name takes the space between, so it comes after both.
void VZCardsCell::layoutSubviews() {
  kit::CollectionViewCell::layoutSubviews();
  const double w = bounds().width(), h = bounds().height();
  valueDisL_->setFrame({kLeft, 0, textWidth(*valueDisL_), h});
  cardValueL_->setFrame({valueDisL_->frame().maxX() + kGap, 0, textWidth(*cardValueL_), h});
  // At a width of 320 the arrow starts at 320 - 7 - 15 = 298 and "立即充值" at 298 - 60 - 6 = 232.
  disclosureIndicator_->setFrame({w - kArrowWidth - kLeft, (h - kArrowHeight) / 2, kArrowWidth, kArrowHeight});
  rechargeNowL_->setFrame({disclosureIndicator_->frame().x() - kRechargeWidth - kRechargeGap, 0, kRechargeWidth, h});
  const double titleX = cardValueL_->frame().maxX() + kGap;
  // A long face value can end to the right of where "立即充值" starts; the difference is then negative
  // and the name gets width 0.
  cardTitleL_->setFrame({titleX, 0, std::max(0.0, rechargeNowL_->frame().x() - cardValueL_->frame().maxX()), h});
  separateLine_->setFrame({0, h - kLine, w, kLine});
}
