/*
 * Declares an editor page that is configured through setters and then pushed. The form is built
 * from those values when the view loads, and setters called later do not rebuild it. The edited
 * value leaves through a weakly held delegate.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/controls/TextView.h"
#include "me/VZPersonEditViewControllerDelegate.h"
#include "ui/base/VZBaseVC.h"

class VZBasetTextView;
class VZUserInfoItem;

// Edits one field of the profile page: the nick (type 0, at most 16 characters), the sex (1) or
// the introduction (2, at most 40). Lengths count UTF-16 units. The value goes back through the
// delegate and the editor closes itself.
class VZPersonEditViewController : public VZBaseVC, public kit::TextViewDelegate {
 public:
  // Public because the profile page checks the same limits again before it saves. A character
  // outside the basic plane, as many emoji are, takes two UTF-16 units, so eight of them fill a
  // nick.
  static constexpr int64_t kNickMost = 16;
  static constexpr int64_t kIntroductionMost = 40;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  std::shared_ptr<VZPersonEditViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZPersonEditViewControllerDelegate> d) { delegate_ = std::move(d); }
  int64_t type() const { return type_; }
  void setType(int64_t type) { type_ = type; }
  const std::string& nickName() const { return nickName_; }
  void setNickName(std::string nick) { nickName_ = std::move(nick); }
  const std::string& sex() const { return sex_; }
  void setSex(std::string sex) { sex_ = std::move(sex); }
  const std::shared_ptr<VZUserInfoItem>& userInfor() const { return userInfor_; }
  void setUserInfor(std::shared_ptr<VZUserInfoItem> user) { userInfor_ = std::move(user); }

  const std::shared_ptr<kit::ScrollView>& backScrollView() const { return backScrollView_; }
  const std::shared_ptr<kit::TextField>& nickTextField() const { return nickTextField_; }
  const std::shared_ptr<VZBasetTextView>& introductTextView() const { return introductTextView_; }
  const std::shared_ptr<kit::Button>& nickRightButton() const { return nickRightButton_; }
  // The two sex rows (type 1), "男" first.
  const std::shared_ptr<kit::Button>& maleButton() const { return maleButton_; }
  const std::shared_ptr<kit::Button>& womanButton() const { return womanButton_; }

  // Runs when the nick's save button is tapped; a nick that is too long or blank shows a tip and
  // goes no further.
  void rightButtonAction();
  void maleButtonAction();
  void womanButtonAction();
  void introductSave();
  bool shouldChangeTextInRange(kit::TextView& view, kit::Range range, const std::string& replacement) override;

 private:
  void setUpView();
  std::shared_ptr<kit::Button> saveButton(void (VZPersonEditViewController::*action)());
  std::shared_ptr<kit::Button> sexRow(const std::string& text, double y, void (VZPersonEditViewController::*action)());
  // Pops the editor after a value went back.
  void close();

  // Weak, so that an editor does not keep alive the page that opened it.
  std::weak_ptr<VZPersonEditViewControllerDelegate> delegate_;
  int64_t type_ = 0;
  // Starting values: the nick fills the text field, the sex decides which row is ticked. Neither
  // is updated by what the user enters.
  std::string nickName_, sex_;
  std::shared_ptr<VZUserInfoItem> userInfor_;
  std::shared_ptr<kit::ScrollView> backScrollView_;
  std::shared_ptr<kit::TextField> nickTextField_;
  std::shared_ptr<VZBasetTextView> introductTextView_;
  // Filled according to the type and null for the other forms, so test them before use.
  std::shared_ptr<kit::Button> nickRightButton_, introductRightButton_, maleButton_, womanButton_;
};
