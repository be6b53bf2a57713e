#pragma once

// Hexadecimal digits, as percent escapes and colour texts spell them.
namespace vzhex {

// The value of a hexadecimal digit, either case: '7' → 7, 'b' and 'B' → 11; -1 for any other
// character.
constexpr int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace vzhex
