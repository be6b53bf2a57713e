/*
 * Two table cells for a search history: one shows a stored text with an icon and a hairline, the
 * other a fixed, centred caption for clearing. Both build their views once in initWithStyle. The
 * text cell then corrects its widths and line in layoutSubviews, when its real bounds are known,
 * and gets its text from fillCellWithObject on each use.
 */
#include "search/history/VZHistoryCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"

void VZHistoryCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  contentView()->setBackgroundColor(kit::Color::whiteColor());
  // Built for the 44-point cell the table creates; the rows are 42 points high.
  const double h = 44;
  const double w = bounds().width();
  // Centred in 44 points, the icon starts at y 15.5 and the label at y 12.
  headView_ = vzview::picture({15, (h - 13) / 2, 13, 13}, kit::Image::imageNamed("history"));
  contentView()->addSubview(headView_);
  label_ = vzlabel::clear({38, (h - 20) / 2, 200, 20}, 16, 0x555555);
  contentView()->addSubview(label_);
  lineImageView_ = kit::make<kit::ImageView>();
  lineImageView_->initWithFrame({15, 41, w - 15, 0.5});
  lineImageView_->setBackgroundColor(colorWithHex(0xD6D6D6));
  contentView()->addSubview(lineImageView_);
}

void VZHistoryCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  kit::Rect frame = label_->frame();
  // Replaces the initial width of 200: the label starts at 38, so a 320-point cell gives it 260
  // and leaves 22 free on the right.
  frame.size.width = bounds().width() - 60;
  label_->setFrame(frame);
  const double scale = kit::Screen::main().scale();
  // The line is one device pixel thick. At scale 2 in a 42-point row it is 0.5 high and starts at
  // 40.75.
  lineImageView_->setFrame(
      {15, bounds().height() - 1 - 0.5 / scale, kit::Screen::main().bounds().width() - 15, 1 / scale});
}

void VZHistoryCell::fillCellWithObject(const std::string& text, int64_t) {
  label_->setText(text);
}

void VZClearCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  const double screenWidth = kit::Screen::main().bounds().width();
  // 11 + 20 + 11 makes 42, so the caption is centred in a 42-point row.
  label_ = vzlabel::make({0, 11, screenWidth, 20}, 16, 0x666666);
  label_->setText("清空历史记录");
  label_->setTextAlignment(kit::TextAlignment::Center);
  contentView()->addSubview(label_);
  auto line = vzview::filled({15, bounds().height() - 0.5, screenWidth, 0.5}, colorWithHex(0xD6D6D6));
  contentView()->addSubview(line);
}
