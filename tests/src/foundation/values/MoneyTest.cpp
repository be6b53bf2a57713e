#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "foundation/values/VZMoney.h"

namespace {

TEST(MoneyFormats, OneAmountThroughTheThreeFormats) {
  struct Row {
    int64_t fen;
    std::string twoDecimals, wholeYuan, shortest;
  } rows[] = {
      {0, "0.00", "0", "0"},
      {1, "0.01", "0", "0.01"},
      {49, "0.49", "0", "0.49"},
      {50, "0.50", "0", "0.5"},  // a half goes to the even yuan …
      {51, "0.51", "1", "0.51"},
      {150, "1.50", "2", "1.5"},  // … up as well as down
      {250, "2.50", "2", "2.5"},
      {350, "3.50", "4", "3.5"},
      {251, "2.51", "3", "2.51"},
      {1000, "10.00", "10", "10"},
      {1050, "10.50", "10", "10.5"},
      {1005, "10.05", "10", "10.05"},
      {1099, "10.99", "11", "10.99"},
      {-5, "-0.05", "0", "-0.05"},
      {-150, "-1.50", "-2", "-1.5"},
      {-250, "-2.50", "-2", "-2.5"},
      {std::numeric_limits<int64_t>::min(), "-92233720368547758.08", "-92233720368547758", "-92233720368547758.08"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(vzmoney::yuanText(r.fen), r.twoDecimals) << r.fen;
    EXPECT_EQ(vzmoney::wholeYuanText(r.fen), r.wholeYuan) << r.fen;
    EXPECT_EQ(vzmoney::shortYuanText(r.fen), r.shortest) << r.fen;
  }
}

TEST(MoneyFormats, WholeYuanAgreesWithPrintfOnEveryHalf) {
  // The whole-yuan text stands for "%.0f" of the yuan; every half is exact in a double, so the
  // two must agree on them.
  for (int64_t fen = -100050; fen <= 100050; fen += 100) {
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.0f", static_cast<double>(fen) / 100.0);
    std::string expected = printed;
    if (expected == "-0") expected = "0";
    EXPECT_EQ(vzmoney::wholeYuanText(fen), expected) << fen;
  }
}

}  // namespace
