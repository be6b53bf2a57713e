/*
 * Checks the two looks of a list row, chosen by its type before it is filled. Type 0 shows
 * selection through its background and has no separator; type 1 stays white, shows selection
 * through its text colour and draws a line at the bottom. Texts and selection are set as a list
 * would do it, then colours and frames are read back.
 */
#include <gtest/gtest.h>

#include "foundation/views/UIColor+Hex.h"
#include "kit/core/Make.h"
#include "ui/lists/VZListCell.h"

namespace {

// The type is set before the frame, and the 200 by 44 size is what the expected frames in the
// tests below are worked out from.
std::shared_ptr<VZListCell> makeRow(long type, const char* identifier) {
  auto row = kit::make<VZListCell>();
  row->initWithStyle(kit::TableViewCellStyle::Default, identifier);
  row->setType(type);
  row->setFrame({0, 0, 200, 44});
  return row;
}

TEST(ListCell, LeftRowSelectionChangesTheBackgroundOnly) {
  auto row = makeRow(0, "VZLeftListCell");
  EXPECT_EQ(row->selectionStyle(), kit::TableViewCellSelectionStyle::None);
  row->fillCellWithObject("朝阳区");
  row->setIsSelected(true);
  EXPECT_EQ(row->contentView()->backgroundColor(), colorWithHex(0xFFFFFF));
  row->setIsSelected(false);
  EXPECT_EQ(row->contentView()->backgroundColor(), colorWithHex(0xF2F2F2));
  EXPECT_EQ(row->textLbl()->textColor(), colorWithHex(0x666666));
  EXPECT_EQ(row->textLbl()->font(), kit::Font::named("FZLanTingHeiS-EL-GB", 14));
  EXPECT_EQ(row->textLbl()->text(), "朝阳区");
  // Any subview other than the label would count as a separator, so a left row may hold its label
  // and nothing else.
  bool hasLine = false;
  for (auto& v : row->contentView()->subviews()) hasLine |= v != row->textLbl();
  EXPECT_FALSE(hasLine) << "a left row has no separator";
}

TEST(ListCell, RightRowKeepsWhiteAndFollowsSelectionWithItsText) {
  auto row = makeRow(1, "VZRightListCell");
  EXPECT_EQ(row->contentView()->backgroundColor(), colorWithHex(0xFFFFFF));
  row->fillCellWithObject("三里屯");
  row->setIsSelected(true);
  EXPECT_EQ(row->textLbl()->textColor(), colorWithHex(0xFF4770));
  row->setIsSelected(false);
  EXPECT_EQ(row->textLbl()->textColor(), colorWithHex(0x333333));
  EXPECT_EQ(row->contentView()->backgroundColor(), colorWithHex(0xFFFFFF)) << "reuse keeps the white row";
  // The line starts 15 in and runs to the right edge, 200 - 15 = 185, inside the bottom point of
  // the 44-point row.
  EXPECT_EQ(row->btmLineForRight()->frame(), (kit::Rect{15, 43, 185, 0.5}));
  EXPECT_EQ(row->btmLineForRight()->backgroundColor(), colorWithHex(0xDFDFDF));
}

TEST(ListCell, LongTextIsCutAtItsTailTenPointsBeforeTheEdge) {
  auto row = makeRow(1, "VZRightListCell");
  row->fillCellWithObject("一个非常非常非常非常非常非常非常非常长的商圈名字");
  row->setIsSelected(false);
  // 200 less 15 on the left and 10 on the right leaves 175, however long the text is.
  EXPECT_EQ(row->textLbl()->frame(), (kit::Rect{15, 0, 175, 44}));
  EXPECT_EQ(row->textLbl()->numberOfLines(), 1);
  EXPECT_EQ(row->textLbl()->lineBreakMode(), kit::LineBreakMode::TruncateTail);
}

}  // namespace
