#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "evaluation/VZEditEvaluateControllerDelegate.h"
#include "ui/base/VZBaseVC.h"

// The write-an-evaluation page for an order (type 2: a group-deal order; any other: a booking).
class VZEditEvaluateController : public VZBaseVC {
 public:
  std::shared_ptr<VZEditEvaluateControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZEditEvaluateControllerDelegate> d) { delegate_ = std::move(d); }
  const std::optional<std::string>& storeLogo() const { return storeLogo_; }
  void setStoreLogo(std::optional<std::string> v) { storeLogo_ = std::move(v); }
  const std::optional<std::string>& storeName() const { return storeName_; }
  void setStoreName(std::optional<std::string> v) { storeName_ = std::move(v); }
  const std::optional<std::string>& order_id() const { return order_id_; }
  void setOrder_id(std::optional<std::string> v) { order_id_ = std::move(v); }
  int64_t type() const { return type_; }
  void setType(int64_t t) { type_ = t; }

  // The submission ended.
  void submissionFinished(bool succeeded);

 private:
  std::weak_ptr<VZEditEvaluateControllerDelegate> delegate_;
  std::optional<std::string> storeLogo_, storeName_, order_id_;
  int64_t type_ = 0;
};
