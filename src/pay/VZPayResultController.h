#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/base/VZBaseVC.h"
#include "ui/controls/customDelegate.h"

class VZCouponsItem;
class myCouponsItem;

// The pay result page of a group-deal order: "支付成功" for result 0, else "支付失败" with the
// error text; the order's name and number ("订单号：%@"). A successful purchase that earned a
// reward packet (a share id set before the view loads) shows the reward card under the texts.
class VZPayResultController : public VZBaseVC, public customDelegate {
 public:
  void viewDidLoad() override;
  // The reward card's request: shares the reward packet to WeChat moments when there is a share
  // id; nothing otherwise.
  bool shareRedForPaySuccee() override;

  int64_t result() const { return result_; }
  void setResult(int64_t v) { result_ = v; }
  const std::string& errcode() const { return errcode_; }
  void setErrcode(std::string v) { errcode_ = std::move(v); }
  const std::string& order_id() const { return order_id_; }
  void setOrder_id(std::string v) { order_id_ = std::move(v); }
  const std::string& orderName() const { return orderName_; }
  void setOrderName(std::string v) { orderName_ = std::move(v); }
  bool rePay() const { return rePay_; }
  void setRePay(bool v) { rePay_ = v; }
  const std::string& orderNumber() const { return orderNumber_; }
  void setOrderNumber(std::string v) { orderNumber_ = std::move(v); }
  const std::shared_ptr<myCouponsItem>& myItem() const { return myItem_; }
  void setMyItem(std::shared_ptr<myCouponsItem> v) { myItem_ = std::move(v); }
  const std::shared_ptr<VZCouponsItem>& orderInfo() const { return orderInfo_; }
  void setOrderInfo(std::shared_ptr<VZCouponsItem> v) { orderInfo_ = std::move(v); }
  const std::string& shareRedId() const { return shareRedId_; }
  void setShareRedId(std::string v) { shareRedId_ = std::move(v); }
  const std::shared_ptr<kit::View>& getRedView() const { return getRedView_; }
  void setGetRedView(std::shared_ptr<kit::View> v) { getRedView_ = std::move(v); }

 private:
  int64_t result_ = 0;
  std::string errcode_, order_id_, orderName_, orderNumber_, shareRedId_;
  bool rePay_ = false;
  std::shared_ptr<myCouponsItem> myItem_;
  std::shared_ptr<VZCouponsItem> orderInfo_;
  std::shared_ptr<kit::View> getRedView_;
};
