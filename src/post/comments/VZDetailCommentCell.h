#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"
#include "post/comments/VZDetailCommentDelegate.h"

class VZNewCommentItem;

// A comment in a simple form: round portrait, nick and time, the text without blanks, and on a
// root comment the mark "回复".
class VZDetailCommentCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void setCellItem(const std::shared_ptr<VZNewCommentItem>& comment);
  void onUserHeaderClick();
  void prepareForReuse() override;
  void layoutSubviews() override;
  // The row's height: the text (blanks removed) within the screen width − 72 in font 14, + 74.
  static double getCellHeight(const std::shared_ptr<VZNewCommentItem>& comment, bool isDetail);

  std::shared_ptr<VZDetailCommentDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZDetailCommentDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZNewCommentItem>& postCommentItem() const { return postCommentItem_; }
  void setIsRoot(bool r) { isRoot_ = r, setNeedsLayout(); }
  const std::shared_ptr<kit::ImageView>& userImage() const { return userImage_; }
  const std::shared_ptr<kit::Label>& userNameLabel() const { return userNameLabel_; }
  const std::shared_ptr<kit::Label>& timeLabel() const { return timeLabel_; }
  const std::shared_ptr<kit::Label>& contentLabel() const { return contentLabel_; }

 private:
  std::weak_ptr<VZDetailCommentDelegate> delegate_;
  std::shared_ptr<VZNewCommentItem> postCommentItem_;
  bool isRoot_ = false;
  std::shared_ptr<kit::ImageView> lineView_, userImage_, commentIamge_;
  std::shared_ptr<kit::Label> userNameLabel_, timeLabel_, contentLabel_, commentLabel_;
  std::shared_ptr<kit::View> commentView_;
};
