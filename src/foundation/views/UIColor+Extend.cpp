/*
 * Reads a colour text as three two-character pairs at offsets 0, 2 and 4, turns each into a byte
 * and divides it by 255. "FF8000" gives 255, 128 and 0, so about 1, 0.502 and 0.
 */
#include "foundation/views/UIColor+Extend.h"

#include "foundation/values/VZHex.h"
#include "kit/text/Text.h"

namespace {

// The leading hexadecimal digits of a pair of characters (0 when there are none).
unsigned channelAt(const std::string& text, int64_t position) {
  std::string pair = kit::text::substring(text, {position, 2});
  unsigned value = 0;
  for (char c : pair) {
    const int d = vzhex::digit(c);
    // Stops at the first non-digit but keeps what was read: "1G" gives 1, "G1" gives 0.
    if (d < 0) break;
    value = value * 16 + static_cast<unsigned>(d);
  }
  return value;
}

double byteToComponent(unsigned v) {
  return static_cast<double>(static_cast<float>(v) / 255.0f);
}

kit::Color colorFrom(const std::string& text, int64_t first, float alpha) {
  return {byteToComponent(channelAt(text, first)), byteToComponent(channelAt(text, first + 2)),
          byteToComponent(channelAt(text, first + 4)), static_cast<double>(alpha)};
}

}  // namespace

kit::Color colorWithHexColorString(const std::string& text) {
  return colorWithHexColorString(text, 1.0f);
}

kit::Color colorWithHexColorString(const std::string& text, float alpha) {
  return colorFrom(text, 0, alpha);
}
