#include "ui/routes/VZMeRoutes.h"

#include "me/VZPersonialInfoController.h"
#include "me/VZSettingVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::meSettings() {
  auto page = kit::make<VZSettingVC>();
  page->initWithShowBackButton(true);
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::profileEditor(const std::shared_ptr<VZUserInfoItem>& user) {
  auto page = kit::make<VZPersonialInfoController>();
  page->initWithShowBackButton(true);
  page->setUserInfor(user);
  page->setType(1);
  return page;
}
