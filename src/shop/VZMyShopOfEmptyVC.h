#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "ui/base/VZBaseVC.h"

// The "我的店铺" page of a user who has no shop yet: an invitation to open one and "开微店" on the
// navigation bar. The shop is opened on the service's sign-up page, once the user's mobile number
// is bound to her account; the page asks the service for the bound number when it loads.
class VZMyShopOfEmptyVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Asks the service for the bound mobile number.
  virtual void checkUserBindStatus();
  // "开微店": asks again before the first answer, binds a number when none is bound, else opens
  // the sign-up page.
  virtual void enterCreatShop();
  // Presents the binding screen.
  virtual void showBindingController();

  const std::shared_ptr<kit::Button>& rightButton() const { return rightButton_; }
  bool is_check_success() const { return is_check_success_; }
  const std::optional<std::string>& mobile_phone() const { return mobile_phone_; }

 private:
  std::shared_ptr<kit::Button> rightButton_;
  bool is_check_success_ = false;
  std::optional<std::string> mobile_phone_;
};
