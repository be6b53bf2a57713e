#pragma once

#include <functional>
#include <memory>

#include "kit/screens/ViewController.h"

namespace kit {
class Label;
class TextField;
}  // namespace kit

// Stand-in for the customer-service SDK's chat with an agent: the agent's greeting, an input bar
// and the SDK's own right button ("留言"). When no agent is available the SDK shows an alert
// whose action runs the block set for it (tests trigger it). Records its calls (class
// "KFChatViewController").
class KFChatViewController : public kit::ViewController {
 public:
  void viewDidLoad() override;

  // Hides the SDK's right button (the switch takes effect when the view loads or at once).
  void setIsHideRightButton(bool hide);
  bool isHideRightButton() const { return hideRightButton_; }
  void setNoAgentAlertActionBlock(std::function<void()> block) { noAgentAction_ = std::move(block); }

  // The user acts on the no-agent alert: the block runs (nothing without one).
  void noAgentAlertActionForTests();

  const std::shared_ptr<kit::Label>& greetingLabel() const { return greetingLabel_; }
  const std::shared_ptr<kit::TextField>& inputField() const { return inputField_; }

 private:
  void applyRightButton();

  bool hideRightButton_ = false;
  std::function<void()> noAgentAction_;
  std::shared_ptr<kit::Label> greetingLabel_;
  std::shared_ptr<kit::TextField> inputField_;
};
