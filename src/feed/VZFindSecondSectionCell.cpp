/*
 * Builds a tile whose single picture covers the whole cell, then loads that picture by URL.
 * initWithFrame must run first, since it creates the image view that assignmentSecondCellWith
 * fills.
 */
#include "feed/VZFindSecondSectionCell.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/ImageView.h"
#include "service/VZInterface.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZImageItem.h"
#include "ui/controls/VZFeedViews.h"

void VZFindSecondSectionCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  // The picture is added over the full bounds, so clipping is what keeps its corners inside the
  // rounded border.
  layer()->setBorderWidth(0.5);
  layer()->setBorderColor(colorWithHex(0xE9E9E9));
  layer()->setCornerRadius(2);
  setClipsToBounds(true);
  backImageView_ = vzfeed::child<kit::ImageView>(contentView(), bounds());
  backImageView_->setContentMode(kit::ContentMode::ScaleToFill);
  // The cell is made before the list gives it its size: the picture follows the tile's.
  backImageView_->setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
}

void VZFindSecondSectionCell::assignmentSecondCellWith(const std::shared_ptr<VZBannerItem>& channel,
                                                       const std::optional<std::string>& defaultIamgeName) {
  // Without a default name the placeholder stays null.
  const kit::ImagePtr placeholder = defaultIamgeName ? resourceImage(*defaultIamgeName, "png") : nullptr;
  // The text "(null)" stands in when the channel, its image or the image id is absent, so a URL is
  // still formed. With id "42" it ends in "42_888_456".
  const std::string id =
      channel && channel->bannerImage ? channel->bannerImage->imageid().value_or("(null)") : "(null)";
  const std::string url =
      VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)") + id + "_888_456";
  imageWithUrlStr(backImageView_, url, placeholder);
}
