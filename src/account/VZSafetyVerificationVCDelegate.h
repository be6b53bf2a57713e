#pragma once

// Told when the security verification has succeeded. The operation is optional: the default
// answers false ("not implemented").
class VZSafetyVerificationVCDelegate {
 public:
  virtual ~VZSafetyVerificationVCDelegate() = default;
  virtual bool clickVerifiSuccess() { return false; }
};
