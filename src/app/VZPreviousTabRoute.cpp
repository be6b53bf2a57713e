/*
 * Selects the tab bar's old index again, raising a negative one to 0, and does nothing without a
 * root or a tab bar.
 */
#include "app/TesselTabBar.h"
#include "app/TesselTabBarController.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZMeRoutes.h"

void VZRoutes::selectPreviousTab() {
  auto root = std::dynamic_pointer_cast<TesselTabBarController>(rootTabBarController());
  if (root && root->tabBar())
    root->setSelectedIndex(static_cast<uint64_t>(std::max<int64_t>(0, root->tabBar()->oldSelectedIndex())));
}
