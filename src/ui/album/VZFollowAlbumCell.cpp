/*
 * Adds a divider and an edit icon to the album card's name bar and reports taps on that bar to a
 * delegate. The fill, reuse and layout overrides run the base version first and then adjust its
 * result. isOtherAlbum_ picks the bar's form during layout; its setter only stores the flag, so a
 * change shows at the next layout pass.
 */
#include "ui/album/VZFollowAlbumCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/records/VZSingleCollectItem.h"
#include "service/session/GlobalDataModel.h"

void VZFollowAlbumCell::setUp() {
  // Line colour, corner radius, gap and background, in that order. This comes before the base
  // setUp, which already reads the background.
  setStyle({0xDFDFDF, 3, 3, 0xFFFFFF});
  VZAlbumFeedCell::setUp();
  gdm_ = GlobalDataModel::sharedInstance();
  lineImage_ = kit::make<kit::ImageView>();
  lineImage_->initWithFrame({});
  editImage_ = kit::make<kit::ImageView>();
  editImage_->initWithFrame({});
  bottomView()->addSubview(lineImage_);
  bottomView()->addSubview(editImage_);
  auto weak = weakSelf<VZFollowAlbumCell>();
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    // The flag is read again at the tap, so a change made since the last layout still counts.
    if (auto self = weak.lock(); self && !self->isOtherAlbum()) self->onBottomClick();
  });
  bottomView()->addGestureRecognizer(tap);
}

void VZFollowAlbumCell::fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                                           int64_t index) {
  VZAlbumFeedCell::fillCellWithObject(grid, object, index);
  if (!std::dynamic_pointer_cast<VZSingleCollectItem>(object)) return;
  lineImage_->setImage(kit::Image::imageNamed("3tagAlbumLine.png"));
  editImage_->setImage(kit::Image::imageNamed("3tagAlbumEdit.png"));
}

void VZFollowAlbumCell::prepareForReuse() {
  VZAlbumFeedCell::prepareForReuse();
  lineImage_->setImage(nullptr);
  editImage_->setImage(nullptr);
}

void VZFollowAlbumCell::layoutSubviews() {
  // Must run first: it sets the bar's frame, whose width is read next, and resets the name label
  // that is placed again below.
  VZAlbumFeedCell::layoutSubviews();
  const double barWidth = bottomView()->frame().width();
  lineImage_->setHidden(isOtherAlbum_);
  editImage_->setHidden(isOtherAlbum_);
  bottomView()->setUserInteractionEnabled(!isOtherAlbum_);
  if (isOtherAlbum_) {
    // A bar of 148 gives a label of 132, with 8 points free on each side.
    lblName()->setFrame({8, 11, barWidth - 16, 18});
    lblName()->setTextAlignment(kit::TextAlignment::Center);
    return;
  }
  lblName()->setFrame({8, 11, 90, 18});
  lblName()->setTextAlignment(kit::TextAlignment::Left);
  // The label ends at 8 + 90 = 98, so the divider stands at 99; in a bar of 148 the icon spans 115
  // to 134.
  lineImage_->setFrame({lblName()->frame().maxX() + 1, 5, 1, 28});
  editImage_->setFrame({barWidth - 33, 8, 19, 20});
}

void VZFollowAlbumCell::onBottomClick() {
  if (auto d = delegate()) d->onAlbumBottomViewClick(item());
}
