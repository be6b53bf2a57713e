/*
 * A row of an order summary is built once with three labels, a picture and a hairline, and then
 * filled by one of two configuration methods. Both end in `showMoneyRow` for the money rows, and
 * the booking page's method handles the consume code itself. A fill only touches the parts its row
 * uses, so a recycled cell depends on `prepareForReuse` having blanked the rest.
 */
#include "order/results/VZOrderResultCell.h"

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

std::shared_ptr<kit::Label> rowLabel(const std::shared_ptr<kit::View>& parent, int64_t colour,
                                     kit::TextAlignment alignment) {
  auto l = vzfeed::label(parent, {}, 14, colour);
  l->setTextAlignment(alignment);
  l->setBackgroundColor(kit::Color::whiteColor());
  return l;
}

}  // namespace

void VZOrderResultCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setBackgroundColor(kit::Color::whiteColor());
  const auto& content = contentView();
  content->setBackgroundColor(kit::Color::whiteColor());
  titleLabel_ = rowLabel(content, 0x333333, kit::TextAlignment::Left);
  middleLabel_ = rowLabel(content, 0x666666, kit::TextAlignment::Left);
  rightLabel_ = rowLabel(content, 0x333333, kit::TextAlignment::Right);
  rightImageView_ = vzfeed::child<kit::ImageView>(content);
  rightImageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
  topLineView_ = vzfeed::child<kit::View>(content);
  topLineView_->setBackgroundColor(colorWithHex(0xE5E5E5));
}

void VZOrderResultCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  // The width is the screen's and the height the cell's own, so the right-hand parts are placed
  // for a row that spans the screen.
  const double w = kit::Screen::main().bounds().size.width;
  const double h = bounds().size.height;
  topLineView_->setFrame({15, 0, w - 15, 0.5});
  titleLabel_->setFrame({15, (h - 15) / 2, 60, 15});
  const kit::Rect t = titleLabel_->frame();
  middleLabel_->setFrame({t.maxX() + 10, t.minY(), 130, 15});
  // The label and the picture share the right margin and overlap. That works because the code row
  // fills only the picture and the money rows only the label. On a 320-point screen the middle
  // label ends at 215 and this one starts at 235.
  rightLabel_->setFrame({w - 15 - 70, t.minY(), 70, 15});
  rightImageView_->setFrame({w - 15 - 34, (h - 18) / 2, 34, 18});
}

void VZOrderResultCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  titleLabel_->setText("");
  middleLabel_->setText("");
  rightLabel_->setText("");
  rightImageView_->setImage(nullptr);
  // The code row hides the line, so it has to be shown again before the cell serves another row.
  topLineView_->setHidden(false);
}

void VZOrderResultCell::showMoneyRow(const VZSubscribeDetailItem& item, int64_t row) {
  switch (row) {
    case 0:
      titleLabel_->setText("红包");
      // A missing amount counts as 0, so the row still appears.
      rightLabel_->setText("-￥" + vzmoney::yuanText(item.save_pay.value_or(0)));
      break;
    case 1:
      titleLabel_->setText("实付金额");
      rightLabel_->setText("￥" + vzmoney::yuanText(item.payed_price.value_or(0)));
      break;
    case 2:
      titleLabel_->setText("支付方式");
      rightLabel_->setText(VZStringUtil::shareInstance()->isNONil(item.pay_party_str) ? *item.pay_party_str
                                                                                      : std::string("到店付款"));
      break;
    default:
      // Leaves before the line is touched, so an unknown row keeps the cell exactly as it was.
      return;
  }
  topLineView_->setHidden(false);
}

void VZOrderResultCell::assigementResultCellWithOrderInfo(const std::shared_ptr<VZSubscribeDetailItem>& item,
                                                          const kit::IndexPath& indexPath) {
  // A null item is read as an empty booking: the texts fall back to blanks or defaults and nothing
  // is dereferenced.
  static const VZSubscribeDetailItem kNone;
  const VZSubscribeDetailItem& o = item ? *item : kNone;
  if (indexPath.section == 0) {
    titleLabel_->setText("消费密码");
    middleLabel_->setText(VZStringUtil::shareInstance()->isNONil(o.consume_secret) ? *o.consume_secret : "");
    rightImageView_->setImage(kit::Image::imageNamed("3tagMeCode"));
    topLineView_->setHidden(true);
  } else if (indexPath.section == 1) {
    showMoneyRow(o, indexPath.row);
  }
}

void VZOrderResultCell::configAddOrderCellWithOrderInfo(const std::shared_ptr<VZSubscribeDetailItem>& item,
                                                        const kit::IndexPath& indexPath) {
  static const VZSubscribeDetailItem kNone;
  showMoneyRow(item ? *item : kNone, indexPath.row);
}
