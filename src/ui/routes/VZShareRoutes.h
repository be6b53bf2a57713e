#pragma once

#include <memory>

namespace kit {
class ViewController;
}  // namespace kit

// The share screens other areas open (src/share/).
namespace VZRoutes {
// The page of the switches that sync new posts to the social networks.
std::shared_ptr<kit::ViewController> syncSettings();
}  // namespace VZRoutes
