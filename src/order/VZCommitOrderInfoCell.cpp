/*
 * Shows one row of the order form, using the same five subviews for every kind of row. A
 * configuration method first calls reset, which returns the reused cell to a plain caption and
 * field, and then sets only what its row needs. What is hidden or visible afterwards decides the
 * geometry, which layoutSubviews works out in the next layout pass. Values are only copied into
 * the views here; text typed by the user is not written back to the form.
 */
#include "order/VZCommitOrderInfoCell.h"

#include <algorithm>

#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "lq/Convert.h"
#include "order/AffirExtinfo.h"
#include "service/VZMantleStoreItem.h"
#include "service/VZSubscribeListItem.h"

namespace {
// Both the width of the caption and, with the margin of 15, the left edge of whatever follows it.
constexpr double kCaptionWidth = 85;
// Serves as placeholder and also as the value that content is compared with, so a caller must pass
// exactly this text to get the grey colour.
constexpr const char* kUnused = "未使用";
}  // namespace

// Creates the views once per cell with empty frames; positions come from layoutSubviews and texts
// from the configuration methods.
void VZCommitOrderInfoCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  titleLabel_ = kit::make<kit::Label>();
  titleLabel_->initWithFrame({});
  titleLabel_->setFont(vzfont::appFont(14));
  titleLabel_->setTextColor(colorWithHex(0x666666));
  contentView()->addSubview(titleLabel_);
  contentTextField_ = kit::make<kit::TextField>();
  contentTextField_->initWithFrame({});
  contentTextField_->setFont(vzfont::appFont(14));
  contentTextField_->setTextColor(colorWithHex(0x333333));
  contentTextField_->setTextAlignment(kit::TextAlignment::Right);
  contentView()->addSubview(contentTextField_);
  redNumberLabel_ = kit::make<kit::Label>();
  redNumberLabel_->initWithFrame({});
  redNumberLabel_->setFont(vzfont::appFont(11));
  redNumberLabel_->setTextColor(kit::Color::whiteColor());
  redNumberLabel_->setBackgroundColor(colorWithHex(0xFF4770));
  redNumberLabel_->setTextAlignment(kit::TextAlignment::Center);
  redNumberLabel_->layer()->setCornerRadius(3);
  // Clipping makes the rounded corners apply to the coloured background as well.
  redNumberLabel_->setClipsToBounds(true);
  contentView()->addSubview(redNumberLabel_);
  addressLabel_ = kit::make<kit::Label>();
  addressLabel_->initWithFrame({});
  addressLabel_->setFont(vzfont::appFont(14));
  addressLabel_->setTextColor(colorWithHex(0x333333));
  addressLabel_->setNumberOfLines(0);
  addressLabel_->setTextAlignment(kit::TextAlignment::Right);
  contentView()->addSubview(addressLabel_);
  arrowImageView_ = kit::make<kit::ImageView>();
  arrowImageView_->initWithFrame({});
  arrowImageView_->setImage(vzscreenscale::scaledResource("3tagMeRightArrow"));
  contentView()->addSubview(arrowImageView_);
}

// Example for a row of 320 by 44 with an arrow: the caption covers 15 to 100, the arrow starts at
// 297 and the field runs from 100 to 290. A count mark with 40 of text is 48 wide, so the field
// then starts at 153 and is 137 wide.
void VZCommitOrderInfoCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const kit::Rect box = contentView()->bounds();
  const double width = box.size.width, height = box.size.height;
  titleLabel_->setFrame({15, 0, kCaptionWidth, height});
  const double right = arrowImageView_->isHidden() ? width - 15 : width - 30;
  arrowImageView_->setFrame({width - 23, (height - 13) / 2, 8, 13});
  double fieldLeft = 15 + kCaptionWidth;
  if (!redNumberLabel_->isHidden()) {
    const double markWidth = VZStringUtil::getLabelLength(redNumberLabel_->text(), redNumberLabel_->font(), 16) + 8;
    redNumberLabel_->setFrame({fieldLeft, (height - 16) / 2, markWidth, 16});
    fieldLeft += markWidth + 5;
  }
  // The lower bound of 0 keeps a wide mark in a narrow cell from producing a negative width.
  contentTextField_->setFrame({fieldLeft, 0, std::max(0.0, right - fieldLeft), height});
  // Ignores the arrow, because the address row is configured without one.
  addressLabel_->setFrame({fieldLeft, 0, std::max(0.0, width - 15 - fieldLeft), height});
}

std::string VZCommitOrderInfoCell::timeText(const std::optional<std::string>& subscribeTime) {
  if (!VZStringUtil::shareInstance()->isNONil(subscribeTime)) return "";
  return VZTimeParser::shareInstance()->parserSubscribeButtonTime(subscribeTime);
}

