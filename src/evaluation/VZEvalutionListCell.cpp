/*
 * Builds a white card on a grey row and fills it from one evaluation record. Each subview is
 * placed from the frame of an earlier one, so the order of creation matters and moving one shifts
 * those after it. Filling resizes the text label, while the table gets the row height from a
 * static method that measures the same text with the same helper. The layout step then stretches
 * the card to the row's real size.
 */
#include "evaluation/VZEvalutionListCell.h"

#include <algorithm>
#include <cstdio>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"
#include "lq/views/StarRatingView.h"
#include "service/records/VZEvalutionItem.h"
#include "ui/controls/scoreView.h"

namespace {

// An absent grade becomes "0.0". snprintf cuts off a result longer than the buffer and still ends
// it with a zero.
std::string oneDecimal(const std::optional<double>& grade) {
  char text[16];
  std::snprintf(text, sizeof text, "%0.1f", grade.value_or(0));
  return text;
}

// The 70 is the text's left edge, 15 + 30 + 10 = 55, plus the right margin of 15. It has to match
// the width given to lblContent_.
double textHeight(const std::string& text) {
  return VZStringUtil::getLabelHeight(text, vzfont::appFont(13), kit::Screen::main().bounds().size.width - 70);
}

}  // namespace

void VZEvalutionListCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const auto& content = contentView();
  content->setBackgroundColor(colorWithHex(0xF2F2F2));
  const double w = kit::Screen::main().bounds().size.width;
  bgView_ = vzview::filled({0, 0, w, 90}, kit::Color::whiteColor());
  content->addSubview(bgView_);
  userHeader_ = kit::make<kit::ImageView>();
  userHeader_->initWithFrame({15, 10, 30, 30});
  // Half of the 30-point side makes the picture a circle; clipping is needed to cut the image to
  // it.
  userHeader_->layer()->setCornerRadius(15);
  userHeader_->setClipsToBounds(true);
  bgView_->addSubview(userHeader_);
  lblUserName_ = vzlabel::clear({}, 13, 0xFF4770);
  lblUserName_->setFrame({userHeader_->frame().maxX() + 10, 10, 150, 16});
  bgView_->addSubview(lblUserName_);
  lblTimeLabel_ = vzlabel::clear({}, 13, 0x9F9F9F);
  lblTimeLabel_->setFrame({w - 125, userHeader_->frame().origin.y, 110, 16});
  bgView_->addSubview(lblTimeLabel_);
  const double x = lblUserName_->frame().origin.x;
  startRateView_ = kit::make<lq::StarRatingView>();
  startRateView_->initWithFrame({x, lblUserName_->frame().maxY() + 5, 100, 15}, 5);
  // The stars only display a grade here, so touches on them are turned off.
  startRateView_->setUserInteractionEnabled(false);
  startRateView_->setHasAnimation(true);
  bgView_->addSubview(startRateView_);
  scroeView_ = kit::make<scoreView>();
  scroeView_->initWithFrame({x - 37, startRateView_->frame().maxY() + 5, 300, 13}, false);
  scroeView_->setTextColor(colorWithHex(0xCCCCCC));
  bgView_->addSubview(scroeView_);
  lineImageView_ =
      vzview::picture({x, scroeView_->frame().maxY() + 9, w - x, 0.5}, kit::Image::imageNamed("3tag_line_xu"));
  bgView_->addSubview(lineImageView_);
  lblContent_ = vzlabel::clear({}, 13, 0x3C3C3C);
  lblContent_->setNumberOfLines(0);
  lblContent_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  // Starts at y 78.5: the name ends at 26, the stars at 46, the grades at 64 and the line at 73.5.
  // The height stays 0 until an item is set.
  lblContent_->setFrame({x, lineImageView_->frame().maxY() + 5, w - x - 15, 0});
  bgView_->addSubview(lblContent_);
}

void VZEvalutionListCell::setEvalutionListCellData(const std::shared_ptr<VZEvalutionItem>& item) {
  if (!item) return;
  imageWithUrlStr(userHeader_, item->userHeadUrl(), kit::Image::imageNamed("3tagBaseHeader"));
  lblUserName_->setText(item->user_nick.value_or(""));
  // The stars take a fraction of five: a grade of 4.5 gives 0.9. An absent grade gives none.
  startRateView_->setScorePercent(item->average_grade.value_or(0) / 5);
  scroeView_->setLabelValue1(oneDecimal(item->image_grade), oneDecimal(item->punctual_grade),
                             oneDecimal(item->effect_grade), oneDecimal(item->server_grade));
  // The local time with dots, to the minute.
  std::string time = VZStringUtil::convertToUserDefaultTime(item->update_time.value_or("")).value_or("");
  std::replace(time.begin(), time.end(), '-', '.');
  // Sixteen characters keep "yyyy.MM.dd HH:mm" and drop the seconds; a shorter string is kept
  // whole.
  lblTimeLabel_->setText(time.substr(0, 16));
  const std::string text = item->evaluation_content.value_or("");
  lblContent_->setText(text);
  auto frame = lblContent_->frame();
  // The 5 extra points give the measured text some room; without a text the label collapses to 0.
  frame.size.height = VZStringUtil::shareInstance()->isNONil(text) ? textHeight(text) + 5 : 0;
  lblContent_->setFrame(frame);
  setNeedsLayout();
}

double VZEvalutionListCell::heightForEvalutionListCell(const std::shared_ptr<VZEvalutionItem>& item) {
  // The check also guards the dereference below, which needs a text to be present.
  if (!item || !VZStringUtil::shareInstance()->isNONil(item->evaluation_content)) return 100;
  // A text 32 high gives a row of 132 and a card of 122. The label ends at 78.5 + 37 = 115.5,
  // inside the card.
  return 100 + textHeight(*item->evaluation_content);
}

void VZEvalutionListCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  auto frame = bgView_->frame();
  frame.size.width = bounds().size.width;
  // Leaves a 10-point grey strip under the card as the gap between rows; the clamp stops a very
  // low row from giving a negative height.
  frame.size.height = std::max(0.0, bounds().size.height - 10);
  bgView_->setFrame(frame);
}
