#include "share/VZSyncSettingVC.h"
#include "ui/routes/VZMeTargetsRoutes.h"

std::shared_ptr<kit::ViewController> VZRoutes::syncSettings() {
  auto page = kit::make<VZSyncSettingVC>();
  page->initWithShowBackButton(true);
  return page;
}
