/*
 * Builds the account screens and hands them out as plain view controllers. Registration,
 * activation and phone binding each come back as the root of a fresh navigation controller, ready
 * to be presented.
 */
#include "ui/routes/VZAccountRoutes.h"

#include "account/VZActViewController.h"
#include "account/VZBindingCountVC.h"
#include "account/VZRegistViewController.h"
#include "kit/screens/NavigationController.h"

std::shared_ptr<kit::ViewController> VZRoutes::registration() {
  auto reg = kit::make<VZRegistViewController>();
  reg->initWithShowBackButton(true);
  reg->setIsPresent(true);
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(reg);
  return nav;
}

std::shared_ptr<kit::ViewController> VZRoutes::activation() {
  auto act = kit::make<VZActViewController>();
  act->initWithShowBackButton(true);
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(act);
  return nav;
}

// Uses the same screen class as activation(); the binding flag is set before the view loads,
// because viewDidLoad() reads it for the title.
std::shared_ptr<kit::ViewController> VZRoutes::bindPhone() {
  auto act = kit::make<VZActViewController>();
  act->initWithShowBackButton(true);
  act->setIsBinding(true);
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(act);
  return nav;
}

// Returned without a navigation controller: the page's rows push and present through the one it is
// placed in, and do nothing without it.
std::shared_ptr<kit::ViewController> VZRoutes::accountPage() {
  auto page = kit::make<VZBindingCountVC>();
  page->initWithShowBackButton(true);
  return page;
}
