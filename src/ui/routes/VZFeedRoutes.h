#pragma once

#include <memory>
#include <string>

namespace kit {
class ViewController;
}  // namespace kit

// The feed screens other areas open (src/feed/VZFeedRoutes.cpp).
namespace VZRoutes {
// The page of the posts under a tag.
std::shared_ptr<kit::ViewController> tagPage(const std::string& tag);
}  // namespace VZRoutes
