/*
 * Builds and fills a fixed-height list row from code. initWithStyle makes the subviews once at
 * fixed frames, then fillCoureCell changes the title and cover for the given item. The video mark
 * is switched apart from that by setIsVideo, so filling a cell leaves the mark as it was.
 */
#include "tutorial/VZCourseCell.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "service/VZImageItem.h"
#include "service/VZPostDetailItem.h"

// Must run before fillCoureCell, which uses the cover and title without a null test. The cover's
// top margin, height and bottom margin give 10 + 70 + 10 = 90, which is kHeight.
void VZCourseCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  auto content = contentView();
  coverView_ = kit::make<kit::ImageView>();
  coverView_->initWithFrame({10, 10, 100, 70});
  coverView_->setClipsToBounds(true);
  coverView_->setBackgroundColor(colorWithHex(0xEAEAEA));
  content->addSubview(coverView_);
  titleLabel_ = kit::make<kit::Label>();
  titleLabel_->initWithFrame({120, 10, 240, 40});
  titleLabel_->setFont(vzfont::appFont(14));
  titleLabel_->setTextColor(colorWithHex(0x333333));
  titleLabel_->setNumberOfLines(2);
  content->addSubview(titleLabel_);
  videoMark_ = kit::make<kit::Label>();
  videoMark_->initWithFrame({120, 58, 40, 18});
  videoMark_->setFont(vzfont::appFont(11));
  videoMark_->setTextColor(kit::Color::whiteColor());
  videoMark_->setBackgroundColor(colorWithHex(0xFF4770));
  videoMark_->setTextAlignment(kit::TextAlignment::Center);
  videoMark_->setText("视频");
  videoMark_->setHidden(true);
  content->addSubview(videoMark_);
}

void VZCourseCell::setIsVideo(bool v) {
  isVideo_ = v;
  if (videoMark_) videoMark_->setHidden(!v);
}

// A null item returns early and leaves the earlier content in place. Without a picture, url stays
// empty, but the call is still made so that the placeholder image is passed.
void VZCourseCell::fillCoureCell(const std::shared_ptr<VZPostDetailItem>& item) {
  if (!item) return;
  titleLabel_->setText(item->post_content().value_or(""));
  std::optional<std::string> url;
  if (item->image_info) url = item->image_info->getDefaultImageURL();
  imageWithUrlStr(coverView_, url, resourceImage("3tag_nodata@2x", "png"));
}

double VZCourseCell::getCoureCellHeight(const std::shared_ptr<VZPostDetailItem>&) {
  return kHeight;
}
