/*
 * Draws a red packet as a card with the amount left of a divider and the name, scope and validity
 * right of it. redDataWith writes the texts and setIsSelected the chosen flag; both then ask for a
 * layout pass. layoutSubviews measures the texts, sets the frames and ends with applyLooks, which
 * derives colours and pictures from the stored packet and the flag. The packet therefore has to
 * stay in `redItem_` after the texts are filled.
 */
#include "promo/redpackets/VZRedCell.h"

#include <limits>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/DateFormatter.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "kit/views/Layer.h"
#include "service/records/VZRedPacketItem.h"
#include "service/records/VZShopProfileItem.h"

namespace {

// Shared by the amount label and by the measuring in layoutSubviews; if the two differed, the logo
// and amount would no longer be centred.
constexpr double kAmountFont = 34;
constexpr double kStampWidth = 75;

kit::ImagePtr art(const std::string& name) {
  return resourceImage(name, "png");
}

std::shared_ptr<kit::Label> label(kit::View& parent, const kit::Font& font) {
  auto l = kit::make<kit::Label>();
  l->initWithFrame({});
  l->setFont(font);
  l->setBackgroundColor(kit::Color::clearColor());
  parent.addSubview(l);
  return l;
}

// A text of the packet as the card shows it: the empty text for a missing value.
std::string shown(const std::optional<std::string>& text) {
  // isNONil is true for a usable text, which makes the dereference valid.
  return VZStringUtil::shareInstance()->isNONil(text) ? *text : std::string();
}

// "有效期至" and the local day of the end time, yyyy-MM-dd; empty when the end cannot be read.
std::string validityText(const std::optional<std::string>& end) {
  if (!VZStringUtil::shareInstance()->isNONil(end)) return "";
  const auto date = VZTimeParser::getNowDateFromatAnDate(*end);
  if (!date) return "";
  const std::string printed = kit::DateFormatter::describe(*date);
  // Keeps the first 10 characters of the printed date, the length of "2020-01-31", and leaves a
  // shorter text whole.
  return "有效期至" + (kit::text::length(printed) > 10 ? kit::text::prefix(printed, 10) : printed);
}

}  // namespace

// Creates the views with empty frames and no colours for the texts; layoutSubviews and applyLooks
// supply both. The stamp is not made here, since only used and expired packets need it.
void VZRedCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  auto& content = *contentView();
  bgView_ = kit::make<kit::View>();
  bgView_->initWithFrame({});
  bgView_->layer()->setCornerRadius(3);
  bgView_->setClipsToBounds(true);
  // One physical pixel: 0.5 points on a screen of scale 2.
  bgView_->layer()->setBorderWidth(1 / kit::Screen::main().scale());
  content.addSubview(bgView_);
  bgHeadImg_ = kit::make<kit::ImageView>();
  bgHeadImg_->initWithFrame({});
  // Added to the content view after the body, so it lies over the body's left edge, which it
  // overlaps by 3 points.
  content.addSubview(bgHeadImg_);

  moneyLogo_ = label(*bgView_, kit::Font::system(20));
  moneyLogo_->setText("￥");
  redValueL_ = label(*bgView_, kit::Font::boldSystem(kAmountFont));
  redValueL_->setAdjustsFontSizeToFitWidth(true);
  redMinValueL_ = label(*bgView_, vzfont::appFont(11));
  redMinValueL_->setTextAlignment(kit::TextAlignment::Center);
  redMinValueL_->setAdjustsFontSizeToFitWidth(true);
  redMinValueL_->layer()->setBorderWidth(0.5);
  endImageV_ = kit::make<kit::ImageView>();
  endImageV_->initWithFrame({});
  bgView_->addSubview(endImageV_);
  redNameL_ = label(*bgView_, vzfont::appFont(14));
  redStatementL_ = label(*bgView_, vzfont::appFont(12));
  redValidDateL_ = label(*bgView_, vzfont::appFont(12));
  for (const auto& l : {redNameL_, redStatementL_, redValidDateL_}) l->setAdjustsFontSizeToFitWidth(true);
  verLine_ = vzview::picture({}, art("verLine@2x"));
  bgView_->addSubview(verLine_);
}

