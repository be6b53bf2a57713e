#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "people/VZUserMessageCell.h"

class VZUserCommentItem;
class VZUserInfoItem;

// Told of a tap on the liker's avatar.
class VZUserLikeDelegate {
 public:
  virtual ~VZUserLikeDelegate() = default;
  virtual void pushUserCenter(const std::shared_ptr<VZUserInfoItem>& user) { (void)user; }
};

// A like of one of the user's posts, 85 points high: the liker's avatar and nick, how long ago,
// "喜欢了你的照片" and the post's thumbnail.
class VZUserLikeCell : public VZUserMessageCell {
 public:
  static constexpr double kHeight = 85;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void prepareForReuse() override;
  // Nothing does nothing.
  void setCellItem(const std::shared_ptr<VZUserCommentItem>& item);
  void layoutSubviews() override;
  void userHeaderTap();

  std::shared_ptr<VZUserLikeDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZUserLikeDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZUserCommentItem>& commentItem() const { return commentItem_; }
  const std::shared_ptr<VZUserInfoItem>& userItem() const { return userItem_; }
  const std::shared_ptr<kit::ImageView>& postImage() const { return postImage_; }

 private:
  std::weak_ptr<VZUserLikeDelegate> delegate_;
  std::shared_ptr<VZUserCommentItem> commentItem_;
  std::shared_ptr<VZUserInfoItem> userItem_;
  std::shared_ptr<kit::ImageView> postImage_;
};
