#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/lists/TableViewCell.h"
#include "post/VZCommentFirstLevelCellDelegate.h"

namespace kit {
class Button;
class ImageView;
class Label;
}  // namespace kit
class VZNewCommentItem;

// One floor of a post's comments: avatar, nick, floor number and time, the text, and the replies
// under it; a deleted floor shows its panel "该楼内容已被删除!" instead.
class VZCommentFirstLevelCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void fillCellWith(const std::shared_ptr<VZNewCommentItem>& comment);
  void prepareForReuse() override;
  void layoutSubviews() override;
  void headerTap();
  void reportAction();
  void replyTap(int64_t index);

  // Whether a floor is shown: its status printed as text is exactly "0".
  static bool isVisible(const VZNewCommentItem& comment);
  // The floor row-height rule in a table of width w: 93 + 19 for a deleted floor; else 60, the
  // text's height at w − 75 + 10, the picture rows, each reply's line at w − 80 + 20 and its
  // pictures (or 15), and 19.
  static double rowHeight(const std::shared_ptr<VZNewCommentItem>& comment, double width);
  // "<replier>回复<answered> ：<text>" of reply i.
  static std::string replyText(const VZNewCommentItem& comment, size_t index);

  std::shared_ptr<VZCommentFirstLevelCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZCommentFirstLevelCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZNewCommentItem>& commItem() const { return commItem_; }
  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::Label>& floorAndTimeLabel() const { return floorAndTimeLabel_; }
  const std::shared_ptr<kit::Label>& contentOfCommentLabel() const { return contentOfCommentLabel_; }
  const std::shared_ptr<kit::Label>& deleteLabel() const { return deleteLabel_; }
  const std::vector<std::shared_ptr<kit::Label>>& replyLabels() const { return replyLabels_; }

 private:
  std::weak_ptr<VZCommentFirstLevelCellDelegate> delegate_;
  std::shared_ptr<VZNewCommentItem> commItem_;
  std::shared_ptr<kit::ImageView> fengeImageView_, headerImageView_;
  std::shared_ptr<kit::Label> nameLabel_, floorAndTimeLabel_, contentOfCommentLabel_, deleteLabel_;
  std::shared_ptr<kit::Button> reportButton_;
  std::shared_ptr<kit::View> deleBackView_;
  std::vector<std::shared_ptr<kit::Label>> replyLabels_;
};