void VZRedCell::redDataWith(const std::shared_ptr<VZRedPacketItem>& item) {
  // Stored before the null test, so a null packet also clears the one that applyLooks reads.
  redItem_ = item;
  if (!item) return;
  redValueL_->setText(shown(item->red_value));
  const std::string minimum = shown(item->red_min_order_val);
  redMinValueL_->setText(minimum.empty() ? "" : "满" + minimum + "元可用");
  redNameL_->setText(shown(item->red_name));
  // Type 1 is valid in shops nationwide and gets a fixed text; other types show the shop's name,
  // or nothing when the packet carries no shop.
  redStatementL_->setText(item->red_type == 1 ? "全国店铺通用"
                                              : (item->store_info ? shown(item->store_info->store_name) : ""));
  redValidDateL_->setText(validityText(item->red_end));
  // New texts change the measured widths, and a new packet can change its kind and state; all of
  // that is worked out in the layout pass.
  setNeedsLayout();
}

void VZRedCell::setIsSelected(bool selected) {
  isSelected_ = selected;
  setNeedsLayout();
}

// Creates the stamp on first call, so code that only wants to know whether one exists must test
// the field instead. It is added after the body's other views and so covers them.
const std::shared_ptr<kit::ImageView>& VZRedCell::expireImageV() {
  if (!expireImageV_) {
    const kit::Rect body = bgView_->frame();
    expireImageV_ = vzview::picture({body.width() - kStampWidth, 0, kStampWidth, body.height()}, art("red_expired@2x"));
    bgView_->addSubview(expireImageV_);
  }
  return expireImageV_;
}

// The frames build on one another: the head places the body, the body's width places the divider,
// and the divider splits the space for both text columns. Keep this order when changing one of
// them.
void VZRedCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const kit::Size s = bounds().size;
  const double pixel = 1 / kit::Screen::main().scale();
  bgHeadImg_->setFrame({15, 10, 7, s.height - 10});
  // The body starts at 15 + 7 - 3 = 19; in a 320-point cell it is 286 wide and ends at 305, which
  // leaves 15 points on the right as on the left.
  bgView_->setFrame({bgHeadImg_->frame().maxX() - 3, 10, s.width - 34, s.height - 10});
  const double bodyWidth = bgView_->frame().width(), bodyHeight = bgView_->frame().height();
  const double divider = bodyWidth * kDividerShare;
  verLine_->setFrame({divider, 8, pixel, bodyHeight - 16});

  // Measured on an unlimited width, so the result is the full one-line width before any shrinking.
  const double amountWidth = VZStringUtil::getSizeWith(redValueL_->text(), kit::Font::boldSystem(kAmountFont),
                                                       {std::numeric_limits<double>::max(), 40})
                                 .width;
  // Centres the 20-point logo, a gap of 2 and the amount left of the divider. With the divider at
  // 100, an amount of 40 gives (100 - 62) / 2 = 19. An amount of 90 gives -6, so the logo is held
  // at 0 and the label gets 100 - 20 - 5 = 75 points, into which its font shrinks.
  const double logoX = (divider - (amountWidth + 2 + 20)) / 2;
  moneyLogo_->setFrame({logoX > 0 ? logoX : 0, 25, 20, 20});
  redValueL_->setFrame({moneyLogo_->frame().maxX() + 2, 13, divider - moneyLogo_->frame().maxX() - 5, 35});
  // The extra 20 points leave 10 on each side between the text and its border: a text of 60 gives
  // a box of 80.
  const double minimumWidth =
      VZStringUtil::getSizeWith(redMinValueL_->text(), vzfont::appFont(11), {std::numeric_limits<double>::max(), 12})
          .width +
      20;
  redMinValueL_->setFrame({(divider - minimumWidth) / 2, moneyLogo_->frame().maxY() + 9, minimumWidth, 20});
  // An empty text would still leave a bordered box 20 points wide, so the label is hidden.
  redMinValueL_->setHidden(redMinValueL_->text().empty());
  const double textX = divider + 13, textWidth = bodyWidth - textX - 2;
  redNameL_->setFrame({textX, 14, textWidth, 16});
  redStatementL_->setFrame({textX, redNameL_->frame().maxY() + 11, textWidth, 15});
  redValidDateL_->setFrame({textX, redStatementL_->frame().maxY() + 5, textWidth, 13});
  endImageV_->setFrame({bodyWidth - 64, 0, 64, 83});
  // Tests the field rather than calling expireImageV(), which would create a stamp for each
  // packet.
  if (expireImageV_) expireImageV_->setFrame({bodyWidth - kStampWidth, 0, kStampWidth, bodyHeight});
  // Must follow the frames: applyLooks may create the stamp, whose size is taken from the body's
  // frame.
  applyLooks();
}

