/*
 * Lays out and fills one caption-and-value row of the pay page. Initialising builds the two labels
 * and a hidden separator, then places them by plain frame arithmetic, which is done again at every
 * layout pass. Filling first settles a price and a deduction from whichever order object is given,
 * then lets the index path decide which of the three texts is shown. Amounts stay in fen until the
 * moment they are turned into text.
 */
#include "pay/VZOrderPayMoneyCell.h"

#include <algorithm>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"

namespace {

constexpr double kLeft = 15, kTitleWidth = 70, kLabelHeight = 15, kGap = 5, kLine = 0.5;

std::string yuan(int64_t fen) {
  return "￥" + vzmoney::yuanText(fen);
}

}  // namespace

void VZOrderPayMoneyCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setBackgroundColor(kit::Color::whiteColor());
  setUpOrderPayCell();
  makeConstraints();
}

void VZOrderPayMoneyCell::setUpOrderPayCell() {
  titleLabel_ = vzlabel::make({}, 13, 0x666666);
  titleLabel_->setTextAlignment(kit::TextAlignment::Left);
  contentLabel_ = vzlabel::make({}, 14, 0x333333);
  bottomLineView_ = vzview::filled({}, colorWithHex(0xDFDFDF));
  bottomLineView_->setHidden(true);
  const auto& content = contentView();
  content->addSubview(titleLabel_);
  content->addSubview(contentLabel_);
  content->addSubview(bottomLineView_);
}

void VZOrderPayMoneyCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  makeConstraints();
}

void VZOrderPayMoneyCell::makeConstraints() {
  // A layout pass that comes before the labels are made has nothing to place; the three views are
  // made together, so testing one is enough.
  if (!titleLabel_) return;
  const kit::Rect b = contentView()->bounds();
  // Centres the labels vertically: in a content view 44 points high, top is (44 - 15) / 2 = 14.5.
  const double top = (b.height() - kLabelHeight) / 2;
  titleLabel_->setFrame({kLeft, top, kTitleWidth, kLabelHeight});
  const double screenWidth = kit::Screen::main().bounds().width();
  contentLabel_->setFrame({kLeft + kTitleWidth + kGap, top, screenWidth - 80, kLabelHeight});
  bottomLineView_->setFrame({kLeft, b.height() - kLine, b.width() - kLeft, kLine});
}

void VZOrderPayMoneyCell::assigmentOrderPayCellWithItem(const std::shared_ptr<VZSubscribeOrderPayInfo>& item,
                                                        const std::shared_ptr<VZSubscribeDetailItem>& orderDetailItem,
                                                        const kit::IndexPath& indexPath) {
  // A reused cell may have shown the amount due last, so the separator is hidden again before the
  // row is known.
  bottomLineView_->setHidden(true);
  // The amounts in fen, 0 where unknown.
  int64_t price = 0, off = 0;
  // The pay information wins as a whole: when it is there but lacks a price, the price is 0 and
  // the booking detail is not consulted.
  if (item) {
    price = item->order_price.value_or(0);
    off = item->red_price.value_or(0);
  } else if (orderDetailItem) {
    price = orderDetailItem->goods_price.value_or(0);
    off = orderDetailItem->save_pay.value_or(0);
  }
  if (indexPath.section == 1) {
    titleLabel_->setText("应付金额：");
    // With a price of 5000 and a deduction of 1200 fen the row shows 3800 fen; a deduction of 6000
    // would give -1000, which is raised to 0.
    contentLabel_->setText(yuan(std::max<int64_t>(0, price - off)));
    contentLabel_->setTextColor(colorWithHex(0xFF4770));
    contentLabel_->setFont(kit::Font::boldSystem(14));
    bottomLineView_->setHidden(false);
  } else if (indexPath.row == 0) {
    titleLabel_->setText("订单名称：");
    const auto name = item ? item->order_title : orderDetailItem ? orderDetailItem->goods_title : std::nullopt;
    contentLabel_->setText(VZStringUtil::shareInstance()->isNONil(name) ? *name : "");
  } else if (indexPath.row == 1) {
    titleLabel_->setText("订单金额：");
    contentLabel_->setText(yuan(price));
    contentLabel_->setTextColor(colorWithHex(0xFF4770));
    contentLabel_->setFont(kit::Font::boldSystem(15));
  }
}

void VZOrderPayMoneyCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  titleLabel_->setText("");
  contentLabel_->setText("");
  contentLabel_->setTextColor(colorWithHex(0x666666));
}
