#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"

class VZEditEvaluateControllerDelegate;

// The evaluation screens other areas open (src/evaluation/VZEvaluationRoutes.cpp).
namespace VZRoutes {
// Writing an evaluation of an order (type 2: a group-deal order; 1: a booking); the delegate
// hears of the submission.
std::shared_ptr<kit::ViewController> evaluation(const std::string& orderId, const std::string& storeName,
                                                const std::string& storeLogo, int64_t type,
                                                std::weak_ptr<VZEditEvaluateControllerDelegate> delegate);
// The "用户评价" page of a shop (type 0), a goods (1) or a group deal (2), by the item's id.
std::shared_ptr<kit::ViewController> evaluationList(int64_t evalutionType, const std::string& itemId);
}  // namespace VZRoutes
