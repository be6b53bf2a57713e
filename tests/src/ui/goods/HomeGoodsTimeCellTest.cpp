// The Home goods list's time row: the last refresh in Shanghai time, and its lines.
#include <gtest/gtest.h>

#include "kit/controls/Label.h"
#include "kit/stores/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "ui/goods/VZHomeGoodsListTimeCell.h"

namespace {

constexpr double kW = 181;  // a column of the Home goods at 375 points

TEST(HomeGoodsTimeCell, ShowsTheLastRefreshInShanghaiTime) {
  auto cell = kit::make<VZHomeGoodsListTimeCell>();
  cell->initWithFrame({0, 0, kW, 30});
  cell->updateTime();
  EXPECT_FALSE(cell->lastUpdateTime()) << "never refreshed";
  for (const auto& l : {cell->hourLabel(), cell->monthLabel(), cell->weekDayLabel()}) EXPECT_EQ(l->text(), "");

  // 2026-12-15 00:05 UTC is Tuesday 08:05 in Shanghai.
  kit::UserDefaults::standard().setDouble(VZHomeGoodsListTimeCell::kLastUpdateKey, 1797293100.0);
  cell->updateTime();
  EXPECT_EQ(cell->lastUpdateTime(), 1797293100.0);
  EXPECT_EQ(cell->hourLabel()->text(), "08:05更新");
  EXPECT_EQ(cell->monthLabel()->text(), "15/12");
  EXPECT_EQ(cell->weekDayLabel()->text(), "星期二");

  // A value that is no time leaves what the cell showed.
  kit::UserDefaults::standard().setString(VZHomeGoodsListTimeCell::kLastUpdateKey, "yesterday");
  cell->updateTime();
  EXPECT_EQ(cell->hourLabel()->text(), "08:05更新");

  cell->layoutIfNeeded();
  const kit::Rect month = cell->monthLabel()->frame(), week = cell->weekDayLabel()->frame();
  EXPECT_EQ(cell->hourLabel()->frame(), (kit::Rect{24, 7.5, 75, 15}));
  EXPECT_EQ(month.maxY(), 15) << "the date ends on the middle line";
  EXPECT_EQ(week.minY(), 15) << "the weekday starts on it";
  EXPECT_EQ(cell->verticalLineView()->frame(), (kit::Rect{101, month.minY(), 0.5, week.maxY() - month.minY()}));
}

}  // namespace
