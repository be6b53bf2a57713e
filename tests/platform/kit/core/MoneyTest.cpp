/*
 * Checks the conversion between yuan text and whole fen in both directions with tables of inputs
 * and results. Reading is strict: an empty optional stands for any refused text, so a caller can
 * tell it from zero. Printing takes the whole int64_t range, which is wider than what reading
 * accepts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "kit/core/Money.h"

namespace {

TEST(Money, YuanTextReadsAsFenWithAtMostTwoDecimals) {
  const struct {
    const char* text;
    std::optional<int64_t> fen;
  } rows[] = {
      {"12", 1200},
      {"0.5", 50},
      {"12.50", 1250},
      {"0.01", 1},
      {"007.07", 707},
      {"1000000009", 100000000900},
      {"1000000010", std::nullopt},  // past the bound
      {"", std::nullopt},
      {"12.", std::nullopt},
      {".5", std::nullopt},
      {"12.505", std::nullopt},
      {"60.000000", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1,5", std::nullopt},
      {"1.5a", std::nullopt},
      {"１２", std::nullopt},  // full-width digits
  };
  for (const auto& row : rows) EXPECT_EQ(kit::money::fenOfYuan(row.text), row.fen) << '"' << row.text << '"';
}

TEST(Money, FenPrintAsYuanWithTwoDecimals) {
  // The smallest int64_t has no positive counterpart, so a printer that negates the amount first
  // would overflow on it.
  const struct {
    int64_t fen;
    const char* text;
  } rows[] = {
      {0, "0.00"},   {5, "0.05"},       {1250, "12.50"},
      {-5, "-0.05"}, {-1250, "-12.50"}, {std::numeric_limits<int64_t>::min(), "-92233720368547758.08"},
  };
  for (const auto& row : rows) EXPECT_EQ(kit::money::yuanOfFen(row.fen), row.text) << row.fen;
  // Only texts with exactly two decimals survive the round trip: "0.5" would come back as "0.50".
  for (const char* text : {"0.01", "12.50", "1000000009.99"}) {
    EXPECT_EQ(kit::money::yuanOfFen(*kit::money::fenOfYuan(text)), text);
  }
}

}  // namespace
