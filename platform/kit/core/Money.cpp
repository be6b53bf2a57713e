/*
 * Converts between yuan text and whole fen in integer arithmetic, so no amount is rounded through
 * floating point.
 */
#include "kit/core/Money.h"

#include <cstdio>

namespace kit::money {

std::optional<int64_t> fenOfYuan(std::string_view text) {
  int64_t yuan = 0, cents = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Tested before each digit is added, which keeps yuan at or below 1,000,000,009 and the later
    // multiplication by 100 far inside int64_t.
    if (yuan > 100000000) return std::nullopt;
    yuan = yuan * 10 + (text[i] - '0');
  }
  if (i == 0) return std::nullopt;
  if (i < text.size()) {
    if (text[i] != '.') return std::nullopt;
    size_t decimals = 0;
    for (++i; i < text.size(); ++i, ++decimals) {
      if (text[i] < '0' || text[i] > '9' || decimals == 2) return std::nullopt;
      cents = cents * 10 + (text[i] - '0');
    }
    if (decimals == 0) return std::nullopt;
    // For "0.5" cents is 5 here and must become 50.
    if (decimals == 1) cents *= 10;
  }
  return yuan * 100 + cents;
}

std::string yuanOfFen(int64_t fen) {
  // The magnitude in unsigned arithmetic, so that the most negative amount has one too.
  const uint64_t magnitude = fen < 0 ? 0 - static_cast<uint64_t>(fen) : static_cast<uint64_t>(fen);
  char text[32];
  // The sign is printed separately because -5 has a yuan part of 0, which could not carry it.
  std::snprintf(text, sizeof text, "%s%llu.%02llu", fen < 0 ? "-" : "",
                static_cast<unsigned long long>(magnitude / 100), static_cast<unsigned long long>(magnitude % 100));
  return text;
}

}  // namespace kit::money
