#pragma once

// Told when the phone binding has succeeded. The operation is optional: the default answers
// false ("not implemented").
class VZActiviteDelegate {
 public:
  virtual ~VZActiviteDelegate() = default;
  virtual bool activeSucceed() { return false; }
};
