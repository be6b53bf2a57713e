#include "ui/routes/VZMeRoutes.h"

#include "me/VZPersonialInfoController.h"

std::shared_ptr<kit::ViewController> VZRoutes::meSettings() {
  return nullptr;
}

std::shared_ptr<kit::ViewController> VZRoutes::profileEditor(const std::shared_ptr<VZUserInfoItem>&) {
  auto page = kit::make<VZPersonialInfoController>();
  page->initWithShowBackButton(true);
  page->setType(1);
  return page;
}
