/*
 * Fills and lays out an album tile in steps that share `collectItem_`. setUp builds the views once
 * and must come before a fill, which uses them unchecked. A fill stores the album, sets its
 * pictures and title and asks for layout; the layout pass then chooses the frames from the picture
 * count. prepareForReuse empties the pictures and title between albums.
 */
#include "album/VZMoveAlbumFeedCell.h"

#include <algorithm>
#include <random>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"
#include "service/records/VZSingleCollectItem.h"
#include "ui/album/VZAlbumFeedCell.h"

namespace {

// The title band's colours, one picked at each layout pass.
uint32_t bandColour() {
  static const uint32_t colours[] = {0xAC8FB7, 0xFF9989, 0x7ECEF4, 0x85D2C5, 0xFADC9C};
  // Seeded once, on the first call. The remainder keeps the index inside the table: a draw of 12
  // gives 12 % 5 = 2, the third colour.
  static std::minstd_rand pick{std::random_device{}()};
  return colours[pick() % std::size(colours)];
}

}  // namespace

void VZMoveAlbumFeedCell::setUp() {
  setBackgroundColor(kit::Color::whiteColor());
  // Added first, so the panel lies under the pictures added after it.
  imgBGView_ = vzview::filled({}, colorWithHex(0xEBEBEB));
  contentView()->addSubview(imgBGView_);
  for (auto* v : {&imageView1_, &imageView2_, &imageView3_, &addAlbumImage_}) {
    *v = kit::make<kit::ImageView>();
    (*v)->initWithFrame({});
    contentView()->addSubview(*v);
  }
  lblTitle_ = vzlabel::make({}, vzfont::appFont(12), kit::Color::whiteColor());
  contentView()->addSubview(lblTitle_);
}

void VZMoveAlbumFeedCell::fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                                             int64_t index) {
  lq::WaterfallGridCell::fillCellWithObject(grid, object, index);
  collectItem_ = std::dynamic_pointer_cast<VZSingleCollectItem>(object);
  // No object at all marks the create entry. An object of another type leaves `collectItem_` null
  // and stops at the check below, with pictures and title unchanged.
  isNewEntry_ = !object;
  if (isNewEntry_) {
    addAlbumImage_->setImage(kit::Image::imageNamed("collectAddHit.png"));
    contentView()->bringSubviewToFront(addAlbumImage_);
    addAlbumImage_->setHidden(false);
    imgBGView_->setBackgroundColor(colorWithHex(0xCCCCCC));
    // Layout has no case for zero pictures, so these have to be hidden here.
    for (const auto& v : {imageView1_, imageView2_, imageView3_}) v->setHidden(true);
    lblTitle_->setText("  新建收藏");
    setNeedsLayout();
    return;
  }
  if (!collectItem_) return;
  // This puts the plus mark behind the grey panel too, which matters because layoutSubviews shows
  // the mark again: the panel spans 5 to 113.5 and covers the mark's 24 to 93.
  contentView()->sendSubviewToBack(addAlbumImage_);
  addAlbumImage_->setHidden(true);
  const std::shared_ptr<kit::ImageView> views[] = {imageView1_, imageView2_, imageView3_};
  // There are three views, so of five pictures the first three are used.
  const size_t n = std::min<size_t>(collectItem_->front_image.size(), 3);
  for (size_t i = 0; i < n; ++i) {
    views[i]->setContentScaleFactor(kit::Screen::main().scale());
    views[i]->setContentMode(kit::ContentMode::ScaleAspectFill);
    views[i]->setAutoresizingMask(kit::AutoresizingFlexibleHeight);
    views[i]->setClipsToBounds(true);
    VZAlbumFeedCell::setupImageView(views[i], collectItem_->front_image[i]);
  }
  lblTitle_->setText("  " + collectItem_->collect_title.value_or(""));
  setNeedsLayout();
}

void VZMoveAlbumFeedCell::prepareForReuse() {
  lq::WaterfallGridCell::prepareForReuse();
  // A fill sets only as many pictures as the album has, so old ones have to go here.
  for (const auto& v : {imageView1_, imageView2_, imageView3_}) v->setImage(nullptr);
  lblTitle_->setText("");
}

void VZMoveAlbumFeedCell::layoutSubviews() {
  lq::WaterfallGridCell::layoutSubviews();
  contentView()->setFrame(bounds());
  const double w = bounds().size.width;
  layer()->setCornerRadius(3);
  setClipsToBounds(true);
  layer()->setBorderColor(colorWithHex(0xCCCCCC));
  layer()->setBorderWidth(0.5);
  imgBGView_->setFrame({5, 5, w - 10, 108.5});
  const size_t n = collectItem_ ? collectItem_->front_image.size() : 0;
  if (n == 1) {
    imageView1_->setFrame({5, 5, w - 10, 108});
    imageView1_->setHidden(false);
    imageView2_->setHidden(true), imageView3_->setHidden(true);
  } else if (n == 2) {
    imageView1_->setFrame({5, 5, (w - 10) / 2, 108});
    // With w = 150 both pictures are 70 wide, at x = 5 and x = 77.5.
    imageView2_->setFrame({5 + imageView1_->frame().width() + 2.5, 5, (w - 10) / 2, 108});
    imageView1_->setHidden(false), imageView2_->setHidden(false);
    imageView3_->setHidden(true);
  } else if (n >= 3) {
    imageView1_->setFrame({5, 5, w - 10, 50});
    imageView2_->setFrame({5, 57.5, 81, 54});
    // Placed off the other two: x = 5 + 81 + 2.5 = 88.5 and y = 50 + 7.5 = 57.5, level with the
    // second picture.
    imageView3_->setFrame({5 + imageView2_->frame().width() + 2.5, imageView1_->frame().height() + 7.5, 53, 54});
    for (const auto& v : {imageView1_, imageView2_, imageView3_}) v->setHidden(false);
  }
  addAlbumImage_->setFrame({(w - 69) / 2, 24, 69, 69});
  addAlbumImage_->setHidden(false);  // behind the pictures unless the entry creates an album
  lblTitle_->setFrame({0, 118.5, w, 22});
  lblTitle_->setBackgroundColor(colorWithHex(bandColour()));
}
