/*
 * Draws the card at the top of a red packet's detail page. The frame is set first, then a single
 * pass creates the background picture, places three labels and a badge on it, and fills them from
 * the packet. The labels are children of the picture, so their positions are relative to it.
 */
#include "promo/redpackets/VZRedPacketHeaderView.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/DateFormatter.h"
#include "kit/text/Text.h"
#include "service/records/VZRedPacketItem.h"

namespace {

// The detail page gives this view a height of 278, which leaves 11 points free under the picture.
constexpr double kBackHeight = 267;

// The local day of a server time, yyyy-MM-dd; empty when it cannot be read.
std::string localDay(const std::optional<std::string>& time) {
  // Absent and unreadable times both come back empty, which the period line takes as an unknown
  // day.
  if (!VZStringUtil::shareInstance()->isNONil(time)) return "";
  const auto date = VZTimeParser::getNowDateFromatAnDate(*time);
  if (!date) return "";
  const std::string printed = kit::DateFormatter::describe(*date);
  // Keeps the first ten characters, the date part: "2015-06-01 08:00:00" becomes "2015-06-01".
  return kit::text::length(printed) > 10 ? kit::text::prefix(printed, 10) : printed;
}

std::shared_ptr<kit::Label> centredLabel(kit::View& parent, const kit::Rect& frame, double size, uint32_t colour) {
  auto l = vzlabel::clear(frame, size, colour);
  l->setTextAlignment(kit::TextAlignment::Center);
  parent.addSubview(l);
  return l;
}

}  // namespace

void VZRedPacketHeaderView::initWithFrame(const kit::Rect& frame, const std::shared_ptr<VZRedPacketItem>& redItem) {
  kit::View::initWithFrame(frame);
  addRedPacketInfoWithRedItem(redItem);
}

// A build step, not an update: each call adds a new picture with its labels and points the members
// at them, without removing the earlier ones.
void VZRedPacketHeaderView::addRedPacketInfoWithRedItem(const std::shared_ptr<VZRedPacketItem>& redItem) {
  const double width = bounds().size.width;
  auto& util = *VZStringUtil::shareInstance();
  backImageView_ = kit::make<kit::ImageView>();
  backImageView_->initWithFrame({0, 0, width, kBackHeight});
  backImageView_->setBackgroundColor(kit::Color::clearColor());
  backImageView_->setImage(resourceImage("3_1RedDetailBack@2x", "png"));
  addSubview(backImageView_);
  auto& back = *backImageView_;

  nameLabel_ = centredLabel(back, {15, 22, width - 30, 20}, 20, 0xFFFFFF);
  periodLabel_ = centredLabel(back, {15, 47, width - 15, 20}, 15, 0xF9D14B);
  amountLabel_ = centredLabel(back, {15, 115, width - 30, 30}, 25, 0xEA2938);

  stateButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // Placed from the picture's lower right corner: at a width of 320 the badge starts at x = 219, y
  // = 230, leaving 15 points to the right and 11 below.
  stateButton_->setFrame({width - 15 - 86, kBackHeight - 11 - 26, 86, 26});
  stateButton_->setBackgroundImage(kit::Image::imageNamed("3_1RedDetailState"), kit::ControlStateNormal);
  stateButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  stateButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateDisabled);
  stateButton_->titleLabel()->setFont(vzfont::appFont(15));
  // The button serves only as a badge and takes no taps. White is set for the disabled state too,
  // the one it stays in.
  stateButton_->setEnabled(false);
  back.addSubview(stateButton_);

  // Without a packet the card keeps its layout, with no texts filled in.
  if (!redItem) return;
  nameLabel_->setText(util.isNONil(redItem->red_name) ? *redItem->red_name : "");
  const std::string start = localDay(redItem->red_start), end = localDay(redItem->red_end);
  // One known day is enough to show the line: a start of 2015-06-01 with no end gives
  // "使用期限：2015-06-01至".
  periodLabel_->setText(start.empty() && end.empty() ? "" : "使用期限：" + start + "至" + end);
  const auto fen = util.isNONil(redItem->red_value) ? vzmoney::fenFromText(*redItem->red_value) : std::nullopt;
  // An amount that cannot be read leaves the label empty instead of showing a false zero.
  amountLabel_->setText(fen ? vzmoney::wholeYuanText(*fen) + "元" : "");
  const int64_t status = redItem->red_status.value_or(0);
  static const char* const kStates[] = {"未使用", "已使用", "已过期"};
  // The range test keeps the index inside the array: 1 picks "未使用" and 3 picks "已过期". A missing
  // status reads as 0 and leaves the badge without a title.
  if (status >= 1 && status <= 3) {
    stateButton_->setTitle(std::string(kStates[status - 1]), kit::ControlStateNormal);
  } else {
    stateButton_->setTitle(std::nullopt, kit::ControlStateNormal);
  }
}
