#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/core/Make.h"
#include "service/VZBaseNetService.h"
#include "ui/popups/VZImageAuthCodeViewDelegate.h"

class VZBaseVC;
class VZCodeFormView;
class VZImageAuthCodeView;
class VZUserService;

// The one road of every page that sends an SMS or voice code: the network check, the page's own
// checks, the question whether an image code is needed ("mapi/app_config"), the image-code
// dialog, the SMS or voice request, the 120-second countdown on the form's get-code button (the
// phone field locked meanwhile) and the voice tip. A failure with 400001 keeps the dialog open
// with its tip; any other closes it and goes to the page's error display. The countdown ends
// with the page (end()), and a new SMS code restarts it from 120 on the same timer.
class VZCodeRequestFlow : public kit::Object, public VZImageAuthCodeViewDelegate {
 public:
  using Send = std::function<void(VZUserService& service, const nlohmann::json& parameters,
                                  VZBaseNetService::Success success, VZBaseNetService::Failure failure)>;

  // What a page varies.
  struct Config {
    // The page's checks before the image-code question; false stops (the check shows its tip).
    std::function<bool()> checkBeforeAsking;
    // The page's checks before a code is sent; false stops.
    std::function<bool()> checkBeforeSending;
    // The SMS request with its parameters for the phone text (the image code is added here).
    std::function<nlohmann::json(const std::string& phone)> smsParameters;
    Send sendSMS;
    // The tip of a sent SMS code.
    std::string smsTip;
    // Whether a sent SMS hides the page's loading view, and a sent voice code moves the keyboard
    // to the code field.
    bool smsHidesLoadingView = false;
    bool voiceFocusesCode = false;
    // Whether a sent SMS code moves the keyboard to the code field.
    bool smsFocusesCode = true;
    // The loading view shown while the SMS (or voice) request runs; none when empty.
    std::string smsLoadingText;
    std::string voiceLoadingText;
  };

  static constexpr int64_t kCountdownSeconds = 120;

  // The gate code's SMS ("mobilephone" for the phone, VZUserService::sendGateCode), `smsTip` once
  // it is sent.
  static void useGateCode(Config& config, std::string smsTip);
  // A page's check that the form's phone field holds a phone number; otherwise the page shows
  // "请输入正常的手机号".
  static std::function<bool()> phoneNumberCheck(VZBaseVC& page, std::weak_ptr<VZCodeFormView> form);

  // Made by the page at load: the timer is created paused.
  virtual void initWithPage(const std::shared_ptr<VZBaseVC>& page, const std::shared_ptr<VZCodeFormView>& form,
                            Config config);
  ~VZCodeRequestFlow() override;

  // Asks for a code of the kind: 0 SMS, 1 voice.
  void getCode(int64_t kind);
  // Sends the code request of the current kind, with the image code when one is given.
  void getAuthCodeWithCodeStr(const std::optional<std::string>& imageCode);
  void showImageAuthCodeView();
  void timerAction();
  // Ends the countdown for good (the page is leaving).
  void end();

  void clickAuthCodeViewOkButtonWithCode(const std::string& code) override;

  int64_t codeType() const { return codeType_; }
  int64_t timeNumber() const { return timeNumber_; }
  const std::shared_ptr<kit::Timer>& timer() const { return timer_; }
  const std::shared_ptr<VZImageAuthCodeView>& imageAuthCodeView() const { return imageAuthCodeView_; }

 private:
  std::shared_ptr<VZUserService> service();
  void codeSent(bool sms);
  void codeFailed(const std::optional<kit::Error>& error, const nlohmann::json& response);
  void showLoading(const std::string& text);
  void hideLoading(VZBaseVC& page);

  std::weak_ptr<VZBaseVC> page_;
  std::weak_ptr<VZCodeFormView> form_;
  Config config_;
  std::shared_ptr<kit::Timer> timer_;
  int64_t timeNumber_ = kCountdownSeconds;
  int64_t codeType_ = 0;
  bool loadingShown_ = false;
  std::shared_ptr<VZImageAuthCodeView> imageAuthCodeView_;
};
