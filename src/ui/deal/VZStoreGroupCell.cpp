/*
 * Hosts a deal card in a grid cell and forwards filling and layout to it. A fill with an object
 * replaces the card before passing the object on, and prepareForReuse drops it, so the card may be
 * null between fills.
 */
#include "ui/deal/VZStoreGroupCell.h"

#include "ui/deal/VZStoreGroupFeedView.h"

void VZStoreGroupCell::initWithFrame(const kit::Rect& frame) {
  lq::WaterfallGridCell::initWithFrame(frame);
  setClipsToBounds(true);
  setBackgroundColor(kit::Color::whiteColor());
}

void VZStoreGroupCell::createFeedViewGroupCellView() {
  if (groupView_) groupView_->removeFromSuperview();
  groupView_ = kit::make<VZStoreGroupFeedView>();
  groupView_->initWithFrame({});
  // The flag is handed over only when a card is built, so a later setIsShowName shows from the
  // next fill.
  groupView_->setIsShowName(isShowName_);
  groupView_->setUp();
  addSubview(groupView_);
}

void VZStoreGroupCell::fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                                          int64_t index) {
  lq::WaterfallGridCell::fillCellWithObject(grid, object, index);
  if (object) createFeedViewGroupCellView();
  if (groupView_) groupView_->fillObject(object, index);
}

void VZStoreGroupCell::layoutSubviews() {
  lq::WaterfallGridCell::layoutSubviews();
  if (groupView_) groupView_->layoutSubviews();
}

void VZStoreGroupCell::prepareForReuse() {
  lq::WaterfallGridCell::prepareForReuse();
  if (groupView_) groupView_->removeFromSuperview();
  groupView_.reset();
}

double VZStoreGroupCell::rowHeightForObject(const std::shared_ptr<kit::Object>& object, double columnWidth) {
  return VZStoreGroupFeedView::rowHeightForObject(object, columnWidth);
}
