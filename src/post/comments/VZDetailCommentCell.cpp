/*
 * Shows one comment as a table row and works out how tall that row must be. The static height
 * method and the label text both go through commentText, so the height is measured on the same
 * blank-free text that is shown. Subviews are created once in initWithStyle, filled by setCellItem
 * and placed in layoutSubviews, which measures the text again for the label's frame. A tap on the
 * portrait hands the item kept by setCellItem to the delegate.
 */
#include "post/comments/VZDetailCommentCell.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/records/VZCommentInfoItem.h"
#include "service/records/VZNewCommentItem.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

// Removes the ASCII space only, so "a b  c" becomes "abc" while tabs and line breaks stay.
std::string withoutBlanks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// Yields an empty string when the info or its content is missing. The isNONil test has to come
// first, because the optional is dereferenced right after it.
std::string commentText(const VZNewCommentItem& comment) {
  const auto& info = comment.comment_info;
  if (!info || !VZStringUtil::shareInstance()->isNONil(info->comment_content)) return "";
  return withoutBlanks(*info->comment_content);
}

// The unlimited height lets the text wrap to as many lines as it needs, and rounding up keeps a
// fractional result from cutting the last line: 33.4 becomes 34.
double textHeight(const std::string& text, double width) {
  return std::ceil(VZStringUtil::getSizeWith(text, vzfont::appFont(14), {width, DBL_MAX}).height);
}

}  // namespace

double VZDetailCommentCell::getCellHeight(const std::shared_ptr<VZNewCommentItem>& comment, bool) {
  // The text is measured at the screen width − 72, 5 points narrower than the label gets in
  // layoutSubviews, so the row does not come out too short. On a 320-point screen that is 248
  // against 253. Of the fixed 74 points, 55 lie above the text and 19 below. A null comment gives
  // just 74.
  const double s = kit::Screen::main().bounds().size.width;
  return (comment ? textHeight(commentText(*comment), s - 30 - 32 - 10) : 0) + 74;
}

void VZDetailCommentCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const auto& content = contentView();
  content->setBackgroundColor(kit::Color::white(1));
  lineView_ = vzfeed::child<kit::ImageView>(content);
  userImage_ = vzfeed::child<kit::ImageView>(content);
  userImage_->setUserInteractionEnabled(true);
  userImage_->setClipsToBounds(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The handler captures a raw this, so it is wrapped together with a weak reference to the cell.
  tap->initWithTarget(
      this, kit::guard(weakSelf<VZDetailCommentCell>(), [this](kit::GestureRecognizer&) { onUserHeaderClick(); }));
  userImage_->addGestureRecognizer(tap);
  userNameLabel_ = vzfeed::label(content, {}, 15, 0xFF4770);
  userNameLabel_->setBackgroundColor(kit::Color::clearColor());
  timeLabel_ = vzfeed::label(content, {}, 11, 0x999999);
  timeLabel_->setTextAlignment(kit::TextAlignment::Left);
  contentLabel_ = vzfeed::label(content, {}, 14, 0x666666);
  contentLabel_->setNumberOfLines(0);
  contentLabel_->setTextAlignment(kit::TextAlignment::Left);
  commentView_ = vzfeed::child<kit::View>(content);
  commentView_->setBackgroundColor(kit::Color::clearColor());
  // The mark is 90 points wide: the text takes 0 to 70 and the icon 75 to 90.
  commentLabel_ = vzfeed::label(commentView_, {0, 0, 70, 15}, 14, 0x999999);
  commentLabel_->setTextAlignment(kit::TextAlignment::Right);
  commentLabel_->setText("回复");
  commentIamge_ = vzfeed::child<kit::ImageView>(commentView_, {90 - 15, 2, 15, 13});
  commentIamge_->setImage(resourceImage("3tagDetailCommentIcon@2x", "png"));
}

void VZDetailCommentCell::setCellItem(const std::shared_ptr<VZNewCommentItem>& comment) {
  // A null comment leaves the row exactly as it was, including the item that the portrait tap
  // reports.
  if (!comment) return;
  postCommentItem_ = comment;
  const auto& user = comment->user_info;
  // Without a user there is no address to load, and the default portrait is passed along as the
  // placeholder.
  imageWithUrlStr(userImage_, user ? user->getUserImageURLWithSize(150) : std::nullopt,
                  resourceImage("3tagBaseHeader@2x", "png"));
  userNameLabel_->setText(user ? user->user_nick().value_or("") : "");
  const auto& info = comment->comment_info;
  // A comment without a time does not touch the label, so clearing it in prepareForReuse is what
  // keeps the previous row's time from showing.
  if (info && VZStringUtil::shareInstance()->isNONil(info->update_time))
    timeLabel_->setText(VZTimeParser::shareInstance()->parserTime(info->update_time));
  contentLabel_->setText(commentText(*comment));
  // The content label's height depends on its text, so new text needs a new layout pass.
  setNeedsLayout();
}

void VZDetailCommentCell::onUserHeaderClick() {
  if (auto d = delegate()) d->onDetailBottomBtnClick(postCommentItem_);
}

// Clears only what is visible. The item and the root flag stay until their setters are called
// again.
void VZDetailCommentCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  userImage_->setImage(nullptr);
  userNameLabel_->setText("");
  timeLabel_->setText("");
  contentLabel_->setText("");
}

void VZDetailCommentCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double w = bounds().size.width, s = kit::Screen::main().bounds().size.width;
  lineView_->setFrame({15, 0, w - 15, 1});
  auto line = resourceImage("3tagbaseLine@2x", "png");
  lineView_->setImage(line ? line->resizableImageWithCapInsets({0, 0, 0, 0}, kit::ImageResizingMode::Stretch)
                           : nullptr);
  userImage_->setFrame({15, 13, 32, 32});
  // Half of the 32-point side makes the portrait a circle, together with the clipping switched on
  // in initWithStyle.
  userImage_->layer()->setCornerRadius(16);
  userNameLabel_->setFrame({53, 13, 190, 16});
  timeLabel_->setFrame({53, 35, 80, 10});
  commentView_->setHidden(!isRoot_);
  commentView_->setFrame({w - 15 - 90, 13, 90, 15});
  const double cw = s - 30 - 32 - 5;
  contentLabel_->setFrame({53, 55, cw, textHeight(contentLabel_->text(), cw)});
}
