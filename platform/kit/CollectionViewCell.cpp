/*
 * Stacks a cell's layers: the background at the back, the selected background above it and the
 * content view in front. The content view is made on first use, so other methods reach it through
 * contentView() rather than the field. Selection and highlight are separate flags, and either one
 * shows the selected background. Layout stretches all three to the cell's bounds.
 */
#include "kit/CollectionViewCell.h"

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
  if (backgroundView_) backgroundView_->removeFromSuperview();
  // The old view has left the hierarchy by now; passing null therefore just clears the background.
  backgroundView_ = std::move(v);
  if (backgroundView_) {
    insertSubview(backgroundView_, 0);
    backgroundView_->setFrame(bounds());
  }
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> v) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = std::move(v);
  if (selectedBackgroundView_) {
    insertSubviewBelow(selectedBackgroundView_, contentView());
    selectedBackgroundView_->setFrame(bounds());
    // A view set while the cell is already selected or highlighted must show at once, since no
    // later setter call may come.
    selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
  }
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
