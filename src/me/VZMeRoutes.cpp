/*
 * Builds the Me area's pages for callers that see just a plain view controller; the same profile
 * controller serves both completion and editing, told apart by its type.
 */
#include "ui/routes/VZMeRoutes.h"

#include "me/VZPersonialInfoController.h"
#include "me/VZSettingVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::profileCompletion(const std::optional<std::string>& nickName,
                                                                 const std::optional<std::string>& urlString,
                                                                 std::optional<int64_t> gender) {
  auto profile = kit::make<VZPersonialInfoController>();
  profile->init();
  // A value that is absent is not passed on, so the controller keeps whatever its init has set for
  // it.
  if (nickName) profile->setNickName(nickName);
  if (urlString) profile->setUrlString(urlString);
  if (gender) profile->setGender(*gender);
  profile->setType(0);
  return profile;
}

std::shared_ptr<kit::ViewController> VZRoutes::meSettings() {
  auto page = kit::make<VZSettingVC>();
  page->initWithShowBackButton(true);
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::profileEditor(const std::shared_ptr<VZUserInfoItem>& user) {
  auto page = kit::make<VZPersonialInfoController>();
  page->initWithShowBackButton(true);
  page->setUserInfor(user);
  // Type 1 goes with an existing user, type 0 in profileCompletion with loose values.
  page->setType(1);
  return page;
}
