#pragma once

#include <cstdint>
#include <string>

#include "ui/base/VZBaseVC.h"

// The evaluation list of a shop, a goods or a group deal: the evaluations issue builds its list;
// it is titled and keeps what names the item.
class VZEvalutionVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
  uint64_t evalutionType() const { return evalutionType_; }
  void setEvalutionType(uint64_t v) { evalutionType_ = v; }
  const std::string& keyWord() const { return keyWord_; }
  void setKeyWord(std::string v) { keyWord_ = std::move(v); }
  const std::string& item_id() const { return item_id_; }
  void setItem_id(std::string v) { item_id_ = std::move(v); }

 private:
  uint64_t evalutionType_ = 0;
  std::string keyWord_, item_id_;
};
