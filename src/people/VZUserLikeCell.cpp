/*
 * Builds and fills the row for one like on top of the shared sender avatar and labels, adding the
 * post's thumbnail. Creation makes the views, setCellItem fills them and keeps the item and its
 * sender, and layout places them; an avatar tap sends the kept sender to the delegate.
 */
#include "people/VZUserLikeCell.h"

#include "foundation/images/UIImageView+WebImage.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "people/MessageRows.h"
#include "people/VZUserCommentItem.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"

void VZUserLikeCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  // The avatar side of 30 must match the 30 by 30 frame in layoutSubviews, or the rounding no
  // longer gives a circle.
  addSenderAndText(
      30, [this] { userHeaderTap(); }, 14, 12, 1);
  postImage_ = vzfeed::child<kit::ImageView>(contentView());
  postImage_->setContentMode(kit::ContentMode::ScaleAspectFill);
  postImage_->setClipsToBounds(true);
  addSeparator();
}

void VZUserLikeCell::prepareForReuse() {
  VZUserMessageCell::prepareForReuse();
  // setCellItem sets no image when the post has no thumbnail address, so a reused cell would
  // otherwise keep the previous post's picture.
  postImage_->setImage(nullptr);
}

void VZUserLikeCell::setCellItem(const std::shared_ptr<VZUserCommentItem>& item) {
  if (!item) return;
  commentItem_ = item;
  userItem_ = item->sourceUserInfo;
  messagerows::loadAvatar(userHeader_, userItem_);
  lblNick_->setText(messagerows::cutNick(userItem_ ? userItem_->user_nick() : std::nullopt, 12, 12));
  lblContent_->setText("喜欢了你的照片");
  lblTime_->setText(messagerows::relativeTime(item->createTime));
  if (const auto url = messagerows::postThumbnailAddress(item->postInfo)) imageWithUrlStr(postImage_, url, nullptr);
  setNeedsLayout();
}

void VZUserLikeCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double w = bounds().size.width, h = bounds().size.height;
  userHeader_->setFrame({15, 15, 30, 30});
  // Each frame builds on the one before, so the order matters: x is 15 + 30 + 4 = 49, the time
  // starts at 15 + 16 + 4 = 35 and the text at 35 + 14 + 8 = 57, ending at 73 of the 85 points.
  const double x = userHeader_->frame().maxX() + 4;
  lblNick_->setFrame({x, 15, 150, 16});
  lblTime_->setFrame({x, lblNick_->frame().maxY() + 4, 100, 14});
  lblContent_->setFrame({x, lblTime_->frame().maxY() + 8, 150, 16});
  postImage_->setFrame({w - 80, 10, 65, 65});
  messagerows::placeSeparator(*line_, w, h);
}

void VZUserLikeCell::userHeaderTap() {
  if (auto d = delegate()) d->pushUserCenter(userItem_);
}
