#include "photo/tags/VZTagCell.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/controls/Label.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "support/ScreenCheck.h"

TEST(VZTagCell, TileColoursFollowTheChoiceAcrossReuse) {
  auto cell = kit::make<VZTagCell>();
  cell->initWithFrame({0, 0, 80, 30});
  EXPECT_FALSE(cell->contentView()->backgroundColor()) << "no colour of its own before the first fill";
  EXPECT_EQ(cell->tagLbl()->frame(), (kit::Rect{0, 0, 80, 30}));

  cell->setTag("法式", true);
  EXPECT_TRUE(cell->select());
  EXPECT_EQ(cell->contentView()->backgroundColor(), kit::Color::hex(VZTagCell::kChosenColour));
  // Drawn: the lighter tile with the name readable in white.
  auto picture = kit::Renderer::render(*cell, 1);
  ASSERT_TRUE(picture);
  EXPECT_EQ(kit::matOf(*picture).at<cv::Vec4b>(2, 2), cv::Vec4b(0x6C, 0x64, 0x6A, 255));
  EXPECT_TRUE(lqtest::showsReadably(*cell, {"法式"}));

  cell->setTag("渐变", false);  // reused for a tag not chosen
  EXPECT_EQ(cell->tagLbl()->text(), "渐变");
  EXPECT_EQ(cell->contentView()->backgroundColor(), kit::Color::hex(VZTagCell::kPlainColour));

  // The same value still repaints; a new frame leaves the label as it was made.
  cell->contentView()->setBackgroundColor(std::nullopt);
  cell->setSelect(false);
  EXPECT_EQ(cell->contentView()->backgroundColor(), kit::Color::hex(VZTagCell::kPlainColour));
  cell->setFrame({0, 0, 120, 40});
  EXPECT_EQ(cell->tagLbl()->frame(), (kit::Rect{0, 0, 80, 30}));
}
