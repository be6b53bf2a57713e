#pragma once

#include <memory>

#include "kit/lists/TableViewCell.h"
#include "people/VZUserFansCellDelegate.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit
class VZFansItem;

// The user row of the fans, follow and likers lists: round avatar, the nick cut to 12
// characters, a role badge (nailer or shopkeeper) and the post and fans counts. 70 high.
class VZUserFansCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  // Nothing does nothing.
  void setFansItem(const std::shared_ptr<VZFansItem>& item);
  void layoutSubviews() override;
  void onHeaderTap();

  std::shared_ptr<VZUserFansCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZUserFansCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZFansItem>& fansItem() const { return fansItem_; }
  const std::shared_ptr<kit::ImageView>& headerImageView() const { return headerImageView_; }
  const std::shared_ptr<kit::ImageView>& roleImageView() const { return roleImageView_; }
  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::Label>& countLabel() const { return countLabel_; }

 private:
  std::weak_ptr<VZUserFansCellDelegate> delegate_;
  std::shared_ptr<VZFansItem> fansItem_;
  std::shared_ptr<kit::ImageView> headerImageView_, roleImageView_;
  std::shared_ptr<kit::Label> nameLabel_, countLabel_;
  std::shared_ptr<kit::View> lineView_;
};
