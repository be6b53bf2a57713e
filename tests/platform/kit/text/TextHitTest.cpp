/*
 * Checks that a point maps to a character index and a character range maps to rectangles, and that
 * the two mappings agree. The points are taken from the rectangles the layout itself reports, so
 * the cases do not depend on exact glyph widths. A point off the text gives no index, and a range
 * that shows nothing gives no rectangles. The last case asks the same questions of a label, which
 * answers in its own coordinates.
 */
#include <gtest/gtest.h>

#include "kit/controls/Label.h"
#include "kit/text/TextLayout.h"

namespace {

using kit::Point;
using kit::Range;
using kit::TextLayout;
using kit::TextLayoutOptions;

const kit::Font kFont = kit::Font::system(15);

// With lines left at 0 the text may wrap onto as many lines as it needs; the zero height does not
// stop a second line either.
TextLayoutOptions within(double width, int lines = 0) {
  TextLayoutOptions o;
  o.maxSize = {width, 0};
  o.numberOfLines = lines;
  return o;
}

Point centre(const kit::Rect& r) {
  return {r.midX(), r.midY()};
}

TEST(TextHitTest, IndexAtPointOnTheLinesAndNoneOffThem) {
  TextLayout layout(kit::AttributedString("help and settings, and some more words to wrap"), kFont, within(120));
  const auto& lines = layout.lines();
  // The cases below read lines[1], so a layout that does not wrap has to stop here.
  ASSERT_GE(lines.size(), 2u);
  const auto& first = lines[0].rect;
  const auto& second = lines[1].rect;
  EXPECT_EQ(layout.characterIndexAtPoint({first.x() + 1, first.midY()}), 0);
  // The index counts through the whole text and does not restart on each line, so the start of
  // line two gives that line's location.
  EXPECT_EQ(layout.characterIndexAtPoint({second.x() + 1, second.midY()}), lines[1].range.location);
  // The last character of the first line, at its right end.
  auto last = layout.characterIndexAtPoint({first.maxX() - 0.5, first.midY()});
  ASSERT_TRUE(last);
  EXPECT_LT(*last, lines[1].range.location);
  EXPECT_GT(*last, 0);

  // Outside: above, below, beside the text of a line.
  EXPECT_EQ(layout.characterIndexAtPoint({first.x() + 1, -1}), std::nullopt);
  EXPECT_EQ(layout.characterIndexAtPoint({first.x() + 1, lines.back().rect.maxY() + 1}), std::nullopt);
  EXPECT_EQ(layout.characterIndexAtPoint({-1, first.midY()}), std::nullopt);
  EXPECT_EQ(layout.characterIndexAtPoint({first.maxX() + 1, first.midY()}), std::nullopt);
}

TEST(TextHitTest, CentredTextIsHitWhereItIsDrawn) {
  TextLayoutOptions o = within(300);
  o.alignment = kit::TextAlignment::Center;
  TextLayout layout(kit::AttributedString("设置"), kFont, o);
  const auto& line = layout.lines().at(0).rect;
  EXPECT_NEAR(line.midX(), 150, 1);
  EXPECT_EQ(layout.characterIndexAtPoint({5, line.midY()}), std::nullopt) << "left of the centred text";
  EXPECT_EQ(layout.characterIndexAtPoint({line.x() + 1, line.midY()}), 0);
  EXPECT_EQ(layout.characterIndexAtPoint({line.maxX() - 1, line.midY()}), 1);
}

TEST(TextHitTest, NothingOnTheEllipsisOfATruncatedLine) {
  TextLayoutOptions o = within(100, 1);
  o.lineBreakMode = kit::LineBreakMode::TruncateTail;
  TextLayout layout(kit::AttributedString("a long line of text that is cut short"), kFont, o);
  ASSERT_EQ(layout.lines().size(), 1u);
  const auto& line = layout.lines()[0];
  ASSERT_TRUE(line.truncated);
  EXPECT_EQ(layout.characterIndexAtPoint({line.rect.x() + 1, line.rect.midY()}), 0);
  EXPECT_EQ(layout.characterIndexAtPoint({line.rect.maxX() - 1, line.rect.midY()}), std::nullopt) << "on the …";
  // What is cut away has no rectangle; what shows does.
  EXPECT_TRUE(layout.rectsForRange({30, 5}).empty());
  EXPECT_EQ(layout.rectsForRange({0, 1}).size(), 1u);
}

TEST(TextHitTest, RangeRectanglesAgreeWithTheIndexAtPoint) {
  TextLayout layout(kit::AttributedString("help and settings, and some more words to wrap"), kFont, within(120));
  const auto& lines = layout.lines();
  // The range ends two characters into the second line, so it touches exactly two lines.
  auto rects = layout.rectsForRange({0, lines[1].range.location + 2});
  ASSERT_EQ(rects.size(), 2u) << "one per line";
  EXPECT_NEAR(rects[0].x(), lines[0].rect.x(), 0.01);
  EXPECT_EQ(rects[0].y(), lines[0].rect.y());
  EXPECT_EQ(rects[1].y(), lines[1].rect.y());
  for (int64_t i : {0, 5, 9}) {
    auto r = layout.rectsForRange({i, 1});
    ASSERT_EQ(r.size(), 1u);
    // The round trip: the middle of a character's rectangle has to lead back to that character.
    EXPECT_EQ(layout.characterIndexAtPoint(centre(r[0])), i);
  }
  // An empty range inside the text and a range past its end both give nothing.
  EXPECT_TRUE(layout.rectsForRange({3, 0}).empty());
  EXPECT_TRUE(layout.rectsForRange({500, 3}).empty());
}

TEST(TextHitTest, LabelsHitTheirTextInTheirOwnSpace) {
  auto label = kit::make<kit::Label>();
  label->initWithFrame({20, 30, 300, 40});
  label->setFont(kFont);
  label->setTextAlignment(kit::TextAlignment::Center);
  label->setText("查看帮助或设置");
  // "帮助" (help) at 2..3, "设置" (settings) at 5..6.
  auto help = label->rectsForCharacterRange({2, 2});
  ASSERT_EQ(help.size(), 1u);
  // The rectangles are relative to the label's bounds, so the frame origin of (20, 30) must not
  // show up in them.
  EXPECT_TRUE(label->bounds().contains(help[0]));
  EXPECT_EQ(label->characterIndexAtPoint({help[0].x() + 1, help[0].midY()}), 2);
  EXPECT_EQ(label->characterIndexAtPoint({help[0].maxX() - 1, help[0].midY()}), 3);
  auto settings = label->rectsForCharacterRange({5, 2});
  ASSERT_EQ(settings.size(), 1u);
  EXPECT_GT(settings[0].x(), help[0].maxX());
  EXPECT_EQ(label->characterIndexAtPoint({settings[0].maxX() - 1, settings[0].midY()}), 6);
  EXPECT_EQ(label->characterIndexAtPoint({2, 20}), std::nullopt) << "beside the centred text";
  label->setText("");
  // The middle of the label, where centred text would be, has no index once the text is empty.
  EXPECT_EQ(label->characterIndexAtPoint({150, 20}), std::nullopt);
}

}  // namespace
