#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"

// The technician certification screens other areas open (src/certify/VZCertifyRoutes.cpp).
namespace VZRoutes {
// The application to work as a nail technician of a shop, by the shop's id and name.
std::shared_ptr<kit::ViewController> approveNailer(const std::string& storeId,
                                                   const std::optional<std::string>& storeName);
}  // namespace VZRoutes
