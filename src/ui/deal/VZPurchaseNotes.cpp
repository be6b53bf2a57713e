/*
 * Turns a deal into three rows of text and fits the card around them. setCouponItem composes the
 * strings, setTimeString sizes the hours and moves the rule row below them, and setRuleString
 * sizes the rules and then the card. The hours must come before the rules, because the card's
 * height is taken from the rule label's bottom, which the hours move. The labels exist only after
 * initWithFrame.
 */
#include "ui/deal/VZPurchaseNotes.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIView+QDUIView.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Label.h"
#include "kit/text/Text.h"
#include "service/orders/VZCouponsItem.h"
#include "ui/controls/topAlignLabel.h"

namespace {

constexpr double kTextSize = 13;

std::shared_ptr<topAlignLabel> topLabel(const kit::Rect& frame, int64_t colour) {
  auto l = kit::make<topAlignLabel>();
  l->initWithFrame(frame);
  l->setFont(vzfont::appFont(kTextSize));
  l->setTextColor(colorWithHex(colour));
  l->setBackgroundColor(kit::Color::clearColor());
  l->setNumberOfLines(0);
  l->setLineBreakMode(kit::LineBreakMode::WordWrap);
  return l;
}

// The local date of a server time ("yyyy-MM-dd"); a time that does not convert is cut as it
// stands; the empty text for none.
std::string localDate(const std::optional<std::string>& serverTime) {
  if (!VZStringUtil::shareInstance()->isNONil(serverTime)) return {};
  const std::string local = VZStringUtil::convertToUserDefaultTime(*serverTime).value_or(*serverTime);
  return kit::text::length(local) > 10 ? kit::text::prefix(local, 10) : local;
}

}  // namespace

void VZPurchaseNotes::initWithFrame(const kit::Rect& frame) {
  VZCustomView::initWithFrame(frame);
  const double w = frame.size.width;
  title_Label()->setText("购买须知");
  // The measured caption width sets where the hours and rules start: for t = 60 they begin at 80,
  // 5 points after the caption's end, and at w = 320 the rules are 235 wide.
  const double t = VZStringUtil::getLabelLength("适用时间:", vzfont::appFont(kTextSize), 25);
  auto validCaption = CreateWidget::createLabelWith({15, 40, 60, 30}, kTextSize, std::nullopt, colorWithHex(0x999999));
  validCaption->setText("有效期:");
  addSubview(validCaption);
  ValidDateLabel_ = CreateWidget::createLabelWith({75, 40, 230, 30}, kTextSize, std::nullopt, colorWithHex(0x666666));
  addSubview(ValidDateLabel_);
  timeCaption_ = topLabel({15, 70, 80, 30}, 0x999999);
  timeCaption_->setText("适用时间:");
  addSubview(timeCaption_);
  userTimeLabel_ = topLabel({t + 20, 70, 250, 30}, 0x666666);
  // The base setter is called on purpose: topAlignLabel's own would shrink the frame to the text,
  // and here the 30 points stay until a fill.
  userTimeLabel_->kit::Label::setText("全天");
  addSubview(userTimeLabel_);
  rule_ = topLabel({15, timeCaption_->frame().maxY(), 80, 30}, 0x999999);
  rule_->kit::Label::setText("使用规则:");
  addSubview(rule_);
  ruleLabel_ = topLabel({t + 20, rule_->frame().origin.y, w - t - 25, 13}, 0x666666);
  addSubview(ruleLabel_);
}

void VZPurchaseNotes::setCouponItem(const std::shared_ptr<VZCouponsItem>& item) {
  // Without an item the card keeps what it shows.
  if (!item) return;
  const auto& util = *VZStringUtil::shareInstance();
  // The period shows only when both ends of it read as times.
  const std::string begin = localDate(item->valid_period_begin), end = localDate(item->valid_period_end);
  ValidDateLabel_->setText(!begin.empty() && !end.empty() ? begin + "至" + end : "");
  std::string time = item->available_period.value_or("");
  // A value other than 1 or 0 adds neither note.
  if (item->festival_available == 1) time += " (周末，法定节假日通用)";
  if (item->festival_available == 0) time += " (周末，法定节假日不可用)";
  std::string rules;
  // The remark comes first, on lines of its own above the rules.
  if (util.isNONil(item->remark)) rules += *item->remark + "\n";
  if (util.isNONil(item->use_rule)) rules += *item->use_rule;
  setTimeString(time);
  setRuleString(rules);
}

void VZPurchaseNotes::setTimeString(const std::string& text) {
  timeString_ = text;
  userTimeLabel_->setText(VZStringUtil::backRemoveOfSpaceNewStrWithOldStr(text));
  // Caption and rules share one top, 6 points under the hours: hours from 70 with height 16 put
  // both at 92.
  const double y = userTimeLabel_->frame().maxY() + 6;
  setTop(*rule_, y);
  setTop(*ruleLabel_, y);
}

void VZPurchaseNotes::setRuleString(const std::string& text) {
  ruleString_ = text;
  ruleLabel_->setText(VZStringUtil::backRemoveOfSpaceNewStrWithOldStr(text));
  auto f = frame();
  // Leaves 9 points under the rules: a rule label at 92 with height 48 makes the card 149 high.
  setFrame({f.origin.x, f.origin.y, f.size.width, ruleLabel_->frame().maxY() + 9});
}
