/*
 * Shows a post's pictures at full width less the margins, each in its own proportions, and
 * computes the height the whole block needs. The collection does not scroll, so the owner has to
 * give the view enough height, for which getAllPostImageHeight serves. fillObject stores the
 * pictures and reloads after a delay; the cell and size callbacks then read the same array.
 * Picture sizes come from the records, not from loaded images, so heights are known before any
 * download.
 */
#include "post/detail/VZContentPostView.h"

#include "foundation/values/VZIndex.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Guard.h"
#include "kit/core/RunLoop.h"
#include "kit/lists/CollectionView.h"
#include "kit/system/Device.h"
#include "post/detail/VZPostCollectionViewCell.h"
#include "service/records/VZImageItem.h"

void VZContentPostView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setup();
}

void VZContentPostView::setup() {
  auto layout = kit::make<kit::CollectionViewFlowLayout>();
  layout->init();
  // In a horizontal flow the items fill a column from top to bottom before the next column starts,
  // so full-width pictures stand one below the other as long as the view is tall enough.
  layout->setScrollDirection(kit::CollectionViewScrollDirection::Horizontal);
  layout->setMinimumInteritemSpacing(15);
  layout->setMinimumLineSpacing(8);
  layout->setSectionInset({8, 15, 8, 15});
  collection_ = kit::make<kit::CollectionView>();
  collection_->initWithFrame(bounds(), layout);
  collection_->setBackgroundColor(kit::Color::clearColor());
  collection_->setShowsHorizontalScrollIndicator(false);
  collection_->setShowsVerticalScrollIndicator(false);
  collection_->setDelegate(weakSelf<VZContentPostView>());
  collection_->setDataSource(weakSelf<VZContentPostView>());
  collection_->registerClass<VZPostCollectionViewCell>(kCellIdentifier);
  // With scrolling off, a picture that does not fit into the view's height cannot be reached.
  collection_->setScrollEnabled(false);
  addSubview(collection_);
}

void VZContentPostView::layoutSubviews() {
  kit::View::layoutSubviews();
  collection_->setFrame(bounds());
}

void VZContentPostView::fillObject(const std::vector<std::shared_ptr<VZImageItem>>& images) {
  // The count and the cells use the new pictures from here on, although the collection is told to
  // reload only half a second later.
  dataArray_ = images;
  kit::RunLoop::main().performAfter(
      0.5, kit::guard(weakSelf<VZContentPostView>(), [this] { collection_->reloadData(); }), this, "reload");
}

bool VZContentPostView::hasSize(const VZImageItem* image) {
  // Both sides must be above zero. This keeps the height calculation from dividing by zero and
  // from reading an empty optional.
  return image && image->width.value_or(0) > 0 && image->height.value_or(0) > 0;
}

double VZContentPostView::getPostImageHeightByImageItem(const VZImageItem* image) {
  if (!hasSize(image)) return 0;
  const double w = kit::Screen::main().bounds().size.width - 30;
  // Width and height as single-precision numbers; multiplying first keeps whole results whole.
  return w * static_cast<double>(static_cast<float>(*image->height)) / static_cast<float>(*image->width);
}

double VZContentPostView::getAllPostImageHeight(const std::vector<std::shared_ptr<VZImageItem>>& images) {
  if (images.empty()) return 0;
  // Starts from 30 and adds 8 per picture: two of 290 points give 30 + 298 + 298 = 626. The layout
  // itself needs 604 of that, 16 for the insets, 580 for the pictures and 8 between them. A
  // picture without a size still adds its 8, and no pictures at all give 0, not 30.
  double h = 30;
  for (const auto& image : images) h += getPostImageHeightByImageItem(image.get()) + 8;
  return h;
}

void VZContentPostView::setImageViewContent(const std::shared_ptr<kit::ImageView>& view) {
  view->setUserInteractionEnabled(true);
  // Aspect fill can draw beyond the view's edges, so the overflow has to be clipped.
  view->setClipsToBounds(true);
  view->setContentMode(kit::ContentMode::ScaleAspectFill);
  view->setAutoresizingMask(kit::AutoresizingFlexibleHeight);
  view->setBackgroundColor(kit::Color::clearColor());
}

int64_t VZContentPostView::numberOfItemsInSection(kit::CollectionView&, int64_t) {
  return static_cast<int64_t>(dataArray_.size());
}

std::shared_ptr<kit::CollectionViewCell> VZContentPostView::cellForItemAtIndexPath(kit::CollectionView& cv,
                                                                                   const kit::IndexPath& ip) {
  auto cell = std::dynamic_pointer_cast<VZPostCollectionViewCell>(
      cv.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, ip));
  if (cell && vzindex::within(dataArray_, ip.row))
    cell->fillPostCollectionViewCellData(dataArray_[static_cast<size_t>(ip.row)]);
  return cell;
}

std::optional<kit::Size> VZContentPostView::sizeForItemAtIndexPath(kit::CollectionView&, kit::CollectionViewLayout&,
                                                                   const kit::IndexPath& ip) {
  if (!vzindex::within(dataArray_, ip.row)) return std::nullopt;
  // Uses the same height method as the total, so the items and the space reserved for them agree.
  // A picture without a size gets a height of 0.
  return kit::Size{kit::Screen::main().bounds().size.width - 30,
                   getPostImageHeightByImageItem(dataArray_[static_cast<size_t>(ip.row)].get())};
}

std::optional<double> VZContentPostView::minimumInteritemSpacingForSectionAtIndex(kit::CollectionView&,
                                                                                  kit::CollectionViewLayout&, int64_t) {
  // Matches the 8 that getAllPostImageHeight adds per picture, and differs from the 15 set on the
  // layout in setup. Change it together with that sum.
  return 8;
}

void VZContentPostView::didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& ip) {
  // Passes on the position in the array given to fillObject; without a delegate the tap has no
  // effect.
  if (auto d = delegate()) d->onPostImageSelected(ip.row);
}
