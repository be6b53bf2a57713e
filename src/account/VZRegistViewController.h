#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "account/RegSuccessed.h"
#include "account/VZLoginBaseController.h"
#include "account/registViewDelegate.h"
#include "kit/Forward.h"

class VZCodeRequestFlow;
class VZImageAuthCodeView;
class VZSetPasswordView;

// The phone registration page ("手机注册"): a mobile number, an SMS or voice code and a password;
// it registers, logs the new account in at once, fills the session and hands over to its owner
// (the registration container), which opens the profile step.
class VZRegistViewController : public VZLoginBaseController, public registViewDelegate {
 public:
  ~VZRegistViewController() override;
  // A page with a back button.
  void init() override;
  void viewDidLoad() override;
  void goBack() override;

  // True when it is presented modally (its way back dismisses instead of popping).
  bool isPresent() const { return isPresent_; }
  void setIsPresent(bool value) { isPresent_ = value; }
  std::shared_ptr<RegSuccessed> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<RegSuccessed> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZSetPasswordView>& setView() const { return setView_; }
  const std::shared_ptr<VZCodeRequestFlow>& codeFlow() const { return codeFlow_; }
  std::shared_ptr<kit::Timer> timer() const;
  int64_t timeNumber() const;
  int64_t codeType() const;
  std::shared_ptr<VZImageAuthCodeView> imageAuthCodeView() const;

  void getCodeButtonClickWith(int64_t kind) override;
  void registRightNow() override;
  bool clickProtocol() override;

  bool verifyPhoneNumber();
  void cancelKeyboard();
  void onLoginSuccess();
  void onUserFirstSuccess();

 private:
  void loginAnswered(const nlohmann::json& response, const std::string& phone, const std::string& password);
  void showFailure(const std::optional<kit::Error>& error, const nlohmann::json& response);
  // The presented registration flow: the container's, or this page's own presentation.
  std::shared_ptr<kit::ViewController> flowScreen();

  bool isPresent_ = false;
  std::weak_ptr<RegSuccessed> delegate_;
  std::shared_ptr<VZSetPasswordView> setView_;
  std::shared_ptr<VZCodeRequestFlow> codeFlow_;
};
