#include "foundation/views/UIColor+QDHexadecimal.h"

#include "foundation/views/UIColor+Extend.h"
#include "kit/text/Text.h"

std::optional<kit::Color> colorWithHexadecimal(const std::optional<std::string>& text) {
  if (!text || kit::text::length(*text) < 7) return std::nullopt;
  // The first character, whatever it is, stands before the digits.
  return colorWithHexColorString(kit::text::suffixFrom(*text, 1), 1.0f);
}
