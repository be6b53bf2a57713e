/*
 * Fixes the arithmetic that scores tips against drawn nails. Distances are measured in nail
 * diameters, which come from each nail's area, so pictures of different scale can be compared.
 * matchTips pairs the tips and nails of one picture, and Totals gathers such matches with the nail
 * and tip counts to give recall, precision and a median distance over the pictures added.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "vision-eval/Scoring.h"

namespace {

using visioneval::Match;
using visioneval::NailTruth;

// A nail whose disc of equal area has the given diameter.
NailTruth nail(double x, double y, double diameter) {
  // The inverse of nailDiameter: diameter 10 gives an area of 78.54, and 2 * sqrt(78.54 / pi)
  // gives 10 back.
  return {{x, y}, M_PI * diameter * diameter / 4};
}

TEST(VisionEvalScoring, NailDiameterIsThatOfADiscOfTheSameArea) {
  EXPECT_DOUBLE_EQ(visioneval::nailDiameter(M_PI), 2.0);
  EXPECT_NEAR(visioneval::nailDiameter(457), 24.12, 0.01);
  EXPECT_EQ(visioneval::nailDiameter(0), 0.0);
}

// Pairs are taken by distance over the whole picture, not tip by tip. In the first row tip 0 is
// 0.4 from nail 1, but tip 1 is 0.2 from it and goes first, which leaves tip 0 with nail 0 at 0.6.
TEST(VisionEvalScoring, MatchesOneToOneNearestFirst) {
  struct Row {
    const char* name;
    std::vector<kit::Point> tips;
    std::vector<NailTruth> nails;
    // Each match is written as nail index, tip index, distance.
    std::vector<Match> expected;  // nearest first
  } rows[] = {
      {"nearest pair goes first, even when an earlier tip would have taken the nail",
       {{6, 0}, {12, 0}},
       {nail(0, 0, 10), nail(10, 0, 10)},
       {{1, 1, 0.2}, {0, 0, 0.6}}},
      {"a tip exactly 1.5 diameters away is found", {{15, 0}}, {nail(0, 0, 10)}, {{0, 0, 1.5}}},
      {"a tip just beyond 1.5 diameters is not", {{15.1, 0}}, {nail(0, 0, 10)}, {}},
      {"one tip between two nails finds only one", {{5, 0}}, {nail(0, 0, 10), nail(12, 0, 10)}, {{0, 0, 0.5}}},
      {"two tips near one nail: the nearer one finds it", {{4, 0}, {0, 2}}, {nail(0, 0, 10)}, {{0, 1, 0.2}}},
      {"distances are in each nail's own diameters", {{10, 0}}, {nail(0, 0, 10), nail(20, 0, 20)}, {{1, 0, 0.5}}},
      {"equal distances: the earlier nail wins", {{5, 0}}, {nail(0, 0, 10), nail(10, 0, 10)}, {{0, 0, 0.5}}},
      {"a nail without area is never found", {{0, 0}}, {{{0, 0}, 0}}, {}},
      {"no tips", {}, {nail(0, 0, 10)}, {}},
      {"no nails", {{0, 0}}, {}, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const auto got = visioneval::matchTips(r.tips, r.nails);
    ASSERT_EQ(got.size(), r.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].nail, r.expected[i].nail) << i;
      EXPECT_EQ(got[i].tip, r.expected[i].tip) << i;
      EXPECT_NEAR(got[i].distance, r.expected[i].distance, 1e-9) << i;
    }
  }
}

TEST(VisionEvalScoring, MedianOfOddEvenAndEmptyLists) {
  EXPECT_FALSE(visioneval::median({}).has_value());
  EXPECT_EQ(visioneval::median({3}), 3.0);
  EXPECT_EQ(visioneval::median({5, 1, 3}), 3.0);
  // An even count averages the middle two of the sorted values: (2 + 3) / 2.
  EXPECT_EQ(visioneval::median({4, 1, 3, 2}), 2.5);
}

TEST(VisionEvalScoring, TotalsGiveRecallPrecisionAndMedianOverAllPictures) {
  visioneval::Totals none;
  EXPECT_FALSE(none.recall().has_value());
  EXPECT_FALSE(none.precision().has_value());
  EXPECT_FALSE(none.medianDistance().has_value());

  visioneval::Totals t;
  t.add(5, 4, {{0, 0, 0.9}, {1, 1, 0.1}, {2, 2, 0.4}});
  // A picture without tips still adds its 3 nails, so recall falls to 3 of 8 while precision stays
  // at 3 of 4.
  t.add(3, 0, {});
  EXPECT_EQ(t.pictures(), 2);
  EXPECT_EQ(t.nails(), 8);
  EXPECT_EQ(t.tips(), 4);
  EXPECT_EQ(t.found(), 3);
  EXPECT_DOUBLE_EQ(*t.recall(), 3.0 / 8);
  EXPECT_DOUBLE_EQ(*t.precision(), 3.0 / 4);
  EXPECT_DOUBLE_EQ(*t.medianDistance(), 0.4);

  visioneval::Totals silent;
  // Recall divides by nails and precision by tips, so 5 nails and no tips give a recall of 0 but
  // no precision.
  silent.add(5, 0, {});
  EXPECT_DOUBLE_EQ(*silent.recall(), 0.0);
  EXPECT_FALSE(silent.precision().has_value());
}

}  // namespace
