#include "feed/VZFindFirstSectionCell.h"

#include "feed/VZFeedItem.h"
#include "feed/VZFeedViews.h"
#include "foundation/UIColor+Hex.h"
#include "foundation/UIImage+Extend.h"
#include "foundation/UIImageView+WebImage.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "service/GlobalDataModel.h"
#include "service/VZUserInfoItem.h"

void VZFindFirstSectionCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  setClipsToBounds(true);
  const double w = frame.size.width, h = frame.size.height;
  const double s = kit::Screen::main().bounds().size.width;
  auto centred = [h](double height) { return (h - 12 - height) / 2 + 12; };
  const auto& content = contentView();
  vzfeed::strip(content, {0, 0, w, 12}, 0xF2F2F2);
  vzfeed::strip(content, {0, 12, s, 0.5}, 0xE9E9E9);
  vzfeed::strip(content, {0, h - 0.5, s, 0.5}, 0xE9E9E9);
  leftImageView_ = vzfeed::child<kit::ImageView>(content, {10, centred(25), 25, 25});
  leftImageView_->setImage(kit::Image::imageNamed("3-1tag_findIcon.png"));
  titleLabel_ = vzfeed::child<kit::Label>(content, {42, centred(20), 100, 20});
  titleLabel_->setTextAlignment(kit::TextAlignment::Left);
  titleLabel_->setFont(vzfeed::appFont(14));
  titleLabel_->setTextColor(colorWithHex(0x666666));
  rightIcon_ = vzfeed::child<kit::ImageView>(content, {w - 64, centred(34), 34, 34});
  rightIcon_->layer()->setCornerRadius(17);
  rightIcon_->layer()->setMasksToBounds(true);
  rightIcon_->layer()->setBorderWidth(0.5);
  rightIcon_->layer()->setBorderColor(kit::Color::whiteColor());
  redPointImageView_ = vzfeed::child<kit::ImageView>(content, {w - 40, centred(34), 10, 10});
  redPointImageView_->setBackgroundColor(colorWithHex(0xE50202));
  redPointImageView_->layer()->setCornerRadius(5);
  redPointImageView_->setClipsToBounds(true);
  arrowIcon_ = vzfeed::child<kit::ImageView>(content, {w - 30, centred(20), 20, 20});
  arrowIcon_->setImage(kit::Image::imageNamed("3tagMeRightArrow.png"));
}

void VZFindFirstSectionCell::assignmentFirstCellWithItem(const std::shared_ptr<VZFeedItem>& item) {
  titleLabel_->setText("我的关注");
  auto hideMark = [this] {
    rightIcon_->setImage(nullptr);
    rightIcon_->setHidden(true);
    redPointImageView_->setHidden(true);
  };
  if (!item) return hideMark();
  rightIcon_->setHidden(false);
  redPointImageView_->setHidden(false);
  if (item->source_type == "user") {
    const auto& poster = item->feedSourceUserInfo;
    const auto signedIn = GlobalDataModel::sharedInstance()->userId();
    const std::string mine = signedIn.value_or("(null)");
    const std::string theirs = poster && poster->user_id ? std::to_string(*poster->user_id) : "(null)";
    if (mine == theirs) return hideMark();
    rightIcon_->setBackgroundColor(kit::Color::redColor());
    imageWithUrlStr(rightIcon_, poster ? poster->getUserImageURLWithSize(150) : std::nullopt,
                    resourceImage("3tagBaseHeader@2x", "png"));
    return;
  }
  rightIcon_->setImage(vzfeed::scaledResource("3tag_shop_default"));
}
