/*
 * Lays out and fills a two-line table row for one balance movement. Initialisation creates four
 * labels and places them with fixed margins and column widths; each later layout pass places them
 * again for the current width. Filling a row writes every label, whether or not the item has a
 * value for it, which is what makes reuse of the cell work.
 */
#include "wallet/balance/VZBalanceDetailsCell.h"

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Label.h"
#include "service/orders/VZBalanceDetailsItem.h"

namespace {

constexpr double kSide = 15, kGap = 10, kTitleTop = 17, kTitleHeight = 13, kTimeHeight = 11;
constexpr double kMoneyWidth = 100, kOperationWidth = 50;
constexpr int64_t kIncomeColor = 0x45B701, kExpenseColor = 0xFF4770;

std::shared_ptr<kit::Label> makeLabel(double size, int64_t color, kit::TextAlignment alignment) {
  auto label = vzlabel::make({}, size, color);
  label->setTextAlignment(alignment);
  return label;
}

// The kind comes from log_source alone and is not compared with operate_type, which decides the
// sign and colour of the amount.
std::string operationText(int64_t logSource) {
  switch (logSource) {
    case 2:
      return "提现";
    case 3:
      return "退款";
    case 4:
      return "充值";
    case 5:
      return "消费";
    default:
      return "";
  }
}

}  // namespace

void VZBalanceDetailsCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setBackgroundColor(kit::Color::whiteColor());
  // The labels must exist before makeConstraints, which dereferences all four.
  setUpDetailsCell();
  makeConstraints();
}

void VZBalanceDetailsCell::setUpDetailsCell() {
  detailsTitleLabel_ = makeLabel(13, 0x333333, kit::TextAlignment::Natural);
  detailsMoneyLabel_ = makeLabel(13, kExpenseColor, kit::TextAlignment::Right);
  detailsTimeLabel_ = makeLabel(11, 0x999999, kit::TextAlignment::Natural);
  detailsOperationLabel_ = makeLabel(11, 0x999999, kit::TextAlignment::Right);
  for (const auto& label : {detailsTitleLabel_, detailsMoneyLabel_, detailsTimeLabel_, detailsOperationLabel_})
    contentView()->addSubview(label);
}

void VZBalanceDetailsCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  // The frames are plain numbers, not live constraints, so they have to be computed again whenever
  // the content width changes.
  makeConstraints();
}

void VZBalanceDetailsCell::makeConstraints() {
  const double w = contentView()->bounds().width();
  // The right column is fixed and the title takes the rest: at a width of 375 the amount starts at
  // 375 - 15 - 100 = 260 and the title is 260 - 10 - 15 = 235 wide.
  const double moneyX = w - kSide - kMoneyWidth;
  detailsMoneyLabel_->setFrame({moneyX, kTitleTop, kMoneyWidth, kTitleHeight});
  // Below a width of 140 the remainder would turn negative, so it is held at zero.
  detailsTitleLabel_->setFrame({kSide, kTitleTop, std::max(0.0, moneyX - kGap - kSide), kTitleHeight});
  // The second line starts at 17 + 13 + 10 = 40.
  const double timeTop = kTitleTop + kTitleHeight + kGap;
  const double operationX = w - kSide - kOperationWidth;
  detailsOperationLabel_->setFrame({operationX, timeTop, kOperationWidth, kTimeHeight});
  detailsTimeLabel_->setFrame({kSide, timeTop, std::max(0.0, operationX - kGap - kSide), kTimeHeight});
}

void VZBalanceDetailsCell::configBalanceDetailsCellWith(const VZBalanceDetailsItem& item) {
  detailsTitleLabel_->setText(item.title.value_or(""));
  // Parsed only when the item has a time; a missing one ends up as an empty text.
  const auto time = item.create_time ? VZTimeParser::getNowStringFromatAnDate(*item.create_time) : std::nullopt;
  // A time the parser cannot read is shown as the service wrote it.
  detailsTimeLabel_->setText(time.value_or(item.create_time.value_or("")));
  // The type, not the presence of an amount, decides which field is read. A missing income or
  // expenditure is shown as zero.
  if (item.operate_type == 1) {
    detailsMoneyLabel_->setTextColor(colorWithHex(kIncomeColor));
    detailsMoneyLabel_->setText("+￥" + vzmoney::yuanText(item.income.value_or(0)));
  } else if (item.operate_type == 2) {
    detailsMoneyLabel_->setTextColor(colorWithHex(kExpenseColor));
    detailsMoneyLabel_->setText("-￥" + vzmoney::yuanText(item.expenditure.value_or(0)));
  } else {
    // The colour is set here too, as a reused cell may still be green from an income row.
    detailsMoneyLabel_->setTextColor(colorWithHex(kExpenseColor));
    detailsMoneyLabel_->setText("");
  }
  detailsOperationLabel_->setText(operationText(item.log_source));
}
