/*
 * Builds, fills, measures and lays out the cell of one comment floor. initWithStyle creates the
 * fixed views once, fillCellWith stores the comment and makes one label per reply, and
 * layoutSubviews later places everything from that stored comment. The static rowHeight repeats
 * the layout's arithmetic without needing a cell, so a spacing changed in one must be changed in
 * the other. Taps go to the weakly held delegate together with the stored comment.
 */
#include "post/VZCommentFirstLevelCell.h"

#include <cfloat>

#include "feed/VZFeedViews.h"
#include "foundation/UIColor+Hex.h"
#include "foundation/UIImage+Extend.h"
#include "foundation/UIImageView+WebImage.h"
#include "foundation/VZStringUtil.h"
#include "foundation/VZTimeParser.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/views/TapGestureRecognizer.h"
#include "post/VZCommentChildrenItem.h"
#include "post/VZCommentInfoItem.h"
#include "post/VZNewCommentItem.h"
#include "post/VZPostCommentItem.h"
#include "service/VZUserInfoItem.h"

namespace {

double textHeight(const std::string& text, double width) {
  // The height is unbounded, so wrapped text is measured in full. The 14-point font must match the
  // one set on the content and reply labels, or their frames would not fit the text.
  return VZStringUtil::getSizeWith(text, vzfeed::appFont(14), {width, DBL_MAX}).height;
}

// The rows of a three-column grid of 61-point pictures, and the 10 points under them.
double pictureRows(size_t count) {
  // Without pictures the 10-point gap goes too; two rows give 2 × 61 + 10 = 132.
  if (count == 0) return 0;
  return static_cast<double>(VZStringUtil::getHangNumberWith(static_cast<int64_t>(count))) * 61 + 10;
}

// An unset list counts as empty, so loops bounded by this size never dereference it.
template <class List>
size_t sizeOf(const std::optional<List>& list) {
  return list ? list->size() : 0;
}

std::string nick(const std::shared_ptr<VZUserInfoItem>& user) {
  return user ? user->user_nick().value_or("") : "";
}

}  // namespace

// A comment without comment_info counts as deleted, which lets code past this check dereference
// comment_info freely.
bool VZCommentFirstLevelCell::isVisible(const VZNewCommentItem& comment) {
  return comment.comment_info && comment.comment_info->comment_status == 0;
}

// The caller must ensure that comment_info and its children are set and that index is in range;
// the loops here do so by stopping at sizeOf(children). A null reply gives an empty string, and
// missing nicks or text become empty parts.
std::string VZCommentFirstLevelCell::replyText(const VZNewCommentItem& comment, size_t index) {
  const auto& reply = (*comment.comment_info->children)[index];
  if (!reply) return "";
  const std::string text = reply->comment_info ? reply->comment_info->comment_content.value_or("") : "";
  return nick(reply->user_info) + "回复" + nick(reply->discuss_user_info) + " ：" + text;
}

double VZCommentFirstLevelCell::rowHeight(const std::shared_ptr<VZNewCommentItem>& comment, double width) {
  // A null comment gets the deleted floor's height of 112, which holds the panel ending at 60 + 30
  // = 90.
  if (!comment || !isVisible(*comment)) return 93 + 19;
  const auto& info = *comment->comment_info;
  // With a text 20 high, no pictures and no replies, h is 60 + 20 + 10 = 90 and the row is 109.
  // One reply 17 high without pictures adds 17 + 20 + 15 = 52, making the row 161.
  double h = 60 + textHeight(info.comment_content.value_or(""), width - 75) + 10 + pictureRows(sizeOf(info.image_list));
  for (size_t i = 0; i < sizeOf(info.children); ++i) {
    const auto& reply = (*info.children)[i];
    h += textHeight(replyText(*comment, i), width - 80) + 20;
    // A null reply still takes up space, as it has an empty label in the cell; it counts as having
    // no pictures.
    const size_t pictures = reply && reply->comment_info ? sizeOf(reply->comment_info->image_list) : 0;
    h += pictures > 0 ? pictureRows(pictures) : 15;
  }
  return h + 19;
}

void VZCommentFirstLevelCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const auto& content = contentView();
  fengeImageView_ = vzfeed::child<kit::ImageView>(content);
  headerImageView_ = vzfeed::child<kit::ImageView>(content);
  headerImageView_->setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The callback is tied to a weak reference, so the recogniser held by the cell's own view does
  // not keep the cell alive.
  tap->initWithTarget(
      this, kit::guard(weakSelf<VZCommentFirstLevelCell>(), [this](kit::GestureRecognizer&) { headerTap(); }));
  headerImageView_->addGestureRecognizer(tap);
  nameLabel_ = vzfeed::child<kit::Label>(content);
  nameLabel_->setFont(vzfeed::appFont(14));
  nameLabel_->setTextColor(colorWithHex(0xFF4770));
  floorAndTimeLabel_ = vzfeed::child<kit::Label>(content);
  floorAndTimeLabel_->setFont(vzfeed::appFont(11));
  floorAndTimeLabel_->setTextColor(colorWithHex(0x999999));
  contentOfCommentLabel_ = vzfeed::child<kit::Label>(content);
  contentOfCommentLabel_->setFont(vzfeed::appFont(14));
  contentOfCommentLabel_->setTextColor(colorWithHex(0x333333));
  contentOfCommentLabel_->setNumberOfLines(0);
  reportButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  reportButton_->titleLabel()->setFont(vzfeed::appFont(12));
  reportButton_->setTitleColor(colorWithHex(0x999999), kit::ControlStateNormal);
  reportButton_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZCommentFirstLevelCell>(), [this] { reportAction(); })),
      kit::ControlEventTouchUpInside);
  content->addSubview(reportButton_);
  deleBackView_ = vzfeed::strip(content, {}, 0xF2F2F2);
  // Stays hidden until fillCellWith meets a deleted floor.
  deleBackView_->setHidden(true);
  deleteLabel_ = vzfeed::child<kit::Label>(deleBackView_);
  deleteLabel_->setFont(vzfeed::appFont(13));
  deleteLabel_->setTextColor(colorWithHex(0x999999));
}

void VZCommentFirstLevelCell::fillCellWith(const std::shared_ptr<VZNewCommentItem>& comment) {
  commItem_ = comment;
  if (!comment) return;
  const auto& user = comment->user_info;
  imageWithUrlStr(headerImageView_, user ? user->getUserImageURLWithSize(75) : std::nullopt,
                  resourceImage("3tagBaseHeader@2x", "png"));
  // Without a nick the label is left untouched, so a reused cell relies on prepareForReuse having
  // emptied it.
  if (user && VZStringUtil::shareInstance()->isNONil(user->user_nick())) nameLabel_->setText(*user->user_nick());
  const auto& info = comment->comment_info;
  // Position 3 gives "3楼 " before the time; an unset position leaves just "楼 ".
  const std::string floor = info && info->position ? std::to_string(*info->position) : "";
  floorAndTimeLabel_->setText(floor + "楼 " +
                              VZTimeParser::shareInstance()->parserTime(info ? info->update_time : std::nullopt));
  fengeImageView_->setImage(resourceImage("3tagbaseLine@2x", "png"));
  // The content view holds these labels as well, so they must be taken out of it before the list
  // is cleared, or the previous floor's replies would stay on screen.
  for (const auto& l : replyLabels_) l->removeFromSuperview();
  replyLabels_.clear();
  if (isVisible(*comment)) {
    deleBackView_->setHidden(true);
    reportButton_->setTitle("举报", kit::ControlStateNormal);
    contentOfCommentLabel_->setText(info->comment_content.value_or(""));
    // Each child gets a label, even a null one, so that a label's index equals its reply's index;
    // layoutSubviews and replyTap depend on this.
    for (size_t i = 0; i < sizeOf(info->children); ++i) {
      auto l = vzfeed::child<kit::Label>(contentView());
      l->setFont(vzfeed::appFont(14));
      l->setTextColor(colorWithHex(0x666666));
      l->setNumberOfLines(0);
      l->setText(replyText(*comment, i));
      l->setUserInteractionEnabled(true);
      auto tap = kit::make<kit::TapGestureRecognizer>();
      // The index is captured by value, so each label reports its own reply after the loop has
      // ended.
      tap->initWithTarget(this, kit::guard(weakSelf<VZCommentFirstLevelCell>(),
                                           [this, i](kit::GestureRecognizer&) { replyTap(static_cast<int64_t>(i)); }));
      l->addGestureRecognizer(tap);
      replyLabels_.push_back(l);
    }
  } else {
    deleBackView_->setHidden(false);
    deleteLabel_->setText("该楼内容已被删除!");
    contentOfCommentLabel_->setText("");
  }
  // Frames depend on the text and the number of replies, so new content needs a new layout pass.
  setNeedsLayout();
}

