#pragma once

#include <memory>

#include "kit/views/View.h"

namespace kit {
class Button;
class ImageView;
class Label;
}  // namespace kit
class VZUserInfoItem;

// What the Me page hears of its header's taps.
class VZMeHeaderViewDelegate {
 public:
  virtual ~VZMeHeaderViewDelegate() = default;
  virtual void clickHeaderImageView() {}
  virtual void clickLikedButton() {}
  virtual void clickFansButton() {}
  virtual void clickFellowButton() {}
};

// The Me page's list header, 237 high: over a clear top area of 186 points the avatar, the nick
// with the technician or shopkeeper badge (and the approval mark of a verified technician) centred
// as one group under it, and the account number; below, a white panel of the three counters
// "我喜欢的", "我的粉丝" and "我关注的".
class VZMeHeaderView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  // Fills the header from the profile; nothing changes nothing.
  void assigmentMeHeader(const std::shared_ptr<VZUserInfoItem>& user);

  std::shared_ptr<VZMeHeaderViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZMeHeaderViewDelegate> d) { delegate_ = std::move(d); }

  // The tap targets' actions.
  void headerTapGesture();
  void clickLike();
  void clickFans();
  void clickFellow();

  const std::shared_ptr<kit::ImageView>& headerImageView() const { return headerImageView_; }
  const std::shared_ptr<kit::View>& headerClearView() const { return headerClearView_; }
  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::Label>& lqNumberLabel() const { return lqNumberLabel_; }
  const std::shared_ptr<kit::ImageView>& nailerImageView() const { return nailerImageView_; }
  const std::shared_ptr<kit::ImageView>& shopKeeperImageView() const { return shopKeeperImageView_; }
  // Made the first time a verified technician is shown.
  const std::shared_ptr<kit::ImageView>& approveIamgeView() const { return approveIamgeView_; }
  const std::shared_ptr<kit::Button>& likedButton() const { return likedButton_; }
  const std::shared_ptr<kit::Button>& fansButton() const { return fansButton_; }
  const std::shared_ptr<kit::Button>& fellowButton() const { return fellowButton_; }
  const std::shared_ptr<kit::Label>& likNumberLabel() const { return likNumberLabel_; }
  const std::shared_ptr<kit::Label>& fansNumberLabel() const { return fansNumberLabel_; }
  const std::shared_ptr<kit::Label>& fellowNumberLabel() const { return fellowNumberLabel_; }

 private:
  void setUpViewWithFrame(const kit::Rect& frame);
  void placeNameAndBadges(const VZUserInfoItem& user);

  std::weak_ptr<VZMeHeaderViewDelegate> delegate_;
  std::shared_ptr<kit::ImageView> headerImageView_;
  std::shared_ptr<kit::View> headerClearView_;
  std::shared_ptr<kit::Label> nameLabel_, lqNumberLabel_;
  std::shared_ptr<kit::ImageView> nailerImageView_, shopKeeperImageView_, approveIamgeView_;
  std::shared_ptr<kit::Button> likedButton_, fansButton_, fellowButton_;
  std::shared_ptr<kit::Label> likNumberLabel_, fansNumberLabel_, fellowNumberLabel_;
};
