/*
 * Lays out a recharge card's amount and statement and grows with the statement's length.
 * initWithFrame() makes the labels and lines with empty frames and rechargeWithData() fills in a
 * card; both finish in relayoutSubViews(), which sets the positions and then the view's own
 * height. The height passed to initWithFrame() is therefore replaced at once, and a page that
 * needs the final height must read it after the card is set.
 */
#include "wallet/balance/VZRechargeHeader.h"

#include <cmath>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Label.h"
#include "kit/text/AttributedString.h"
#include "service/orders/VZRechargebleCardItem.h"

namespace {

constexpr double kBlockTop = 10, kSide = 15, kValueHeight = 40, kValueRow = 44, kLine = 0.5;
// kBlockExtra is what the block needs besides the statement: the 44 pt value row, a 15 pt gap, the
// 15 pt caption and a 5 pt gap make 79, which leaves 22 pt under the statement.
constexpr double kLineSpacing = 6, kBlockExtra = 101;

}  // namespace

void VZRechargeHeader::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(colorWithHex(0xF2F2F2));
  bgView_ = vzview::filled({}, kit::Color::whiteColor());
  addSubview(bgView_);
  valueDisL_ = vzlabel::make({}, 14, 0x333333);
  valueDisL_->setText("充值金额：");
  valueLabel_ = vzlabel::make({}, kit::Font::boldSystem(15), colorWithHex(0xFF4770));
  IntroductionsL1_ = vzlabel::make({}, 14, 0x333333);
  IntroductionsL1_->setText("专享特权：");
  IntroductionsL2_ = vzlabel::make({}, 13, 0x666666);
  IntroductionsL2_->setNumberOfLines(0);
  payTypeL_ = vzlabel::make({}, 12, 0x999999);
  payTypeL_->setText("选择支付方式");
  // These four use the coordinates of bgView_, while payTypeL_ and the lines use those of the
  // header, so the latter's positions have to count kBlockTop in. The lines are added after
  // bgView_ and so lie over its white.
  for (const auto& label : {valueDisL_, valueLabel_, IntroductionsL1_, IntroductionsL2_}) bgView_->addSubview(label);
  addSubview(payTypeL_);
  line1_ = createLineViewWithFrame({});
  line2_ = createLineViewWithFrame({});
  line3_ = createLineViewWithFrame({});
  line4_ = createLineViewWithFrame({});
  relayoutSubViews();
}

std::shared_ptr<kit::View> VZRechargeHeader::createLineViewWithFrame(const kit::Rect& frame) {
  auto line = kit::make<kit::View>();
  line->initWithFrame(frame);
  line->setBackgroundColor(colorWithHex(0xDFDFDF));
  addSubview(line);
  return line;
}

void VZRechargeHeader::rechargeWithData(const std::shared_ptr<VZRechargebleCardItem>& card) {
  cardItem_ = card;
  // Without a card the amount is that of 0 and the statement is empty, so the block shrinks to its
  // fixed part.
  valueLabel_->setText("￥" + vzmoney::yuanText(card ? card->gcard_value.value_or(0) : 0));
  kit::ParagraphStyle style;
  style.lineSpacing = kLineSpacing;
  kit::TextAttributes attributes;
  attributes.paragraphStyle = style;
  attributes.foregroundColor = colorWithHex(0x666666);
  attributes.font = vzfont::appFont(13);
  IntroductionsL2_->setAttributedText(
      kit::AttributedString(card ? card->gcard_statement.value_or("") : "", attributes));
  relayoutSubViews();
}

void VZRechargeHeader::relayoutSubViews() {
  const double w = frame().width();
  const std::string statement = IntroductionsL2_->attributedText() ? IntroductionsL2_->attributedText()->string() : "";
  // Measured in the 14 pt font, a little roomier than the 13 pt it is drawn in.
  const double statementHeight = statement.empty()
                                     ? 0
                                     : std::ceil(VZStringUtil::getLineSpaceSizeWithNewSpace(
                                                     kLineSpacing, statement, vzfont::appFont(14), {w - 30, 1e6})
                                                     .height);
  const double blockHeight = statementHeight + kBlockExtra;
  bgView_->setFrame({0, kBlockTop, w, blockHeight});
  const double labelY = (kValueRow - kValueHeight) / 2;
  const double captionWidth =
      std::ceil(VZStringUtil::getLabelLength(valueDisL_->text(), valueDisL_->font(), kValueHeight));
  valueDisL_->setFrame({kSide, labelY, captionWidth, kValueHeight});
  // Takes what the caption leaves of the row: at 320 pt with a 70 pt caption it starts at 90 and
  // is 215 wide, ending at 305, 15 short of the edge.
  valueLabel_->setFrame(
      {valueDisL_->frame().maxX() + 5, labelY, w - valueDisL_->frame().maxX() - 5 - kSide, kValueHeight});
  IntroductionsL1_->setFrame({kSide, kValueRow + 15, w - 2 * kSide, 15});
  IntroductionsL2_->setFrame({kSide, IntroductionsL1_->frame().maxY() + 5, w - 2 * kSide, statementHeight});
  line1_->setFrame({0, kBlockTop, w, kLine});
  line2_->setFrame({0, kBlockTop + blockHeight - kLine, w, kLine});
  line3_->setFrame({0, kBlockTop + kValueRow, w, kLine});
  payTypeL_->setFrame({kSide, bgView_->frame().maxY() + 17, w - 2 * kSide, 13});
  line4_->setFrame({0, payTypeL_->frame().maxY() + 8, w, kLine});
  const auto f = frame();
  // With no statement the block is 101 high and ends at 111, the caption runs from 128 to 141 and
  // line4_ lies at 149, so the view is 149.5 high; the extra half point holds that line.
  setFrame({f.x(), f.y(), w, payTypeL_->frame().maxY() + 8.5});
}
