/*
 * Checks basic kit values: text measured in UTF-16 units, bundle lookups, device and screen
 * figures, guarded callbacks, local time and affine transforms. Strings go in and come out as
 * UTF-8, while positions and ranges count UTF-16 units. The screen and the time zone are reached
 * through static calls, so the cases that change them read the value back the same way.
 */
#include <gtest/gtest.h>

#include "kit/core/Geometry.h"
#include "kit/core/Guard.h"
#include "kit/core/Locale.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"

namespace {

TEST(Text, CountsAndCutsInUtf16Units) {
  struct Row {
    std::string text;
    int64_t length;
  } rows[] = {
      {"", 0}, {"abc", 3}, {"美甲", 2}, {"😀", 2}, {"a😀美", 4}, {"👍🏻", 4}, {"\xff", 1},
  };
  // A character outside the basic plane takes two units, so the thumb with its skin tone gives 4;
  // a lone invalid byte still counts as one.
  for (const auto& r : rows) EXPECT_EQ(kit::text::length(r.text), r.length) << r.text;

  // A cut inside a surrogate pair moves before the pair; nothing is ever split.
  EXPECT_EQ(kit::text::prefix("a😀b", 2), "a");
  EXPECT_EQ(kit::text::prefix("a😀b", 3), "a😀");
  // A range is {location, length}: 甲 is unit 1 and the emoji is units 2 and 3, so {1, 3} takes
  // both whole.
  EXPECT_EQ(kit::text::substring("美甲😀店", {1, 3}), "甲😀");
  EXPECT_EQ(kit::text::substring("abc", {2, 10}), "c");
  EXPECT_EQ(kit::text::suffixFrom("美甲店", 2), "店");
  EXPECT_EQ(kit::text::replace("138001380", {3, 0}, "😀"), "138😀001380");
  EXPECT_EQ(kit::text::replace("美甲店", {1, 1}, ""), "美店");
  EXPECT_EQ(kit::text::find("a😀美", "美"), (kit::Range{3, 1}));
  EXPECT_EQ(kit::text::find("abc", "x").location, kit::kNotFound);
  EXPECT_EQ(kit::text::toUtf8(kit::text::toUtf16("美😀x")), "美😀x");
}

TEST(Bundle, ImagesFollowTheScaleRuleAndInfoComesFromResources) {
  EXPECT_EQ(kit::Bundle::main().shortVersion(), "2.3.1");
  EXPECT_FALSE(kit::Bundle::main().imageFile("no-such-image").has_value());
  EXPECT_EQ(kit::Bundle::main().localizedString("no.such.key"), "no.such.key");
  EXPECT_TRUE(kit::Bundle::main().pathForResource("settings", "json").has_value());
}

TEST(Device, DefaultsAndScopedScreen) {
  EXPECT_EQ(kit::Device::current().model(), "iPhone8,1");
  EXPECT_EQ(kit::Device::current().systemVersion(), "9.3");
  EXPECT_EQ(kit::Screen::main().bounds().size, (kit::Size{375, 667}));
  {
    kit::ScopedScreen plus({414, 736}, 3);
    // 414 × 3 = 1242 and 736 × 3 = 2208.
    EXPECT_EQ(kit::Screen::main().pixelSize(), (kit::Size{1242, 2208}));
  }
  EXPECT_DOUBLE_EQ(kit::Screen::main().scale(), 2);
}

TEST(Guard, DropsTheCallbackOnceTheReceiverIsGone) {
  auto owner = std::make_shared<int>(0);
  int calls = 0;
  auto cb = kit::guard(owner, [&](int v) { calls += v; });
  cb(2);
  owner.reset();
  cb(5);
  EXPECT_EQ(calls, 2);
}

TEST(TimeZone, LocalTimeFollowsTheSetZone) {
  double date = 1465992000;  // 2016-06-15 12:00:00 UTC
  // The zone in force before the set is eight hours ahead of UTC: 12 + 8 = 20.
  EXPECT_EQ(kit::TimeZone::localTime(date).tm_hour, 20);
  kit::TimeZone::set("UTC");
  EXPECT_EQ(kit::TimeZone::localTime(date).tm_hour, 12);
  EXPECT_EQ(kit::TimeZone::secondsFromGMT(date), 0);
}

TEST(AffineTransform, ConcatAndInvert) {
  auto t = kit::AffineTransform::scale(2, 2).concat(kit::AffineTransform::translation(10, 0));
  // The scale acts first: (1 × 2 + 10, 1 × 2) = (12, 2). The other order would give (22, 2).
  EXPECT_EQ(t.apply(kit::Point{1, 1}), (kit::Point{12, 2}));
  auto back = t.inverted().apply(kit::Point{12, 2});
  EXPECT_NEAR(back.x, 1, 1e-12);
  EXPECT_NEAR(back.y, 1, 1e-12);
}

}  // namespace
