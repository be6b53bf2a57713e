/*
 * Shows one post in the grid: card_ draws the post itself, while the cell adds the selection mark
 * and passes on taps on the author bar. setUp has to run before a fill, since it builds the views
 * that the fill writes to. A fill stores the post and requests a layout, and layoutSubviews then
 * places card and mark from that stored post. In selection mode VZFeedView calls setIsSelected
 * before the fill and setIsUnSelected on each tap.
 */
#include "ui/feed/VZFeedCell.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Guard.h"
#include "kit/views/Layer.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"

void VZFeedCell::initWithFrame(const kit::Rect& frame) {
  lq::WaterfallGridCell::initWithFrame(frame);
  setClipsToBounds(true);
  setBackgroundColor(kit::Color::whiteColor());
}

void VZFeedCell::setUp() {
  // The callback captures this, so it goes through a guard on a weak pointer: the card is a member
  // of the cell and must not keep it alive.
  card_.build(*this, {}, kit::guard(weakSelf<VZFeedCell>(), [this] { onBottomTapped(); }));
  selectView_ = kit::make<kit::ImageView>();
  selectView_->initWithFrame({});
  selectView_->setClipsToBounds(true);
  // Half of the 28-point side that layoutSubviews gives the mark, which makes it a circle; change
  // the two together.
  selectView_->layer()->setCornerRadius(14);
  selectView_->setHidden(true);
  addSubview(selectView_);

  layer()->setCornerRadius(2);
  layer()->setBorderWidth(0.5);
  layer()->setBorderColor(colorWithHex(0xE9E9E9));

  // Has to follow card_.build, because likeImageView() hands out the card's own view.
  likeImageView()->setImage(vzscreenscale::scaledResource("3tagCustomLike"));
}

double VZFeedCell::heightForImage(const VZImageItem* image, double columnWidth) {
  return VZPostDetailItem::heightForImage(image, columnWidth);
}

double VZFeedCell::heightForTitle(const std::optional<std::string>& text, double columnWidth) {
  return VZPostDetailItem::heightForTitle(text, columnWidth);
}

double VZFeedCell::rowHeightForObject(const std::shared_ptr<kit::Object>& object, double columnWidth) {
  auto post = std::dynamic_pointer_cast<VZPostDetailItem>(object);
  // An object that is no post, or null, gets height 0.
  return post ? post->getRowHeight(columnWidth) : 0;
}

void VZFeedCell::fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                                    int64_t index) {
  lq::WaterfallGridCell::fillCellWithObject(grid, object, index);
  auto post = std::dynamic_pointer_cast<VZPostDetailItem>(object);
  if (!post) return;
  postDetailItem_ = post;
  card_.fill(*post, post->image_info ? post->image_info->littleImageUrl : std::nullopt);
  fillBottomView(object);
  setNeedsLayout();
}

void VZFeedCell::fillBottomView(const std::shared_ptr<kit::Object>& object) {
  itemObject_ = object;
  auto post = std::dynamic_pointer_cast<VZPostDetailItem>(object);
  if (!post) return;
  // isSelected_ tells that the list is in selection mode, post->isSelected that this post is
  // chosen. VZFeedView sets both before the fill, so a recycled cell gets the mark of its new
  // post.
  if (isSelected_) {
    selectView_->setImage(nullptr);
    selectView_->setImage(
        resourceImage(post->isSelected ? "3tagSelectedShowHit@2x" : "3tagSelectedShowNormal@2x", "png"));
  }
  if (post->user) card_.fillAuthor(*post, post->user->headerUrl, resourceImage("3tagBaseHeader@2x", "png"));
}

void VZFeedCell::setIsSelected(bool selected) {
  isSelected_ = selected;
  if (!bottomView()) return;
  // In selection mode the author bar takes no taps, so onBottomTapped stays quiet while posts are
  // being picked.
  bottomView()->setUserInteractionEnabled(!selected);
  if (selected) {
    selectView_->setHidden(false);
    bringSubviewToFront(selectView_);
    selectView_->setImage(resourceImage("3tagSelectedShowNormal", "png"));
  }
}

void VZFeedCell::setIsUnSelected(bool chosen) {
  // True means chosen here: it picks the "Hit" picture, false the "Normal" one.
  isUnSelected_ = chosen;
  if (!selectView_) return;
  selectView_->setHidden(false);
  selectView_->setImage(resourceImage(chosen ? "3tagSelectedShowHit@2x" : "3tagSelectedShowNormal@2x", "png"));
}

void VZFeedCell::onBottomTapped() {
  if (auto d = delegate()) d->onBottomViewClick(itemObject_);
}

void VZFeedCell::prepareForReuse() {
  lq::WaterfallGridCell::prepareForReuse();
  if (!selectView_) return;
  card_.clear();
  selectView_->setImage(nullptr);
}

void VZFeedCell::layoutSubviews() {
  lq::WaterfallGridCell::layoutSubviews();
  if (!selectView_ || !postDetailItem_) return;
  const double w = bounds().size.width;
  card_.layout(*postDetailItem_, w);
  // Keeps 6 points free at the right: with w = 150 the mark runs from 116 to 144.
  selectView_->setFrame({w - 34, 6, 28, 28});
}
