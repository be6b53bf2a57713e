/*
 * Makes the people pages for callers that know only the routes and the base view controller type,
 * not the page classes. Each page is initialised first, then given its data, and returned without
 * being pushed, which is left to the caller.
 */
#include "ui/routes/VZPeopleRoutes.h"

#include "kit/core/Make.h"
#include "lq/Convert.h"
#include "people/VZMyFollowVC.h"
#include "people/VZOtherNewestViewController.h"
#include "people/VZUserFollowListVC.h"
#include "people/VZUserFollowListViewController.h"
#include "people/VZUserLikeVC.h"
#include "people/VZUserMessageListVC.h"
#include "service/records/VZUserInfoItem.h"

// For callers holding only an id as text: the user made here carries nothing but user_id, and the
// rest has to come from the profile the page loads.
std::shared_ptr<kit::ViewController> VZRoutes::userPage(const std::string& userIdText) {
  auto user = kit::make<VZUserInfoItem>();
  user->user_id = lq::convert::integerValue(userIdText);
  return userPage(user);
}

std::shared_ptr<kit::ViewController> VZRoutes::userPage(const std::shared_ptr<VZUserInfoItem>& user) {
  auto page = kit::make<VZOtherNewestViewController>();
  page->initWithShowBackButton(true);
  // The page keeps this same object, so the caller and the page share one user.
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

std::shared_ptr<kit::ViewController> VZRoutes::userFans(const std::shared_ptr<VZUserInfoItem>& user, bool isOther) {
  // Mind the near-identical class names: fans open VZUserFollowListVC, while follows open
  // VZUserFollowListViewController.
  auto vc = kit::make<VZUserFollowListVC>();
  vc->initWithShowBackButton(true, true, true);
  vc->setUserInfo(user);
  vc->setIsOther(isOther);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::userFollows(const std::shared_ptr<VZUserInfoItem>& user, bool isOther) {
  auto vc = kit::make<VZUserFollowListViewController>();
  vc->initWithShowBackButton(true);
  vc->setUserInfo(user);
  vc->setIsOther(isOther);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::userLikes(const std::shared_ptr<VZUserInfoItem>& user,
                                                         bool isOtherUser) {
  auto vc = kit::make<VZUserLikeVC>();
  vc->initWithShowBackButton(true);
  vc->setUserItem(user);
  vc->setIsOtherUser(isOtherUser);
  return vc;
}
