#pragma once

#include <memory>
#include <string>

namespace kit {
class ViewController;
}  // namespace kit
class seleectLocationDelegate;

// The screens of other areas that the settings, about and profile pages open; each is defined
// beside its screen. Null when it cannot be made.
namespace VZRoutes {
// The account page "我的账号" (account).
std::shared_ptr<kit::ViewController> accountPage();
// The list of the user's common service addresses (booking).
std::shared_ptr<kit::ViewController> commonAddresses();
// The invite-friends page.
std::shared_ptr<kit::ViewController> invite();
// The page of the switches that sync new posts to the social networks (share).
std::shared_ptr<kit::ViewController> syncSettings();
// The province, city and district chooser; its answers go to the delegate and to the calling
// screen (location).
std::shared_ptr<kit::ViewController> selectLocation(const std::shared_ptr<kit::ViewController>& callbackView,
                                                    std::weak_ptr<seleectLocationDelegate> delegate);
// Shows the guide slides again over the window (app).
void showGuide();
// The push token the application was given ("" when none).
std::string deviceToken();
}  // namespace VZRoutes
