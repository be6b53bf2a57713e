#pragma once

#include <optional>
#include <string>

#include "kit/text/Text.h"

namespace kit {

// What the keyboard sends to the first responder (text fields and text views take it).
class TextInput {
 public:
  virtual ~TextInput() = default;
  // Inserts (replacing the selection) as typing does, asking the delegate first; false when refused.
  virtual bool insertText(const std::string& text) = 0;
  virtual bool deleteBackward() = 0;
  // The return key.
  virtual void returnKeyPressed() = 0;
};

// `r` moved and cut to lie within `text` (UTF-16 units).
Range clampedTextRange(const std::string& text, Range r);

// What the delete key removes from `text` given the selection: the selection itself, or when it is
// empty the character before the caret (two units for a surrogate pair); nothing at the start.
std::optional<Range> backwardDeletionRange(const std::string& text, Range selection);

}  // namespace kit
