#pragma once

#include <memory>

#include "ui/base/VZBaseVC.h"

class VZCouponsItem;

// The submit-order page of a group deal: the order placement issue builds its form; it is titled
// and keeps the deal it was opened for.
class VZSummitOrderController : public VZBaseVC {
 public:
  void viewDidLoad() override;
  const std::shared_ptr<VZCouponsItem>& item() const { return item_; }
  void setItem(std::shared_ptr<VZCouponsItem> item) { item_ = std::move(item); }

 private:
  std::shared_ptr<VZCouponsItem> item_;
};
