#pragma once

#include <memory>
#include <string>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/controls/TextView.h"
#include "kit/views/View.h"

class VZBasetTextView;

// Told of the album form's buttons; the form itself checks nothing.
class VZCustomAlbumeAlterViewDelegate {
 public:
  virtual ~VZCustomAlbumeAlterViewDelegate() = default;
  // Confirm, with the name field's text and the description's text.
  virtual void clickOkButtonOfCustomTextField(const std::string& name, const std::string& detail) {
    (void)name, (void)detail;
  }
  virtual void clickCancleButtonOfCustomTextField() {}
};

// The floating form in which an album is named and described: a dimming layer over the whole
// screen and a white card sprung up from below it, with a name field, a description box, cancel
// and confirm. Both buttons hand over and close the form; a tap on the dimmed background closes it
// silently. In edit mode (`isShowPlaceholder`) the description box starts with the second text as
// editable text; else it shows it as a placeholder. The card rises 65 points while editing. A form
// is used once: the window holds it until it has slid away.
class VZCustomAlbumeAlterView : public kit::View, public kit::TextFieldDelegate, public kit::TextViewDelegate {
 public:
  static constexpr double kAnimationDuration = 0.3;
  static constexpr double kEditingRaise = 65;
  static constexpr const char* kSpringKey = "changePoint";

  virtual void initWithTitle(const std::string& title, const std::string& okName, const std::string& cancleName,
                             const std::string& placeholder1, const std::string& placeholder2,
                             bool secondTextIsShowPlaceholder);
  void setUpWithTitle(const std::string& title, const std::string& okName, const std::string& cancleName,
                      const std::string& placeholder1, const std::string& placeholder2);

  void customTextFieldShow();
  void customTextFieldHide();
  void tapBackKeyBoard();
  void okAction();
  void cancleAction();

  // The description as typed (empty while a placeholder shows).
  std::string descriptionText() const;

  bool textFieldShouldBeginEditing(kit::TextField& field) override;
  bool textFieldShouldReturn(kit::TextField& field) override;
  bool textViewShouldBeginEditing(kit::TextView& view) override;
  bool shouldChangeTextInRange(kit::TextView& view, kit::Range range, const std::string& replacement) override;

  std::shared_ptr<VZCustomAlbumeAlterViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZCustomAlbumeAlterViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::View>& backView() const { return backView_; }
  const std::shared_ptr<kit::View>& blackView() const { return blackView_; }
  const std::shared_ptr<kit::TextField>& firstTextField() const { return firstTextField_; }
  const std::shared_ptr<VZBasetTextView>& secondTextView() const { return secondTextView_; }
  const std::shared_ptr<kit::TextView>& secondTextViewForEditAlbum() const { return secondTextViewForEditAlbum_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Button>& okButton() const { return okButton_; }
  const std::shared_ptr<kit::Button>& cancleButton() const { return cancleButton_; }

 private:
  void raiseCard();
  void endEditingOfFields();
  std::shared_ptr<kit::TextView> descriptionView() const;

  std::weak_ptr<VZCustomAlbumeAlterViewDelegate> delegate_;
  std::shared_ptr<kit::View> backView_, blackView_;
  std::shared_ptr<kit::TextField> firstTextField_;
  std::shared_ptr<VZBasetTextView> secondTextView_;
  std::shared_ptr<kit::TextView> secondTextViewForEditAlbum_;
  bool isShowPlaceholder_ = false;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::Button> okButton_, cancleButton_;
};
