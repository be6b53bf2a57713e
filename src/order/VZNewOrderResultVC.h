#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/base/VZBaseVC.h"

namespace kit {
class Label;
}  // namespace kit
class VZPayService;
class VZSubscribeDetailItem;

// The result page "预约结果" of a paid booking: it loads the booking detail of subscribe_id and
// shows the booked goods.
class VZNewOrderResultVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
  void createModel() override;

  const std::optional<std::string>& subscribe_id() const { return subscribe_id_; }
  void setSubscribe_id(std::optional<std::string> id) { subscribe_id_ = std::move(id); }
  const std::shared_ptr<VZSubscribeDetailItem>& detail() const { return detail_; }
  const std::shared_ptr<kit::Label>& goodsLabel() const { return goodsLabel_; }

 protected:
  // The page's title: "预约结果".
  virtual std::string pageTitle() const { return "预约结果"; }

 private:
  void loadDetail();

  std::optional<std::string> subscribe_id_;
  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<VZSubscribeDetailItem> detail_;
  std::shared_ptr<kit::Label> goodsLabel_;
};
