/*
 * Builds the two evaluation screens and returns them as plain view controllers, with their inputs
 * set and not yet shown, so callers need not know the concrete classes.
 */
#include "ui/routes/VZEvaluationRoutes.h"

#include "evaluation/VZEditEvaluateController.h"
#include "evaluation/VZEvalutionVC.h"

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

std::shared_ptr<kit::ViewController> VZRoutes::evaluationList(int64_t evalutionType, const std::string& itemId) {
  auto vc = kit::make<VZEvalutionVC>();
  vc->initWithShowBackButton(true);
  vc->setEvalutionType(evalutionType);
  // The item id goes in twice, as the key word and as the item id.
  vc->setKeyWord(itemId);
  vc->setItem_id(itemId);
  return vc;
}
