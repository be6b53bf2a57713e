#include "people/VZOtherNewestViewController.h"

#include "service/VZUserInfoItem.h"

void VZOtherNewestViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  if (otherUserInforItem_ && otherUserInforItem_->user_nick()) setTitle(*otherUserInforItem_->user_nick());
}
