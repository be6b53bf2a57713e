#pragma once

#include <memory>

#include "kit/Forward.h"

// The share screens other areas open (src/share/).
namespace VZRoutes {
// The page of the switches that sync new posts to the social networks.
std::shared_ptr<kit::ViewController> syncSettings();
}  // namespace VZRoutes
