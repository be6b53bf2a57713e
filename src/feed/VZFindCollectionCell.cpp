#include "feed/VZFindCollectionCell.h"

#include "feed/VZFeedViews.h"
#include "feed/VZTopicEntranceItem.h"
#include "foundation/UIColor+Hex.h"
#include "foundation/UIImage+Extend.h"
#include "foundation/UIImageView+WebImage.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "service/VZImageItem.h"

void VZFindCollectionCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  const double w = frame.size.width, h = frame.size.height;
  const double screenHeight = kit::Screen::main().bounds().size.height;
  const double k = screenHeight <= 480 ? 1 : screenHeight / 568;
  const auto& content = contentView();
  backImageView_ = vzfeed::child<kit::ImageView>(content, {0, 0, w, h});
  backImageView_->setImage(kit::Image::imageNamed("3-1tag_findTopicBack.png"));
  topicImageView_ = vzfeed::child<kit::ImageView>(content, {(w - 62) / 2, (k * 75 - 65) / 2, 65, 65});
  topicImageView_->setContentMode(kit::ContentMode::ScaleToFill);
  topicImageView_->setBackgroundColor(kit::Color::clearColor());
  hotImageView_ = vzfeed::child<kit::ImageView>(content, {0, 0, 33, 33});
  hotImageView_->setImage(vzfeed::scaledResource("topic_hot"));
  hotImageView_->setBackgroundColor(kit::Color::clearColor());
  titleLabel_ = vzfeed::child<kit::Label>(content, {0, h - 30, w, 20});
  titleLabel_->setTextAlignment(kit::TextAlignment::Center);
  titleLabel_->setTextColor(colorWithHex(0x666666));
  titleLabel_->setFont(vzfeed::appFont(13));
}

void VZFindCollectionCell::assignmentFindCellWith(const std::shared_ptr<VZTopicEntranceItem>& topic,
                                                  const std::optional<std::string>& defaultIamgeName) {
  if (!topic) return;
  titleLabel_->setText("#" + topic->topic_name.value_or("") + "#");
  hotImageView_->setHidden(topic->is_hot != 1);
  const kit::ImagePtr placeholder = defaultIamgeName ? resourceImage(*defaultIamgeName, "png") : nullptr;
  if (topic->topic_image)
    imageWithUrlStr(topicImageView_, topic->topic_image->getDefaultImageURL(), placeholder);
  else
    topicImageView_->setImage(placeholder);
}
