/*
 * Shows one place of the password as a centred dot whose colour tells whether it is typed; the
 * cell uses just the text's length and keeps none of its characters.
 */
#include "ui/pay/VZBalancePayPasswordCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "kit/core/IndexPath.h"
#include "kit/text/Text.h"
#include "kit/views/Layer.h"

void VZBalancePayPasswordCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  secretView_ = kit::make<kit::View>();
  secretView_->initWithFrame({0, 0, kDotSide, kDotSide});
  // A radius of half the side turns the square into a circle.
  secretView_->layer()->setCornerRadius(kDotSide / 2);
  secretView_->setBackgroundColor(colorWithHex(0xF0F0F0));
  contentView()->addSubview(secretView_);
}

void VZBalancePayPasswordCell::layoutSubviews() {
  kit::CollectionViewCell::layoutSubviews();
  const kit::Rect b = bounds();
  secretView_->setFrame({(b.width() - kDotSide) / 2, (b.height() - kDotSide) / 2, kDotSide, kDotSide});
}

void VZBalancePayPasswordCell::configPayPasswordCellWith(const std::string& text, const kit::IndexPath& indexPath) {
  // With three characters typed, items 0, 1 and 2 are filled and item 3 is not.
  filled_ = indexPath.item() < kit::text::length(text);
  secretView_->setBackgroundColor(colorWithHex(filled_ ? 0x6E6E6E : 0xF0F0F0));
}
