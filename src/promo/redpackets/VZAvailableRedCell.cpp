/*
 * Shows one red packet as a selectable row: initWithStyle builds and places the views, redDataWith
 * fills them and picks the card picture, and transformed changes the mark with an animation.
 * Positions come from the main screen's size, not from the cell's bounds, and are set once.
 * `support_red_packet_` is read only while the row is filled, so it has to be set before
 * redDataWith.
 */
#include "promo/redpackets/VZAvailableRedCell.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/DateFormatter.h"
#include "kit/core/Transform3D.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "kit/views/Layer.h"
#include "service/records/VZRedPacketItem.h"

namespace {

// The mark is centred on the card's height: 15 + (68 - 21) / 2 = 38.5, taken as 39.
constexpr double kMarkLeft = 8, kMarkTop = 39, kMarkSide = 21;
constexpr double kCardTop = 15, kCardHeight = 68;

kit::ImagePtr art(const std::string& name) {
  return resourceImage(name, "png");
}

std::shared_ptr<kit::Label> label(kit::View& parent, const kit::Rect& frame, const kit::Font& font, kit::Color colour) {
  auto l = vzlabel::clear(frame, font, colour);
  parent.addSubview(l);
  return l;
}

// The local day of a server time, "yyyy-MM-dd"; empty when the time cannot be read.
std::string dayOf(const std::optional<std::string>& time) {
  // isNONil answers true for a text that can be used, so it also guards the dereference below.
  if (!VZStringUtil::shareInstance()->isNONil(time)) return "";
  const auto date = VZTimeParser::getNowDateFromatAnDate(*time);
  if (!date) return "";
  const std::string printed = kit::DateFormatter::describe(*date);
  return kit::text::length(printed) > 10 ? kit::text::prefix(printed, 10) : printed;
}

}  // namespace

void VZAvailableRedCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const kit::Size screen = kit::Screen::main().bounds().size;
  // Widths are designed for 320 points: a 375-point screen gives about 1.17, while screens up to
  // 480 points high keep 1.
  const double s = screen.height > 480 ? screen.width / 320 : 1;
  auto& content = *contentView();

  selectBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  selectBtn_->initWithFrame({kMarkLeft, kMarkTop, kMarkSide, kMarkSide});
  selectBtn_->setImage(art("3tag_paynor@2x"), kit::ControlStateNormal);
  selectBtn_->setImage(art("3tag_payhit@2x"), kit::ControlStateSelected);
  // The button only displays the state; with its touches off, a tap on it is left to the row.
  selectBtn_->setUserInteractionEnabled(false);
  content.addSubview(selectBtn_);

  redBgView_ = vzview::picture({kMarkLeft + kMarkSide + 10, kCardTop, screen.width - 50, kCardHeight}, art(kAbleCard));
  content.addSubview(redBgView_);

  auto& card = *redBgView_;
  redTitleLabel_ = label(card, {12, 14, 160, 18}, vzfont::appFont(15), colorWithHex(0x3C3C3C));
  redTitleLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  redAvailabelTime_ = label(card, {12, 14 + 18 + 8, 160, 20}, kit::Font::system(12), colorWithHex(0x999999));
  redAvailabelTime_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  // On a 375-point wide, tall screen the scale is 1.171875, so the amount starts at 375 - 50 - 75
  // = 250 within the card.
  redDenomination_ = label(card, {screen.width - 50 - 64 * s, (kCardHeight - 24) / 2, 60, 24}, vzfont::appFont(22),
                           kit::Color::whiteColor());
  // The limit hangs directly under the amount: the amount starts at (68 - 24) / 2 = 22, so the
  // limit starts at 46 and ends at 56, inside the 68-point card.
  const kit::Rect value = redDenomination_->frame();
  limitLabel_ =
      label(card, {180 * s, value.origin.y + value.size.height, 90, 10}, vzfont::appFont(11), kit::Color::whiteColor());
  limitLabel_->setTextAlignment(kit::TextAlignment::Center);
}

void VZAvailableRedCell::redDataWith(const std::shared_ptr<VZRedPacketItem>& item) {
  // Returns before any view is touched, so the row keeps what it showed.
  if (!item) return;
  const auto util = VZStringUtil::shareInstance();
  redTitleLabel_->setText(util->isNONil(item->red_name) ? *item->red_name : "");
  const std::string start = dayOf(item->red_start), end = dayOf(item->red_end);
  // One readable day is enough to show the line; the side that cannot be read stays empty.
  redAvailabelTime_->setText(start.empty() && end.empty() ? "" : start + "- " + end);
  const auto value = item->red_value ? vzmoney::fenFromText(*item->red_value) : std::nullopt;
  redDenomination_->setText(value ? vzmoney::wholeYuanText(*value) : "");
  // A minimum of nothing (blank, or an amount of 0) shows no limit.
  const auto minimum =
      util->isNONil(item->red_min_order_val) ? vzmoney::fenFromText(*item->red_min_order_val) : std::nullopt;
  // The parsed amount only decides whether a limit is shown; the text itself is printed as it
  // came, so "20.00" reads "(满20.00元可用)". A text that does not parse shows none.
  limitLabel_->setText(minimum && *minimum != 0 ? "(满" + *item->red_min_order_val + "元可用)" : "");
  selectBtn_->setSelected(item->isSelectRed);

  // Only type 0 depends on the support flag. For an accepted packet the selection is tested before
  // `display`, so a selected one gets the chosen card whatever its `display` says.
  if (item->red_type != 0 || support_red_packet_) {
    if (item->isSelectRed) {
      redBgView_->setImage(art(kChosenCard));
    } else if (item->display == "1") {
      redBgView_->setImage(art(kAbleCard));
    } else if (item->display == "0") {
      redBgView_->setImage(art(kUnableCard));
    }
  } else {
    redBgView_->setImage(art(kUnableCard));
  }
}

// Changes the views alone. The packet's isSelectRed is not written, so the caller has to update it
// too, or the next redDataWith brings the old mark back.
void VZAvailableRedCell::transformed(bool selected) {
  auto pop = kit::BasicAnimation::animationWithKeyPath("transform");
  pop->setFromValue(kit::Transform3D::scale(1.3, 1.3, 1));
  pop->setToValue(kit::Transform3D::scale(1.0, 1.0, 1));
  pop->setDuration(0.3);
  // Makes the cell receive animationDidStop, which clears the mark's layer.
  pop->setDelegate(self<VZAvailableRedCell>());
  selectBtn_->layer()->addAnimation(pop, kPopKey);
  selectBtn_->setSelected(selected);
  redBgView_->setImage(art(selected ? kChosenCard : kAbleCard));
}

// Runs the same way for a finished and an interrupted animation, since neither argument is looked
// at.
void VZAvailableRedCell::animationDidStop(kit::Animation&, bool) {
  selectBtn_->layer()->removeAllAnimations();
}
