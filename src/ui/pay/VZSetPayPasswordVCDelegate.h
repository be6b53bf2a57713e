#pragma once

// What the pay-password screen tells its delegate.
class VZSetPayPasswordVCDelegate {
 public:
  virtual ~VZSetPayPasswordVCDelegate() = default;
  // The user chose to set a security question after the pay password was set; false: not
  // implemented.
  virtual bool clickGotoSetSecurityVC() { return false; }
};
