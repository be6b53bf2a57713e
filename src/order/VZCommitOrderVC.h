#pragma once

#include <cstdint>
#include <memory>

#include "ui/base/VZBaseVC.h"

class VZSubscribeListItem;

// The commit-order page of a booking: the goods to book (with its shop) and where the service
// takes place (1 at the shop, 2 at home with the form still to fill, 3 at home with the form
// already taken and fixed).
class VZCommitOrderVC : public VZBaseVC {
 public:
  void viewDidLoad() override;

  const std::shared_ptr<VZSubscribeListItem>& goodsItem() const { return goodsItem_; }
  void setGoodsItem(std::shared_ptr<VZSubscribeListItem> item) { goodsItem_ = std::move(item); }
  int64_t orderType() const { return orderType_; }
  void setOrderType(int64_t type) { orderType_ = type; }

 private:
  std::shared_ptr<VZSubscribeListItem> goodsItem_;
  int64_t orderType_ = 0;
};
