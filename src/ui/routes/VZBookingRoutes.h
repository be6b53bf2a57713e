#pragma once

#include <memory>
#include <vector>

namespace kit {
class ViewController;
}  // namespace kit
class VZSubscribeListItem;

// The booking screens other areas open (src/booking/).
namespace VZRoutes {
// The list of the user's common service addresses.
std::shared_ptr<kit::ViewController> commonAddresses();
// The book-at-home page with the goods that can be booked at home, in the order given.
std::shared_ptr<kit::ViewController> subscribeToHome(const std::vector<std::shared_ptr<VZSubscribeListItem>>& goods);
// The at-home booking form (address, time, remarks), empty.
std::shared_ptr<kit::ViewController> orderToHomeInfo();
}  // namespace VZRoutes
