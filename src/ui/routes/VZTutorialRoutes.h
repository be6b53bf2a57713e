#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"

// The tutorial screens other areas open (src/tutorial/VZTutorialRoutes.cpp).
namespace VZRoutes {
// The tutorial (image-text post) page of a post id; by default leaving it shows the tab bar
// again.
std::shared_ptr<kit::ViewController> tutorial(const std::optional<std::string>& jumpId, bool showsTabBar = true);
// The list of courses.
std::shared_ptr<kit::ViewController> courses();
}  // namespace VZRoutes
