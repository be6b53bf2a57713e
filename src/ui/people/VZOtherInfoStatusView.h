#pragma once

#include <cstdint>
#include <memory>

#include "kit/views/View.h"

class VZUserInfoItem;

// The white band that tells a user's role on a profile page: the role badge with "您的身份" (own
// profile, type 0) or "Ta的身份", the approval line of an approved nail technician, and the true
// name and identity number of a user whose store type is 1. It sets its own height.
class VZOtherInfoStatusView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame, std::shared_ptr<VZUserInfoItem> user, int64_t type);

  const std::shared_ptr<VZUserInfoItem>& userItem() const { return userItem_; }
  int64_t type() const { return type_; }

  void showIdentifyImageView(const kit::ImagePtr& image);

 private:
  void setUpOtherStatusView();

  std::shared_ptr<VZUserInfoItem> userItem_;
  int64_t type_ = 0;
  std::shared_ptr<kit::View> approveImageView_;
};
