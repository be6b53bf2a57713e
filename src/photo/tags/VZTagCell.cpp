#include "photo/tags/VZTagCell.h"

#include "kit/controls/Label.h"
#include "kit/text/Font.h"

void VZTagCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  tagLbl_ = kit::make<kit::Label>();
  tagLbl_->initWithFrame({0, 0, frame.size.width, frame.size.height});
  tagLbl_->setFont(kit::Font::system(15));
  tagLbl_->setTextAlignment(kit::TextAlignment::Center);
  tagLbl_->setTextColor(kit::Color::whiteColor());
  contentView()->addSubview(tagLbl_);
}

void VZTagCell::setTag(const std::string& tag, bool selected) {
  tagLbl_->setText(tag);
  setSelect(selected);
}

void VZTagCell::setSelect(bool select) {
  if (select != select_) select_ = select;
  contentView()->setBackgroundColor(kit::Color::hex(select_ ? kChosenColour : kPlainColour));
}
