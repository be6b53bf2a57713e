#pragma once

#include <optional>
#include <string>

#include "kit/controls/TextView.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Color.h"

// A multi-line text view that shows a grey placeholder while it is empty and not being edited.
// The placeholder shows exactly when the text the view holds equals it; `text` then answers
// the empty text, `realText` the placeholder.
class VZBasetTextView : public kit::TextView {
 public:
  ~VZBasetTextView() override;
  void initWithFrame(const kit::Rect& frame) override;
  void createModel();

  std::string text() const;
  const std::string& realText() const { return kit::TextView::text(); }
  // A non-empty text, or any text while editing, is shown; otherwise the placeholder.
  void setText(const std::optional<std::string>& text);
  void setTextColor(kit::Color color);

  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& placeholder);
  kit::Color placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(kit::Color color);
  kit::Color realTextColor() const { return realTextColor_; }

  bool isPlaceholderShowing() const { return kit::TextView::text() == placeholder_; }

  // Editing of this view began / ended.
  void beginEditing(const kit::Notification* notification);
  using kit::View::endEditing;
  void endEditing(const kit::Notification* notification);

 private:
  std::string placeholder_;
  kit::Color placeholderColor_;
  kit::Color realTextColor_;
};
