#include "ui/routes/VZEvaluationRoutes.h"

#include "evaluation/VZEditEvaluateController.h"

std::shared_ptr<kit::ViewController> VZRoutes::evaluation(const std::string& orderId, const std::string& storeName,
                                                          const std::string& storeLogo, int64_t type,
                                                          std::weak_ptr<VZEditEvaluateControllerDelegate> delegate) {
  auto vc = kit::make<VZEditEvaluateController>();
  vc->initWithShowBackButton(true);
  vc->setDelegate(std::move(delegate));
  vc->setStoreLogo(storeLogo);
  vc->setStoreName(storeName);
  vc->setOrder_id(orderId);
  vc->setType(type);
  return vc;
}
