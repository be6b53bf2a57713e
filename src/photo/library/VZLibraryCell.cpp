/*
 * Builds the subviews of an album row once and fits the name and count labels to the text at each
 * layout pass. Everything sits in a white box 56 points high, placed 5 points down in a clear
 * content view.
 */
#include "photo/library/VZLibraryCell.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"

namespace {

std::shared_ptr<kit::Label> label(const kit::Rect& frame, double size) {
  auto l = vzlabel::make(frame, vzfont::appFont(size), kit::Color::blackColor());
  l->setTextAlignment(kit::TextAlignment::Left);
  return l;
}

}  // namespace

void VZLibraryCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const double w = kit::Screen::main().bounds().size.width;
  contentView()->setBackgroundColor(kit::Color::clearColor());
  backView_ = vzview::filled({0, 5, w, 56}, kit::Color::whiteColor());
  contentView()->addSubview(backView_);
  picImage_ = kit::make<kit::ImageView>();
  picImage_->initWithFrame({15, 0, 56, 56});
  picImage_->setBackgroundColor(kit::Color::clearColor());
  backView_->addSubview(picImage_);
  nameLabel_ = label({76, 12, 100, 20}, 15);
  backView_->addSubview(nameLabel_);
  countLabel_ = label({178, 12, 60, 20}, 12);
  backView_->addSubview(countLabel_);
  // Placed from the screen's width: on a 320-point screen the arrow runs from 285 to 305, leaving
  // 15 points at the right.
  rightView_ = vzview::picture({w - 35, 18, 20, 20}, resourceImage("3tagMeRightArrow@2x", "png"));
  backView_->addSubview(rightView_);
}

void VZLibraryCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  kit::Rect name = nameLabel_->frame();
  // The text must be set before layout runs. A name measured at 84 points puts the count at 76 +
  // 84 + 2 = 162; the count keeps its own width.
  name.size.width = VZStringUtil::getLabelLength(nameLabel_->text(), nameLabel_->font(), name.size.height);
  nameLabel_->setFrame(name);
  kit::Rect count = countLabel_->frame();
  count.origin.x = name.origin.x + name.size.width + 2;
  countLabel_->setFrame(count);
}
