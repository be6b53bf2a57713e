/*
 * Lays out a section header by hand: a strip across the top, then an icon and a title centred
 * below it. initWithFrame creates the children, and layoutSubviews recomputes their frames from
 * the current bounds.
 */
#include "feed/VZFindSectionHeaderView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "ui/controls/VZFeedViews.h"

void VZFindSectionHeaderView::initWithFrame(const kit::Rect& frame) {
  kit::CollectionReusableView::initWithFrame(frame);
  auto self = this->self<kit::View>();
  gap_ = vzfeed::strip(self, {}, 0xF2F2F2);
  leftIcon_ = vzfeed::child<kit::ImageView>(self);
  titleLabel_ = vzfeed::label(self, {}, 12, 0x666666);
  titleLabel_->setTextAlignment(kit::TextAlignment::Left);
  layoutSubviews();
}

// The view is made before the list gives it its size: everything is placed for the current one.
void VZFindSectionHeaderView::layoutSubviews() {
  kit::CollectionReusableView::layoutSubviews();
  // titleLabel_ is created last, so once it is set gap_ and leftIcon_ exist too; a layout pass
  // before that has nothing to place.
  if (!titleLabel_) return;
  const double w = bounds().size.width, h = bounds().size.height;
  gap_->setFrame({0, 0, w, 16});
  // At height 46 the icon gets y = 8 + 17 = 25 and the title y = 5 + 17 = 22, so both are centred
  // on 32.
  leftIcon_->setFrame({10, (h - 16 - 14) / 2 + 17, 14, 14});
  titleLabel_->setFrame({27, (h - 16 - 20) / 2 + 17, 100, 20});
}

void VZFindSectionHeaderView::assignmentHeaderWithImageName(const std::string& imageName,
                                                            const std::string& headerTitle) {
  leftIcon_->setImage(vzscreenscale::scaledResource(imageName));
  titleLabel_->setText(headerTitle);
}
