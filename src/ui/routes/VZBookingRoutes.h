#pragma once

#include <memory>

namespace kit {
class ViewController;
}  // namespace kit

// The booking screens other areas open (src/booking/).
namespace VZRoutes {
// The list of the user's common service addresses.
std::shared_ptr<kit::ViewController> commonAddresses();
}  // namespace VZRoutes
