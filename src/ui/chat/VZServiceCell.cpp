/*
 * Builds the popup row's card, title and arrow once, in initWithStyle, and afterwards only
 * repaints the card as touches come and go. Each touch override sets the colour first and then
 * hands the event to the base cell, so the base handling still runs. No text is set here; it goes
 * in through titleLabel().
 */
#include "ui/chat/VZServiceCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"

void VZServiceCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const double width = kit::Screen::main().bounds().size.width;
  setBackgroundColor(colorWithHex(0xF2F2F2));
  contentView()->setBackgroundColor(colorWithHex(0xF2F2F2));

  backView_ = vzview::panel({11, 0, width - 22, 46.5});
  contentView()->addSubview(backView_);

  titleLabel_ = vzlabel::clear({15, 5, 150, 36}, 14, 0x333333);
  backView_->addSubview(titleLabel_);

  // On a 375-point screen the card is 353 wide, so the arrow starts at 336 and leaves 10 points to
  // its right.
  arrow_ = vzview::picture({backView_->frame().size.width - 17, 16.5, 7, 13}, kit::Image::imageNamed("3tag_into"));
  backView_->addSubview(arrow_);
}

void VZServiceCell::touchesBegan(const kit::TouchList& touches, const kit::Event* event) {
  backView_->setBackgroundColor(colorWithHex(0xDFDFDF));
  kit::TableViewCell::touchesBegan(touches, event);
}

void VZServiceCell::touchesEnded(const kit::TouchList& touches, const kit::Event* event) {
  backView_->setBackgroundColor(kit::Color::whiteColor());
  kit::TableViewCell::touchesEnded(touches, event);
}

// A cancelled touch gets no touchesEnded, so the white has to be restored here as well.
void VZServiceCell::touchesCancelled(const kit::TouchList& touches, const kit::Event* event) {
  backView_->setBackgroundColor(kit::Color::whiteColor());
  kit::TableViewCell::touchesCancelled(touches, event);
}
