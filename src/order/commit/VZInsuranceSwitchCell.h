#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

// The switch row of the free accident insurance offer.
class VZInsuranceSwitchCell : public kit::TableViewCell {
 public:
  using SwitchBlock = std::function<void(kit::Switch&)>;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  // The switch's value-changed action: calls the block (when set) with the switch.
  void switchClick(kit::Switch& sender);

  const std::shared_ptr<kit::Label>& instrolLabel() const { return instrolLabel_; }
  const std::shared_ptr<kit::ImageView>& freeTip() const { return freeTip_; }
  const std::shared_ptr<kit::Switch>& insruanceSwitch() const { return insruanceSwitch_; }
  void setInsruaceBlock(SwitchBlock block) { insruaceBlock_ = std::move(block); }

 private:
  std::shared_ptr<kit::Label> instrolLabel_;
  std::shared_ptr<kit::ImageView> freeTip_;
  std::shared_ptr<kit::Switch> insruanceSwitch_;
  SwitchBlock insruaceBlock_;
};
