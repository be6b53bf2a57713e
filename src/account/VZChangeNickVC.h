#pragma once

#include <memory>
#include <string>

#include "account/VZChangeNickVCDelegate.h"
#include "kit/controls/TextField.h"
#include "ui/base/VZBaseVC.h"

// The page "修改甲漆坊号" that sets the public account number (letters, digits and underscores,
// 3 to 13 characters; the service allows one change). A change is stored in the session's
// `userName`, posted under the request's own path "mapi/update_user_name" and told to the delegate.
class VZChangeNickVC : public VZBaseVC, public kit::TextFieldDelegate {
 public:
  static constexpr const char* kNumberChanged = "mapi/update_user_name";

  void createModel() override;
  void viewDidLoad() override;

  std::shared_ptr<VZChangeNickVCDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZChangeNickVCDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::View>& topView() const { return topView_; }
  std::shared_ptr<kit::TextField> numberField() const;

  std::shared_ptr<kit::TextField> createTextFieldWithPlactor(const std::string& placeholder,
                                                             const std::string& sourceText, int tag, double height);
  void registButton();
  static bool validateUserName(const std::string& text);
  void changeSuccess();

  bool shouldChangeCharactersInRange(kit::TextField& field, kit::Range range, const std::string& replacement) override;
  bool textFieldShouldReturn(kit::TextField& field) override;

 private:
  void changed(const std::string& number);

  std::weak_ptr<VZChangeNickVCDelegate> delegate_;
  std::shared_ptr<kit::View> topView_;
};
