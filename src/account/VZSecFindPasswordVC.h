#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/controls/TextField.h"
#include "ui/base/VZBaseVC.h"

// The password page of a signed-in user: `type` 0 changes her login password ("修改密码"), 1
// adds one to an account that has none ("添加密码"). Its two fields sit on a white card under
// the tags 1 and 2; a change posts "UserAddPassWordSuccessName" in both modes and closes the page.
class VZSecFindPasswordVC : public VZBaseVC, public kit::TextFieldDelegate {
 public:
  static constexpr const char* kPasswordAdded = "UserAddPassWordSuccessName";

  void createModel() override;
  void viewDidLoad() override;

  int64_t type() const { return type_; }
  void setType(int64_t type) { type_ = type; }
  const std::shared_ptr<kit::View>& topView() const { return topView_; }
  std::shared_ptr<kit::TextField> field(int tag) const;

  std::shared_ptr<kit::TextField> createTextFieldWithPlactor(const std::string& placeholder,
                                                             const std::string& sourceText, int tag, double height);
  void registButton();

  bool shouldChangeCharactersInRange(kit::TextField& field, kit::Range range, const std::string& replacement) override;
  bool textFieldShouldReturn(kit::TextField& field) override;

 private:
  int64_t type_ = 0;
  std::shared_ptr<kit::View> topView_;
};
