#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

class countDownButton;

// The phone block of a group-deal order, in one of two modes. Open (`hasBind` NO): the number is
// typed, a get-code button beside it and the SMS code field under a line; 91 pt high. Bound (YES):
// the caption "手机号" and the number shown read-only at the right; 45 pt high. The code field, the
// button, the line and the caption are made the first time a mode needs them, then only shown or
// hidden. The block checks nothing: the get-code button hands the typed number to `handle`.
class verifyPhoneNumber : public kit::View {
 public:
  static constexpr double kRowHeight = 45;
  static constexpr double kOpenHeight = 91;

  using Handle = std::function<void(const std::string& phone)>;

  // Builds the phone field only; the owner then chooses the mode.
  void initWithFrame(const kit::Rect& frame) override;

  bool hasBind() const { return hasBind_; }
  void setHasBind(bool hasBind);
  // A missing block is ignored: the one set before stays.
  void setHandle(Handle handle);
  // The get-code button's action: runs `handle` with the number as typed.
  void getVerifyCode();

  const std::shared_ptr<kit::TextField>& phoneField() const { return phoneField_; }
  // Made on first use.
  const std::shared_ptr<kit::TextField>& codeField();
  const std::shared_ptr<countDownButton>& verifyBtn();
  const std::shared_ptr<kit::View>& line();
  const std::shared_ptr<kit::Label>& label();

 private:
  std::shared_ptr<kit::TextField> phoneField_, codeField_;
  std::shared_ptr<countDownButton> verifyBtn_;
  std::shared_ptr<kit::View> line_;
  std::shared_ptr<kit::Label> label_;
  bool hasBind_ = false;
  Handle handle_;
};
