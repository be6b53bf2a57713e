#include "evaluation/VZEvalutionVC.h"

#include "ui/routes/VZEvaluationRoutes.h"

void VZEvalutionVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("评价");
}

std::shared_ptr<kit::ViewController> VZRoutes::evaluations(uint64_t type, const std::string& keyWord,
                                                           const std::string& itemId) {
  auto vc = kit::make<VZEvalutionVC>();
  vc->initWithShowBackButton(true);
  vc->setEvalutionType(type);
  vc->setKeyWord(keyWord);
  vc->setItem_id(itemId);
  return vc;
}
