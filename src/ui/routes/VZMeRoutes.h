#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"

class VZUserInfoItem;

// The pages of the Me area that other screens open (src/me/VZMeRoutes.cpp). Null when a page
// cannot be made.
namespace VZRoutes {
// The profile page in completion mode after a registration or a first social login, with the
// nick name, picture address and gender filled in when given.
std::shared_ptr<kit::ViewController> profileCompletion(const std::optional<std::string>& nickName = std::nullopt,
                                                       const std::optional<std::string>& urlString = std::nullopt,
                                                       std::optional<int64_t> gender = std::nullopt);
// The settings page "个人设置", with a back button.
std::shared_ptr<kit::ViewController> meSettings();
// The signed-in user's profile page in edit mode, showing the record given.
std::shared_ptr<kit::ViewController> profileEditor(const std::shared_ptr<VZUserInfoItem>& user);
}  // namespace VZRoutes
