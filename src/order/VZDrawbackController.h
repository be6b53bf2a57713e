#pragma once

#include <memory>

#include "ui/base/VZBaseVC.h"

class myCouponsItem;

// The refund page of a group-deal order: the orders issue builds its form; it is titled and keeps
// the order.
class VZDrawbackController : public VZBaseVC {
 public:
  void viewDidLoad() override;
  const std::shared_ptr<myCouponsItem>& item() const { return item_; }
  void setItem(std::shared_ptr<myCouponsItem> item) { item_ = std::move(item); }

 private:
  std::shared_ptr<myCouponsItem> item_;
};
