/*
 * Checks a percentage strip whose slider, on a value-changed event, rewrites the label and passes
 * the value to an optional block.
 */
#include "photo/editing/VZSilderView.h"

#include <gtest/gtest.h>

#include "kit/controls/Label.h"
#include "kit/controls/Slider.h"
#include "support/ScreenCheck.h"

namespace {

// Sends the event by hand, since setting the value alone notifies nobody.
void drag(kit::Slider& slider, double value) {
  slider.setValue(value);
  slider.sendActionsForControlEvents(kit::ControlEventValueChanged);
}

}  // namespace

TEST(VZSilderView, ShowsThePercentageAndReportsTheUsersMoves) {
  std::vector<float> reported;
  auto strip = kit::make<VZSilderView>();
  strip->initWithFrame({0, 0, 375, 30}, [&](float v) { reported.push_back(v); });
  auto slider = strip->slider();
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->frame(), (kit::Rect{70, 0, 235, 23}));
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(strip->percentLbl()->text(), "0%");
  EXPECT_EQ(strip->percentLbl()->frame(), (kit::Rect{300, 0, 45, 23}));
  EXPECT_TRUE(lqtest::showsReadably(*strip, {"美白", "0%"}));

  drag(*slider, 0.37);
  drag(*slider, 1.0);
  EXPECT_EQ(strip->percentLbl()->text(), "100%");
  // The doubles set above are reported as floats, so the expected values are floats too.
  EXPECT_EQ(reported, (std::vector<float>{0.37f, 1.0f}));
  // The owner setting the value itself leaves the label.
  slider->setValue(0.5, true);
  EXPECT_EQ(strip->percentLbl()->text(), "100%");

  // Without a block the strip must skip the report and still update its label, 0.37 giving 37%.
  auto blockless = kit::make<VZSilderView>();
  blockless->initWithFrame({0, 0, 320, 30}, nullptr);
  drag(*blockless->slider(), 0.37);
  EXPECT_EQ(blockless->percentLbl()->text(), "37%");
}
