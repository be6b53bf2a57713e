/*
 * Checks the layouts of a form row, each produced by a different initializer: a title with one
 * value, a right-aligned value, a value with an arrow, two stacked values, a text field and a
 * title of measured width. Every test makes a bare row, runs one initializer and reads the frames,
 * texts and colours back. The labels, lines and images a layout does not use must stay absent. A
 * fixed 320-point screen is in force during each test, since the widths come from it.
 */
#include <gtest/gtest.h>

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/ImageView.h"
#include "kit/system/Device.h"
#include "kit/text/TextMeasurer.h"
#include "support/TestEnvironment.h"
#include "ui/lists/VZCustomCellView.h"

namespace {

// Rows are laid out against the screen (320 wide here), not against their own width.
class FormRow : public ::testing::Test {
 protected:
  // Returned without any init call, because the initializer is what each test is about and has to
  // be run by the test itself.
  std::shared_ptr<VZCustomCellView> row() { return kit::make<VZCustomCellView>(); }
  // Looks at direct subviews only and keeps their order; the star and the arrow have no accessor
  // used here, so they are found by type.
  std::vector<std::shared_ptr<kit::ImageView>> images(const VZCustomCellView& v) {
    std::vector<std::shared_ptr<kit::ImageView>> out;
    for (const auto& s : v.subviews())
      if (auto i = std::dynamic_pointer_cast<kit::ImageView>(s)) out.push_back(i);
    return out;
  }
  kit::ScopedScreen screen{{320, 568}, 2};
};

TEST_F(FormRow, ValueRowsEndAtTheScreensRightInset) {
  auto plain = row();
  // The row is only 200 wide, yet the value gets 217: it runs from 88 to 305, which is the
  // screen's 320 less the inset of 15.
  plain->initWithFrame({0, 0, 200, 44}, "姓名", "张三");
  EXPECT_EQ(plain->nameLabel()->frame(), (kit::Rect{15, 12, 60, 20}));
  EXPECT_EQ(plain->contentLabel()->frame(), (kit::Rect{88, 12, 217, 20}));
  EXPECT_EQ(plain->contentLabel()->text(), "张三");
  EXPECT_EQ(plain->nameLabel()->textColor(), colorWithHex(0x666666));
  EXPECT_EQ(plain->contentLabel()->textColor(), colorWithHex(0x333333));
  EXPECT_EQ(plain->contentLabel()->font(), kit::Font::named("FZLanTingHeiS-EL-GB", 14));

  auto right = row();
  // Ends at the same inset, 115 + 190 = 305, and is centred in the height: (50 - 20) / 2 = 15.
  right->initWithFrameNameRightStr({0, 0, 320, 50}, "金额", int64_t{128});
  EXPECT_EQ(right->contentLabel()->frame(), (kit::Rect{115, 15, 190, 20}));
  EXPECT_EQ(right->contentLabel()->textAlignment(), kit::TextAlignment::Right);
  EXPECT_EQ(right->contentLabel()->text(), "128") << "a number shows as its text";

  auto arrow = row();
  // The row's width of 100 has no effect here either. The value ends at 130 + 160 = 290, exactly
  // where the arrow begins.
  arrow->initWithArrowAndFrame({0, 0, 100, 44}, "地址", 2.5);
  EXPECT_EQ(arrow->contentLabel()->frame(), (kit::Rect{130, 12, 160, 20}));
  EXPECT_EQ(arrow->contentLabel()->text(), "2.5");
  auto arrows = images(*arrow);
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_EQ(arrows[0]->frame(), (kit::Rect{290, 12, 20, 20}));
  EXPECT_NE(arrows[0]->image(), nullptr);
}

TEST_F(FormRow, TwoValuesKeepBothLinesAndBlankOnesShowEmpty) {
  // A missing value, an empty one, bare spaces and the literal text "(null)" all count as blank.
  // The second label is still created and keeps its place, so the first line does not move.
  for (const auto& second : std::vector<VZCustomCellView::Text>{std::nullopt, "", "  ", "(null)"}) {
    auto v = row();
    v->initWithFrame({0, 0, 320, 60}, "联系人", "李四", second);
    EXPECT_EQ(v->backgroundColor(), kit::Color::whiteColor());
    EXPECT_EQ(v->firstContentLabel()->frame(), (kit::Rect{88, 11.5, 217, 20}));
    EXPECT_EQ(v->firstContentLabel()->text(), "李四");
    // The first line ends at 31.5, which leaves one point between the two.
    EXPECT_EQ(v->secondContentLabel()->frame(), (kit::Rect{88, 32.5, 217, 20}));
    EXPECT_EQ(v->secondContentLabel()->text(), "") << "'" << second.text << "'";
    EXPECT_EQ(v->contentLabel(), nullptr);
  }
}

TEST_F(FormRow, TextFieldRowWithStarAndHairlines) {
  auto bare = row();
  bare->initWithFrame({0, 0, 320, 44}, false, "请输入姓名", false, false, false);
  EXPECT_EQ(bare->inputTextField()->frame(), (kit::Rect{15, 7, 240, 30}));
  EXPECT_EQ(bare->inputTextField()->placeholder(), "请输入姓名");
  EXPECT_EQ(bare->topLine(), nullptr);
  EXPECT_EQ(bare->bottomLine(), nullptr);
  EXPECT_EQ(bare->nameLabel(), nullptr);
  EXPECT_TRUE(images(*bare).empty());

  auto full = row();
  // Same height as the bare row, with the star and both hairlines switched on.
  full->initWithFrame({0, 0, 320, 44}, true, "请输入电话", true, true, false);
  // The star takes up 15 to 21, so the field moves from 15 to 25 to clear it.
  EXPECT_EQ(full->inputTextField()->frame().x(), 25);
  auto stars = images(*full);
  ASSERT_EQ(stars.size(), 1u);
  EXPECT_EQ(stars[0]->frame(), (kit::Rect{15, 19, 6, 6}));
  EXPECT_EQ(full->topLine()->frame(), (kit::Rect{0, 0, 320, 0.5}));
  // The hairline is half a point, one pixel at the screen's scale of 2, and lies inside the row:
  // 44 - 0.5 = 43.5.
  EXPECT_EQ(full->bottomLine()->frame(), (kit::Rect{0, 43.5, 320, 0.5}));
  EXPECT_EQ(full->bottomLine()->backgroundColor(), colorWithHex(0xDFDFDF));
}

TEST_F(FormRow, MeasuredTitlePushesTheValueRight) {
  // Replaces the real text measuring for this scope, so the widths do not depend on installed
  // fonts: four characters come to 28 and ten to 70.
  kit::ScopedTextMeasurer fixed(std::make_shared<kit::FixedTextMeasurer>(0.5, 1.2));
  for (const auto& [title, width] : std::vector<std::pair<std::string, double>>{{"abcd", 28}, {"abcdefghij", 70}}) {
    auto v = row();
    v->initWithFrameRithtNameContent({0, 0, 320, 45}, title, "x");
    EXPECT_EQ(v->nameLabel()->frame(), (kit::Rect{15, 15, width + 10, 15})) << title;
    EXPECT_EQ(v->nameLabel()->font().pointSize, 13);
    // The title label starts at 15 and is 10 wider than its text, so the value starts at 25 +
    // width: 53 for the short title and 95 for the long one. Its own width stays 205.
    EXPECT_EQ(v->contentLabel()->frame(), (kit::Rect{25 + width, 15, 205, 15})) << title;
  }
}

}  // namespace
