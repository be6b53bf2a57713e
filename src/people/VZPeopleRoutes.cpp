#include "ui/routes/VZPeopleRoutes.h"

#include "kit/core/Make.h"
#include "lq/Convert.h"
#include "people/VZMyFollowVC.h"
#include "people/VZOtherNewestViewController.h"
#include "people/VZUserMessageListVC.h"
#include "service/records/VZUserInfoItem.h"

std::shared_ptr<kit::ViewController> VZRoutes::userPage(const std::string& userIdText) {
  auto user = kit::make<VZUserInfoItem>();
  user->user_id = lq::convert::integerValue(userIdText);
  return userPage(user);
}

std::shared_ptr<kit::ViewController> VZRoutes::userPage(const std::shared_ptr<VZUserInfoItem>& user) {
  auto page = kit::make<VZOtherNewestViewController>();
  page->initWithShowBackButton(true);
  page->setOtherUserInforItem(user);
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::messageList() {
  auto vc = kit::make<VZUserMessageListVC>();
  vc->initWithShowBackButton(true);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::myFollow(const std::vector<std::shared_ptr<VZFeedItem>>& cached) {
  auto follow = kit::make<VZMyFollowVC>();
  follow->initWithShowBackButton(true, true, true);
  follow->setLocalArray(cached);
  return follow;
}
