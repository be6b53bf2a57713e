#pragma once

#include <cstdint>
#include <string>

#include "ui/base/VZBaseVC.h"

// The "用户评价" page of one shop, goods or group deal (`evalutionType` 0, 1 or 2), found by the
// item's id.
class VZEvalutionVC : public VZBaseVC {
 public:
  void viewDidLoad() override;

  int64_t evalutionType() const { return evalutionType_; }
  void setEvalutionType(int64_t type) { evalutionType_ = type; }
  const std::string& keyWord() const { return keyWord_; }
  void setKeyWord(std::string keyWord) { keyWord_ = std::move(keyWord); }
  const std::string& item_id() const { return item_id_; }
  void setItem_id(std::string id) { item_id_ = std::move(id); }

 private:
  int64_t evalutionType_ = 0;
  std::string keyWord_, item_id_;
};