// Works in three steps, each free to override the one before: chosen flag, kind, state. The first
// two set again every colour and picture that the third may turn grey, so a reused cell keeps
// nothing grey from an earlier packet.
void VZRedCell::applyLooks() {
  const bool chosen = isSelected_;
  // 1. The chosen flag.
  verLine_->setImage(art(chosen ? "red_verline_hit@2x" : "red_verline_nor@2x"));
  redNameL_->setTextColor(chosen ? kit::Color::whiteColor() : colorWithHex(0x333333));
  redStatementL_->setTextColor(chosen ? kit::Color::whiteColor() : colorWithHex(0x666666));
  redValidDateL_->setTextColor(chosen ? kit::Color::whiteColor() : colorWithHex(0x999999));

  // 2. The kind.
  const bool platform = redItem_ && redItem_->red_type == 1;
  // The word becomes part of the picture names, as in "red_platform_head@2x". Without a packet the
  // shop look is used.
  const std::string kind = platform ? "platform" : "store";
  bgHeadImg_->setImage(art("red_" + kind + "_head@2x"));
  endImageV_->setImage(art("red_" + kind + (chosen ? "_endhit@2x" : "_endnor@2x")));
  // One accent serves the logo, the amount, the minimum and its border: white on the coloured
  // chosen body, otherwise the colour of the kind.
  const kit::Color accent = chosen ? kit::Color::whiteColor() : colorWithHex(platform ? 0xB85CF3 : 0xFF4770);
  const kit::Color chosenBody = platform ? colorWithHex(0xBF80FE, 0.76) : colorWithHex(0xFA6794, 0.795);
  bgView_->setBackgroundColor(chosen ? chosenBody : kit::Color::whiteColor());
  bgView_->layer()->setBorderColor(chosen ? chosenBody : colorWithHex(0xDFDFDF));
  for (const auto& l : {moneyLogo_, redValueL_, redMinValueL_}) l->setTextColor(accent);
  redMinValueL_->layer()->setBorderColor(accent);

  // 3. The state: used and expired share one grey look and differ by their stamp.
  const int64_t status = redItem_ && redItem_->red_status ? *redItem_->red_status : 0;
  // A missing status counts as 0 and gets no grey look. The body's fill and the end picture are
  // left as the steps above set them.
  if (status == 2 || status == 3) {
    verLine_->setImage(art("red_verline_expired@2x"));
    bgHeadImg_->setImage(art("red_expired_head@2x"));
    bgView_->layer()->setBorderColor(colorWithHex(0xDFDFDF));
    moneyLogo_->setTextColor(colorWithHex(0xB7B7B7));
    redValueL_->setTextColor(colorWithHex(0xB7B7B7));
    redMinValueL_->layer()->setBorderColor(colorWithHex(0xCDCDCD));
    for (const auto& l : {redMinValueL_, redNameL_, redStatementL_, redValidDateL_})
      l->setTextColor(colorWithHex(0x999999));
    // The accessor is used on purpose, as it makes the stamp the first time one is needed.
    const auto& stamp = expireImageV();
    // Status 3 on a type 1 packet gives "red_expired_platform@2x"; status 2 on another type gives
    // "red_used_store@2x".
    stamp->setImage(art(std::string(status == 3 ? "red_expired_" : "red_used_") + kind + "@2x"));
    stamp->setHidden(false);
  } else if (expireImageV_) {
    // A stamp left from an earlier packet is hidden, not removed, so it can be used again.
    expireImageV_->setHidden(true);
  }
}
