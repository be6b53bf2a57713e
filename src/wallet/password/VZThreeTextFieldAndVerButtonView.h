#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "wallet/password/VZFindPayPasswordViewDelegates.h"

class VZCustomPayPasswordView;

// Three entry rows of 44 points: the mobile number with the get-code button beside it, the code
// received and a password whose placeholder the owner sets. The button ignores touches until a
// page enables it.
class VZThreeTextFieldAndVerButtonView : public kit::View {
 public:
  static constexpr double kRowHeight = 44;

  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<VZThreeTextFieldAndVerButtonViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZThreeTextFieldAndVerButtonViewDelegate> d) { delegate_ = std::move(d); }

  // "获取验证码" on pink, tappable.
  void setGetVerificationCodeButtonEnable();
  // "获取验证码" on pale pink, untappable.
  void setGetVerificationCodeButtonUnable();
  // The text (a countdown) on pink, untappable.
  void setShowTimeWith(const std::string& text);
  void getMessageCodeAction();

  const std::shared_ptr<VZCustomPayPasswordView>& phoneView() const { return phoneView_; }
  const std::shared_ptr<VZCustomPayPasswordView>& verCodeView() const { return verCodeView_; }
  const std::shared_ptr<VZCustomPayPasswordView>& thirdView() const { return thirdView_; }
  const std::shared_ptr<kit::Button>& verificationCodeButton() const { return verificationCodeButton_; }

 private:
  void setButton(const std::string& title, uint32_t colour, bool tappable);

  std::weak_ptr<VZThreeTextFieldAndVerButtonViewDelegate> delegate_;
  std::shared_ptr<VZCustomPayPasswordView> phoneView_, verCodeView_, thirdView_;
  std::shared_ptr<kit::Button> verificationCodeButton_;
};
