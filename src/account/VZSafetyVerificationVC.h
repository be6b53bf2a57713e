#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "account/VZGetVerCodeViewDelegate.h"
#include "account/VZSafetyVerificationVCDelegate.h"
#include "kit/Forward.h"
#include "service/session/VZSessionNotifications.h"
#include "ui/base/VZBaseVC.h"

class VZCodeRequestFlow;
class VZGetVerCodeView;
class VZSnsModel;

// The security check ("安全验证") that proves the user holds `phoneNumber` by an SMS or voice
// code. `safetyType` 0: the account has no bound number (a number owned by another account
// switches to it); 1: not the usual number; 2: the number is the login itself. Presented
// modally; it closes by dismissing.
class VZSafetyVerificationVC : public VZBaseVC, public VZGetVerCodeViewDelegate {
 public:
  static constexpr const char* kNotificationRemove = vzsession::kUserMessagesRemoved;
  static constexpr const char* kCleanPost = vzsession::kCleanPost;

  void createModel() override;
  void viewDidLoad() override;
  void goBack() override;

  void setSafetyType(int64_t type) { safetyType_ = type; }
  std::shared_ptr<VZSafetyVerificationVCDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZSafetyVerificationVCDelegate> d) { delegate_ = std::move(d); }
  const std::string& phoneNumber() const { return phoneNumber_; }
  void setPhoneNumber(std::string number) { phoneNumber_ = std::move(number); }
  const std::shared_ptr<VZSnsModel>& snsModel() const { return snsModel_; }
  void setSnsModel(std::shared_ptr<VZSnsModel> model) { snsModel_ = std::move(model); }
  const std::shared_ptr<kit::ScrollView>& contentScrollView() const { return contentScrollView_; }
  const std::shared_ptr<kit::Label>& hintLabel() const { return hintLabel_; }
  const std::shared_ptr<VZGetVerCodeView>& getVerCodeView() const { return getVerCodeView_; }
  // The code request, its countdown timer and its image-code dialog.
  const std::shared_ptr<VZCodeRequestFlow>& codeFlow() const { return codeFlow_; }

  void clickGetVerifiCodeWithType(int64_t kind) override;
  void clickVerifiButtonWith(const std::string& code) override;

  void withBindStatusGo();
  void loginOutAll();
  void quicklyLogin();
  void verifitySuccess();

 private:
  void loggedIn(const nlohmann::json& response);
  void showFailure(const std::optional<kit::Error>& error, const nlohmann::json& response);
  bool isVisibleScreen();

  int64_t safetyType_ = 0;
  std::weak_ptr<VZSafetyVerificationVCDelegate> delegate_;
  std::string phoneNumber_;
  std::string bind_status_;
  std::shared_ptr<VZSnsModel> snsModel_;
  std::shared_ptr<kit::ScrollView> contentScrollView_;
  std::shared_ptr<kit::Label> hintLabel_;
  std::shared_ptr<VZGetVerCodeView> getVerCodeView_;
  std::shared_ptr<VZCodeRequestFlow> codeFlow_;
};
