#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/controls/TextField.h"
#include "kit/views/View.h"
#include "ui/popups/VZImageAuthCodeViewDelegate.h"

// The image verification code dialog: a dimmed screen with a white card showing the picture the
// service draws for this device, a field for its characters, "取消" and "确定". Shown on the key
// window; the owner sends its code request with the typed text and answers with
// setOkButtonEnable and showAuthFailTip or hideImageAuthCodeView. The keyboard manager is off
// while the dialog is up.
class VZImageAuthCodeView : public kit::View, public kit::TextFieldDelegate {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  void showImageAuthCodeView();
  void hideImageAuthCodeView();
  void showAuthFailTip();
  void setOkButtonEnable();

  void okAction();
  void cancleAction();
  void imageTapAction();
  void tapBackKeyBoard();
  void returnKeyAction();

  void textFieldDidBeginEditing(kit::TextField& field) override;
  bool textFieldShouldReturn(kit::TextField& field) override;

  std::shared_ptr<VZImageAuthCodeViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZImageAuthCodeViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::View>& blackView() const { return blackView_; }
  const std::shared_ptr<kit::View>& backView() const { return backView_; }
  const std::shared_ptr<kit::TextField>& inPutTextField() const { return inPutTextField_; }
  const std::shared_ptr<kit::ImageView>& codeImageView() const { return codeImageView_; }
  const std::shared_ptr<kit::Label>& tipOfFailLabel() const { return tipOfFailLabel_; }
  const std::shared_ptr<kit::Button>& okButton() const { return okButton_; }
  const std::shared_ptr<kit::Button>& cancelButton() const { return cancelButton_; }

  // The picture's address: the API base, "mapi/imagecode" and the device id.
  static std::string imageCodeURL();

 private:
  void setUpViewsWithImage();
  void loadImage();

  std::weak_ptr<VZImageAuthCodeViewDelegate> delegate_;
  std::shared_ptr<kit::View> blackView_, backView_;
  std::shared_ptr<kit::TextField> inPutTextField_;
  std::shared_ptr<kit::ImageView> codeImageView_;
  std::shared_ptr<kit::Label> tipOfFailLabel_;
  std::shared_ptr<kit::Button> okButton_, cancelButton_;
};
