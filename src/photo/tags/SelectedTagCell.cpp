/*
 * Shows a tag name on a chip picture that stretches with the cell. Both views are made in
 * initWithFrame, which must come before setTagName or a layout pass, as those use the views
 * unchecked.
 */
#include "photo/tags/SelectedTagCell.h"

#include "foundation/views/VZLabel.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/text/Font.h"

void SelectedTagCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  bgImageView_ = kit::make<kit::ImageView>();
  bgImageView_->initWithFrame({0, 0, frame.size.width, frame.size.height});
  if (auto chip = kit::Image::imageNamed("tag_selected_bg")) {
    // The 25-point right cap is wider than the 21-point end cap, so that end keeps its shape when
    // a long name widens the chip.
    bgImageView_->setImage(chip->resizableImageWithCapInsets({10, 10, 10, 25}, kit::ImageResizingMode::Stretch));
  }
  addSubview(bgImageView_);
  tagLbl_ = vzlabel::make({0, 0, frame.size.width - kEndCap, frame.size.height}, kit::Font::system(15),
                          kit::Color::whiteColor());
  tagLbl_->setTextAlignment(kit::TextAlignment::Center);
  addSubview(tagLbl_);
}

void SelectedTagCell::setTagName(const std::string& name) {
  tagName_ = name;
  layoutSubviews();
  tagLbl_->setText(name);
}

void SelectedTagCell::layoutSubviews() {
  kit::CollectionViewCell::layoutSubviews();
  const kit::Size size = bounds().size;
  bgImageView_->setFrame({0, 0, size.width, size.height});
  tagLbl_->setFrame({0, 0, size.width - kEndCap, size.height});
}
