#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

// Amounts of money in whole fen, read from the decimal texts the service sends.
namespace vzmoney {

// "68" → 6800, "12.5" → 1250, "0.125" → 13 (half away from zero at the cent), "-3.1" → −310;
// nothing for a text that is not a decimal number.
std::optional<int64_t> fenFromText(std::string_view text);
// The same for a JSON value: a number (read through its shortest decimal text, so 19.99 gives
// 1999) or a decimal text; nothing for anything else.
std::optional<int64_t> fenOf(const nlohmann::json& value);
// Fen as yuan with two decimals: 6800 → "68.00", −5 → "-0.05".
std::string yuanText(int64_t fen);
// Fen as whole yuan, the way "%.0f" prints yuan: a half goes to the even yuan, so 250 → "2",
// 350 → "4", 251 → "3", −150 → "-2"; an amount that rounds to zero is "0", never "-0".
std::string wholeYuanText(int64_t fen);
// The same whole yuan as a number: 1060 → 11, 1050 → 10, 1150 → 12.
int64_t wholeYuan(int64_t fen);
// Fen as the shortest decimal text of the yuan, without trailing zeros: 1000 → "10",
// 1050 → "10.5", 1005 → "10.05", 0 → "0".
std::string shortYuanText(int64_t fen);

}  // namespace vzmoney
