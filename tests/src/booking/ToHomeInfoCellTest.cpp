// The info row of the service-address form.
#include <gtest/gtest.h>

#include "booking/VZToHomeInfoCell.h"
#include "booking/VZToHomeInfoCellDelegate.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/system/Device.h"

namespace {

// Stands in for the page behind the cell. The comma expression counts the call first and then
// returns true.
struct LinkDelegate : VZToHomeInfoCellDelegate {
  int asked = 0;
  bool clickLinkMan() override { return ++asked, true; }
};

TEST(AddressCell, InfoRowDressingByRowAndSection) {
  const struct {
    int64_t section, row;
    const char* placeholder;
    bool fieldEnabled, arrow, label;
  } rows[] = {
      {0, 0, "预约人", true, false, false},
      {0, 1, "手机号码", true, false, false},
      {0, 2, "选择服务时间", false, true, false},
      {0, 3, "", false, true, true},
      {0, 5, "", true, false, false},
      {1, 2, "", true, false, false},
  };
  // Each row gets a fresh cell, so hidden flags or a placeholder set for one index path cannot
  // leak into the next.
  for (const auto& row : rows) {
    auto cell = kit::make<VZToHomeInfoCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, "info");
    cell->setFrame({0, 0, 375, 50});
    cell->assigmentToHomeInfoCellWith({row.section, row.row});
    cell->layoutIfNeeded();
    const std::string where = std::to_string(row.section) + "/" + std::to_string(row.row);
    EXPECT_EQ(cell->contentTextField()->placeholder(), row.placeholder) << where;
    EXPECT_EQ(cell->contentTextField()->isEnabled(), row.fieldEnabled) << where;
    EXPECT_EQ(!cell->rightButton()->isHidden(), row.arrow) << where;
    EXPECT_EQ(!cell->contentLabel()->isHidden(), row.label) << where;
    // Only rows 0 to 3 of section 0 carry an icon. {0, 5} fails on the row and {1, 2} on the
    // section, so both expect a null image.
    EXPECT_EQ(cell->leftImageView()->image() == nullptr, row.section != 0 || row.row > 3) << where;
    if (row.row == 2 && row.section == 0) {
      // With the cell set to 375 wide, the time row's field must come out at 375 - 90 = 285.
      EXPECT_DOUBLE_EQ(cell->contentTextField()->frame().size.width, 375 - 90);
    }
  }
  auto cell = kit::make<VZToHomeInfoCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "info");
  // Without a delegate the call must simply return. The final count of 1 belongs to the second
  // call, made after the delegate is set.
  cell->enterAddressBook();  // no delegate
  auto delegate = std::make_shared<LinkDelegate>();
  cell->setDelegate(delegate);
  cell->enterAddressBook();
  EXPECT_EQ(delegate->asked, 1);
}

}  // namespace
