/*
 * Places reused views as the layout's attributes say and keeps a cell's content and background
 * views filling its bounds. The selected background is visible while either the selected or the
 * highlighted flag is set, so both setters and the background setter work from the same condition.
 */
#include "kit/lists/CollectionViewCell.h"

#include "kit/lists/CellBackgrounds.h"

namespace kit {

void CollectionReusableView::applyLayoutAttributes(const CollectionViewLayoutAttributes& a) {
  setFrame(a.frame);
  setAlpha(a.alpha);
  setHidden(a.hidden);
}

void CollectionViewCell::initWithFrame(const Rect& frame) {
  CollectionReusableView::initWithFrame(frame);
  contentView();
}

// Creates the content view on first use, so the reference returned is never null. Initialization
// calls it for that effect alone, and layoutSubviews would create it too if it were still absent.
const std::shared_ptr<View>& CollectionViewCell::contentView() {
  if (!contentView_) {
    contentView_ = make<View>();
    contentView_->initWithFrame(bounds());
    contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(contentView_);
  }
  return contentView_;
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> v) {
  setCellBackgroundView(*this, backgroundView_, std::move(v));
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> v) {
  setCellSelectedBackgroundView(*this, selectedBackgroundView_, std::move(v), selected_ || highlighted_);
}

void CollectionViewCell::setSelected(bool s) {
  selected_ = s;
  if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
}

void CollectionViewCell::setHighlighted(bool h) {
  highlighted_ = h;
  if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
}

void CollectionViewCell::layoutSubviews() {
  contentView()->setFrame(bounds());
  if (backgroundView_) backgroundView_->setFrame(bounds());
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
}

}  // namespace kit