// Has to come first in a configuration, since it blanks the text and restores colour, keyboard and
// visibility. Without it a reused cell could keep, say, the phone keyboard or a red amount. The
// layout request is needed because hiding the arrow or the mark changes the field's frame.
void VZCommitOrderInfoCell::reset(const std::string& caption, bool editable, bool arrow) {
  titleLabel_->setText(caption);
  contentTextField_->setHidden(false);
  contentTextField_->setPlaceholder("");
  contentTextField_->setText("");
  contentTextField_->setTextColor(colorWithHex(0x333333));
  contentTextField_->setUserInteractionEnabled(editable);
  contentTextField_->setKeyboardType(kit::KeyboardType::Default);
  redNumberLabel_->setHidden(true);
  addressLabel_->setHidden(true);
  arrowImageView_->setHidden(!arrow);
  setNeedsLayout();
}

// A null form or a missing value gives an empty field, so the placeholder shows. Rows outside 0 to
// 3 leave the cell untouched.
void VZCommitOrderInfoCell::configToStoreOrderInfoCellWith(const std::shared_ptr<AffirExtinfo>& form,
                                                           const std::shared_ptr<VZSubscribeListItem>& goodsItem,
                                                           const kit::IndexPath& indexPath) {
  switch (indexPath.row) {
    case 0:
      reset("预约人：", true, false);
      contentTextField_->setPlaceholder("请输入联系人姓名");
      contentTextField_->setText(form ? form->username.value_or("") : "");
      break;
    case 1:
      reset("手机号码：", true, false);
      contentTextField_->setPlaceholder("请输入联系人手机号");
      contentTextField_->setKeyboardType(kit::KeyboardType::PhonePad);
      contentTextField_->setText(form ? form->mobile_phone.value_or("") : "");
      break;
    case 2:
      reset("服务时间", false, true);
      contentTextField_->setText(timeText(form ? form->subscribe_time : std::nullopt));
      break;
    case 3: {
      reset("服务地址", false, false);
      // The address uses its own multi-line label in place of the field; a missing item or shop
      // leaves it empty.
      contentTextField_->setHidden(true);
      addressLabel_->setHidden(false);
      const auto store = goodsItem ? goodsItem->store_info : nullptr;
      addressLabel_->setText(store ? store->store_address.value_or("") : "");
      break;
    }
    default:
      break;
  }
}

void VZCommitOrderInfoCell::configEnableEditToHomeOrderInfoCellWith(const std::shared_ptr<AffirExtinfo>& form,
                                                                    const kit::IndexPath& indexPath) {
  (void)indexPath;
  reset("选择预约时间", false, true);
  contentTextField_->setText(timeText(form ? form->subscribe_time : std::nullopt));
}

void VZCommitOrderInfoCell::configUnableEditToHomeOrderInfoCell(const kit::IndexPath& indexPath, bool isFailTime,
                                                                const std::shared_ptr<AffirExtinfo>& form) {
  (void)indexPath;
  // isFailTime controls two things: the arrow, which marks the row as open to a new choice, and
  // the red text. The colour must follow reset, which puts the normal one back.
  reset("选择服务时间", false, isFailTime);
  contentTextField_->setText(timeText(form ? form->subscribe_time : std::nullopt));
  if (isFailTime) contentTextField_->setTextColor(colorWithHex(0xFF4770));
}

// Handles rows 2, 3 and 4 only; for any other row the cell stays as it was.
void VZCommitOrderInfoCell::configCommitOrderThirdSectionCellWith(const kit::IndexPath& indexPath,
                                                                  const std::optional<std::string>& redNumberStr,
                                                                  const std::string& content) {
  if (indexPath.row == 2 || indexPath.row == 3) {
    reset(indexPath.row == 2 ? "平台红包" : "商家红包", false, true);
    contentTextField_->setPlaceholder(kUnused);
    contentTextField_->setText(content);
    contentTextField_->setTextColor(colorWithHex(content == kUnused ? 0x999999 : 0xFF4770));
    const int64_t count = redNumberStr ? lq::convert::integerValue(*redNumberStr) : 0;
    redNumberLabel_->setHidden(false);
    // "3" gives "3张可用", while "0" or no value gives "无可用". The count can be positive only if the
    // string exists, so reading it here is valid.
    redNumberLabel_->setText(count > 0 ? *redNumberStr + "张可用" : "无可用");
  } else if (indexPath.row == 4) {
    reset("应付金额", false, false);
    contentTextField_->setText(content);
    contentTextField_->setTextColor(colorWithHex(0xFF4770));
  }
}
