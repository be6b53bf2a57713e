/*
 * Draws one tag as centred white text over a background whose colour follows the chosen state;
 * initWithFrame creates the label that setTag later writes to.
 */
#include "photo/tags/VZTagCell.h"

#include "foundation/views/VZLabel.h"
#include "kit/controls/Label.h"
#include "kit/text/Font.h"

void VZTagCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  tagLbl_ = vzlabel::make({0, 0, frame.size.width, frame.size.height}, kit::Font::system(15), kit::Color::whiteColor());
  tagLbl_->setTextAlignment(kit::TextAlignment::Center);
  contentView()->addSubview(tagLbl_);
}

void VZTagCell::setTag(const std::string& tag, bool selected) {
  tagLbl_->setText(tag);
  setSelect(selected);
}

void VZTagCell::setSelect(bool select) {
  if (select != select_) select_ = select;
  // Painted even when the state is unchanged, so a new cell set to false still gets its plain
  // colour.
  contentView()->setBackgroundColor(kit::Color::hex(select_ ? kChosenColour : kPlainColour));
}
