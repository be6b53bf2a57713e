#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "account/VZLoginBaseController.h"
#include "kit/Forward.h"
#include "kit/controls/TextField.h"

// The login page: account and password, links to registration, the dynamic-password login and
// password recovery, and the social row of its base. Presented by the base screens' login prompt
// inside a navigation controller; it closes itself by dismissing that presentation when a login
// is announced. When it disappears the session may show a login page again.
class VZLoginViewController : public VZLoginBaseController, public kit::TextFieldDelegate {
 public:
  ~VZLoginViewController() override;
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void viewDidDisappear(bool animated) override;
  void goBack() override;

  // True when the user came to it from a tab change: leaving it by its back button selects the
  // tab that was selected before.
  bool isChangeTab() const { return isChangeTab_; }
  void setIsChangeTab(bool value) { isChangeTab_ = value; }
  const std::shared_ptr<kit::TextField>& userName() const { return userName_; }
  const std::shared_ptr<kit::TextField>& passWord() const { return passWord_; }
  const std::shared_ptr<kit::Button>& loginButton() const { return loginButton_; }

  void handleLoginBtnClickAction();
  void commitUserName(const std::string& account, const std::string& password);
  void handleRegisterBtnAction();
  void handleShortcutLoginBtnAction();
  void handleFindPasswordBtnAction();
  void textFieldEditChanged();
  void cancelKeyboard();
  void userFirstUpdate();
  void didFinishedLogin();
  void findbackPasswordSuccess(const nlohmann::json& object);
  void goBackAfterFinishedLogin();
  void onThirdTypeFirstLogin(const nlohmann::json& object, int64_t site) override;

  bool textFieldShouldBeginEditing(kit::TextField&) override { return true; }
  bool textFieldShouldReturn(kit::TextField& field) override;

 private:
  void buildForm();
  std::shared_ptr<kit::Button> linkButton(const kit::Rect& frame, const char* title, bool alignRight);

  bool isChangeTab_ = false;
  std::shared_ptr<kit::TextField> userName_, passWord_;
  std::shared_ptr<kit::Button> loginButton_;
};
