#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"
#include "search/results/searchUserCellDelegate.h"

class VZUserInfoItem;

// One 75-point row of the user results: portrait, nick with its role badge (and the verified
// badge of a verified shop keeper), id, post and fan counts, and the follow button, whose taps go
// to the delegate. Every fill sets every view from its user, so a reused row shows nothing of the
// row before.
class VZSearchUserCell : public kit::TableViewCell {
 public:
  static constexpr double kHeight = 75;
  static constexpr double kFollowY = 25, kFollowYBelowNick = 34;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void fillUserObject(const std::shared_ptr<VZUserInfoItem>& user);
  void followUser(kit::Button& button);

  // "发帖 …" / "粉丝 …": up to 10000 in full, above it in units of 10000 with two decimals.
  static std::string countText(const char* prefix, const std::optional<int64_t>& value);

  std::shared_ptr<searchUserCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<searchUserCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZUserInfoItem>& userInfo() const { return userInfo_; }
  const std::shared_ptr<kit::ImageView>& headView() const { return headView_; }
  // Made on first use.
  const std::shared_ptr<kit::ImageView>& identifyView();
  const std::shared_ptr<kit::ImageView>& approvedView();
  const std::shared_ptr<kit::Label>& userName() const { return userName_; }
  const std::shared_ptr<kit::Label>& fansNum() const { return fansNum_; }
  const std::shared_ptr<kit::Button>& followBtn() const { return followBtn_; }

 private:
  std::shared_ptr<VZUserInfoItem> userInfo_;
  std::weak_ptr<searchUserCellDelegate> delegate_;
  std::shared_ptr<kit::ImageView> headView_, identifyView_, approvedView_;
  std::shared_ptr<kit::Label> userName_, userID_, postNum_, fansNum_;
  std::shared_ptr<kit::Button> followBtn_;
};
