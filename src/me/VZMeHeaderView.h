#pragma once

#include <memory>

#include "ui/people/VZUserHeaderView.h"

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
class VZMeHeaderView : public VZUserHeaderView {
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

 private:
  void setUpViewWithFrame(const kit::Rect& frame);

  std::weak_ptr<VZMeHeaderViewDelegate> delegate_;
};
