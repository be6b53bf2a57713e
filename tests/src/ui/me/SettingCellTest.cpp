/*
 * Drives a settings row through creation, reuse and its switch. Each test takes a fresh cell from
 * newCell, whose parts come into being when their accessors are first called, so the order of
 * reads decides what exists. The switch ties the cell to the shared GlobalDataModel: the setting
 * is stored first, the switch takes it up when it is made, and its value-changed event writes the
 * flipped value back. That model outlives the cells, so the switch test sets it again before each
 * one.
 */
#include <gtest/gtest.h>

#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/Switch.h"
#include "kit/lists/TableView.h"
#include "service/session/GlobalDataModel.h"
#include "support/TestEnvironment.h"
#include "ui/me/VZSettingTableViewCell.h"

namespace {

std::shared_ptr<VZSettingTableViewCell> newCell() {
  auto cell = kit::make<VZSettingTableViewCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "cell");
  return cell;
}

TEST(SettingCell, MakesOnlyThePartsThatAreReadWithTheirFramesAtTheScreensWidth) {
  auto cell = newCell();
  // The has... checks ask without creating. Calling switchBtn() or alterNumberLabel() here would
  // make the part and defeat the later checks.
  EXPECT_TRUE(cell->contentView()->subviews().empty());
  EXPECT_FALSE(cell->hasSwitchBtn());
  EXPECT_FALSE(cell->hasAlterNumberLabel());
  cell->nameLabel()->setText("我的账号");
  cell->rightImage();
  // Two subviews: the name label and the right image, the parts read so far.
  EXPECT_EQ(cell->contentView()->subviews().size(), 2u);
  EXPECT_FALSE(cell->hasSwitchBtn());
  EXPECT_FALSE(cell->hasAlterNumberLabel());
  EXPECT_TRUE(cell->rightImage()->isHidden());
  // The image spans 345 to 365, and the content label 212 to 342, so the two leave 3 pt between
  // them.
  EXPECT_EQ(cell->rightImage()->frame(), (kit::Rect{375 - 30, 12, 20, 20}));
  EXPECT_EQ(cell->contentLabel()->frame(), (kit::Rect{375 - 163, 5, 130, 34}));
  EXPECT_FALSE(cell->alterNumberLabel()->isHidden());
  EXPECT_EQ(cell->alterNumberLabel()->text(), "NEW");
  EXPECT_TRUE(cell->switchBtn()->isHidden());
}

TEST(SettingCell, AReusedRowKeepsItsHiddenFlagsAndLosesOnlyItsTwoTexts) {
  auto cell = newCell();
  cell->nameLabel()->setText("消息提醒");
  cell->contentLabel()->setText("1.5MB");
  cell->contentLabel()->setHidden(true);
  cell->rightImage()->setHidden(false);
  cell->switchBtn()->setHidden(false);
  cell->prepareForReuse();
  EXPECT_EQ(cell->nameLabel()->text(), "");
  EXPECT_EQ(cell->contentLabel()->text(), "");
  EXPECT_TRUE(cell->contentLabel()->isHidden());
  EXPECT_FALSE(cell->rightImage()->isHidden());
  EXPECT_FALSE(cell->switchBtn()->isHidden());
  // Nothing here read this label, so prepareForReuse must not make it either.
  EXPECT_FALSE(cell->hasAlterNumberLabel());
}

TEST(SettingCell, ANewSwitchShowsTheStoredSettingAndFlipsIt) {
  auto session = GlobalDataModel::sharedInstance();
  // Both values run, since a switch with a fixed start would match one of them by chance.
  for (bool stored : {true, false}) {
    session->setIsShowMessage(stored);
    auto cell = newCell();
    EXPECT_EQ(cell->switchBtn()->isOn(), stored);
    cell->switchBtn()->setOn(!stored);
    cell->switchBtn()->sendActionsForControlEvents(kit::ControlEventValueChanged);
    EXPECT_EQ(session->isShowMessage(), !stored);
    EXPECT_EQ(cell->switchBtn()->isOn(), !stored);
  }
}

}  // namespace
