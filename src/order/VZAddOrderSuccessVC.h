#pragma once

#include <optional>
#include <string>

#include "ui/base/VZBaseVC.h"

// The result page of an order placed by scanning a shop's code: "支付结果", for the booking of subscribe_id.
class VZAddOrderSuccessVC : public VZBaseVC {
 public:
  void viewDidLoad() override;

  const std::optional<std::string>& subscribe_id() const { return subscribe_id_; }
  void setSubscribe_id(std::optional<std::string> id) { subscribe_id_ = std::move(id); }

 private:
  std::optional<std::string> subscribe_id_;
};
