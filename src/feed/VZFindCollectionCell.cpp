/*
 * Shows a topic as a tile. initWithFrame makes the views once, layoutSubviews places them for the
 * current size, and assignmentFindCellWith refills them for another topic without touching their
 * frames. The order in which the views are added is their stacking order: background, picture, hot
 * mark, title.
 */
#include "feed/VZFindCollectionCell.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZTopicEntranceItem.h"
#include "ui/controls/VZFeedViews.h"

void VZFindCollectionCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  const auto& content = contentView();
  backImageView_ = vzfeed::child<kit::ImageView>(content);
  backImageView_->setImage(kit::Image::imageNamed("3-1tag_findTopicBack.png"));
  topicImageView_ = vzfeed::child<kit::ImageView>(content);
  topicImageView_->setContentMode(kit::ContentMode::ScaleToFill);
  topicImageView_->setBackgroundColor(kit::Color::clearColor());
  hotImageView_ = vzfeed::child<kit::ImageView>(content);
  hotImageView_->setImage(vzscreenscale::scaledResource("topic_hot"));
  hotImageView_->setBackgroundColor(kit::Color::clearColor());
  titleLabel_ = vzfeed::label(content, {}, 13, 0x666666);
  titleLabel_->setTextAlignment(kit::TextAlignment::Center);
  layoutSubviews();
}

// The cell is made before the list gives it its size: everything is placed for the current one.
void VZFindCollectionCell::layoutSubviews() {
  kit::CollectionViewCell::layoutSubviews();
  // The title is made last, so once it exists the three image views do too.
  if (!titleLabel_) return;
  const double w = bounds().size.width, h = bounds().size.height;
  const double screenHeight = kit::Screen::main().bounds().size.height;
  // Screens up to 480 points high use a factor of 1, taller ones grow from 568. A height of 568
  // gives 1 and puts the picture at (75 - 65) / 2 = 5 from the top; 667 gives about 1.17 and puts
  // it at about 11.5.
  const double k = screenHeight <= 480 ? 1 : screenHeight / 568;
  backImageView_->setFrame({0, 0, w, h});
  topicImageView_->setFrame({(w - 62) / 2, (k * 75 - 65) / 2, 65, 65});
  hotImageView_->setFrame({0, 0, 33, 33});
  titleLabel_->setFrame({0, h - 30, w, 20});
}

void VZFindCollectionCell::assignmentFindCellWith(const std::shared_ptr<VZTopicEntranceItem>& topic,
                                                  const std::optional<std::string>& defaultIamgeName) {
  if (!topic) return;
  titleLabel_->setText("#" + topic->topic_name.value_or("") + "#");
  // Just the value 1 shows the mark. It is set on every fill with a topic, so a reused tile does
  // not keep the mark of an earlier one.
  hotImageView_->setHidden(topic->is_hot != 1);
  const kit::ImagePtr placeholder = defaultIamgeName ? resourceImage(*defaultIamgeName, "png") : nullptr;
  if (topic->topic_image)
    imageWithUrlStr(topicImageView_, topic->topic_image->getDefaultImageURL(), placeholder);
  else
    topicImageView_->setImage(placeholder);
}
