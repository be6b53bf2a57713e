/*
 * Builds a bare page with the result title and no back button, ignoring the id.
 */
#include "ui/base/VZBaseVC.h"
#include "ui/routes/VZOrderRoutes.h"

std::shared_ptr<kit::ViewController> VZRoutes::bookingResult(const std::string& subscribeId) {
  (void)subscribeId;
  auto vc = kit::make<VZBaseVC>();
  vc->initWithShowBackButton(false);
  vc->setTitle("预约结果");
  return vc;
}
