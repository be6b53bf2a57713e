#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/screens/ViewController.h"

// Stand-in for the customer-service SDK's list of the signed-in customer's tickets: the SDK's own
// right button ("新建") and, with no ticket on the provider, a note that there is none.
class KFTicketListViewController : public kit::ViewController {
 public:
  void viewDidLoad() override;

  const std::shared_ptr<kit::Label>& emptyLabel() const { return emptyLabel_; }

 private:
  std::shared_ptr<kit::Label> emptyLabel_;
};
