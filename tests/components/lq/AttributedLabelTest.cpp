/*
 * Checks how markup becomes plain text with styles and tappable ranges, and when a label forgets
 * those ranges. The first test calls the parser directly with a table of markups; the second goes
 * through a live label. Both rely on a style book that maps element names to attributes or to an
 * action.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/text/Text.h"
#include "lq/views/AttributedLabel.h"

namespace {

using lq::AttributedLabel;

TEST(AttributedLabel, MarkupGivesPlainTextStylesAndTappableRanges) {
  std::vector<std::string> tapped;
  // No row names "body" or "link", yet links are expected to carry the kern of the one and the
  // colour of the other. Only "go" has an action, so "b" styles its text without making it
  // tappable.
  AttributedLabel::StyleBook book;
  book["body"].attributes.kern = 1;
  book["b"].attributes.underline = kit::UnderlineStyle::Single;
  book["go"].action = [&] { tapped.push_back("go"); };
  book["link"].attributes.foregroundColor = kit::Color{1, 0, 0, 1};
  const struct {
    std::string markup, plain;
    std::vector<kit::Range> tappable;
  } rows[] = {
      {"甲<go>乙丙</go>丁", "甲乙丙丁", {{1, 2}}}, {"<b>粗<go>链</go></b>尾", "粗链尾", {{1, 1}}},  // nested elements
      {"a < b <go>c", "a < b <go>c", {}},    // a stray "<" and an unclosed tag stay text
      {"<x>未知</x><go></go>", "未知", {}},  // an unknown name and an empty link
      {"😀<go>链</go>", "😀链", {{2, 1}}},     // ranges count UTF-16 units
  };
  for (const auto& row : rows) {
    std::vector<AttributedLabel::Tappable> tappable;
    const auto text = AttributedLabel::attributedStringWithMarkup(row.markup, book, &tappable);
    EXPECT_EQ(text.string(), row.plain) << row.markup;
    // Stops the test on a mismatch, because the loop below indexes both lists by the size of one.
    ASSERT_EQ(tappable.size(), row.tappable.size()) << row.markup;
    for (size_t i = 0; i < tappable.size(); ++i) {
      EXPECT_EQ(tappable[i].range, row.tappable[i]) << row.markup;
      const auto attributes = text.attributesAt(tappable[i].range.location);
      EXPECT_EQ(attributes.foregroundColor, (kit::Color{1, 0, 0, 1})) << row.markup;
      EXPECT_EQ(attributes.kern, 1) << row.markup;
    }
  }
  const auto nested = AttributedLabel::attributedStringWithMarkup("<b>粗<go>链</go></b>", book);
  // Index 1 is "链", inside both elements: the inner link keeps the outer underline.
  EXPECT_EQ(nested.attributesAt(1).underline, kit::UnderlineStyle::Single);
}

TEST(AttributedLabel, NewTextDropsTheTappableRangesButAddedAttributesKeepThem) {
  AttributedLabel::StyleBook book;
  book["go"].action = [] {};
  auto label = kit::make<AttributedLabel>();
  label->initWithFrame({0, 0, 200, 40});
  label->setMarkup("看<go>这里</go>", book);
  ASSERT_EQ(label->tappableRanges().size(), 1u);
  auto text = *label->attributedText();
  kit::TextAttributes underline;
  underline.underline = kit::UnderlineStyle::Single;
  // The range {1, 2} is "这里", the link itself; the characters stay the same, so the link must
  // survive.
  text.addAttributes(underline, {1, 2});
  label->setAttributedText(text);
  EXPECT_EQ(label->tappableRanges().size(), 1u);
  label->setText("别的");
  label->setAttributedText(kit::AttributedString("别的"));
  EXPECT_TRUE(label->tappableRanges().empty());
}

}  // namespace
