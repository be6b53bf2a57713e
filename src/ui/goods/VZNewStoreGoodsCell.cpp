/*
 * Lays out a goods card whose views sit on a panel, with a time badge above the panel on the card
 * at index 0. setup builds the views, fillCellWithObject stores the index, and layoutSubviews uses
 * that index to decide on the badge and to move the panel down. The static row height makes the
 * same distinction by index, so the two have to change together.
 */
#include "ui/goods/VZNewStoreGoodsCell.h"

#include "foundation/images/VZCustomImageView.h"
#include "foundation/values/VZStringUtil.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZImageItem.h"
#include "ui/goods/UpdateTimeView.h"

void VZNewStoreGoodsCell::initWithFrame(const kit::Rect& frame) {
  VZGoodsCardCell::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());
}

void VZNewStoreGoodsCell::setup() {
  const auto& panel = contentView();
  styleAsCard(*panel);
  makeViews(kit::Font::system(14), 11, true);
  for (const auto& v :
       {std::static_pointer_cast<kit::View>(goodsImage_), std::static_pointer_cast<kit::View>(distanceLabel_),
        std::static_pointer_cast<kit::View>(goodsOrderHome_), std::static_pointer_cast<kit::View>(goodsOrderStore_),
        std::static_pointer_cast<kit::View>(lblName_), std::static_pointer_cast<kit::View>(lblNum_),
        std::static_pointer_cast<kit::View>(lblTitle_), std::static_pointer_cast<kit::View>(lblPrice_),
        std::static_pointer_cast<kit::View>(priceImage_)})
    panel->addSubview(v);
}

// The index is kept because layoutSubviews has no other way to know whether this card carries the
// badge.
void VZNewStoreGoodsCell::fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                                             int64_t index) {
  pageIndex_ = index;
  VZGoodsCardCell::fillCellWithObject(grid, object, index);
}

const std::shared_ptr<UpdateTimeView>& VZNewStoreGoodsCell::timeView() {
  if (!timeView_) {
    timeView_ = kit::make<UpdateTimeView>();
    timeView_->initWithFrame({0, 0, frame().size.width, 40});
    addSubview(timeView_);
  }
  return timeView_;
}

// Calls the grid cell's layout directly and passes over VZGoodsCardCell's, whose frames are for
// views on the card itself; here they are relative to the panel. Before setup has made the labels
// there is nothing to place.
void VZNewStoreGoodsCell::layoutSubviews() {
  lq::WaterfallGridCell::layoutSubviews();
  if (!lblTitle_) return;
  const double W = frame().size.width;
  const auto& badge = timeView();
  if (pageIndex_ == 0) {
    badge->setHidden(false);
    badge->setFrame({0, 10, W, 40});
    badge->updateTime();
  } else {
    // A reused cell may still show the badge from index 0, so it is hidden and its frame emptied.
    // Its bottom is then 0 and the panel starts at 9; with the badge the bottom is 50 and the
    // panel starts at 59.
    badge->setHidden(true);
    badge->setFrame({});
  }
  const double b = badge->frame().maxY();
  contentView()->setFrame({0, b + 9, W, frame().size.height - b});
  const double tw = VZStringUtil::getLabelLength(lblTitle_->text(), lblTitle_->font(), 13);

  goodsImage_->setFrame({0, 0, W, W});
  lblTitle_->setFrame({8, goodsImage_->frame().maxY() + 6, W - 24, 13});
  // Must come before the name's frame: it sets the distance text and gives the width the name has
  // to leave free. With W 180 and dw 40 the name runs from 8 to 126 and the distance from 132 to
  // 172.
  const double dw = getDistanceWithLocation();
  lblName_->setFrame({8, lblTitle_->frame().maxY() + 4, W - dw - 22, 11});
  distanceLabel_->setFrame({W - dw - 8, lblName_->frame().origin.y + 0.5, dw, 11});
  priceImage_->setFrame({8, lblName_->frame().maxY() + 7, 7, 10});
  lblPrice_->setFrame({priceImage_->frame().maxX() + 3, priceImage_->frame().origin.y - 1.5, 100, 14});
  const double nw = textWidth(VZStringUtil::getLabelLength(lblNum_->text(), lblNum_->font(), 11));
  lblNum_->setFrame({W - nw - 8, lblPrice_->frame().origin.y + 2, nw, 11});
  // Comes last because it works on the title's frame set above. Without goods the status is -1,
  // which shows no marks.
  placeMarks(goodsItem_ ? goodsItem_->subcribe_status : -1, tw, 2);
}

// Uses the picture's address unchanged, without the base class's choice of size; a missing address
// becomes an empty text.
std::string VZNewStoreGoodsCell::pictureURL(const VZMantleImageItem& picture) const {
  return picture.imageUrl.value_or("");
}

double VZNewStoreGoodsCell::rowHeightForObject(const std::shared_ptr<kit::Object>&, double, int64_t index) {
  return heightBelowPicture(index == 0 ? 110 : 65);
}
