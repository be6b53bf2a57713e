#pragma once

#include <functional>
#include <memory>

#include "account/VZCodeFormView.h"
#include "kit/controls/TextField.h"

// The binding screen's number-and-code form, laid out over the whole screen: the phone row with
// the get-code button over its right end, the code row, the voice-code line and "验 证". A tap
// beside the fields takes the keyboard away. Taps go to the owner's actions.
class VZActCodeView : public VZCodeFormView, public kit::TextFieldDelegate {
 public:
  struct Actions {
    std::function<void()> messageCode, voice, confirm;
    std::function<void(kit::TextField&)> textChanged;
  };

  ~VZActCodeView() override;
  virtual void initWithFrame(const kit::Rect& frame, Actions actions);

  std::shared_ptr<kit::TextField> phoneField() const override { return phoneText_; }
  std::shared_ptr<kit::TextField> codeField() const override { return codeText_; }
  std::shared_ptr<kit::Button> confirmButton() const override { return loginBtn_; }

  void cancelKeyboard();
  // From the phone field the keyboard moves to the code field; from the code field it goes away.
  bool textFieldShouldReturn(kit::TextField& field) override;
  // The form has no agreement line.
  void showProtocols() override {}

 private:
  std::shared_ptr<kit::TextField> makeRow(double y, double fieldWidth);

  std::shared_ptr<kit::TextField> phoneText_, codeText_;
  std::shared_ptr<kit::Button> loginBtn_;
};
