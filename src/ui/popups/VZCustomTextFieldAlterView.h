#pragma once

#include <memory>
#include <string>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/views/View.h"

// Told of the dialog's two buttons.
class VZCustomTextFieldAlterViewDelegate {
 public:
  virtual ~VZCustomTextFieldAlterViewDelegate() = default;
  // OK with the field's text (also a blank one, on which the dialog stays).
  virtual void clickOkButtonOfCustomTextFieldWithText(const std::string& text) = 0;
  virtual void clickCancleButtonOfCustomTextField() {}
};

// A modal dialog that asks for one line of text: a dimming layer over the whole screen and a
// white box with a title, a text field, cancel and OK, sprung up from below the screen to its
// centre. The box rises while the keyboard is up; OK hands the text to the delegate and refuses
// to close while the text is blank; dismissed, the box slides away and the dialog leaves the
// window. The caller makes a new dialog for each question.
class VZCustomTextFieldAlterView : public kit::View, public kit::TextFieldDelegate {
 public:
  static constexpr double kAnimationDuration = 0.3;
  static constexpr double kEditingRaise = 65;
  static constexpr const char* kSpringKey = "changePoint";

  virtual void initWithOkName(const std::string& okName, const std::string& cancleName, const std::string& titleName,
                              const std::string& placeholder);
  void setUpWithOkName(const std::string& okName, const std::string& cancleName, const std::string& titleName,
                       const std::string& placeholder);

  void customTextFieldShow();
  void customTextFieldHide();
  void okAction();
  void cancleAction();
  void tapBackKeyBoard();

  bool textFieldShouldBeginEditing(kit::TextField& field) override;
  bool textFieldShouldReturn(kit::TextField& field) override;

  std::shared_ptr<VZCustomTextFieldAlterViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZCustomTextFieldAlterViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::View>& backView() const { return backView_; }
  void setBackView(std::shared_ptr<kit::View> v) { backView_ = std::move(v); }
  const std::shared_ptr<kit::TextField>& inPutTextField() const { return inPutTextField_; }
  void setInPutTextField(std::shared_ptr<kit::TextField> f) { inPutTextField_ = std::move(f); }
  const std::shared_ptr<kit::View>& blackView() const { return blackView_; }
  void setBlackView(std::shared_ptr<kit::View> v) { blackView_ = std::move(v); }

  // The parts a screen (or a test) reaches for.
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Button>& okButton() const { return okButton_; }
  const std::shared_ptr<kit::Button>& cancleButton() const { return cancleButton_; }

 private:
  void moveBoxCenterTo(kit::Point center);
  void endEditingOfField();

  std::weak_ptr<VZCustomTextFieldAlterViewDelegate> delegate_;
  std::shared_ptr<kit::View> backView_;
  std::shared_ptr<kit::TextField> inPutTextField_;
  std::shared_ptr<kit::View> blackView_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::Button> okButton_, cancleButton_;
};
