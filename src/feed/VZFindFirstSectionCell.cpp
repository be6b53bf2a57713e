/*
 * Shows the entry to the follow feed, with a mark on the right for a new item. initWithFrame makes
 * the views, layoutSubviews places them below a grey gap, and assignmentFirstCellWithItem decides
 * whether the avatar and red dot appear. They are hidden without an item and when the item comes
 * from the signed-in user; the title and arrow remain in both cases.
 */
#include "feed/VZFindFirstSectionCell.h"

#include "feed/VZFeedItem.h"
#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/controls/VZFeedViews.h"

void VZFindFirstSectionCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  setClipsToBounds(true);
  const auto& content = contentView();
  gap_ = vzfeed::strip(content, {}, 0xF2F2F2);
  topLine_ = vzfeed::strip(content, {}, 0xE9E9E9);
  bottomLine_ = vzfeed::strip(content, {}, 0xE9E9E9);
  leftImageView_ = vzfeed::child<kit::ImageView>(content);
  leftImageView_->setImage(kit::Image::imageNamed("3-1tag_findIcon.png"));
  titleLabel_ = vzfeed::label(content, {}, 14, 0x666666);
  titleLabel_->setTextAlignment(kit::TextAlignment::Left);
  rightIcon_ = vzfeed::child<kit::ImageView>(content);
  // Half of the 34-point side set in layoutSubviews, which makes the avatar a circle. The two must
  // change together, as must the dot's radius of 5 and its side of 10.
  rightIcon_->layer()->setCornerRadius(17);
  rightIcon_->layer()->setMasksToBounds(true);
  rightIcon_->layer()->setBorderWidth(0.5);
  rightIcon_->layer()->setBorderColor(kit::Color::whiteColor());
  redPointImageView_ = vzfeed::child<kit::ImageView>(content);
  redPointImageView_->setBackgroundColor(colorWithHex(0xE50202));
  redPointImageView_->layer()->setCornerRadius(5);
  redPointImageView_->setClipsToBounds(true);
  arrowIcon_ = vzfeed::child<kit::ImageView>(content);
  arrowIcon_->setImage(kit::Image::imageNamed("3tagMeRightArrow.png"));
  layoutSubviews();
}

// The cell is made before the list gives it its size: everything is placed for the current one.
void VZFindFirstSectionCell::layoutSubviews() {
  kit::CollectionViewCell::layoutSubviews();
  // There is nothing to place until initWithFrame has made the views.
  if (!titleLabel_) return;
  const double w = bounds().size.width, h = bounds().size.height;
  const double s = kit::Screen::main().bounds().size.width;
  // Centres a view in the part below the 12-point gap. In a cell 62 high the 34-point avatar gets
  // (62 - 12 - 34) / 2 + 12 = 20, which leaves 8 above and below it.
  auto centred = [h](double height) { return (h - 12 - height) / 2 + 12; };
  gap_->setFrame({0, 0, w, 12});
  // The lines take the screen's width, not the cell's; the clipping set in initWithFrame cuts them
  // where the cell is narrower.
  topLine_->setFrame({0, 12, s, 0.5});
  bottomLine_->setFrame({0, h - 0.5, s, 0.5});
  leftImageView_->setFrame({10, centred(25), 25, 25});
  titleLabel_->setFrame({42, centred(20), 100, 20});
  rightIcon_->setFrame({w - 64, centred(34), 34, 34});
  // The avatar spans w - 64 to w - 30, and the dot w - 40 to w - 30 at the same top. It therefore
  // sits in the avatar's top right corner, and is drawn over it because it is added later.
  redPointImageView_->setFrame({w - 40, centred(34), 10, 10});
  arrowIcon_->setFrame({w - 30, centred(20), 20, 20});
}

void VZFindFirstSectionCell::assignmentFirstCellWithItem(const std::shared_ptr<VZFeedItem>& item) {
  titleLabel_->setText("我的关注");
  // The picture is dropped as well as hidden, so that an old avatar can't reappear when the views
  // are shown again.
  auto hideMark = [this] {
    rightIcon_->setImage(nullptr);
    rightIcon_->setHidden(true);
    redPointImageView_->setHidden(true);
  };
  if (!item) return hideMark();
  // Undoes an earlier hideMark, since the same cell may be filled again. The check for the user's
  // own item below can still hide both.
  rightIcon_->setHidden(false);
  redPointImageView_->setHidden(false);
  if (item->source_type == "user") {
    const auto& poster = item->feedSourceUserInfo;
    const auto signedIn = GlobalDataModel::sharedInstance()->userId();
    // Both ids are compared as texts, and "(null)" stands in when nobody is signed in.
    const std::string mine = signedIn.value_or("(null)");
    const std::string theirs = lq::convert::describe(poster ? poster->user_id : std::nullopt);
    if (mine == theirs) return hideMark();
    rightIcon_->setBackgroundColor(kit::Color::redColor());
    imageWithUrlStr(rightIcon_, poster ? poster->getUserImageURLWithSize(150) : std::nullopt,
                    resourceImage("3tagBaseHeader@2x", "png"));
    return;
  }
  // Items from a source other than "user" get the default shop picture; the shop's own logo is not
  // read here.
  rightIcon_->setImage(vzscreenscale::scaledResource("3tag_shop_default"));
}
