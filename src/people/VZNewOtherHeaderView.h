#pragma once

#include <memory>

#include "ui/people/VZUserHeaderView.h"

class VZUserInfoItem;

// What another user's page hears of its header's taps.
class VZNewOtherHeaderViewDelegate {
 public:
  virtual ~VZNewOtherHeaderViewDelegate() = default;
  virtual void clickHeaderImageView() {}
  virtual void clickLikedButton() {}
  virtual void clickFansButton() {}
  virtual void clickFellowButton() {}
  virtual void clickPostMessageButton() {}
  virtual void clickFellowOtherButton() {}
};

// The top of another user's page: on a white panel W × 263 a cover picture (W × 213, the middle
// band of a square picture under a light black veil), the round avatar, the nick with its role
// badges centred as one line, the account number "甲ID", the message and follow buttons (hidden
// until the page shows them) and the three counts "喜欢", "粉丝" and "关注". `addSHopView` adds
// the user's shop block 10 points below the panel. The page fills the elements.
class VZNewOtherHeaderView : public VZUserHeaderView {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  // Places the nick (at most W − 110 wide) and the badges of the user's role as one centred
  // line; a role other than 0, 1 and 2 leaves both as they were.
  void addPersonIdentityViewWithInfo(const std::shared_ptr<VZUserInfoItem>& user);
  // Adds the shop block once.
  void addSHopView();

  std::shared_ptr<VZNewOtherHeaderViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZNewOtherHeaderViewDelegate> d) { delegate_ = std::move(d); }

  const std::shared_ptr<kit::View>& headerBackView() const { return headerBackView_; }
  const std::shared_ptr<kit::ImageView>& backImageView() const { return backImageView_; }
  const std::shared_ptr<kit::Button>& postMessageButton() const { return postMessageButton_; }
  const std::shared_ptr<kit::Button>& fellowOtherButton() const { return fellowOtherButton_; }
  // Null until `addSHopView`.
  const std::shared_ptr<kit::View>& shopBackView() const { return shopBackView_; }
  const std::shared_ptr<kit::ImageView>& shopImageView() const { return shopImageView_; }
  const std::shared_ptr<kit::Label>& shopNameLabel() const { return shopNameLabel_; }
  const std::shared_ptr<kit::Label>& shopAddressLabel() const { return shopAddressLabel_; }

 private:
  void setUpViewWithFrame(const kit::Rect& frame);

  std::weak_ptr<VZNewOtherHeaderViewDelegate> delegate_;
  std::shared_ptr<kit::View> headerBackView_, shopBackView_;
  std::shared_ptr<kit::ImageView> backImageView_, shopImageView_;
  std::shared_ptr<kit::Label> shopNameLabel_, shopAddressLabel_;
  std::shared_ptr<kit::Button> postMessageButton_, fellowOtherButton_;
};
