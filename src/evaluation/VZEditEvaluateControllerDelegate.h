#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

// What the evaluation page tells its delegate.
class VZEditEvaluateControllerDelegate {
 public:
  virtual ~VZEditEvaluateControllerDelegate() = default;
  // The end of a submission: 1 with {"order_Id": the order id}, or 0 with nothing.
  virtual void evalutionCallBackWithCode(int64_t code, const nlohmann::json* content) { (void)code, (void)content; }
};
