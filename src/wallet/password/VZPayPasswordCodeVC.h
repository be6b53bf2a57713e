#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "ui/base/VZBaseVC.h"
#include "ui/popups/VZImageAuthCodeViewDelegate.h"
#include "wallet/password/VZFindPayPasswordViewDelegates.h"

class VZFindPayPasswordView;
class VZImageAuthCodeView;

// What the recovery of the pay password by code and the change of the pay password share: the
// code-and-password form under the navigation bar with the masked bound number, the question
// whether an image code is needed, the image-code dialog, the SMS or voice code
// ("api/finance/password/vcode") and the 120-second countdown on the get-code button. The
// countdown stops for good when the page leaves, however it leaves.
class VZPayPasswordCodeVC : public VZBaseVC, public VZFindPayPasswordViewDelegate, public VZImageAuthCodeViewDelegate {
 public:
  static constexpr int64_t kCountdownSeconds = 120;

  ~VZPayPasswordCodeVC() override;
  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;
  void createModel() override;

  // Asks whether an image code is needed before a code of the kind: 0 SMS, 1 voice.
  void checkAutImageWith(int64_t kind);
  void showImageAuthCodeView();
  // Sends the code request of the current kind, with the image code when one was typed.
  void getAuthCodeWithCodeStr(const std::optional<std::string>& imageCode);
  // One second of the countdown.
  void timerAction();
  // Re-evaluates "确 定" after a change of a field.
  virtual void textFieldEditChanged() = 0;
  // Stops the countdown and pops the page.
  void goBack() override;

  void clickGetMessageVerCodeWith(const std::string& phone) override;
  void clickGetVoiceVerCodeWith(const std::string& phone) override;
  void clickAuthCodeViewOkButtonWithCode(const std::string& code) override;

  const std::shared_ptr<VZFindPayPasswordView>& findPayPasswordView() const { return findPayPasswordView_; }
  const std::shared_ptr<kit::Timer>& timer() const { return timer_; }
  int64_t timeNumber() const { return timeNumber_; }
  int64_t codeType() const { return codeType_; }
  const std::shared_ptr<VZImageAuthCodeView>& imageAuthCodeView() const { return imageAuthCodeView_; }

 protected:
  // The page's own set-up of the form, after it is in the view.
  virtual void setUpForm(VZFindPayPasswordView& form) = 0;
  // The page's checks before asking for a code; false stops (the check shows its tip).
  virtual bool checkBeforeAsking() { return true; }
  // Observes the text changes of a row's field with textFieldEditChanged.
  void observeField(const void* field);
  void stopCountdown();

 private:
  void codeSent(bool sms);
  void codeFailed(const std::optional<kit::Error>& error, const nlohmann::json& response);

  std::shared_ptr<VZFindPayPasswordView> findPayPasswordView_;
  std::shared_ptr<kit::Timer> timer_;
  int64_t timeNumber_ = kCountdownSeconds;
  int64_t codeType_ = 0;
  std::shared_ptr<VZImageAuthCodeView> imageAuthCodeView_;
};
