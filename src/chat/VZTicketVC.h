#pragma once

#include "kf5/KFTicketListViewController.h"

// The signed-in user's earlier feedback, on the help desk's ticket list, with the application's
// title and looks and without the list's own right button.
class VZTicketVC : public KFTicketListViewController {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Presents a new feedback form in a navigation controller of its own.
  virtual void createRequestView();
};
