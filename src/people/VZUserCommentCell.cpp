/*
 * Fills and lays out one row of received comments and passes its taps on. fillUserCommentItem
 * keeps the item that the tap handlers later read, while getCellHeightWithItem works out the row's
 * height without a cell, so its constants depend on the positions set in layoutSubviews.
 */
#include "people/VZUserCommentCell.h"

#include "foundation/images/UIImageView+WebImage.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/views/TapGestureRecognizer.h"
#include "people/MessageRows.h"
#include "people/VZUserCommentItem.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"

void VZUserCommentCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  addSenderAndText(
      32, [this] { onUserHeaderClick(); }, 15, 11, 0);
  postImage_ = vzfeed::child<kit::ImageView>(contentView());
  postImage_->setContentMode(kit::ContentMode::ScaleAspectFill);
  postImage_->setClipsToBounds(true);
  postImage_->setUserInteractionEnabled(true);
  auto postTap = kit::make<kit::TapGestureRecognizer>();
  postTap->initWithTarget(
      this, kit::guard(weakSelf<VZUserCommentCell>(), [this](kit::GestureRecognizer&) { onPostClcik(); }));
  postImage_->addGestureRecognizer(postTap);
  addSeparator();
}

void VZUserCommentCell::fillUserCommentItem(const std::shared_ptr<VZUserCommentItem>& item) {
  // Null is stored too: the old texts stay, but taps then do nothing.
  postCommentItem_ = item;
  if (!item) return;
  const auto& user = item->sourceUserInfo;
  messagerows::loadAvatar(userHeader_, user);
  lblNick_->setText(messagerows::cutNick(user ? user->user_nick() : std::nullopt, 14, 13));
  lblTime_->setText(messagerows::relativeTime(item->createTime));
  // A reused row would otherwise show the previous post's thumbnail while the new one loads, or
  // for good when there is no address.
  postImage_->setImage(nullptr);
  if (const auto url = messagerows::postThumbnailAddress(item->postInfo)) imageWithUrlStr(postImage_, url, nullptr);
  lblContent_->setText(item->commentContent.value_or(""));
  setNeedsLayout();
}

void VZUserCommentCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double w = bounds().size.width, h = bounds().size.height;
  // Texts start at x = 15 + 32 + 6 = 53. Downwards, the time is at 13 + 16 + 6 = 35 and the
  // comment at 35 + 12 + 10 = 57.
  userHeader_->setFrame({15, 13, 32, 32});
  const double x = userHeader_->frame().maxX() + 6;
  lblNick_->setFrame({x, 13, 245, 16});
  lblTime_->setFrame({x, lblNick_->frame().maxY() + 6, 80, 12});
  const double width = messagerows::screenWidth() - 130;
  lblContent_->setFrame({x, lblTime_->frame().maxY() + 10, width, messagerows::textHeight(lblContent_->text(), width)});
  postImage_->setFrame({w - 60, 10, 54, 54});
  messagerows::placeSeparator(*line_, w, h);
}

void VZUserCommentCell::onUserHeaderClick() {
  // The delegate is held weakly; the locked copy keeps it alive for the call.
  if (auto d = delegate(); d && postCommentItem_) d->onCommentUserHeaderClick(postCommentItem_->sourceUserInfo);
}

void VZUserCommentCell::onPostClcik() {
  if (auto d = delegate(); d && postCommentItem_) d->onCommentImageClick(postCommentItem_->postInfo);
}

double VZUserCommentCell::getCellHeightWithItem(const std::shared_ptr<VZUserCommentItem>& item) {
  const std::string text = item ? item->commentContent.value_or("") : "";
  // The 74 is the comment's top at 57 plus 17 below it, so a text 20 high gives a row of 94.
  // Moving anything above the comment in layoutSubviews means changing it here too.
  return static_cast<double>(static_cast<float>(messagerows::textHeight(text, messagerows::screenWidth() - 131) + 74));
}
