#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"
#include "ui/lists/VZUserFansCellDelegate.h"

class VZFansItem;

// The user row of the fans, follow and likers lists: the round avatar (centred vertically), the
// nick cut to 12 characters with the role badge 6 points after it, and under them "发帖" and
// "粉丝" with the post and fan counts, over a hairline. A tap on the avatar goes to the delegate.
class VZUserFansCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  // A list's row under the identifier, reused or made with the default style, without a selection
  // style, filled with the item.
  static std::shared_ptr<VZUserFansCell> rowOf(kit::TableView& table, const std::string& identifier,
                                               const std::shared_ptr<VZFansItem>& item);
  // Nothing does nothing.
  void setFansItem(const std::shared_ptr<VZFansItem>& item);
  void layoutSubviews() override;
  void prepareForReuse() override;
  void onUserHeaderClick();

  std::shared_ptr<VZUserFansCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZUserFansCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZFansItem>& item() const { return item_; }
  const std::shared_ptr<kit::ImageView>& userHeader() const { return userHeader_; }
  const std::shared_ptr<kit::Label>& lblUserName() const { return lblUserName_; }
  const std::shared_ptr<kit::ImageView>& userIdentify() const { return userIdentify_; }
  const std::shared_ptr<kit::Label>& lblPost() const { return lblPost_; }
  const std::shared_ptr<kit::Label>& lblPostNum() const { return lblPostNum_; }
  const std::shared_ptr<kit::Label>& lblFollow() const { return lblFollow_; }
  const std::shared_ptr<kit::Label>& lblFollowNum() const { return lblFollowNum_; }
  const std::shared_ptr<kit::View>& lineView() const { return lineView_; }

 private:
  std::weak_ptr<VZUserFansCellDelegate> delegate_;
  std::shared_ptr<VZFansItem> item_;
  std::shared_ptr<kit::ImageView> userHeader_, userIdentify_;
  std::shared_ptr<kit::Label> lblUserName_, lblPost_, lblPostNum_, lblFollow_, lblFollowNum_;
  std::shared_ptr<kit::View> lineView_;
};
