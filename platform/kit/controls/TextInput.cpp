/*
 * Works out the ranges for text editing, in UTF-16 units, without holding any state. Callers pass
 * the text, selection or marked range and apply the result themselves.
 */
#include "kit/controls/TextInput.h"

#include <algorithm>

#include "kit/text/AttributedString.h"

namespace kit {

Range clampedTextRange(const std::string& text, Range r) {
  int64_t len = text::length(text);
  r.location = std::clamp<int64_t>(r.location, 0, len);
  // Clamped after the location, so in a text of 5, {3, 10} becomes {3, 2}.
  r.length = std::clamp<int64_t>(r.length, 0, len - r.location);
  return r;
}

std::optional<Range> backwardDeletionRange(const std::string& text, Range selection) {
  if (selection.length != 0) return selection;
  if (selection.location == 0) return std::nullopt;
  std::u32string before = text::toUtf32(text::prefix(text, selection.location));
  // A character above 0xFFFF takes two units, and both must go together or half a pair would
  // remain.
  int64_t units = !before.empty() && before.back() > 0xFFFF ? 2 : 1;
  return Range{selection.location - units, units};
}

MarkedTextStep markedTextStep(const std::optional<Range>& marked, Range selection, const std::string& text,
                              Range selectedRange) {
  MarkedTextStep step;
  step.replaced = marked ? *marked : selection;
  int64_t len = text::length(text);
  // Empty text removes the old composition and leaves no mark.
  if (len == 0) {
    step.selection = {step.replaced.location, 0};
    return step;
  }
  step.marked = Range{step.replaced.location, len};
  // With a mark at 4 and "abc" selected at {1, 9}, the selection becomes {5, 2}.
  int64_t caret = std::clamp<int64_t>(selectedRange.location, 0, len);
  step.selection = {step.replaced.location + caret, std::clamp<int64_t>(selectedRange.length, 0, len - caret)};
  return step;
}

AttributedString withMarkedUnderline(AttributedString text, const std::optional<Range>& marked) {
  if (marked && marked->length > 0) {
    TextAttributes a;
    a.underline = UnderlineStyle::Single;
    text.addAttributes(a, *marked);
  }
  return text;
}

}  // namespace kit
