#pragma once

#include <string>

// What the manual tag panel tells the tag picker. Each operation is optional: the "handled"
// answer false means not implemented.
class addFlagViewDelegate {
 public:
  virtual ~addFlagViewDelegate() = default;
  // The typed words passed the checks; the picker reads them from the panel's text.
  virtual bool addManFlags() { return false; }
  // A word of one character (forshort true) or of more than 16 (false).
  virtual bool addFlagsShortError(const std::string& word, bool forshort) { return (void)word, (void)forshort, false; }
  // The words would bring the tags above 12.
  virtual bool tagsTooMore() { return false; }
};
