#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "account/VZGetVerCodeViewDelegate.h"
#include "kit/Forward.h"
#include "share/VZResultDelegate.h"
#include "ui/base/VZBaseVC.h"

class VScrollView;
class VZCodeRequestFlow;
class VZGetVerCodeView;
class VZImageAuthCodeView;
class VZSnsModel;

// The quick-login page ("快捷登录"): a mobile number, a one-time dynamic password by SMS (or a
// voice code) and a login with the two. A first login opens profile completion; any other closes
// the login flow. It takes the social model's delegate and answers none of its results.
class VZDynamicPasswordVC : public VZBaseVC, public VZGetVerCodeViewDelegate, public VZResultDelegate {
 public:
  ~VZDynamicPasswordVC() override;
  void createModel() override;
  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  void goBack() override;

  void clickGetVerifiCodeWithType(int64_t kind) override;
  void clickVerifiButtonWith(const std::string& code) override;
  bool clickProtocol() override;

  void onUserLoginOutSuccessed();
  void goEditView();
  void goBackAfterFinishedLogin();
  void completeUserFirstUpdate();

  const std::shared_ptr<VZGetVerCodeView>& getVerCodeView() const { return getVerCodeView_; }
  const std::shared_ptr<VScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<VZCodeRequestFlow>& codeFlow() const { return codeFlow_; }
  std::shared_ptr<kit::Timer> timer() const;
  int64_t timeNumber() const;
  int64_t codeType() const;
  std::shared_ptr<VZImageAuthCodeView> imageAuthCodeView() const;

 private:
  void loginAnswered(const nlohmann::json& response, const std::string& phone);

  std::shared_ptr<VZGetVerCodeView> getVerCodeView_;
  std::shared_ptr<VScrollView> scrollView_;
  std::shared_ptr<VZCodeRequestFlow> codeFlow_;
  std::shared_ptr<VZSnsModel> snsModel_;
};
