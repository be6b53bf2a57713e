#pragma once

#include "kf5/KFChatViewController.h"

// The online chat with a customer-service agent, on the help desk's chat screen: the
// application's title and back button, and a feedback form when no agent is available. The
// desk's chat moves its own input bar with the keyboard: the keyboard manager rests while the
// chat is visible, so that the screen stays in place under its navigation bar.
class VZServiceVC : public KFChatViewController {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Pushes the ticket list.
  virtual void createRequestView();
  // Dismisses the screen.
  virtual void goBack();
};
