#pragma once

#include "ui/base/VZBaseVC.h"

// The signed-in user's customer-service tickets (the help desk's own screen).
class VZTicketVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
};
