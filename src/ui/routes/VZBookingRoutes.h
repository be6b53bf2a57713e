#pragma once

#include <memory>
#include <vector>

#include "kit/Forward.h"

class VZCommonAddressItem;
class VZSelectCommonAddressVCDelegate;
class VZSubscribeListItem;

// The booking screens other areas open (src/booking/).
namespace VZRoutes {
// The list of the user's common service addresses.
std::shared_ptr<kit::ViewController> commonAddresses();
// The book-at-home page with the goods that can be booked at home, in the order given.
std::shared_ptr<kit::ViewController> subscribeToHome(const std::vector<std::shared_ptr<VZSubscribeListItem>>& goods);
// The at-home booking form (address, time, remarks), empty.
std::shared_ptr<kit::ViewController> orderToHomeInfo();
// The address chooser with the current address marked; a tap reports the address to the delegate.
std::shared_ptr<kit::ViewController> selectCommonAddress(const std::shared_ptr<VZCommonAddressItem>& current,
                                                         std::weak_ptr<VZSelectCommonAddressVCDelegate> delegate);
}  // namespace VZRoutes
