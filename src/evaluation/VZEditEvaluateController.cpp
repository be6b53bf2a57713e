#include "evaluation/VZEditEvaluateController.h"

#include <nlohmann/json.hpp>

void VZEditEvaluateController::submissionFinished(bool succeeded) {
  auto keep = self<VZEditEvaluateController>();
  auto d = delegate();
  if (!d) return;
  if (succeeded) {
    nlohmann::json content{{"order_Id", order_id_.value_or("")}};
    d->evalutionCallBackWithCode(1, &content);
  } else {
    d->evalutionCallBackWithCode(0, nullptr);
  }
}
