#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace kit {
class ViewController;
}  // namespace kit

// The group-deal screens other areas open (src/deal/VZDealRoutes.cpp).
namespace VZRoutes {
std::shared_ptr<kit::ViewController> voucher(std::optional<int64_t> couponsId);
}  // namespace VZRoutes
