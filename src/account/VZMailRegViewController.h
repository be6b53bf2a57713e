/*
 * Declares a page whose form is built in viewDidLoad and whose outcome reaches its owner through a
 * weak delegate.
 */
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "account/VZLoginBaseController.h"
#include "account/VZMailRegViewControllerDelegate.h"
#include "kit/Forward.h"
#include "kit/controls/TextField.h"

// The e-mail registration page ("邮箱注册"): an address and a password; it registers, logs the
// new account in at once, fills the session and tells its owner.
class VZMailRegViewController : public VZLoginBaseController, public kit::TextFieldDelegate {
 public:
  // Has to differ from the field tags 0 and 1, because registerButton searches the scroll view by
  // tag.
  static constexpr long kRegisterButtonTag = 201;

  ~VZMailRegViewController() override;
  // A page with a back button.
  void init() override;
  void viewDidLoad() override;
  void goBack() override;

  std::shared_ptr<VZMailRegViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZMailRegViewControllerDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::View>& bottomView() const { return bottomView_; }
  const std::shared_ptr<kit::TextField>& mailText() const { return mailText_; }
  const std::shared_ptr<kit::TextField>& psdText1() const { return psdText1_; }
  // Searched for on each call; null until viewDidLoad has added the button.
  std::shared_ptr<kit::Button> registerButton() const;

  // Requires bottomView_, which receives the new field.
  std::shared_ptr<kit::TextField> getTextField(const kit::Rect& frame, long tag, const std::string& placeholder);
  void registButton();
  void textFieldChanged();
  void cancleKeyboard();
  void showProtocols() override;
  bool textFieldShouldReturn(kit::TextField& field) override;

 private:
  void loginAnswered(const nlohmann::json& response, const std::string& address, const std::string& password);
  void showFailure(const std::optional<kit::Error>& error, const nlohmann::json& response);

  // Weak, so the page doesn't keep its owner alive; delegate() gives null once the owner is gone.
  std::weak_ptr<VZMailRegViewControllerDelegate> delegate_;
  std::shared_ptr<kit::View> bottomView_;
  // Null until viewDidLoad. textFieldChanged, cancleKeyboard and registButton use them unchecked,
  // so they must not be called earlier.
  std::shared_ptr<kit::TextField> mailText_, psdText1_;
};
