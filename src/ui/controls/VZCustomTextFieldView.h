#pragma once

#include <memory>
#include <string>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/TextField.h"
#include "kit/views/View.h"

// One row of a form: a caption (optionally with a red star for a required field) and either a
// text field or a tappable value with an optional picture and a right arrow. Each initialiser
// builds one arrangement once; the owner then works with textField or contentButton.
class VZCustomTextFieldView : public kit::View {
 public:
  static constexpr double kFontSize = 15;

  // Text field with a red star; it clears while editing.
  virtual void initWithLeftStr(const std::string& leftStr, const std::string& placeHolder, double leftViewWidth,
                               const kit::Rect& frame);
  // Text field; the star only with showRed.
  virtual void initWithLeftStr(const std::string& leftStr, const std::string& placeHolder, double leftViewWidth,
                               const kit::Rect& frame, bool showRed);
  // Button without a caption, with a picture slot and an arrow. True flags hide star and arrow.
  virtual void initWithContentStr(const std::string& contentStr, bool isShowRedStar, bool isShowRightArrow,
                                  const kit::Rect& frame);
  // Captioned button with an arrow. True flags hide star and arrow.
  virtual void initWithLeftStr(const std::string& leftStr, double leftLabelWidth, const std::string& labelContent,
                               bool isShowRedStar, bool isShowRightArrow, const kit::Rect& frame);

  const std::shared_ptr<kit::TextField>& textField() const { return textField_; }
  void setTextField(std::shared_ptr<kit::TextField> f) { textField_ = std::move(f); }
  const std::shared_ptr<kit::Button>& contentButton() const { return contentButton_; }
  void setContentButton(std::shared_ptr<kit::Button> b) { contentButton_ = std::move(b); }
  const std::shared_ptr<kit::ImageView>& contImageView() const { return contImageView_; }
  void setContImageView(std::shared_ptr<kit::ImageView> v) { contImageView_ = std::move(v); }

 private:
  void buildTextField(const std::string& leftStr, const std::string& placeHolder, double leftViewWidth, bool star,
                      bool clearsWhileEditing);
  std::shared_ptr<kit::Button> buildButton(const std::string& title, const kit::Rect& frame, uint32_t color,
                                           bool hideArrow);

  std::shared_ptr<kit::TextField> textField_;
  std::shared_ptr<kit::Button> contentButton_;
  std::shared_ptr<kit::ImageView> contImageView_;
};
