#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kit {
class ViewController;
}  // namespace kit
class VZEditEvaluateControllerDelegate;

// The evaluation screens other areas open (src/evaluation/VZEvaluationRoutes.cpp).
namespace VZRoutes {
// Writing an evaluation of an order (type 2: a group-deal order; 1: a booking); the delegate
// hears of the submission.
std::shared_ptr<kit::ViewController> evaluation(const std::string& orderId, const std::string& storeName,
                                                const std::string& storeLogo, int64_t type,
                                                std::weak_ptr<VZEditEvaluateControllerDelegate> delegate);
// The evaluations of a shop (type 0), a goods (1) or a group deal (2), by the item's id.
std::shared_ptr<kit::ViewController> evaluations(uint64_t type, const std::string& keyWord, const std::string& itemId);
}  // namespace VZRoutes
