/*
 * Shows one evaluation as a name and a time on one line with wrapped text below, and works out the
 * row height without needing a cell. The labels are created once; filling a cell replaces their
 * text and asks for a layout, which then measures the text again. The static height and the layout
 * share one measuring helper and the same margins, so a change to one has to be made in the other
 * too.
 */
#include "evaluation/VZEvalutionCell.h"

#include <limits>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "service/VZEvalutionItem.h"

namespace {

constexpr double kTextTop = 40;
constexpr double kSideMargin = 15;

std::shared_ptr<kit::Label> makeLabel(double size, int64_t hex) {
  auto label = kit::make<kit::Label>();
  label->initWithFrame({0, 0, 0, 0});
  label->setFont(vzfont::appFont(size));
  label->setTextColor(colorWithHex(hex));
  label->setBackgroundColor(kit::Color::clearColor());
  return label;
}

// Has to use the same font size as contentLabel_, or the measured height would not match the drawn
// text. The height limit is left open so that long text is measured in full.
double contentHeight(const std::string& text, double width) {
  return VZStringUtil::getSizeWith(text, vzfont::appFont(13), {width, std::numeric_limits<float>::max()}).height;
}

}  // namespace

void VZEvalutionCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  nickLabel_ = makeLabel(13, 0x333333);
  timeLabel_ = makeLabel(11, 0x999999);
  timeLabel_->setTextAlignment(kit::TextAlignment::Right);
  contentLabel_ = makeLabel(13, 0x666666);
  contentLabel_->setNumberOfLines(0);
  contentView()->addSubview(nickLabel_);
  contentView()->addSubview(timeLabel_);
  contentView()->addSubview(contentLabel_);
}

void VZEvalutionCell::fillEvalutionListCellData(const std::shared_ptr<VZEvalutionItem>& item) {
  // A null item or an absent field writes an empty string, so a reused cell does not keep the
  // previous row's text.
  nickLabel_->setText(item ? item->user_nick.value_or("") : "");
  timeLabel_->setText(item ? item->update_time.value_or("") : "");
  contentLabel_->setText(item ? item->evaluation_content.value_or("") : "");
  setNeedsLayout();
}

double VZEvalutionCell::heightForEvalutionListCell(const std::shared_ptr<VZEvalutionItem>& item) {
  const double width = kit::Screen::main().bounds().size.width - 2 * kSideMargin;
  // The last 15 is the space under the text: a text 32 high gives a row of 40 + 32 + 15 = 87.
  return kTextTop + contentHeight(item ? item->evaluation_content.value_or("") : "", width) + 15;
}

void VZEvalutionCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double width = contentView()->bounds().size.width - 2 * kSideMargin;
  nickLabel_->setFrame({kSideMargin, 14, width / 2, 15});
  timeLabel_->setFrame({kSideMargin + width / 2, 14, width / 2, 15});
  contentLabel_->setFrame({kSideMargin, kTextTop, width, contentHeight(contentLabel_->text(), width)});
}
