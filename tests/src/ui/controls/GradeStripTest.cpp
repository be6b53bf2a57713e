// The grade strip: each value beside its title, in order, and its text colour.
#include <gtest/gtest.h>

#include <memory>

#include "kit/controls/Label.h"
#include "ui/controls/scoreView.h"

namespace {

// The four values differ from one another, so a value placed beside the wrong title would be
// noticed.
TEST(GradeStrip, ValuesBesideTheirTitlesInOrder) {
  auto strip = kit::make<scoreView>();
  strip->initWithFrame({0, 0, 300, 13}, true);
  strip->setLabelValue1("4.5", "5.0", "3.0", "4.0");
  const char* titles[] = {"形象", "守时", "效果", "服务"};
  const char* values[] = {"4.5", "5.0", "3.0", "4.0"};
  for (long i = 0; i < 4; ++i) {
    auto title = std::dynamic_pointer_cast<kit::Label>(strip->viewWithTag(scoreView::kTitleTagBase + i));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), titles[i]);
    EXPECT_EQ(strip->labels()[static_cast<size_t>(i)]->text(), values[i]);
    // A value label starts exactly where its title ends, with no gap, so its position depends on
    // the title's width.
    EXPECT_DOUBLE_EQ(strip->labels()[static_cast<size_t>(i)]->frame().origin.x, title->frame().maxX()) << i;
  }
  strip->setTextColor(kit::Color::blackColor());
  // Looks the label up by tag and not through labels(), so the colour is read from a view inside
  // the strip.
  EXPECT_EQ(std::dynamic_pointer_cast<kit::Label>(strip->viewWithTag(203))->textColor(), kit::Color::blackColor());
}

}  // namespace
