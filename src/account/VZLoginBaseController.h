#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "account/VZShortcutDelegate.h"
#include "account/protocolSelectDelegate.h"
#include "share/VZResultDelegate.h"
#include "ui/base/VZBaseVC.h"

class VScrollView;
class VZProtocolView;
class VZShortcutVC;
class VZSnsModel;

// The base of the password login page and the two registration pages: the form's scroll view,
// the social quick-login row, the agreement page, the social-account logins of WeChat, QQ, Weibo
// and Facebook, and what follows a successful social login (the session, the IM token, the push
// binding, the notifications, or the first-login hook). The base never closes its own screen.
class VZLoginBaseController : public VZBaseVC,
                              public VZShortcutDelegate,
                              public protocolSelectDelegate,
                              public VZResultDelegate {
 public:
  void createModel() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // The social row, made on first use at the top of loginScroll.
  std::shared_ptr<VZShortcutVC> shortCut();
  void showProtocols() override;
  // Called in place of the success notifications when a social account logs in for the first
  // time: the object is the check answer (Weibo, QQ), the WeChat profile or the Facebook record.
  virtual void onThirdTypeFirstLogin(const nlohmann::json& object, int64_t site);

  // The row's buttons.
  void onWXLoginSelected() override;
  void onWBLoginSelected() override;
  void onQQZoneLoginSelected() override;
  void onFBLoginSelected() override;
  // The social model's results.
  bool onLoginInSuccess(int64_t site, const nlohmann::json& record) override;
  bool onLoginInFailed(int64_t site, const nlohmann::json& object) override;
  bool onGetUserInfo(const nlohmann::json& userInfo) override;

  void thirdUserCheckAndLogin(const std::optional<std::string>& uid, const std::optional<std::string>& siteType);
  void checkUserInfo(const nlohmann::json& answer);
  void onThirdTypeLogin(const nlohmann::json& object, int64_t site);
  void onFBLoginSuccess(const nlohmann::json& profile);

  const std::shared_ptr<VZSnsModel>& snsModel() const { return snsModel_; }
  const std::optional<std::string>& thirdName() const { return thirdName_; }
  const std::optional<std::string>& thirdHeader() const { return thirdHeader_; }
  int32_t gender() const { return gender_; }
  const std::shared_ptr<VZProtocolView>& protocolView() const { return protocolView_; }
  void setProtocolView(std::shared_ptr<VZProtocolView> view) { protocolView_ = std::move(view); }
  const std::shared_ptr<VScrollView>& loginScroll() const { return loginScroll_; }

 protected:
  // A code-"1" answer without a usable content: the loading view comes down with the fallback
  // message; nothing is stored or posted.
  void contentMissing();

 private:
  void readFacebookProfile();
  void thirdLoginResult(const nlohmann::json& response, const nlohmann::json& object, int64_t site);
  void facebookLoginResult(const nlohmann::json& response, const nlohmann::json& record);
  void finishSocialLogin(const nlohmann::json& content, const nlohmann::json& object, int64_t site);

  std::shared_ptr<VZShortcutVC> shortCut_;
  std::shared_ptr<VZSnsModel> snsModel_;
  std::optional<std::string> thirdType_, thirdId_, thirdName_, thirdHeader_;
  int32_t gender_ = 0;
  int64_t numOfAccount_ = 0;
  std::shared_ptr<VZProtocolView> protocolView_;
  std::shared_ptr<VScrollView> loginScroll_;
};
