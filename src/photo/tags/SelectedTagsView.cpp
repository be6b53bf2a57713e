/*
 * Lists the chosen tags as chips in a horizontal collection view that reads straight from the list
 * it shares with its owner. Changes to that list show only after reloadData, so the owner edits
 * first and reloads next. A tap changes nothing here: it passes the chip's index to the owner's
 * block, which has to remove the entry and reload.
 */
#include "photo/tags/SelectedTagsView.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Label.h"
#include "kit/lists/CollectionView.h"
#include "kit/text/Font.h"
#include "photo/tags/SelectedTagCell.h"

void SelectedTagsView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  createStaticLblWith(frame);
  createCollectionView(frame);
}

void SelectedTagsView::createStaticLblWith(const kit::Rect& frame) {
  staticLbl_ = vzlabel::make({15, 0, 100, frame.size.height}, kit::Font::system(16), kit::Color::hex(0xBD6EE1));
  staticLbl_->setText("已选标签：");
  staticLbl_->setTextAlignment(kit::TextAlignment::Left);
  addSubview(staticLbl_);
}

void SelectedTagsView::createCollectionView(const kit::Rect& frame) {
  auto layout = kit::make<kit::CollectionViewFlowLayout>();
  layout->setScrollDirection(kit::CollectionViewScrollDirection::Horizontal);
  layout->setMinimumLineSpacing(10);
  layout->setMinimumInteritemSpacing(10);
  collectionView_ = kit::make<kit::CollectionView>();
  collectionView_->initWithFrame({90, 0, frame.size.width - 90, frame.size.height}, layout);
  // The label spans x 15 to 115 and this list starts at 90, so a clear background keeps the
  // label's end visible beneath it.
  collectionView_->setBackgroundColor(kit::Color::clearColor());
  collectionView_->setShowsHorizontalScrollIndicator(false);
  collectionView_->registerClass<SelectedTagCell>("SelectedTagCell");
  collectionView_->setDataSource(weakSelf<SelectedTagsView>());
  collectionView_->setDelegate(weakSelf<SelectedTagsView>());
  addSubview(collectionView_);
}

int64_t SelectedTagsView::numberOfItemsInSection(kit::CollectionView&, int64_t /*section*/) {
  return tagsArray_ ? static_cast<int64_t>(tagsArray_->size()) : 0;
}

std::shared_ptr<kit::CollectionViewCell> SelectedTagsView::cellForItemAtIndexPath(kit::CollectionView& view,
                                                                                  const kit::IndexPath& ip) {
  auto cell =
      std::dynamic_pointer_cast<SelectedTagCell>(view.dequeueReusableCellWithReuseIdentifier("SelectedTagCell", ip));
  // The list may have shrunk since the last reload, so the index is checked against its current
  // size.
  if (cell && tagsArray_ && ip.item() < static_cast<int64_t>(tagsArray_->size())) {
    cell->setTagName((*tagsArray_)[ip.item()]);
  }
  return cell;
}

std::optional<kit::Size> SelectedTagsView::sizeForItemAtIndexPath(kit::CollectionView&, kit::CollectionViewLayout&,
                                                                  const kit::IndexPath& ip) {
  // Without an entry the size is that of an empty name.
  if (!tagsArray_ || ip.item() >= static_cast<int64_t>(tagsArray_->size())) return kit::Size{31, 30};
  // The extra 31 points are the chip's 21-point end cap plus 10 of slack: a name measuring 40
  // gives a chip of 71 and a label of 50.
  return kit::Size{VZStringUtil::getLabelLength((*tagsArray_)[ip.item()], kit::Font::system(15), 30) + 31, 30};
}

void SelectedTagsView::didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& ip) {
  if (deleteTagAtIndex_) deleteTagAtIndex_(static_cast<uint64_t>(ip.item()));
}

void SelectedTagsView::reloadData() {
  collectionView_->reloadData();
}

void SelectedTagsView::scrollToLast() {
  if (!tagsArray_ || tagsArray_->empty()) return;
  // After a reload the new chip has no position yet, so the layout is brought up to date before
  // scrolling to it.
  collectionView_->layoutIfNeeded();
  collectionView_->scrollToItemAtIndexPath(
      kit::IndexPath::indexPathForItem(static_cast<int64_t>(tagsArray_->size()) - 1, 0),
      kit::CollectionViewScrollPosition::CenteredHorizontally, true);
}

kit::Rect SelectedTagsView::frameOfLastCell() {
  if (!tagsArray_ || tagsArray_->empty()) return {};
  collectionView_->layoutIfNeeded();
  auto attributes = collectionView_->layoutAttributesForItemAtIndexPath(
      kit::IndexPath::indexPathForItem(static_cast<int64_t>(tagsArray_->size()) - 1, 0));
  if (!attributes) return {};
  auto parent = superview();
  // A bar without a superview gets the frame in its own coordinates instead.
  return collectionView_->convertRect(attributes->frame, parent ? parent.get() : this);
}
