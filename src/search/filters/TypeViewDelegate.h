#pragma once

#include <cstdint>

// Told which tab of a type tab row was chosen.
class TypeViewDelegate {
 public:
  virtual ~TypeViewDelegate() = default;
  virtual void typeSelectedIndex(int64_t index) { (void)index; }
};
