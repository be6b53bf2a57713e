#pragma once

#include "ui/base/VZBaseVC.h"

// The Me tab screen. When the Me tab is chosen ("UserClickMemberCenterSuccessName") it checks
// the login: nobody signed in and a Me page on top of its navigation stack opens the login
// screen; a signed-in user's information and unread messages are fetched again.
class VZMeVC : public VZBaseVC {
 public:
  ~VZMeVC() override;
  void initWithNibName(const std::string& nibName, const std::string& bundle) override;
  // The Me tab shows the root tab bar again each time it appears (after a login page, say).
  void viewWillAppear(bool animated) override;

  virtual void checkLoginStatus();
  // The user's information; the Me page completes it.
  virtual void getMeUserInfo() {}
};
