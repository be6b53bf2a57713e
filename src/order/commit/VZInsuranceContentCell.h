#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/lists/TableViewCell.h"
#include "lq/Forward.h"

// The terms row of the free accident insurance offer: who pays, and two links that report 1 and 2.
class VZInsuranceContentCell : public kit::TableViewCell {
 public:
  using CheckBlock = std::function<void(int64_t)>;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;

  const std::shared_ptr<lq::AttributedLabel>& insruanceLabel() const { return insruanceLabel_; }
  void setCheckBlock(CheckBlock block) { checkBlock_ = std::move(block); }

 private:
  std::shared_ptr<lq::AttributedLabel> insruanceLabel_;
  CheckBlock checkBlock_;
};
