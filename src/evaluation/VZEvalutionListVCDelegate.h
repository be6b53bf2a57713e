#pragma once

#include <memory>

#include "kit/Forward.h"

// The owner of an evaluation list: told when the list starts loading its first page and when a
// row is tapped.
class VZEvalutionListVCDelegate {
 public:
  virtual ~VZEvalutionListVCDelegate() = default;
  // A row was tapped; the list passes no object. False: not implemented.
  virtual bool onEvalutionListIndexClick(const std::shared_ptr<kit::Object>& object) {
    (void)object;
    return false;
  }
  // The list starts loading its first page. False: not implemented.
  virtual bool reloadEvalutions() { return false; }
};
