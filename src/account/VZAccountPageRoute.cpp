/*
 * Builds the account page: a VZBindingCountVC initialised to show its back button.
 */
#include "account/VZBindingCountVC.h"
#include "ui/routes/VZAccountRoutes.h"

std::shared_ptr<kit::ViewController> VZRoutes::accountPage() {
  auto page = kit::make<VZBindingCountVC>();
  page->initWithShowBackButton(true);
  return page;
}
