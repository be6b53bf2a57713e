#include "app/AppDelegateScreens.h"

#include "kit/ViewController.h"

std::vector<std::shared_ptr<kit::ViewController>> AppDelegateScreens::tabScreens() {
  std::vector<std::shared_ptr<kit::ViewController>> out;
  for (int i = 0; i < 5; ++i) {
    auto vc = kit::make<kit::ViewController>();
    vc->init();
    out.push_back(vc);
  }
  return out;
}

std::shared_ptr<kit::ViewController> AppDelegateScreens::tutorial(const std::string&) { return nullptr; }
std::shared_ptr<kit::ViewController> AppDelegateScreens::album(const std::string&) { return nullptr; }
std::shared_ptr<kit::ViewController> AppDelegateScreens::userPage(const std::string&) { return nullptr; }
std::shared_ptr<kit::ViewController> AppDelegateScreens::messageList() { return nullptr; }
std::shared_ptr<kit::ViewController> AppDelegateScreens::setPayPassword(std::weak_ptr<VZSetPayPasswordVCDelegate>) {
  return nullptr;
}
std::shared_ptr<kit::ViewController> AppDelegateScreens::setSecurityQuestion() { return nullptr; }
std::shared_ptr<kit::ViewController> AppDelegateScreens::webPage(const std::string&) { return nullptr; }
std::shared_ptr<kit::ViewController> AppDelegateScreens::goods(const std::string&, const std::string&) {
  return nullptr;
}
void AppDelegateScreens::paySucceeded(int64_t) {}
void AppDelegateScreens::payFailed(const std::string&) {}
