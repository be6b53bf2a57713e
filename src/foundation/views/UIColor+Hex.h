#pragma once

#include <cstdint>

#include "kit/graphics/Color.h"

// Colours named as 0xRRGGBB integers: red bits 16-23, green 8-15, blue 0-7; other bits ignored.
kit::Color colorWithHex(int64_t hex);
kit::Color colorWithHex(int64_t hex, float alpha);
