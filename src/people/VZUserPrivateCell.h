#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "people/VZUserMessageCell.h"

class VZUserCommentItem;
class VZUserInfoItem;

// Told of a tap on the writer's avatar.
class VZUserPrivateCellDelegate {
 public:
  virtual ~VZUserPrivateCellDelegate() = default;
  virtual void onPrivateCellHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) { (void)user; }
};

// A private message: the writer's avatar and nick, how long ago, and the message, as high as
// the message needs.
class VZUserPrivateCell : public VZUserMessageCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  // Nothing does nothing.
  void setCellItem(const std::shared_ptr<VZUserCommentItem>& item);
  void layoutSubviews() override;
  void onUserHeaderClick();
  static double getCellHeightWithItem(const std::shared_ptr<VZUserCommentItem>& item);

  std::shared_ptr<VZUserPrivateCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZUserPrivateCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZUserCommentItem>& postCommentItem() const { return postCommentItem_; }
  const std::shared_ptr<VZUserInfoItem>& userItem() const { return userItem_; }

 private:
  std::weak_ptr<VZUserPrivateCellDelegate> delegate_;
  std::shared_ptr<VZUserCommentItem> postCommentItem_;
  std::shared_ptr<VZUserInfoItem> userItem_;
};
