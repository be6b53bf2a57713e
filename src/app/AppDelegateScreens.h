#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {
class ViewController;
}
class VZSetPayPasswordVCDelegate;

// The screens that the application delegate's routing opens, made as their areas make them,
// and the pay model's answers. Null when a screen cannot be made.
struct AppDelegateScreens {
  // The five tab screens in tab order: Home, Pictures, publish, Find, Me.
  static std::vector<std::shared_ptr<kit::ViewController>> tabScreens();
  // The tutorial (image-text post) page of a post id; leaving it shows the tab bar again.
  static std::shared_ptr<kit::ViewController> tutorial(const std::string& jumpId);
  static std::shared_ptr<kit::ViewController> album(const std::string& collectId);
  // Another user's page; the id text is read as an integer (0 when it has no leading digits).
  static std::shared_ptr<kit::ViewController> userPage(const std::string& userIdText);
  static std::shared_ptr<kit::ViewController> messageList();
  // Setting a new pay password, shown modally, with the delegate given.
  static std::shared_ptr<kit::ViewController> setPayPassword(std::weak_ptr<VZSetPayPasswordVCDelegate> delegate);
  // Setting a security question, shown modally.
  static std::shared_ptr<kit::ViewController> setSecurityQuestion();
  // A pushed web page without the share button.
  static std::shared_ptr<kit::ViewController> webPage(const std::string& url);
  static std::shared_ptr<kit::ViewController> goods(const std::string& goodsID, const std::string& storeID);

  // The pay model's delegate (the screen that started the payment), when it answers.
  static void paySucceeded(int64_t payType);
  static void payFailed(const std::string& message);
};
