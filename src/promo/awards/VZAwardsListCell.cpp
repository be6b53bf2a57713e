/*
 * Shows one friend's award record as a table row. Creating the cell builds the views once with
 * empty frames; layoutSubviews then places them from the current content size, and
 * assigmentAwardsListCell fills them for each record. Filling sets every label again, so a reused
 * cell keeps no text from its former row.
 */
#include "promo/awards/VZAwardsListCell.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/text/Text.h"
#include "kit/views/Layer.h"
#include "lq/images/WebImageViews.h"
#include "promo/redpackets/VZShareRedListItem.h"
#include "service/VZInterface.h"

namespace {

std::shared_ptr<kit::Label> label(kit::View& parent, double size, uint32_t colour) {
  auto l = vzlabel::clear({}, size, colour);
  parent.addSubview(l);
  return l;
}

// A text field of the record as the row shows it: the empty text for a missing value.
std::string shown(const std::optional<std::string>& text) {
  // Checked first, so the optional is dereferenced only when it holds a usable text.
  return VZStringUtil::shareInstance()->isNONil(text) ? *text : std::string();
}

}  // namespace

void VZAwardsListCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  // The views have to exist before a layout is requested, since layoutSubviews dereferences all of
  // them.
  setUpAwardsListCell();
  makeConstraints();
}

void VZAwardsListCell::setUpAwardsListCell() {
  auto& content = *contentView();
  headerImageView_ = kit::make<kit::ImageView>();
  headerImageView_->initWithFrame({});
  // Half of the 40-point side, which makes the portrait a circle; clipping is needed for the
  // picture to follow it.
  headerImageView_->layer()->setCornerRadius(20);
  headerImageView_->setClipsToBounds(true);
  content.addSubview(headerImageView_);
  nameLabel_ = label(content, 13, 0x333333);
  phoneLabel_ = label(content, 12, 0x999999);
  statusLabel_ = label(content, 13, 0x999999);
  moneyLabel_ = label(content, 13, 0x333333);
  moneyLabel_->setTextAlignment(kit::TextAlignment::Right);
}

void VZAwardsListCell::makeConstraints() {
  // There are no constraints to install; this asks for a pass through layoutSubviews, where the
  // frames are computed.
  setNeedsLayout();
}

void VZAwardsListCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const kit::Size s = contentView()->bounds().size;
  // Each frame starts from the one to its left, so the order matters. The portrait ends at 55, the
  // name runs from 66 to 146, the status from 181 to 226 and the amount starts at 236. In a
  // 375-point row that leaves the amount 124 points, up to the 15-point margin.
  headerImageView_->setFrame({15, (s.height - 40) / 2, 40, 40});
  nameLabel_->setFrame({headerImageView_->frame().maxX() + 11, 20, 80, 15});
  phoneLabel_->setFrame({nameLabel_->frame().x(), s.height - 20 - 15, 80, 15});
  statusLabel_->setFrame({nameLabel_->frame().maxX() + 35, (s.height - 15) / 2, 45, 15});
  const double moneyX = statusLabel_->frame().maxX() + 10;
  moneyLabel_->setFrame({moneyX, (s.height - 15) / 2, s.width - 15 - moneyX, 15});
}

void VZAwardsListCell::assigmentAwardsListCell(const VZShareRedListItem& item) {
  const auto& user = item.user_info;
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)");
  // The user and the picture are both optional, so each is tested before use.
  const std::string image = user && user->user_image ? *user->user_image : "(null)";
  lq::setImageWithURL(headerImageView_, base + image + "_40_40", resourceImage("3tagBaseHeader@2x", "png"));
  nameLabel_->setText(user ? shown(user->user_nick) : "");
  phoneLabel_->setText(user ? shown(user->user_mobile) : "");
  statusLabel_->setText(item.used ? "已使用" : "未使用");

  const std::string amount = vzmoney::wholeYuanText(item.value);
  const std::string text = "获取" + amount + "元";
  kit::AttributedString money(text);
  // The range skips the two characters of "获取" and covers just the digits: for "12" it is {2, 2},
  // and "元" keeps the label's colour.
  money.addAttributes({.foregroundColor = colorWithHex(0xFF4770)}, {2, kit::text::length(amount)});
  moneyLabel_->setAttributedText(money);
}
