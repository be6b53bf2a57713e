/*
 * Draws an album card: a framed square with up to four covers and the name on a band along its
 * bottom. setUp builds the views without frames and must come first, since the other methods use
 * them unchecked. fillCellWithObject stores the album, loads its covers and requests a layout;
 * layoutSubviews then places everything, and layoutCovers picks the tiling from the number of
 * covers. The style's background is read in setUp, its other values at each layout.
 */
#include "ui/album/VZAlbumFeedCell.h"

#include <algorithm>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "lq/images/ImageCache.h"
#include "service/VZInterface.h"
#include "service/records/VZSingleCollectItem.h"

namespace {

std::shared_ptr<kit::View> plainView() {
  auto v = kit::make<kit::View>();
  v->initWithFrame({});
  return v;
}

}  // namespace

std::string VZAlbumFeedCell::coverAddress(const std::string& imageId) {
  // Without a configured base address the text "(null)" takes its place, so id "abc" gives
  // "(null)abc_300_300".
  return VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)") + imageId + "_300_300";
}

void VZAlbumFeedCell::setupImageView(const std::shared_ptr<kit::ImageView>& view, const std::string& imageId) {
  if (!view) return;
  const std::string address = coverAddress(imageId);
  auto cache = lq::ImageCache::sharedImageCache();
  // A hit in either cache sets the picture at once and returns; the download runs only when both
  // miss.
  if (auto cached = cache->imageFromDiskCacheForKey(address)) {
    view->setImage(cached);
    return;
  }
  if (auto cached = cache->imageFromMemoryCacheForKey(address)) {
    view->setImage(cached);
    return;
  }
  imageWithUrlStr(view, address, nullptr, nullptr, nullptr);
}

void VZAlbumFeedCell::setUp() {
  setBackgroundColor(colorWithHex(style_.background));
  backView_ = plainView();
  for (auto& v : imageViews_) {
    v = kit::make<kit::ImageView>();
    v->initWithFrame({});
    // Aspect-fill lets a picture overflow its frame, so clipping keeps it out of the neighbouring
    // covers.
    v->setClipsToBounds(true);
    v->setContentMode(kit::ContentMode::ScaleAspectFill);
    backView_->addSubview(v);
  }
  contentView()->addSubview(backView_);
  lineView1_ = plainView();
  lineView2_ = plainView();
  contentView()->addSubview(lineView1_);
  contentView()->addSubview(lineView2_);
  bottomView_ = plainView();
  // The band is a child of the square, so the square's rounded corners clip it too.
  backView_->addSubview(bottomView_);
  lblName_ = kit::make<kit::Label>();
  lblName_->initWithFrame({});
  bottomView_->addSubview(lblName_);
}

void VZAlbumFeedCell::fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                                         int64_t index) {
  lq::WaterfallGridCell::fillCellWithObject(grid, object, index);
  auto album = std::dynamic_pointer_cast<VZSingleCollectItem>(object);
  // A null object or one of another type stops here, before the name and covers are touched.
  if (!album) return;
  item_ = album;
  lblName_->setText(album->collect_title.value_or(""));
  // Limited by the four views: an album with six covers loads the first four.
  const size_t n = std::min<size_t>(album->front_image.size(), imageViews_.size());
  for (size_t i = 0; i < n; ++i) setupImageView(imageViews_[i], album->front_image[i]);
  // The tiling depends on the number of covers, so a new layout is needed even when the cell's
  // size is unchanged.
  setNeedsLayout();
}

void VZAlbumFeedCell::prepareForReuse() {
  lq::WaterfallGridCell::prepareForReuse();
  // Otherwise a reused card would show the previous album's covers while the new ones load.
  for (auto& v : imageViews_) v->setImage(nullptr);
  lblName_->setText("");
}

void VZAlbumFeedCell::layoutSubviews() {
  lq::WaterfallGridCell::layoutSubviews();
  contentView()->setFrame(bounds());
  const double w = bounds().size.width;
  setClipsToBounds(true);
  setBackgroundColor(kit::Color::clearColor());
  lineView1_->setFrame({(w - 120) / 2, 4, 120, 1});
  lineView2_->setFrame({(w - 130) / 2, 6, 130, 1});
  lineView1_->setBackgroundColor(colorWithHex(style_.lineColor));
  lineView2_->setBackgroundColor(colorWithHex(style_.lineColor));
  // The square ends at 8 + 148 = 156, the height rowHeightForObject returns, so the two must
  // change together.
  backView_->setFrame({(w - kSquare) / 2, 8, kSquare, kSquare});
  backView_->setBackgroundColor(kit::Color::clearColor());
  backView_->setClipsToBounds(true);
  backView_->layer()->setCornerRadius(style_.cornerRadius);
  backView_->layer()->setBorderWidth(1);
  backView_->layer()->setBorderColor(colorWithHex(style_.lineColor));
  layoutCovers();
  // 109 + 39 = 148, so the band meets the bottom of the square.
  bottomView_->setFrame({0, 109, kSquare, 39});
  bottomView_->setBackgroundColor(kit::Color::blackColor().withAlpha(0.5));
  backView_->bringSubviewToFront(bottomView_);
  lblName_->setFrame({8, 11, 132, 18});
  lblName_->setTextAlignment(kit::TextAlignment::Center);
  lblName_->setTextColor(kit::Color::whiteColor());
  lblName_->setFont(vzfont::appFont(15));
}

void VZAlbumFeedCell::layoutCovers() {
  const size_t n = item_ ? item_->front_image.size() : 0;
  if (n == 0) return;  // the pictures keep their frames
  // With a gap of 4 two halves fill the square exactly: 72 + 4 + 72 = 148. With a gap of 3 the
  // second half starts at 75 and ends at 147, where the 1-point border begins.
  const double half = 72, far = half + style_.gap, full = kSquare;
  auto& [v1, v2, v3, v4] = imageViews_;
  // An earlier album with fewer covers may have hidden some views, so all are shown before each
  // case hides those it does not use.
  for (auto& v : imageViews_) v->setHidden(false);
  switch (std::min<size_t>(n, 4)) {
    case 1:
      v1->setFrame({0, 0, full, full});
      v2->setHidden(true), v3->setHidden(true), v4->setHidden(true);
      break;
    case 2:
      v1->setFrame({0, 0, half, full});
      v2->setFrame({far, 0, half, full});
      v3->setHidden(true), v4->setHidden(true);
      break;
    case 3:
      v1->setFrame({0, 0, half, full});
      v2->setFrame({far, 0, half, half});
      v3->setFrame({far, far, half, half});
      v4->setHidden(true);
      break;
    default:
      v1->setFrame({0, 0, half, half});
      v2->setFrame({far, 0, half, half});
      v3->setFrame({0, far, half, half});
      v4->setFrame({far, far, half, half});
      break;
  }
}
