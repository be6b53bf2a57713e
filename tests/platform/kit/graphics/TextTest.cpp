/*
 * Checks how text is measured, wrapped, cut and drawn, with most expected values worked out from
 * the measured width of one character and height of one line instead of fixed pixel values. The
 * measurer answers with a total size, line count and truncation flag, while a layout built from
 * the same text, font and options also gives each line's rectangle, range and baseline. The last
 * test ties both to drawing by comparing inked pixels with the measured box. The current measurer
 * and the font registry are shared state, so the tests that replace entries in them depend on the
 * order of their steps.
 */
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/text/FontRegistry.h"
#include "kit/text/PangoTextMeasurer.h"
#include "kit/text/TextLayout.h"

namespace {

using kit::AttributedString;
using kit::Font;
using kit::TextLayout;
using kit::TextLayoutOptions;

// The size of 14 underlies the numbers below: a Chinese character is about 14 points wide, so
// seven fit in a width of 100.
const Font kFont = Font::named("FZLanTingHeiS-EL-GB", 14);
// Its 38 characters fix the line counts expected below, such as 6 lines at a width of 100;
// changing the text means working those out again.
const std::string kLong = "美甲是一门艺术，每一位美甲师都用心为顾客设计独一无二的款式，让指尖绽放光彩。";

// A zero width or height sets no limit: within(0) keeps even the long text on one line, broken
// only at its own newlines.
TextLayoutOptions within(double w, double h = 0) {
  TextLayoutOptions o;
  o.maxSize = {w, h};
  return o;
}

double measuredWidth(const std::string& text, const Font& font) {
  return kit::PangoTextMeasurer().measure(text, font, within(0)).size.width;
}

TEST(TextMeasuring, ChineseTextWrapsAtTheWidth) {
  kit::PangoTextMeasurer m;
  auto single = m.measure(kLong, kFont, within(0));
  EXPECT_EQ(single.lineCount, 1);
  double charWidth = measuredWidth("美", kFont);
  double lineHeight = single.size.height;
  // The length counts characters, not UTF-8 bytes, so 38 of them at equal width add up to the
  // whole line.
  EXPECT_NEAR(single.size.width, charWidth * kit::text::length(kLong), 0.5);

  for (double width : {100.0, 150.0, 200.0}) {
    auto wrapped = m.measure(kLong, kFont, within(width));
    int perLine = int(width / charWidth);
    // Division rounded up: at width 100 and 14 points a character, 7 fit, and (38 + 6) / 7 gives 6
    // lines; width 150 gives 4 and width 200 gives 3.
    int lines = int((kit::text::length(kLong) + perLine - 1) / perLine);
    EXPECT_LE(wrapped.size.width, width) << width;
    // Lines are filled as far as they go, so the widest leaves less than one character's width
    // free.
    EXPECT_GT(wrapped.size.width, width - charWidth) << width;
    EXPECT_EQ(wrapped.lineCount, lines) << width;
    EXPECT_NEAR(wrapped.size.height, lines * lineHeight, 0.01) << width;
    EXPECT_FALSE(wrapped.truncated);
  }
  // The same text measured twice gives the same size, and every known name draws with one face.
  EXPECT_EQ(m.measure(kLong, kFont, within(120)).size, m.measure(kLong, kFont, within(120)).size);
  EXPECT_EQ(measuredWidth(kLong, Font::system(14)), single.size.width);
  EXPECT_GT(measuredWidth("Nail art", Font::boldSystem(14)), measuredWidth("Nail art", Font::system(14)));
  EXPECT_NEAR(measuredWidth(kLong, kFont.withSize(28)), 2 * single.size.width, 0.5);
}

TEST(TextMeasuring, CutsAtLinesOrHeightAndTruncatesWithEllipsis) {
  kit::PangoTextMeasurer m;
  double lineHeight = m.measure("美", kFont, within(0)).size.height;

  auto two = within(100);
  two.numberOfLines = 2;
  two.lineBreakMode = kit::LineBreakMode::TruncateTail;
  TextLayout layout(AttributedString(kLong), kFont, two);
  EXPECT_EQ(layout.measurement().lineCount, 2);
  EXPECT_TRUE(layout.measurement().truncated);
  // The measurement counts the 2 lines kept, while this total counts the 6 the text would take
  // without the limit.
  EXPECT_EQ(layout.totalLineCount(), 6);
  ASSERT_EQ(layout.lines().size(), 2u);
  EXPECT_FALSE(layout.lines()[0].truncated);
  EXPECT_TRUE(layout.lines()[1].truncated);  // ends with "…"
  // The cut line's range runs to the end of the text, so it covers the characters the ellipsis
  // stands for as well as those shown.
  EXPECT_EQ(layout.lines()[1].range.end(), kit::text::length(kLong));
  EXPECT_LE(layout.lines()[1].rect.width(), 100);
  EXPECT_NEAR(layout.lines()[1].rect.y(), lineHeight, 0.01);

  // Height two and a half lines, truncating the last visible one: two lines.
  auto tall = within(100, lineHeight * 2.5);
  tall.truncatesLastVisibleLine = true;
  auto cut = m.measure(kLong, kFont, tall);
  EXPECT_EQ(cut.lineCount, 2);
  EXPECT_TRUE(cut.truncated);
  // Only whole lines count towards the height: of the 2.5 allowed, 2 are reported and the spare
  // half is dropped.
  EXPECT_NEAR(cut.size.height, 2 * lineHeight, 0.01);

  // One line that does not fit, truncated in the middle or at the head.
  for (auto mode : {kit::LineBreakMode::TruncateHead, kit::LineBreakMode::TruncateMiddle}) {
    auto one = within(100);
    one.numberOfLines = 1;
    one.lineBreakMode = mode;
    TextLayout l(AttributedString(kLong), kFont, one);
    EXPECT_TRUE(l.lines().at(0).truncated);
    EXPECT_LE(l.measurement().size.width, 100);
  }
  // Word wrap cuts without an ellipsis.
  auto plain = within(100);
  plain.numberOfLines = 1;
  TextLayout clipped(AttributedString(kLong), kFont, plain);
  // The two flags differ: the measurement's says that text was left out, the line's that an
  // ellipsis was put in.
  EXPECT_TRUE(clipped.measurement().truncated);
  EXPECT_FALSE(clipped.lines().at(0).truncated);
}

TEST(TextMeasuring, ParagraphStyleAndAttributes) {
  kit::PangoTextMeasurer m;
  const std::string twoParagraphs = "第一段文字\n第二段文字";
  auto base = m.measure(twoParagraphs, kFont, within(0));
  EXPECT_EQ(base.lineCount, 2);

  kit::ParagraphStyle style;
  style.lineSpacing = 6;
  style.paragraphSpacing = 10;
  kit::TextAttributes spaced;
  spaced.paragraphStyle = style;
  auto withSpacing = m.measure(AttributedString(twoParagraphs, spaced), kFont, within(0));
  // The single break between the two paragraphs gets both the line spacing and the paragraph
  // spacing, 6 + 10 = 16, and nothing is added after the last line.
  EXPECT_NEAR(withSpacing.size.height, base.size.height + 16, 0.01);

  // A minimum line height taller than the font's lines raises each line, its text at the bottom;
  // one below them changes nothing.
  const double lineHeight = base.size.height / 2;
  kit::TextAttributes tall;
  tall.paragraphStyle = kit::ParagraphStyle{};
  tall.paragraphStyle->minimumLineHeight = lineHeight + 10;
  TextLayout plainLines(AttributedString(twoParagraphs), kFont, within(0));
  TextLayout tallLines(AttributedString(twoParagraphs, tall), kFont, within(0));
  EXPECT_NEAR(tallLines.measurement().size.height, base.size.height + 20, 0.01);
  EXPECT_NEAR(tallLines.lines().at(1).rect.y(), lineHeight + 10, 0.01);
  // The whole extra 10 points go above the text, so the baseline moves down by the same amount.
  EXPECT_NEAR(tallLines.lines().at(0).baseline, plainLines.lines().at(0).baseline + 10, 0.01);
  tall.paragraphStyle->minimumLineHeight = lineHeight - 1;
  EXPECT_NEAR(m.measure(AttributedString(twoParagraphs, tall), kFont, within(0)).size.height, base.size.height, 0.01);

  // Kerning adds its space between characters; a larger font on one run widens the text.
  kit::TextAttributes kerned;
  kerned.kern = 2;
  double plain = measuredWidth("美甲店", kFont);
  // Three characters have two gaps between them, so a kern of 2 adds 4; the last character gets no
  // space after it.
  EXPECT_NEAR(m.measure(AttributedString("美甲店", kerned), kFont, within(0)).size.width, plain + 4, 0.5);
  AttributedString mixed("美甲店");
  kit::TextAttributes big;
  big.font = kFont.withSize(28);
  mixed.addAttributes(big, {0, 1});
  // Only the first character doubles in size, from 14 to 28 points wide, which adds 14.
  EXPECT_NEAR(m.measure(mixed, kFont, within(0)).size.width, plain + 14, 0.5);

  // Head indents move the lines in.
  kit::ParagraphStyle indented;
  indented.headIndent = 10;
  indented.firstLineHeadIndent = 20;
  kit::TextAttributes ind;
  ind.paragraphStyle = indented;
  TextLayout layout(AttributedString(kLong, ind), kFont, within(100));
  // The first line's indent replaces the head indent rather than adding to it: 20, not 30.
  EXPECT_NEAR(layout.lines()[0].rect.x(), 20, 0.01);
  EXPECT_NEAR(layout.lines()[1].rect.x(), 10, 0.01);
  EXPECT_LE(layout.measurement().size.width, 100);

  // Centred lines sit in the middle of the width.
  auto centred = within(200);
  centred.alignment = kit::TextAlignment::Center;
  TextLayout c(AttributedString("美甲"), kFont, centred);
  EXPECT_NEAR(c.lines()[0].rect.midX(), 100, 0.5);
  // Centring moves the line's rectangle but the measured width stays that of the two characters, 2
  // × 14 = 28, not the 200 offered.
  EXPECT_NEAR(c.measurement().size.width, 28, 0.5);
}

TEST(TextMeasuring, EmptyAndMalformedText) {
  kit::PangoTextMeasurer m;
  auto empty = m.measure("", kFont, within(100));
  EXPECT_EQ(empty.size, (kit::Size{0, 0}));
  EXPECT_EQ(empty.lineCount, 0);
  // The bytes 0xff and 0xfe never occur in valid UTF-8; such text must still measure as a line
  // with some width instead of failing or coming back empty.
  auto bad = m.measure(std::string("ab\xff\xfe"), kFont, within(0));
  EXPECT_EQ(bad.lineCount, 1);
  EXPECT_GT(bad.size.width, 0);
}

TEST(TextMeasuring, RealMeasurerIsTheDefault) {
  // Setting null brings back the default measurer, so the checks don't depend on what was current
  // before; the scoped one below holds only until its block ends.
  kit::TextMeasurer::set(nullptr);
  EXPECT_NE(dynamic_cast<kit::PangoTextMeasurer*>(&kit::TextMeasurer::current()), nullptr);
  {
    kit::ScopedTextMeasurer fixed(std::make_shared<kit::FixedTextMeasurer>());
    EXPECT_EQ(dynamic_cast<kit::PangoTextMeasurer*>(&kit::TextMeasurer::current()), nullptr);
  }
  EXPECT_NE(dynamic_cast<kit::PangoTextMeasurer*>(&kit::TextMeasurer::current()), nullptr);
}

// Measures one text under a name mapped to three faces in turn. A size kept by font name alone
// would go stale here, making the second width equal the first.
TEST(TextMeasuring, AKeptLayoutFollowsTheFaceANameMapsTo) {
  const Font named = Font::named("经典宋体简", 20);
  const std::string text = "Nail Studio 美甲";
  double before = measuredWidth(text, named);
  auto registry = kit::FontRegistry::shared();
  registry->registerFont(named.name, named.name, {"Noto Sans CJK SC", true});
  double after = measuredWidth(text, named);
  // Must be built before the name is mapped again: it keeps the measurement of the face registered
  // at this moment, though it is read after the next change.
  TextLayout fresh(AttributedString(text), named, within(0));
  registry->registerFont(named.name, named.name, {"Noto Serif CJK SC", false});
  EXPECT_NE(after, before);
  EXPECT_EQ(after, fresh.measurement().size.width);
  EXPECT_EQ(measuredWidth(text, named), before);
}

TEST(FontRegistry, KnowsTheApplicationsNamesOnly) {
  auto registry = kit::FontRegistry::shared();
  for (const char* name : {"FZLanTingHeiS-EL-GB", "MicrosoftYaHei", "MicrosoftYaHei-Bold", "DroidSansFallback",
                           "经典宋体简", ".SFUIText-Regular", ".SFUIText-Semibold"}) {
    auto font = registry->fontWithName(name, 15);
    ASSERT_TRUE(font) << name;
    EXPECT_EQ(font->name, name);
    EXPECT_EQ(font->pointSize, 15);
  }
  // Looking up an unknown name gives no font, whereas asking for the face of a font with an
  // unknown name falls back to a default family, as checked below.
  EXPECT_FALSE(registry->fontWithName("Helvetica-Imaginary", 15));
  EXPECT_FALSE(registry->fontWithName("", 15));
  EXPECT_TRUE(registry->faceFor(*registry->fontWithName("MicrosoftYaHei-Bold", 12)).bold);
  EXPECT_EQ(registry->faceFor(Font::named("unknown", 12)).family, "Noto Sans CJK SC");
  auto families = registry->familyNames();
  EXPECT_NE(std::find(families.begin(), families.end(), "Microsoft YaHei"), families.end());
  EXPECT_EQ(registry->fontNamesForFamilyName("Microsoft YaHei"),
            (std::vector<std::string>{"MicrosoftYaHei", "MicrosoftYaHei-Bold"}));

  // Empties the shared registry, so the checks of the application's names have to come before
  // this.
  registry->removeAllForTests();
  registry->registerFont("A-Regular", "A", {"Noto Sans CJK SC", false});
  registry->registerFont("B-Regular", "B", {"Noto Sans CJK SC", false});
  EXPECT_EQ(registry->familyNames(), (std::vector<std::string>{"A", "B"}));
}

TEST(TextDrawing, DrawsWhereItMeasures) {
  // At scale 2 the 120 × 60 points become 240 × 120 pixels, hence the halving of x and y below.
  kit::GraphicsContext c({120, 60}, false, 2);
  c.setFillColor(kit::Color::whiteColor());
  // The white ground is what makes ink countable: a pixel is taken for ink when its blue or green
  // is below 128, which holds for both black and red text but not for white.
  c.fillRect({0, 0, 120, 60});
  c.setFillColor(kit::Color::blackColor());
  AttributedString text("美甲美甲美甲美甲美甲");
  kit::TextAttributes red;
  red.foregroundColor = kit::Color::redColor();
  text.addAttributes(red, {0, 1});
  c.drawText(text, kit::Rect{10, 10, 100, 45}, kFont);
  auto image = c.makeImage();
  TextLayout layout(text, kFont, within(100, 45));
  auto size = layout.measurement().size;
  // Ten characters at seven to a line make two lines, so the box checked below covers wrapped text
  // too.
  ASSERT_EQ(layout.lines().size(), 2u);

  cv::Mat m = kit::matOf(*image);
  int dark = 0, redInk = 0, outside = 0;
  for (int y = 0; y < m.rows; ++y) {
    for (int x = 0; x < m.cols; ++x) {
      // Channels are in blue, green, red order, so p[2] is red: low in black ink, high in the red
      // character.
      auto p = m.at<cv::Vec4b>(y, x);
      double px = x / 2.0, py = y / 2.0;
      bool inside = px >= 10 && px < 10 + size.width && py >= 10 && py < 10 + size.height;
      bool ink = p[0] < 128 || p[1] < 128;
      if (ink && !inside) ++outside;
      if (ink && p[2] < 100) ++dark;
      if (p[2] > 200 && p[1] < 80 && p[0] < 80) ++redInk;
    }
  }
  EXPECT_GT(dark, 100);
  EXPECT_GT(redInk, 20);  // the first character in its own colour
  EXPECT_EQ(outside, 0);
}

}  // namespace
