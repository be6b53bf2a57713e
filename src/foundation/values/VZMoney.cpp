/*
 * Converts between decimal yuan texts and whole fen, using integers so that no binary fraction
 * creeps into an amount. Reading goes through fenFromText, which fenOf also uses once a JSON value
 * has become text. The whole-yuan forms share one rounding helper, while the short form trims the
 * two-decimal text.
 */
#include "foundation/values/VZMoney.h"

#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>

#include "kit/core/Money.h"
#include "lq/Convert.h"

namespace vzmoney {

std::optional<int64_t> fenFromText(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const auto dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  // ".5" gives 50 and "5." gives 500, but a lone point, a lone sign or an empty text is refused.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  int64_t fen = 0;
  for (char c : whole) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    if (fen > (std::numeric_limits<int64_t>::max() - 99) / 1000) return std::nullopt;
    fen = fen * 10 + (c - '0');
  }
  fen *= 100;
  int64_t cents = 0;
  bool roundUp = false;
  for (size_t i = 0; i < fraction.size(); ++i) {
    const char c = fraction[i];
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    if (i < 2) cents = cents * 10 + (c - '0');
    // Only the third decimal decides the rounding: "0.125" has cents 12 and a 5, giving 13. Later
    // decimals merely have to be digits.
    if (i == 2) roundUp = c >= '5';
  }
  // A single decimal means tenths: the 5 of "12.5" becomes 50 cents.
  if (fraction.size() == 1) cents *= 10;
  fen += cents + (roundUp ? 1 : 0);
  // The sign comes last, so halves round away from zero on both sides.
  return negative ? -fen : fen;
}

std::string yuanText(int64_t fen) {
  return kit::money::yuanOfFen(fen);
}

namespace {

// The magnitude of fen in whole yuan, a half going to the even yuan.
uint64_t wholeYuanMagnitude(int64_t fen) {
  // Negating as unsigned also works for the lowest int64_t, which has no positive counterpart.
  const uint64_t magnitude = fen < 0 ? 0 - static_cast<uint64_t>(fen) : static_cast<uint64_t>(fen);
  uint64_t yuan = magnitude / 100;
  const uint64_t cents = magnitude % 100;
  if (cents > 50 || (cents == 50 && yuan % 2 == 1)) ++yuan;
  return yuan;
}

}  // namespace

std::string wholeYuanText(int64_t fen) {
  const uint64_t yuan = wholeYuanMagnitude(fen);
  return (fen < 0 && yuan > 0 ? "-" : "") + std::to_string(yuan);
}

int64_t wholeYuan(int64_t fen) {
  const auto yuan = static_cast<int64_t>(wholeYuanMagnitude(fen));
  return fen < 0 ? -yuan : yuan;
}

std::string shortYuanText(int64_t fen) {
  std::string text = yuanText(fen);
  while (text.back() == '0') text.pop_back();
  // The point stops the zero trimming, so "10.00" becomes "10." and then "10", keeping the zero of
  // the ten.
  if (text.back() == '.') text.pop_back();
  return text;
}

std::optional<int64_t> fenOf(const nlohmann::json& value) {
  // Booleans, nulls and containers are turned away before any conversion to text.
  if (!value.is_number() && !value.is_string()) return std::nullopt;
  auto text = lq::convert::textOf(value);
  return text ? fenFromText(*text) : std::nullopt;
}

}  // namespace vzmoney
