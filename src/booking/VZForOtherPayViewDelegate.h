#pragma once

// Told when booking for another person is switched on or off. Optional: a delegate that leaves
// `answersClickSwitchStates` false is not sent the switch.
class VZForOtherPayViewDelegate {
 public:
  virtual ~VZForOtherPayViewDelegate() = default;
  virtual bool answersClickSwitchStates() const { return false; }
  virtual void clickSwitchStates(bool isOn) { (void)isOn; }
};
