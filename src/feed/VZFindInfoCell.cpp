/*
 * Shows a channel item as a card whose height follows its picture and title. fillCoureCell keeps
 * the item and sets the contents, then layoutSubviews measures the same item and stacks picture,
 * title and a row of counts from top to bottom. getCoureCellHeight works out the row height
 * without a cell, through the same measuredTitle and pictureHeight helpers. A change to the
 * spacing in one of these two methods has to be matched in the other.
 */
#include "feed/VZFindInfoCell.h"

#include <cfloat>
#include <cmath>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZImageItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

// The title as measured: its first 30 characters.
std::string measuredTitle(const std::shared_ptr<VZBannerItem>& item) {
  std::string title = item ? item->title.value_or("") : "";
  // The cut bounds the height a long title can claim. The label is still given the whole title,
  // but in a frame measured for this prefix.
  if (kit::text::length(title) > 30) title = kit::text::prefix(title, 30);
  return title;
}

// The first picture's height at a width, 0 without a sized picture.
double pictureHeight(const std::shared_ptr<VZBannerItem>& item, double width) {
  if (!item || item->image_list.empty() || !item->image_list[0]) return 0;
  const auto& image = item->image_list[0];
  const double h = static_cast<double>(image->height.value_or(0)), w = static_cast<double>(image->width.value_or(0));
  // Both sides must be positive, which also rules out a division by zero. A picture of 640 by 480
  // at a width of 304 gives 304 * 480 / 640 = 228.
  return h > 0 && w > 0 ? width * h / w : 0;
}

}  // namespace

void VZFindInfoCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  backView_ = vzfeed::child<kit::View>(contentView());
  lblContent_ = vzfeed::child<kit::Label>(backView_);
  postImage_ = vzfeed::child<kit::ImageView>(backView_);
  lblLikeNum_ = vzfeed::child<kit::Label>(backView_);
  likeIcon_ = vzfeed::child<kit::ImageView>(backView_);
  likeIcon_->setImage(kit::Image::imageNamed("3tagCustomLike.png"));
  msgIcon_ = vzfeed::child<kit::ImageView>(backView_);
  msgIcon_->setImage(kit::Image::imageNamed("3tag_comment.png"));
  lblCommentNum_ = vzfeed::child<kit::Label>(backView_);
  lblTime_ = vzfeed::child<kit::Label>(backView_);
  // The video mark is a child of the picture, so its frame is relative to the picture and is
  // clipped with it.
  videoImage_ = vzfeed::child<kit::ImageView>(postImage_);
}

std::string VZFindInfoCell::likeText(const std::shared_ptr<VZBannerItem>& item) {
  const std::string text = lq::convert::describe(item ? item->belike_num : std::nullopt);
  // "99999" is returned as it is, while "100000" has six characters and is converted; if the
  // conversion gives nothing, the full number is shown.
  if (kit::text::length(text) >= 6) return VZStringUtil::backNewStrWithOldStr(text).value_or(text);
  return text;
}

void VZFindInfoCell::fillCoureCell(const std::shared_ptr<VZBannerItem>& item) {
  // Stored before the null check, because layoutSubviews takes the picture height and title from
  // item_. A null item thus counts as one with no picture and no title.
  item_ = item;
  if (!item) return;
  if (!item->image_list.empty() && item->image_list[0]) {
    imageWithUrlStr(postImage_, item->image_list[0]->getDefaultImageURL(), nullptr, nullptr,
                    kit::guard(weakSelf<VZFindInfoCell>(), [this](auto&&...) {
                      // The mark gets its image when the picture's callback runs, but isVideo_
                      // decides in layoutSubviews whether it is visible. The callback goes through
                      // a weak reference because loading may outlast the cell.
                      videoImage_->setImage(kit::Image::imageNamed("3tagDetailVideo.png"));
                    }));
  }
  // A missing count shows as an empty text, a real 0 as "0".
  lblCommentNum_->setText(item->comment_num ? std::to_string(*item->comment_num) : "");
  lblLikeNum_->setText(item->belike_num ? likeText(item) : "");
  lblContent_->setText(item->title.value_or(""));
  lblTime_->setText(VZTimeParser::shareInstance()->parserTime(item->create_time));
  // The frames depend on the title and on the width of the like count, so new contents need a new
  // layout.
  setNeedsLayout();
}

void VZFindInfoCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  // fillCoureCell leaves the picture alone when an item has none; without this reset the card
  // would show the picture of the row before.
  postImage_->setImage(nullptr);
  lblContent_->setText("");
  lblLikeNum_->setText("");
  lblCommentNum_->setText("");
  lblTime_->setText("");
}

double VZFindInfoCell::getCoureCellHeight(const std::shared_ptr<VZBannerItem>& item) {
  const double s = kit::Screen::main().bounds().size.width;
  const double t =
      std::ceil(VZStringUtil::getSizeWith(measuredTitle(item), vzfont::appFont(15), {s - 16 - 15, FLT_MAX}).height);
  // The sum covers the title, the picture, the spacing, the row of counts and the gap below the
  // card. With a title of 18 and a picture of 200 it is 263: the card takes 250 of that, and its
  // icons run from 233.5 to 243.5.
  return t + 5 + pictureHeight(item, s - 16) + 5 + 25 + 10;
}

void VZFindInfoCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double W = bounds().size.width, H = bounds().size.height;
  setBackgroundColor(kit::Color::clearColor());
  vzview::panel(*backView_);
  // The card is 16 narrower than the cell, which matches the s - 16 in getCoureCellHeight as long
  // as the cell is as wide as the screen.
  backView_->setFrame({8, 0, W - 16, H - 13});
  backView_->layer()->setCornerRadius(2);
  const double w = backView_->frame().size.width;
  const double p = pictureHeight(item_, w);
  postImage_->setFrame({0, 0, w, p});
  postImage_->setClipsToBounds(true);
  lblContent_->setFont(contentFont_);
  lblContent_->setTextColor(colorWithHex(0x333333));
  lblContent_->setNumberOfLines(0);
  const double t = std::ceil(VZStringUtil::getSizeWith(measuredTitle(item_), contentFont_, {w - 15, FLT_MAX}).height);
  lblContent_->setFrame({10, p + 7.5, w - 15, t});
  // setIsVideo just stores the flag, so a change shows at the next layout pass.
  if (isVideo_) {
    videoImage_->setHidden(false);
    videoImage_->setFrame({(w - 47) / 2, (p - 47) / 2, 47, 47});
  } else {
    videoImage_->setHidden(true);
    videoImage_->setFrame({});
  }
  const double iconY = p + 7.5 + t + 8;
  likeIcon_->setFrame({10, iconY, 12, 10});
  const auto small = vzfont::appFont(12);
  for (const auto& label : {lblLikeNum_, lblCommentNum_, lblTime_}) {
    label->setFont(small);
    label->setTextColor(colorWithHex(0x999999));
  }
  // Measured after the loop has set the label's font, with that same font. The comment icon and
  // count move with this width: if it is 20, the likes run from 24 to 44, the icon starts at 54
  // and the comment count at 68.
  const double likeWidth = std::ceil(VZStringUtil::getSizeWith(lblLikeNum_->text(), small, {FLT_MAX, 16}).width);
  lblLikeNum_->setFrame({likeIcon_->frame().maxX() + 2, iconY - 3, likeWidth, 16});
  msgIcon_->setFrame({lblLikeNum_->frame().maxX() + 10, iconY, 12, 10});
  lblCommentNum_->setFrame({msgIcon_->frame().maxX() + 2, iconY - 3, 50, 16});
  lblTime_->setTextAlignment(kit::TextAlignment::Right);
  // Ends 15 points from the card's right edge, whatever the length of the time text.
  lblTime_->setFrame({w - 95, iconY - 3, 80, 16});
}
