#include "feed/VZFindSectionHeaderView.h"

#include "feed/VZFeedViews.h"
#include "foundation/UIColor+Hex.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"

void VZFindSectionHeaderView::initWithFrame(const kit::Rect& frame) {
  kit::CollectionReusableView::initWithFrame(frame);
  const double w = frame.size.width, h = frame.size.height;
  auto self = this->self<kit::View>();
  vzfeed::strip(self, {0, 0, w, 16}, 0xF2F2F2);
  leftIcon_ = vzfeed::child<kit::ImageView>(self, {10, (h - 16 - 14) / 2 + 17, 14, 14});
  titleLabel_ = vzfeed::child<kit::Label>(self, {27, (h - 16 - 20) / 2 + 17, 100, 20});
  titleLabel_->setTextAlignment(kit::TextAlignment::Left);
  titleLabel_->setFont(vzfeed::appFont(12));
  titleLabel_->setTextColor(colorWithHex(0x666666));
}

void VZFindSectionHeaderView::assignmentHeaderWithImageName(const std::string& imageName,
                                                            const std::string& headerTitle) {
  leftIcon_->setImage(vzfeed::scaledResource(imageName));
  titleLabel_->setText(headerTitle);
}
