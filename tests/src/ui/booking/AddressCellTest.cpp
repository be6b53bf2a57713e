// The service-address card in its four configurations and its height rule.
#include <gtest/gtest.h>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/system/Device.h"
#include "service/records/VZCommonAddressItem.h"
#include "support/TextMeasuring.h"
#include "ui/booking/VZMyCommonUseAddressCell.h"
#include "ui/booking/VZMyCommonUseAddressCellDelegate.h"

namespace {

// Builds a complete record, except that a null name leaves contact_name unset. The form test uses
// such a record to stand for no chosen address.
std::shared_ptr<VZCommonAddressItem> address(int64_t id, const char* name = "小美") {
  auto item = std::make_shared<VZCommonAddressItem>();
  item->common_address_id = id;
  if (name) item->contact_name = name;
  item->contact_mobile = "13900001111";
  item->common_address = "朝阳区望京街10号";
  item->common_title = "望京SOHO";
  item->common_detail_address = "T1-1201";
  return item;
}

std::shared_ptr<VZMyCommonUseAddressCell> card() {
  auto cell = kit::make<VZMyCommonUseAddressCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "card");
  cell->setFrame({0, 0, 375, 100});
  return cell;
}

// The text is address, title and detail joined by two blanks. An absent part adds nothing but its
// blank stays, so an address and a detail without a title have two blanks between them.
TEST(AddressCell, DisplayTextKeepsTheBlanksOfAbsentParts) {
  VZCommonAddressItem item;
  EXPECT_EQ(VZMyCommonUseAddressCell::addressText(item), "  ");
  item.common_address = "路";
  EXPECT_EQ(VZMyCommonUseAddressCell::addressText(item), "路  ");
  item.common_detail_address = "3号";
  EXPECT_EQ(VZMyCommonUseAddressCell::addressText(item), "路  3号");
}

TEST(AddressCell, HeightIsTheWrappedAddressPlus45AndTheNameIsCapped) {
  lqtest::FixedTextMeasuring fixed;                                    // a CJK character is 13 wide at size 13
  const double width = kit::Screen::main().bounds().size.width - 115;  // 260: twenty characters a line
  auto item = std::make_shared<VZCommonAddressItem>();
  // The field is optional and starts unset, so it needs a value before the loop can append through
  // it.
  item->common_address = std::string();
  for (int i = 0; i < 50; ++i) *item->common_address += "街";
  const double oneLine = VZStringUtil::getLabelHeight("街", vzfont::appFont(13), width);
  const double threeLines =
      VZStringUtil::getLabelHeight(VZMyCommonUseAddressCell::addressText(*item), vzfont::appFont(13), width);
  // Fifty characters of 13 make 650, which wraps at 260 into lines of 20, 20 and 10; the two
  // trailing blanks add no line.
  EXPECT_DOUBLE_EQ(threeLines, 3 * oneLine);
  EXPECT_DOUBLE_EQ(VZMyCommonUseAddressCell::getAddressCellHeightWith(item), 45 + threeLines);

  // Two characters of 14 and a margin of 2 give 30. Twelve characters would need 170 and are held
  // to 153.
  EXPECT_DOUBLE_EQ(VZMyCommonUseAddressCell::nameWidth("小美"), 2 * 14 + 2);
  EXPECT_DOUBLE_EQ(VZMyCommonUseAddressCell::nameWidth("一二三四五六七八九十一二"), 375 - 222);
  auto cell = card();
  auto longName = address(1, "一二三四五六七八九十一二");
  cell->configSelectCommonAddressVCCellWith(longName, nullptr);
  cell->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(cell->nameLabel()->frame().size.width, 375 - 222);
  // The phone number follows the name: left edge 15, capped name width 153 and a gap of 7 put it
  // at 175.
  EXPECT_DOUBLE_EQ(cell->phoneLabel()->frame().origin.x, 15 + 375 - 222 + 7);
}

