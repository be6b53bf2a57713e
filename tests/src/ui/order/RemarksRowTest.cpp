// The remarks row of the commit-order form: read-only for the fixed booking, and its texts.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "kit/controls/Label.h"
#include "service/orders/AffirExtinfo.h"
#include "service/orders/VZOrderTypeInfoObject.h"
#include "support/TestEnvironment.h"
#include "ui/controls/VZBasetTextView.h"
#include "ui/order/VZOrderUserRemarksCell.h"

namespace ordertest {
namespace {

// Construction and initWithStyle are separate steps; callers get a cell that has been through
// both.
template <class Cell>
std::shared_ptr<Cell> makeCell(const std::string& identifier) {
  auto cell = kit::make<Cell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, identifier);
  return cell;
}

TEST(CommitOrderCells, RemarksRowIsReadOnlyForTheFixedBookingAndTakesTouchesWhenReused) {
  // The cell is handed neither the form nor this order, so the description can reach it only
  // through this shared object. It has to be filled before the cell is configured.
  auto pending = VZOrderTypeInfoObject::defaultOrderObject();
  auto form = kit::make<AffirExtinfo>();
  form->user_description = "请带上色卡";
  pending->configureOrderTypeInfo(form, nullptr);
  auto cell = makeCell<VZOrderUserRemarksCell>("commitOrderRemarks");
  // Type 3 gets both remark texts, and both differ from the description, so showing either one
  // would be noticed.
  cell->configCommitOrderVCCellWith(3, std::string("店里的备注"), std::string("上门的备注"));
  EXPECT_FALSE(cell->isUserInteractionEnabled());
  EXPECT_EQ(cell->contentTextView()->text(), "请带上色卡");
  EXPECT_EQ(cell->titleLabel()->text(), "备注信息：");

  // Type 2 uses the at-home text, missing here. The shop's text must not stand in for it, and the
  // description from the previous use must go.
  cell->configCommitOrderVCCellWith(2, std::string("店里的备注"), std::nullopt);
  EXPECT_TRUE(cell->isUserInteractionEnabled());
  EXPECT_EQ(cell->contentTextView()->text(), "");  // the placeholder shows
  EXPECT_EQ(cell->contentTextView()->placeholder(), "(可不填)");
  // Type 1 uses the shop's text.
  cell->configCommitOrderVCCellWith(1, std::string("店里的备注"), std::nullopt);
  EXPECT_EQ(cell->contentTextView()->text(), "店里的备注");
}

}  // namespace
}  // namespace ordertest
