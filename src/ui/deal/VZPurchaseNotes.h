#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "ui/controls/VZCustomView.h"

class VZCouponsItem;
class topAlignLabel;

// "购买须知": the deal's validity, the hours it can be used (with the weekend and holiday rule) and
// its rules. Its height follows the fill.
class VZPurchaseNotes : public VZCustomView {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void setCouponItem(const std::shared_ptr<VZCouponsItem>& item);
  // Show the text without its blanks and re-lay the card.
  void setTimeString(const std::string& text);
  void setRuleString(const std::string& text);

  const std::shared_ptr<kit::Label>& ValidDateLabel() const { return ValidDateLabel_; }
  const std::shared_ptr<topAlignLabel>& userTimeLabel() const { return userTimeLabel_; }
  const std::shared_ptr<topAlignLabel>& rule() const { return rule_; }
  const std::shared_ptr<topAlignLabel>& ruleLabel() const { return ruleLabel_; }

 private:
  std::shared_ptr<kit::Label> ValidDateLabel_;
  std::shared_ptr<topAlignLabel> timeCaption_, userTimeLabel_, rule_, ruleLabel_;
  std::string timeString_, ruleString_;
};
