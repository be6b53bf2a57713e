#pragma once

#include <string>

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

}  // namespace kit
