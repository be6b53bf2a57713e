/*
 * Builds and paints one row of a two-column list, with its look chosen by the type. The label and
 * the separator are made when first read, and layout reads them, so a row gets its views even if
 * nothing has filled it. The type steers colours, selection and separator alike.
 */
#include "ui/lists/VZListCell.h"

#include <algorithm>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/core/Make.h"

namespace {}

void VZListCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setSelectionStyle(kit::TableViewCellSelectionStyle::None);
}

const std::shared_ptr<kit::Label>& VZListCell::textLbl() {
  if (!textLbl_) {
    textLbl_ = vzlabel::make({}, 14, type_ == 0 ? 0x666666 : 0x333333);
    textLbl_->setTextAlignment(kit::TextAlignment::Left);
    textLbl_->setNumberOfLines(1);
    textLbl_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
    contentView()->addSubview(textLbl_);
  }
  return textLbl_;
}

const std::shared_ptr<kit::View>& VZListCell::btmLineForRight() {
  if (!btmLineForRight_) {
    btmLineForRight_ = vzview::filled({}, colorWithHex(0xDFDFDF));
    contentView()->addSubview(btmLineForRight_);
  }
  return btmLineForRight_;
}

void VZListCell::setType(long type) {
  type_ = type;
  if (type == 1) contentView()->setBackgroundColor(colorWithHex(0xFFFFFF));
}

void VZListCell::setIsSelected(bool selected) {
  isSelected_ = selected;
  // Type 0 shows the choice by its background, type 1 by its text colour. The unselected colours
  // matter as much, since they undo an earlier choice on the same cell.
  if (type_ == 0) {
    contentView()->setBackgroundColor(colorWithHex(selected ? 0xFFFFFF : 0xF2F2F2));
  } else if (type_ == 1) {
    textLbl()->setTextColor(colorWithHex(selected ? 0xFF4770 : 0x333333));
  }
  setNeedsLayout();
  layoutIfNeeded();
}

void VZListCell::fillCellWithObject(const std::string& text) {
  textLbl()->setText(text);
}

void VZListCell::updateConstraints() {
  const kit::Rect b = contentView()->bounds();
  textLbl()->setFrame({kTextLeft, 0, std::max(0.0, b.size.width - kTextLeft - kTextRight), b.size.height});
  if (type_ == 1) {
    // In a row 44 high the line starts at 43 and ends at 43.5, half a point above the bottom edge.
    btmLineForRight()->setFrame({15, b.size.height - 0.5 - 0.5, std::max(0.0, b.size.width - 15), 0.5});
  }
}

void VZListCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  updateConstraints();
}