// Clears what fillCellWith may skip or load late. The reply labels and the stored comment stay
// until the next fill replaces them.
void VZCommentFirstLevelCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  headerImageView_->setImage(nullptr);
  nameLabel_->setText("");
  floorAndTimeLabel_->setText("");
  contentOfCommentLabel_->setText("");
  reportButton_->setTitle(std::nullopt, kit::ControlStateNormal);
}

void VZCommentFirstLevelCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double w = bounds().size.width;
  fengeImageView_->setFrame({15, 0, w - 15, 0.5});
  headerImageView_->setFrame({15, 15, 36, 36});
  headerImageView_->layer()->setCornerRadius(18);
  headerImageView_->setClipsToBounds(true);
  nameLabel_->setFrame({61, 15, w - 140, 18});
  floorAndTimeLabel_->setFrame({61, 36, w - 140, 14});
  reportButton_->setFrame({w - 60, 15, 45, 20});
  // Must come before comment_info is dereferenced below; a deleted floor has no text or replies to
  // place.
  if (!commItem_ || !isVisible(*commItem_)) {
    deleBackView_->setFrame({61, 60, w - 76, 30});
    deleteLabel_->setFrame({10, 5, w - 96, 20});
    return;
  }
  const auto& info = *commItem_->comment_info;
  const double th = textHeight(info.comment_content.value_or(""), w - 75);
  contentOfCommentLabel_->setFrame({61, 60, w - 75, th});
  // y is the bottom of what has been placed so far. With a text 20 high and no pictures it starts
  // at 90, the first reply sits at 100, and a reply 17 high moves y to 142; adding 19 gives the
  // 161 of rowHeight.
  double y = 60 + th + 10 + pictureRows(sizeOf(info.image_list));
  for (size_t i = 0; i < replyLabels_.size(); ++i) {
    const double rh = textHeight(replyLabels_[i]->text(), w - 80);
    replyLabels_[i]->setFrame({65, y + 10, w - 80, rh});
    // Relies on the children list not having shrunk since fillCellWith made the labels.
    const auto& reply = (*info.children)[i];
    const size_t pictures = reply && reply->comment_info ? sizeOf(reply->comment_info->image_list) : 0;
    y += rh + 20 + (pictures > 0 ? pictureRows(pictures) : 15);
  }
}

void VZCommentFirstLevelCell::headerTap() {
  // Locking keeps the delegate alive during the call; when it is unset or gone, the tap is
  // dropped.
  if (auto d = delegate()) d->commentCellHeaderTapWithCommentItem(commItem_);
}

void VZCommentFirstLevelCell::reportAction() {
  if (auto d = delegate()) d->reportOfCommentFirstLevelWithCommentItem(commItem_);
}

void VZCommentFirstLevelCell::replyTap(int64_t index) {
  // Passes the position in children, so the delegate can tell which reply was tapped.
  if (auto d = delegate()) d->replySecondaryCommentWithCommentItem(commItem_, index);
}
