/*
 * Answers from the recorded root alone; the screen passed in plays no part.
 */
#include "app/UIViewController+TesselTabBarControllerSupport.h"

#include "app/TesselTabBarController.h"

std::shared_ptr<TesselTabBarController> tesselTabBarController(const kit::ViewController& vc) {
  (void)vc;
  return TesselTabBarController::root();
}
