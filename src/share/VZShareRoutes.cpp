/*
 * Creates the sync settings page with a back button and returns it unpresented.
 */
#include "ui/routes/VZShareRoutes.h"
#include "share/VZSyncSettingVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::syncSettings() {
  auto page = kit::make<VZSyncSettingVC>();
  page->initWithShowBackButton(true);
  return page;
}
