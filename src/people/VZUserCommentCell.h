#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "people/VZUserMessageCell.h"

class VZPostDetailItem;
class VZUserCommentItem;
class VZUserInfoItem;

// Told of taps in a comment row: the commenter's avatar or the post's thumbnail.
class VZUserCommentCellDelegate {
 public:
  virtual ~VZUserCommentCellDelegate() = default;
  virtual void onCommentUserHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) { (void)user; }
  virtual void onCommentImageClick(const std::shared_ptr<VZPostDetailItem>& post) { (void)post; }
};

// A comment on one of the user's posts: the commenter's avatar and nick, how long ago, the
// comment, and the post's thumbnail on the right. Its height grows with the comment.
class VZUserCommentCell : public VZUserMessageCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void fillUserCommentItem(const std::shared_ptr<VZUserCommentItem>& item);
  void layoutSubviews() override;
  void onUserHeaderClick();
  void onPostClcik();
  static double getCellHeightWithItem(const std::shared_ptr<VZUserCommentItem>& item);

  std::shared_ptr<VZUserCommentCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZUserCommentCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZUserCommentItem>& postCommentItem() const { return postCommentItem_; }
  const std::shared_ptr<kit::ImageView>& postImage() const { return postImage_; }

 private:
  std::weak_ptr<VZUserCommentCellDelegate> delegate_;
  std::shared_ptr<VZUserCommentItem> postCommentItem_;
  std::shared_ptr<kit::ImageView> postImage_;
};
