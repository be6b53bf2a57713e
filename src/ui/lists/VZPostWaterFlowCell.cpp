/*
 * Fits the shared post card into a collection cell. Filling stores the post, has the card show it,
 * adds the like icon and the author, then asks for a layout, which reads the stored post again to
 * place the parts. A tap on the author bar reaches the delegate with that same post.
 */
#include "ui/lists/VZPostWaterFlowCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Guard.h"
#include "kit/views/Layer.h"
#include "service/VZInterface.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"

void VZPostWaterFlowCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  setup();
}

void VZPostWaterFlowCell::setup() {
  setBackgroundColor(kit::Color::whiteColor());
  contentView()->setBackgroundColor(kit::Color::whiteColor());
  layer()->setCornerRadius(2);
  layer()->setBorderWidth(0.5);
  layer()->setBorderColor(colorWithHex(0xE9E9E9));
  layer()->setMasksToBounds(true);
  // The card belongs to the cell, so its tap callback refers back to the cell only weakly.
  card_.build(*contentView(), {.onWhite = true, .likeCountRise = 1, .timeRightMargin = 5, .emptyTextFrame = true},
              kit::guard(weakSelf<VZPostWaterFlowCell>(), [this] { onBottomTapped(); }));
}

double VZPostWaterFlowCell::heightForTitle(const std::optional<std::string>& text) {
  return VZPostDetailItem::heightForTitle(text, 0);
}

void VZPostWaterFlowCell::fillPostWaterFlowData(const std::shared_ptr<VZPostDetailItem>& post) {
  if (!post) return;
  postDetailItem_ = post;
  card_.fill(*post, post->image_info ? std::optional<std::string>(post->image_info->getImageUrlWithImageHeight(0, 0))
                                     : std::nullopt);
  card_.likeImageView()->setImage(kit::Image::imageNamed("3tagCustomLike.png"));
  fillBottomView(post);
  // The frames depend on the picture and text heights, so a new post needs a new layout even at
  // the same cell size.
  setNeedsLayout();
}

void VZPostWaterFlowCell::fillBottomView(const std::shared_ptr<VZPostDetailItem>& post) {
  // Without a user the name label stays as the card's fill left it.
  if (!post || !post->user) return;
  card_.fillAuthor(*post,
                   VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)") +
                       post->user->user_image().value_or("(null)") + "_150_150",
                   kit::Image::imageNamed("3tagBaseHeader.png"));
}

void VZPostWaterFlowCell::onBottomTapped() {
  if (auto d = delegate()) d->onWaterFlowBottomViewClick(postDetailItem_);
}

void VZPostWaterFlowCell::prepareForReuse() {
  kit::CollectionViewCell::prepareForReuse();
  card_.clear();
  // The card does not set the like icon's picture itself, so its clear leaves that to the cell.
  card_.likeImageView()->setImage(nullptr);
}

void VZPostWaterFlowCell::layoutSubviews() {
  kit::CollectionViewCell::layoutSubviews();
  contentView()->setFrame(bounds());
  if (postDetailItem_) card_.layout(*postDetailItem_, bounds().size.width);
}