TEST(AddressCell, ChooserMarksOnlyTheSelectedIdAlsoOnReuse) {
  auto cell = card();
  // This is a different object from the record shown in the cell, so the match has to come from
  // the id and not from the pointer.
  const auto selected = address(7);
  cell->configSelectCommonAddressVCCellWith(address(7), selected);
  EXPECT_FALSE(cell->selectButton()->isHidden());
  EXPECT_TRUE(cell->selectButton()->isSelected());
  EXPECT_FALSE(cell->topStrokeImageView()->isHidden());
  EXPECT_TRUE(cell->topStrokeImageView()->image());
  // The same cell now shows id 8, so the button state, the stroke's visibility and its image must
  // all be taken back.
  cell->configSelectCommonAddressVCCellWith(address(8), selected);
  EXPECT_FALSE(cell->selectButton()->isSelected());
  EXPECT_TRUE(cell->topStrokeImageView()->isHidden());
  EXPECT_FALSE(cell->topStrokeImageView()->image());
  EXPECT_EQ(cell->addressLabel()->text(), "朝阳区望京街10号 望京SOHO T1-1201");
}

// The hint appears when no address is chosen. The arrow means the address can be changed: on the
// home form and for order type 2 it is there, while type 3 shows it only after a refusal or when
// no address is chosen.
TEST(AddressCell, FormConfigurationsShowArrowAndHintByAddressOrderTypeAndRefusal) {
  const struct {
    const char* name;
    bool chosen;
    int64_t orderType;  // 0: the at-home form
    bool refused;
    bool arrow, hint;
  } rows[] = {
      {"home form, chosen", true, 0, false, true, false},      {"home form, none", false, 0, false, true, true},
      {"at home, editable", true, 2, false, true, false},      {"at home, fixed", true, 3, false, false, false},
      {"at home, fixed, refused", true, 3, true, true, false}, {"at home, fixed, none", false, 3, false, true, true},
  };
  auto cell = card();  // one cell through every row: nothing may stick from the previous one
  for (const auto& row : rows) {
    auto item = address(3, row.chosen ? "小美" : nullptr);
    if (row.orderType == 0) {
      cell->configOrderToHomeVCCellWith(item);
    } else {
      cell->configCommitOrderVCCellWith({0, 0}, row.refused, item, row.orderType);
    }
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->rightArrowImageView()->image() != nullptr, row.arrow) << row.name;
    EXPECT_EQ(!cell->tipsLabel()->isHidden(), row.hint) << row.name;
    if (row.hint) {
      EXPECT_EQ(cell->tipsLabel()->text(), "添加常用地址") << row.name;
    }
    // The record still carries its address fields when the name is null, so the missing contact
    // name alone makes the cell count as unchosen and leave the address blank.
    EXPECT_EQ(cell->addressLabel()->text().empty(), !row.chosen) << row.name;
    EXPECT_EQ(cell->backView()->frame().size.height, 100) << row.name;  // the card fills the row
  }
}

// Keeps the records it is given, so the test can check that the very object shown in the cell
// comes back.
struct EditDelegate : VZMyCommonUseAddressCellDelegate {
  std::vector<std::shared_ptr<VZCommonAddressItem>> edited;
  bool clickEditButtonWith(const std::shared_ptr<VZCommonAddressItem>& item) override {
    edited.push_back(item);
    return true;
  }
};

TEST(AddressCell, SettingsCardReportsItsRecordOnEdit) {
  auto cell = card();
  auto item = address(5);
  cell->configMyCommonUseAddressCellWith(item);
  cell->layoutIfNeeded();
  EXPECT_FALSE(cell->editButton()->isHidden());
  // This configuration leaves 8.5 of the row's height free, unlike the form cards, which take the
  // full 100.
  EXPECT_DOUBLE_EQ(cell->backView()->frame().size.height, 100 - 8.5);
  cell->editAddressAction();  // no delegate: nothing happens
  auto delegate = std::make_shared<EditDelegate>();
  cell->setDelegate(delegate);
  cell->editButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  // Exactly one entry also shows that the earlier call without a delegate was dropped and not
  // delivered later.
  ASSERT_EQ(delegate->edited.size(), 1u);
  EXPECT_EQ(delegate->edited[0], item);
}

}  // namespace
