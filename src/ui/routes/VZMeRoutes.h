#pragma once

#include <memory>

namespace kit {
class ViewController;
}  // namespace kit
class VZUserInfoItem;

// The pages of the Me area that other screens open. Null when a page cannot be made.
namespace VZRoutes {
// The settings page "个人设置", with a back button.
std::shared_ptr<kit::ViewController> meSettings();
// The signed-in user's profile page in edit mode, showing the record given.
std::shared_ptr<kit::ViewController> profileEditor(const std::shared_ptr<VZUserInfoItem>& user);
}  // namespace VZRoutes
