#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "ui/people/VZRoleBadges.h"

// What the Me page's header and another user's header are made of alike: the round avatar with a
// clear tap target over it, the nick with the role badges after it, the account number, and the
// three counters (likes, fans, follows) as buttons with their numbers. Each header builds and
// places them its own way.
class VZUserHeaderView : public kit::View {
 public:
  const std::shared_ptr<kit::ImageView>& headerImageView() const { return headerImageView_; }
  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::Label>& lqNumberLabel() const { return lqNumberLabel_; }
  const std::shared_ptr<kit::ImageView>& nailerImageView() const { return badges_.nailer(); }
  const std::shared_ptr<kit::ImageView>& shopKeeperImageView() const { return badges_.shopKeeper(); }
  // Made the first time a verified technician is shown.
  const std::shared_ptr<kit::ImageView>& approveIamgeView() const { return badges_.approve(); }
  const std::shared_ptr<kit::Button>& likedButton() const { return likedButton_; }
  const std::shared_ptr<kit::Button>& fansButton() const { return fansButton_; }
  const std::shared_ptr<kit::Button>& fellowButton() const { return fellowButton_; }
  const std::shared_ptr<kit::Label>& likNumberLabel() const { return likNumberLabel_; }
  const std::shared_ptr<kit::Label>& fansNumberLabel() const { return fansNumberLabel_; }
  const std::shared_ptr<kit::Label>& fellowNumberLabel() const { return fellowNumberLabel_; }

 protected:
  std::shared_ptr<kit::ImageView> headerImageView_;
  std::shared_ptr<kit::View> headerClearView_;
  std::shared_ptr<kit::Label> nameLabel_, lqNumberLabel_;
  VZRoleBadges badges_;
  std::shared_ptr<kit::Button> likedButton_, fansButton_, fellowButton_;
  std::shared_ptr<kit::Label> likNumberLabel_, fansNumberLabel_, fellowNumberLabel_;
};
