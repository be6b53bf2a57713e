#include "foundation/views/UIColor+Hex.h"

kit::Color colorWithHex(int64_t hex) {
  return colorWithHex(hex, 1.0f);
}

kit::Color colorWithHex(int64_t hex, float alpha) {
  // Each channel is divided in single precision, as the platform's colour makers do.
  auto channel = [&](int shift) { return static_cast<double>(static_cast<float>((hex >> shift) & 0xFF) / 255.0f); };
  return {channel(16), channel(8), channel(0), static_cast<double>(alpha)};
}
