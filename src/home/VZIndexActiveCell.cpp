/*
 * Fills and lays out a reusable picture tile whose look depends on its kind, section and row.
 * fillData stores those values, starts one image load and calls reloadCell, which works only from
 * the stored values and the current bounds. It can therefore run again from layoutSubviews
 * whenever the size changes, without loading anything.
 */
#include "home/VZIndexActiveCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/ImageView.h"
#include "kit/system/Device.h"
#include "lq/images/WebImageViews.h"
#include "service/records/VZActivityItem.h"
#include "ui/controls/VZFeedViews.h"

void VZIndexActiveCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());
  const auto& content = contentView();
  content->setBackgroundColor(kit::Color::whiteColor());
  bgView_ = vzfeed::child<kit::ImageView>(content);
  actImageV_ = vzfeed::child<kit::ImageView>(content);
  actImageV_->setBackgroundColor(kit::Color::clearColor());
  partLine1_ = vzfeed::strip(content, {}, 0xE5E5E5);
  partLine2_ = vzfeed::strip(content, {}, 0xE5E5E5);
}

void VZIndexActiveCell::fillData(const std::shared_ptr<VZActivityItem>& item, const kit::IndexPath& indexPath,
                                 long type, long numbersItemsOfSecondSection) {
  item_ = item;
  indexPath_ = indexPath;
  type_ = type;
  numbersOfSecondSection_ = numbersItemsOfSecondSection;

  // The picture of this activity only: both views are cleared before it loads (or when it has none).
  lq::cancelCurrentImageLoad(*bgView_);
  bgView_->setImage(nullptr);
  actImageV_->setImage(nullptr);
  if (item_ && !item_->image_list.empty() && item_->image_list.front()) {
    std::weak_ptr<kit::ImageView> picture = actImageV_;
    // One load serves both kinds: bgView_ owns the request, even while hidden, and the completion
    // copies the picture into actImageV_. Keeping the request on one view also means a single
    // cancel is enough when the tile is filled again.
    lq::setImageWithURL(
        bgView_, item_->image_list.front()->getDefaultImageURL(), nullptr, lq::WebImageRetryFailed, nullptr,
        [picture](kit::ImagePtr image, std::optional<kit::Error>, lq::ImageCacheType, bool, const std::string&) {
          if (auto view = picture.lock(); view && image) view->setImage(image);
        });
  }
  reloadCell();
}

void VZIndexActiveCell::reloadCell() {
  contentView()->setFrame(bounds());
  const double w = bounds().size.width, h = bounds().size.height;
  // One physical pixel in points, for example 0.5 on a screen of scale 2.
  const double p = 1 / kit::Screen::main().scale();
  const long row = static_cast<long>(indexPath_.row);

  if (type_ == 0) {
    bgView_->setHidden(false);
    bgView_->setBackgroundColor(colorWithHex(0xF7F7F7));
    actImageV_->setHidden(true);
  } else {
    bgView_->setHidden(true);
    actImageV_->setHidden(false);
    // Even rows leave 9 points on the left and 1 on the right, odd rows the reverse. With w = 160
    // the picture spans 9 to 159 or 1 to 151.
    actImageV_->setFrame({row % 2 == 0 ? 9.0 : 1.0, 3, w - 10, h - 6});
  }
  // Both dividers start hidden, as a reused tile may still show those of its former place; the
  // branches below bring back what the new place needs.
  partLine1_->setHidden(true);
  partLine2_->setHidden(true);

  // Keeps the vertical line just inside the right edge: w = 160 and p = 0.5 give 159.25, so the
  // line ends at 159.75.
  const double lineX = w - p / 2 - 0.5;
  if (indexPath_.section == 1) {
    if (row == 0) bgView_->setFrame({9, 6, w - 11, h - 12});
    if (row == 1) bgView_->setFrame({2, 6, w - 11, h - 9});
    if (row == 2) bgView_->setFrame({2, 2, w - 11, h - 8});
  } else if (indexPath_.section == 2) {
    if (row == 0) {
      partLine1_->setHidden(false);
      // With three or more tiles the line runs to the bottom edge to meet the one in row 2;
      // otherwise it stops 9 points short at both ends.
      partLine1_->setFrame({lineX, 9, p, numbersOfSecondSection_ >= 3 ? h - 9 : h - 18});
    } else if (row == 1) {
      partLine2_->setFrame({0, 0, w - 9, p});
    } else if (row == 2) {
      partLine1_->setHidden(false);
      partLine1_->setFrame({lineX, 0, p, h - 9});
      partLine2_->setHidden(false);
      partLine2_->setFrame({9, 0, w - 9, p});
    } else if (row == 3) {
      partLine2_->setHidden(false);
      partLine2_->setFrame({0, 0, w - 9, p});
    }
  }
}

void VZIndexActiveCell::layoutSubviews() {
  kit::CollectionViewCell::layoutSubviews();
  reloadCell();
}
