#pragma once

// The receiver of the code-kind menu's choices. Every operation is optional: the defaults answer
// false ("not implemented").
class VZMessageAndVoiceCodeViewDelegate {
 public:
  virtual ~VZMessageAndVoiceCodeViewDelegate() = default;
  virtual bool clickMessageCode() { return false; }
  virtual bool clickVoiceCode() { return false; }
  virtual bool clickRemoveSelf() { return false; }
};
