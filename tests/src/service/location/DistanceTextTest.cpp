// The distance text of the goods lists: its boundaries, and no text without both coordinates.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "service/location/VZLocationModel.h"

namespace {

TEST(DistanceText, Boundaries) {
  // The unit is chosen before rounding: 999.6 is under 1000, stays in metres and rounds to
  // "1000m", while 1000 itself becomes "1.0km". Exactly 100000 is still written out; only more
  // than that gives ">100km". Short metres are padded to three places.
  const std::pair<double, const char*> rows[] = {
      {5, "  5m"},     {999.4, "999m"},   {999.6, "1000m"},    {1000, "1.0km"},
      {1500, "1.5km"}, {12340, "12.3km"}, {100000, "100.0km"}, {100000.1, ">100km"},
  };
  for (const auto& [metres, text] : rows) EXPECT_EQ(VZLocationModel::distanceText(metres), text) << metres;
}

TEST(DistanceText, NothingWithoutBothCoordinates) {
  auto model = VZLocationModel::shareIntance();
  using nlohmann::json;
  EXPECT_FALSE(model->distanceTextWithLa(json(31.2), json()));
  EXPECT_FALSE(model->distanceTextWithLa(json(), json(121.4)));
  // The coordinates are the fixed point itself, so the distance is 0 only while the shared model
  // holds no fix.
  EXPECT_EQ(model->distanceTextWithLa(json(39.9042), json(116.4074)), "  0m") << "from the fixed point without a fix";
}

}  // namespace
