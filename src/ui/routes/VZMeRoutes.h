#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class ViewController;
}  // namespace kit

// The Me screens other areas open (src/me/VZMeRoutes.cpp).
namespace VZRoutes {
// The profile page in completion mode after a registration or a first social login, with the
// nick name, picture address and gender filled in when given.
std::shared_ptr<kit::ViewController> profileCompletion(const std::optional<std::string>& nickName = std::nullopt,
                                                       const std::optional<std::string>& urlString = std::nullopt,
                                                       std::optional<int64_t> gender = std::nullopt);
}  // namespace VZRoutes
