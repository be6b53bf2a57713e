#pragma once

#include "ui/base/VZBaseVC.h"

// Chatting with a customer-service agent (the help desk's own screen).
class VZServiceVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
  // The navigation bar's right-hand button is hidden.
  bool hideRightBarButton() const { return hideRightBarButton_; }
  void setHideRightBarButton(bool hide) { hideRightBarButton_ = hide; }

 private:
  bool hideRightBarButton_ = false;
};
