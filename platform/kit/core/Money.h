#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Money as the pay channels and the service write it: yuan in text, with at most two decimals;
// amounts kept as whole fen (1 yuan = 100 fen).
namespace kit::money {

// The fen of a yuan text: digits, then optionally "." and one or two digits ("12", "0.5",
// "12.50"). Nothing for any other text (a sign, a blank, "12.", ".5", three decimals) and for more
// than 1,000,000,009 yuan.
std::optional<int64_t> fenOfYuan(std::string_view text);

// The yuan text of an amount in fen, always with two decimals: 1250 → "12.50", -5 → "-0.05".
std::string yuanOfFen(int64_t fen);

}  // namespace kit::money
