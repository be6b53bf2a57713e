#pragma once

#include <cstdint>

#include "ui/base/VZBaseVC.h"

// The reward page "推荐有奖": type 0 offers sharing a reward red packet, any other type is for users who can no longer
// take part.
class VZRecommendAwardVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
  int64_t awardType() const { return awardType_; }
  void setAwardType(int64_t v) { awardType_ = v; }

 private:
  int64_t awardType_ = 0;
};
