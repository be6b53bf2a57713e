#include "kit/controls/TextInput.h"

#include <algorithm>

namespace kit {

Range clampedTextRange(const std::string& text, Range r) {
  int64_t len = text::length(text);
  r.location = std::clamp<int64_t>(r.location, 0, len);
  r.length = std::clamp<int64_t>(r.length, 0, len - r.location);
  return r;
}

std::optional<Range> backwardDeletionRange(const std::string& text, Range selection) {
  if (selection.length != 0) return selection;
  if (selection.location == 0) return std::nullopt;
  std::u32string before = text::toUtf32(text::prefix(text, selection.location));
  int64_t units = !before.empty() && before.back() > 0xFFFF ? 2 : 1;
  return Range{selection.location - units, units};
}

}  // namespace kit
