#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ui/controls/VZBasetTextView.h"

// A placeholder text view (hint colour 0xCCCCCC) that also keeps its text within `maxLenth`
// UTF-16 units: a change that reaches the limit is cut to it, on a whole character, once no
// composition is under way, and the owner hears of it; every other change reports the new
// length. The return key ends editing instead of breaking the line; pasted line breaks stay.
class VZCameraBasetTextView : public VZBasetTextView, public kit::TextViewDelegate {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  // The held text, or the placeholder when the text is empty and the view idle; shown in the
  // placeholder's colour exactly when the held text is the placeholder.
  void setText(const std::optional<std::string>& text);

  int64_t maxLenth() const { return maxLenth_; }
  void setMaxLenth(int64_t max) { maxLenth_ = max; }
  const std::function<void()>& textDidBeyondMaxLength() const { return textDidBeyondMaxLength_; }
  void setTextDidBeyondMaxLength(std::function<void()> block) { textDidBeyondMaxLength_ = std::move(block); }
  const std::function<void(int64_t)>& textDidChangeWithLength() const { return textDidChangeWithLength_; }
  void setTextDidChangeWithLength(std::function<void(int64_t)> block) { textDidChangeWithLength_ = std::move(block); }

  void textDidChange(const kit::Notification* notification);
  bool shouldChangeTextInRange(kit::TextView& textView, kit::Range range, const std::string& replacement) override;

 private:
  int64_t maxLenth_ = 0;
  std::function<void()> textDidBeyondMaxLength_;
  std::function<void(int64_t)> textDidChangeWithLength_;
};
