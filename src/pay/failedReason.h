#pragma once

#include <memory>

#include "ui/controls/VZCustomView.h"

// The failure block of the pay result page: the card titled "原因如下:" with the reason, at most
// three lines.
class failedReason : public VZCustomView {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  const std::shared_ptr<kit::Label>& failedLabel() const { return failedLabel_; }

 private:
  std::shared_ptr<kit::Label> failedLabel_;
};
