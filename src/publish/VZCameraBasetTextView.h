#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "kit/controls/TextView.h"

namespace kit {
struct Notification;
}

// A multi-line text input that shows a grey hint while it is empty and keeps its text within a
// maximum length (UTF-16 units). The hint stands in the view's own text; `text()` hides it.
class VZCameraBasetTextView : public kit::TextView, public kit::TextViewDelegate {
 public:
  ~VZCameraBasetTextView() override;

  void initWithFrame(const kit::Rect& frame) override;

  // The user's text: empty while the hint shows.
  std::string text() const;
  // Held text: a non-empty text (or any text while editing) as it is, otherwise the hint.
  void setText(const std::optional<std::string>& text);
  const std::string& realText() const { return kit::TextView::text(); }

  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& placeholder);
  const kit::Color& placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(const kit::Color& colour);
  int64_t maxLenth() const { return maxLenth_; }
  void setMaxLenth(int64_t length) { maxLenth_ = length; }
  void setTextDidBeyondMaxLength(std::function<void()> block) { textDidBeyondMaxLength_ = std::move(block); }

  // The editing handlers (notifications of this view, or none).
  void beginEditing(const kit::Notification* notification);
  using kit::View::endEditing;
  void endEditing(const kit::Notification* notification);
  void textDidChange(const kit::Notification* notification);

  // The return key ends editing and is not inserted.
  bool shouldChangeTextInRange(kit::TextView& view, kit::Range range, const std::string& replacement) override;

 private:
  bool placeholderShown() const { return !placeholder_.empty() && realText() == placeholder_; }
  void showHeld(const std::string& held);

  std::string placeholder_;
  kit::Color placeholderColor_ = kit::Color::hex(0xCCCCCC);
  std::optional<kit::Color> realTextColor_;
  int64_t maxLenth_ = 0;
  std::function<void()> textDidBeyondMaxLength_;
};
