#pragma once

#include <memory>
#include <vector>

#include "ui/base/VZBaseVC.h"

namespace kit {
class Label;
}  // namespace kit

// The at-home booking form: the service address, the time and remarks, each a row to fill in.
class VZOrderToHomeInfoVC : public VZBaseVC {
 public:
  void viewDidLoad() override;

  // The rows' captions ("服务地址", "服务时间", "备注"), in order.
  const std::vector<std::shared_ptr<kit::Label>>& captionLabels() const { return captionLabels_; }

 private:
  std::vector<std::shared_ptr<kit::Label>> captionLabels_;
};
