/*
 * Builds a menu row's icon, title and separator once, when the cell is initialised, and places
 * them again from the content view's size on each layout pass.
 */
#include "ui/lists/VZStoreMoreInfoCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"

namespace {
constexpr double kIconLeft = 17, kIconSide = 19, kLabelGap = 10, kLabelRight = 10, kLineInset = 13, kLine = 0.5;
}

void VZStoreMoreInfoCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  TableViewCell::initWithStyle(style, reuseIdentifier);
  setUpStoreMoreInfoCell();
}

void VZStoreMoreInfoCell::setUpStoreMoreInfoCell() {
  leftIcon_ = kit::make<kit::ImageView>();
  leftIcon_->initWithFrame({});
  contentLabel_ = vzlabel::make({}, vzfont::appFont(14), kit::Color::whiteColor());
  lineView_ = vzview::filled({}, colorWithHex(0x666666));
  const auto& content = contentView();
  content->addSubview(leftIcon_);
  content->addSubview(contentLabel_);
  content->addSubview(lineView_);
  layoutSubviews();
}

void VZStoreMoreInfoCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  // The base initialiser runs before setUpStoreMoreInfoCell, so a layout pass in between would
  // find no subviews; the icon is made first and stands for all three.
  if (!leftIcon_) return;
  const kit::Rect b = contentView()->bounds();
  leftIcon_->setFrame({kIconLeft, (b.height() - kIconSide) / 2, kIconSide, kIconSide});
  // The title starts at 17 + 19 + 10 = 46, so a 200-point row leaves it 200 - 46 - 10 = 144
  // points.
  const double labelX = kIconLeft + kIconSide + kLabelGap;
  contentLabel_->setFrame({labelX, 0, b.width() - labelX - kLabelRight, b.height()});
  lineView_->setFrame({kLineInset, b.height() - kLine, b.width() - 2 * kLineInset, kLine});
}
