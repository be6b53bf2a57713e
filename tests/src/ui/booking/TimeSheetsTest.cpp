// The two booking time sheets: the shop sheet's bounds and opening-hours clamps, the home sheet's
// day and hour wheels, and how both hand back or drop the choice.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/DatePicker.h"
#include "kit/core/Locale.h"
#include "kit/lists/ScrollView.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/LocalDate.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/booking/VZSelectTimeOfHomeView.h"
#include "ui/booking/VZSelectTimeOfHomeViewDelegate.h"
#include "ui/booking/VZSelectTimeView.h"
#include "ui/booking/VZSelectTimeViewDelegate.h"

using json = nlohmann::json;

namespace {

using lqtest::localDate;

// Collects each date handed back, so an empty list means the sheet closed without a result.
struct ShopDelegate : VZSelectTimeViewDelegate {
  std::vector<double> dates;
  void selectDate(double date) override { dates.push_back(date); }
};

struct HomeDelegate : VZSelectTimeOfHomeViewDelegate {
  struct Pick {
    double date;
    std::string day, hour;
  };
  std::vector<Pick> picks;
  void clickSelectTimeOkWithDate(double date, const std::string& day, const std::string& hour) override {
    picks.push_back({date, day, hour});
  }
};

// Both delegates live as long as the test and are shared by the sheets it builds. Results
// therefore pile up across sheets, and a test that loops over several has to clear them between
// rounds.
class TimeSheets : public lqtest::WindowTest {
 protected:
  // A null opening or closing time reaches the sheet as an absent value, not as an empty text.
  std::shared_ptr<VZSelectTimeView> shopSheet(const char* open, const char* close) {
    auto sheet = kit::make<VZSelectTimeView>();
    sheet->initWithFrame(kit::Screen::main().bounds(), open ? std::optional<std::string>(open) : std::nullopt,
                         close ? std::optional<std::string>(close) : std::nullopt);
    sheet->setDelegate(shopDelegate);
    return sheet;
  }
  // A null plan means nothing is booked, empty hours select the default 8:00 to 20:00, and delay
  // is the number of days from today to the first day offered.
  std::shared_ptr<VZSelectTimeOfHomeView> homeSheet(const json* busy, std::vector<int64_t> hours, int64_t delay) {
    auto sheet = kit::make<VZSelectTimeOfHomeView>();
    sheet->initWithFrame(kit::Screen::main().bounds(), busy, hours, delay);
    sheet->setDelegate(homeDelegate);
    return sheet;
  }
  std::shared_ptr<ShopDelegate> shopDelegate = std::make_shared<ShopDelegate>();
  std::shared_ptr<HomeDelegate> homeDelegate = std::make_shared<HomeDelegate>();
};

TEST_F(TimeSheets, ShopSheetBoundsAndOpeningHoursClamps) {
  const struct {
    const char* name;
    const char* open;
    const char* close;
    int nowHour, nowMinute;
    double earliest, latest;  // from the start of today; a negative earliest means now
    int pickHour, pickMinute;
    int keptHour, keptMinute;
  } rows[] = {
      {"no hours", nullptr, nullptr, 10, 15, -1, 604800, 3, 5, 3, 5},
      {"only an opening", "09:30:00+0800", nullptr, 10, 15, -1, 604800, 23, 40, 23, 40},
      {"unreadable", "9点半", "21:30:00+0800", 10, 15, -1, 604800, 6, 0, 6, 0},
      {"before opening", "09:30:00+0800", "21:30:00+0800", 10, 15, -1, 604800, 8, 10, 9, 30},
      {"in the opening hour", "09:30:00+0800", "21:30:00+0800", 10, 15, -1, 604800, 9, 10, 9, 30},
      {"after closing", "09:30:00+0800", "21:30:00+0800", 10, 15, -1, 604800, 22, 5, 21, 30},
      {"in the closing hour", "09:30:00+0800", "21:30:00+0800", 10, 15, -1, 604800, 21, 45, 21, 30},
      {"at closing", "09:30:00+0800", "21:30:00+0800", 10, 15, -1, 604800, 21, 30, 21, 30},
      {"inside", "09:30:00+0800", "21:30:00+0800", 10, 15, -1, 604800, 14, 20, 14, 20},
  };
  // With both times known, 8:10 and 9:10 move up to 9:30, and 22:05 and 21:45 move down to 21:30,
  // while 21:30 itself stays. If either time is absent or does not parse, nothing is clamped:
  // 23:40 is kept although an opening is given.
  for (const auto& row : rows) {
    // The clock has to be set before the sheet is built, because the sheet takes its bounds from
    // the current time. The 17 seconds show that the minimum is the exact moment, not a rounded
    // minute.
    lqtest::clock().setDate(localDate(2016, 3, 1, row.nowHour, row.nowMinute, 17));
    auto sheet = shopSheet(row.open, row.close);
    const double now = lqtest::clock().date();
    auto picker = sheet->datePicker();
    EXPECT_EQ(*picker->minimumDate(), now) << row.name;
    // 604800 seconds are seven days, counted from now and not from midnight.
    EXPECT_EQ(*picker->maximumDate(), now + row.latest) << row.name;
    // The day lies well inside the picker's own bounds, so the opening hours alone can move the
    // choice.
    picker->chooseDate(localDate(2016, 3, 4, row.pickHour, row.pickMinute));
    EXPECT_EQ(sheet->selectDate(), localDate(2016, 3, 4, row.keptHour, row.keptMinute)) << row.name;
    // The picker itself must move to the clamped time, or the wheels would show something other
    // than what is handed back.
    EXPECT_EQ(picker->date(), sheet->selectDate()) << row.name;
  }
}

TEST_F(TimeSheets, ShopSheetAfterClosingStartsTomorrowAtOpening) {
  lqtest::clock().setDate(localDate(2016, 3, 31, 21, 5, 42));
  auto sheet = shopSheet("09:30:00+0800", "21:30:00+0800");
  // 21:05 is before 21:30 but already in the closing hour, and the sheet starts at the next day's
  // opening. The date is the last of a month, so the step must carry into April; the current 42
  // seconds are kept.
  const double earliest = localDate(2016, 4, 1, 9, 30, 42);
  EXPECT_EQ(*sheet->datePicker()->minimumDate(), earliest);
  // 561600 seconds are six and a half days, a shorter span than the seven days used when the sheet
  // starts from now.
  EXPECT_EQ(*sheet->datePicker()->maximumDate(), earliest + 561600);
  EXPECT_EQ(sheet->selectDate(), earliest);
}

// The wheels are never turned here, so the clamp has to apply to the time the sheet opens with:
// 7:00 becomes 9:30.
TEST_F(TimeSheets, ShopSheetNeverHandsBackAClosedHourUntouched) {
  lqtest::clock().setDate(localDate(2016, 3, 1, 7, 0));
  auto sheet = shopSheet("09:30:00+0800", "21:30:00+0800");
  sheet->show();
  sheet->okButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  ASSERT_EQ(shopDelegate->dates.size(), 1u);
  EXPECT_EQ(shopDelegate->dates[0], localDate(2016, 3, 1, 9, 30));
}

TEST_F(TimeSheets, ShopSheetShowsItsWheelsAndHandsBackTheHourTurnedTo) {
  lqtest::clock().setDate(localDate(2016, 3, 1, 10, 20, 17));
  auto sheet = shopSheet("09:30:00+0800", "21:30:00+0800");
  sheet->show();
  // Lets the opening animation finish before the wheels are read.
  lqtest::clock().advance(1);
  auto picker = sheet->datePicker();
  ASSERT_EQ(picker->wheels().size(), 3u);
  EXPECT_EQ(picker->selectedTitleOfWheel(0), "今天");
  EXPECT_EQ(picker->selectedTitleOfWheel(1), "10");
  EXPECT_EQ(picker->selectedTitleOfWheel(2), "20");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"今天", "3月2日 周三", "11", "21", "取消", "确定"}));
  // Rows fade away from the middle line.
  auto hours = picker->wheels()[1];
  // Finds a row by its distance from the middle line. Offset plus top inset, divided by the row
  // height, is the index of the middle row; this relies on the wheel's subviews being its rows in
  // order, and at() throws if the index falls outside them.
  const auto rowFromMiddle = [&](long rows) {
    const long middle =
        std::lround((hours->contentOffset().y + hours->contentInset().top) / kit::DatePicker::kRowHeight);
    return hours->subviews().at(static_cast<size_t>(middle + rows));
  };
  EXPECT_GT(rowFromMiddle(0)->alpha(), rowFromMiddle(2)->alpha());
  EXPECT_GT(rowFromMiddle(2)->alpha(), 0);

  // Two hours later on the wheel (a slow drag that does not fling), then 确定.
  const kit::Rect wheel = hours->convertRect(hours->bounds(), nullptr);
  // Moving up by two row heights brings the row two places further down to the middle, from 10 to
  // 12.
  kit::input::drag({wheel.midX(), wheel.midY()}, {wheel.midX(), wheel.midY() - 2 * kit::DatePicker::kRowHeight}, 10,
                   5.0);
  // Two seconds in frames of a sixtieth let the wheel come to rest on a row before it is read.
  for (int i = 0; i < 120; ++i) lqtest::clock().advance(1.0 / 60);
  EXPECT_EQ(picker->selectedTitleOfWheel(1), "12");
  sheet->okButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  ASSERT_EQ(shopDelegate->dates.size(), 1u);
  // Only the hour was turned, so the 20 minutes and 17 seconds of the opening time survive.
  EXPECT_EQ(shopDelegate->dates[0], localDate(2016, 3, 1, 12, 20, 17));
}

// Opening hours carry their own offset and are converted to the device's zone, where +0800 is one
// hour behind Tokyo. The zone is set before the sheet is built, and the clamp then works on
// converted times: 10:00 is in the opening hour and becomes 10:30.
TEST_F(TimeSheets, ShopSheetTakesHoursInTheDevicesZone) {
  kit::TimeZone::set("Asia/Tokyo");
  lqtest::clock().setDate(localDate(2016, 3, 1, 12, 0));
  auto sheet = shopSheet("09:30:00+0800", "21:30:00+0800");  // 10:30 to 22:30 in Tokyo
  EXPECT_EQ(sheet->startHour(), 10);
  EXPECT_EQ(sheet->endHour(), 22);
  sheet->datePicker()->chooseDate(localDate(2016, 3, 3, 10, 0));
  EXPECT_EQ(sheet->selectDate(), localDate(2016, 3, 3, 10, 30));
}

TEST_F(TimeSheets, ShopSheetClosesWithoutAResultOnCancelAndDimmedArea) {
  lqtest::clock().setDate(localDate(2016, 3, 1, 10, 0));
  for (int way = 0; way < 2; ++way) {
    auto sheet = shopSheet(nullptr, nullptr);
    sheet->show();
    ASSERT_EQ(sheet->superview(), window);
    // The panel sits at the bottom of the screen, with its top 260 above the lower edge.
    EXPECT_EQ(sheet->backView()->frame().origin.y, kit::Screen::main().bounds().size.height - 260);
    if (way == 0) {
      sheet->cancleButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    } else {
      sheet->tapRemoveOfSelf();
    }
    lqtest::clock().advance(0.2);
    // Closing is animated, so the sheet is still on the window after 0.2 seconds and leaves it
    // only later. Code that checks for removal straight after the tap would still find it there.
    EXPECT_TRUE(sheet->superview()) << way;
    lqtest::clock().advance(0.2);
    lqtest::runUntil([&] { return !sheet->superview(); }, 1);
    EXPECT_FALSE(sheet->superview()) << way;
  }
  EXPECT_TRUE(shopDelegate->dates.empty());
}

TEST_F(TimeSheets, HomeSheetDaysAndHours) {
  // The plan has one list per day, starting with today, and its entries count half hours from
  // midnight: 20 is 10:00 and 21 is 10:30. An entry may also be text, as "28" for 14:00.
  const json busy = json::array({json::array(), json::array({20, 21}), json::array({"28"})});
  // Opening hours use the same half-hour count, so 17 and 41 are 8:30 and 20:30 and lose their
  // halves; 48 is midnight, and the last label is then 23:00. The days shrink with the delay, from
  // seven at 0 to five at 2, a negative delay counts as today, and 9 leaves none.
  const struct {
    const char* name;
    int nowHour, nowMinute;
    const json* busy;
    std::vector<int64_t> hours;
    int64_t delay;
    size_t days;
    std::vector<std::string> firstDayHours;  // first and last, or none
    std::string firstDay;
  } rows[] = {
      {"default hours", 9, 0, nullptr, {}, 1, 6, {"8:00", "20:00"}, "2016-3-2  明天"},
      {"halves dropped", 9, 0, nullptr, {17, 41}, 1, 6, {"8:00", "20:00"}, "2016-3-2  明天"},
      {"today at 14:29", 14, 29, nullptr, {}, 0, 7, {"15:00", "20:00"}, "2016-3-1  今天"},
      {"today at 14:30", 14, 30, nullptr, {}, 0, 7, {"16:00", "20:00"}, "2016-3-1  今天"},
      {"today at 19:30", 19, 30, nullptr, {}, 0, 7, {}, "2016-3-1  今天"},
      {"from the day after tomorrow", 9, 0, nullptr, {}, 2, 5, {"8:00", "20:00"}, "2016-3-3  周四"},
      {"closing past midnight", 9, 0, nullptr, {44, 48}, 1, 6, {"22:00", "23:00"}, "2016-3-2  明天"},
      {"negative offset", 6, 0, nullptr, {}, -3, 7, {"8:00", "20:00"}, "2016-3-1  今天"},
      {"offset past the week", 9, 0, nullptr, {}, 9, 0, {}, ""},
      {"booked tomorrow", 9, 0, &busy, {}, 1, 6, {"8:00", "20:00"}, "2016-3-2  明天"},
  };
  for (const auto& row : rows) {
    // Today's first hour depends on the minute: 14:29 still gets 15:00, but from 14:30 the next
    // hour is skipped and 16:00 comes first. At 19:30 that would be 21:00, past the last hour, so
    // today stays in the list with no hours.
    lqtest::clock().setDate(localDate(2016, 3, 1, row.nowHour, row.nowMinute));
    auto sheet = homeSheet(row.busy, row.hours, row.delay);
    // The sizes are asserted, not just expected, because front() on an empty list below would be
    // undefined.
    ASSERT_EQ(sheet->dataOfFirstArray().size(), row.days) << row.name;
    ASSERT_EQ(sheet->dateArray().size(), row.days) << row.name;
    const bool hasHours = !row.firstDayHours.empty();
    if (row.days > 0) {
      EXPECT_EQ(sheet->dataOfFirstArray().front(), row.firstDay) << row.name;
      const auto& hours = sheet->dataOfSecondArray().front();
      ASSERT_EQ(!hours.empty(), hasHours) << row.name;
      if (hasHours) {
        EXPECT_EQ(hours.front(), row.firstDayHours.front()) << row.name;
        EXPECT_EQ(hours.back(), row.firstDayHours.back()) << row.name;
      }
    }
    // Every week offered here has a free hour, on which the sheet opens.
    EXPECT_EQ(sheet->okButton()->isEnabled(), row.days > 0) << row.name;
  }
  // The plan marks whole booked hours only, and only on days it reaches.
  lqtest::clock().setDate(localDate(2016, 3, 1, 9, 0));
  auto sheet = homeSheet(&busy, {}, 0);
  const auto& tomorrow = sheet->dataOfSecondArray()[1];
  // The hours start at 8:00, so index 2 is 10:00 and index 6 is 14:00. Entry 21 is 10:30 and
  // leaves 11:00 free.
  EXPECT_EQ(tomorrow[2], "10:00已约");
  EXPECT_EQ(tomorrow[3], "11:00");
  EXPECT_EQ(sheet->dataOfSecondArray()[2][6], "14:00已约");
  // The plan covers three days, so the fourth has no entry and must read as unbooked.
  EXPECT_EQ(sheet->dataOfSecondArray()[3][2], "10:00");
  EXPECT_EQ(sheet->dataOfFirstArray()[6], "2016-3-7  周一");
  const json halfPast = json::array({json::array(), json::array({21})});  // 10:30 alone
  auto unmarked = homeSheet(&halfPast, {}, 0);
  for (const auto& label : unmarked->dataOfSecondArray()[1]) EXPECT_EQ(label.find("已约"), std::string::npos) << label;
}

TEST_F(TimeSheets, HomeSheetBookedHourCannotBeConfirmed) {
  lqtest::clock().setDate(localDate(2016, 3, 1, 9, 0));
  const json busy = json::array({json::array(), json::array({20})});
  auto sheet = homeSheet(&busy, {}, 0);
  auto& picker = *sheet->selectPickerView();
  // The arguments are row, then wheel. The day goes first because the rows of the hour wheel
  // belong to the chosen day.
  picker.chooseRow(1, 0);
  picker.chooseRow(2, 1);
  EXPECT_EQ(picker.titleForRow(2, 1), "10:00已约");
  EXPECT_FALSE(sheet->okButton()->isEnabled());
  // Calls the action directly, past the disabled button, so the action itself has to refuse a
  // booked hour.
  sheet->okAction();
  EXPECT_TRUE(homeDelegate->picks.empty());
  picker.chooseRow(3, 1);
  EXPECT_TRUE(sheet->okButton()->isEnabled());
  // Today at 19:30 offers nothing; turning to it disables "确定" again.
  lqtest::clock().setDate(localDate(2016, 3, 1, 19, 30));
  auto evening = homeSheet(nullptr, {}, 0);
  // Starting from a day with free hours makes sure the button is enabled before the turn back to
  // today.
  evening->selectPickerView()->chooseRow(1, 0);
  EXPECT_TRUE(evening->okButton()->isEnabled());
  evening->selectPickerView()->chooseRow(0, 0);
  EXPECT_EQ(evening->selectPickerView()->numberOfRowsInComponent(1), 0);
  EXPECT_FALSE(evening->okButton()->isEnabled());
}

// After the day's last hour the sheet opens on the first day with a free hour, at that hour, and
// "确定" books it; a day whose hours are all booked is passed over too.
TEST_F(TimeSheets, HomeSheetAfterHoursOpensOnTheFirstDayWithAFreeHour) {
  // Thirteen even entries from 16 to 40 cover each default hour from 8:00 to 20:00, which leaves
  // tomorrow without a free one.
  const json allBookedTomorrow =
      json::array({json::array(), json::array({16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40})});
  const json tenBookedTomorrow = json::array({json::array(), json::array({20})});
  const struct {
    const char* name;
    int nowHour, nowMinute;
    const json* busy;
    std::vector<int64_t> hours;
    long dayRow;
    const char* day;
    const char* hour;
  } rows[] = {
      {"22:07, no hours given", 22, 7, nullptr, {}, 1, "2016-3-2", "8:00"},
      {"22:15, the shop's hours", 22, 15, nullptr, {20, 42}, 1, "2016-3-2", "10:00"},
      {"19:30, no hours given", 19, 30, nullptr, {}, 1, "2016-3-2", "8:00"},
      {"22:07, tomorrow's first hour booked", 22, 7, &tenBookedTomorrow, {20, 42}, 1, "2016-3-2", "11:00"},
      {"22:07, tomorrow fully booked", 22, 7, &allBookedTomorrow, {}, 2, "2016-3-3", "8:00"},
      {"9:00, today still open", 9, 0, nullptr, {}, 0, "2016-3-1", "10:00"},
  };
  // Hours of 20 and 42 mean 10:00 to 21:00. With tomorrow's 10:00 booked, the sheet must open on
  // 11:00, so it searches for a free hour and does not just take the first row.
  for (const auto& row : rows) {
    lqtest::clock().setDate(localDate(2016, 3, 1, row.nowHour, row.nowMinute));
    auto sheet = homeSheet(row.busy, row.hours, 0);
    auto& picker = *sheet->selectPickerView();
    EXPECT_EQ(picker.selectedRowInComponent(0), row.dayRow) << row.name;
    // The sheet keeps its own index of the day whose hours are shown, and it must agree with the
    // wheel even though nobody turned it.
    EXPECT_EQ(sheet->indexOfSecondData(), row.dayRow) << row.name;
    EXPECT_GT(picker.numberOfRowsInComponent(1), 0) << row.name << ": the hour wheel shows the day's hours";
    EXPECT_EQ(picker.titleForRow(picker.selectedRowInComponent(1), 1), row.hour) << row.name;
    EXPECT_TRUE(sheet->okButton()->isEnabled()) << row.name;
    // Confirming without touching a wheel shows that the opening position is a real choice and not
    // just a display.
    sheet->okAction();
    ASSERT_EQ(homeDelegate->picks.size(), 1u) << row.name;
    EXPECT_EQ(homeDelegate->picks[0].day, row.day) << row.name;
    EXPECT_EQ(homeDelegate->picks[0].hour, row.hour) << row.name;
    // The delegate is shared by the rows, so a leftover pick would break the next row's count of
    // one.
    homeDelegate->picks.clear();
  }
  // A week without a free hour stays on its first day, with nothing to confirm.
  lqtest::clock().setDate(localDate(2016, 3, 1, 22, 7));
  auto closed = homeSheet(nullptr, {}, 7);
  EXPECT_FALSE(closed->okButton()->isEnabled());
}

// The day and hour texts must match the returned moment in the device's zone. Two zones far apart
// show that no fixed offset is built in.
TEST_F(TimeSheets, HomeSheetHandsBackTheLocalMomentDayAndHour) {
  for (const char* zone : {"Asia/Shanghai", "America/New_York"}) {
    kit::TimeZone::set(zone);
    lqtest::clock().setDate(localDate(2016, 3, 3, 20, 0));
    auto sheet = homeSheet(nullptr, {}, 0);
    sheet->show();
    // At 20:00 today has no hour left but still takes row 0, so row 2 is two days ahead, 5 March.
    sheet->selectPickerView()->chooseRow(2, 0);  // 2016-3-5
    sheet->selectPickerView()->chooseRow(1, 1);  // 9:00
    sheet->okButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    ASSERT_EQ(homeDelegate->picks.size(), 1u) << zone;
    EXPECT_EQ(homeDelegate->picks[0].date, localDate(2016, 3, 5, 9, 0)) << zone;
    EXPECT_EQ(homeDelegate->picks[0].day, "2016-3-5") << zone;
    EXPECT_EQ(homeDelegate->picks[0].hour, "9:00") << zone;
    homeDelegate->picks.clear();
    lqtest::clock().advance(0.5);
    lqtest::runUntil([&] { return !sheet->superview(); }, 1);
    EXPECT_FALSE(sheet->superview()) << zone;
  }
  // Cancelling and the dimmed area report nothing.
  auto sheet = homeSheet(nullptr, {}, 1);
  sheet->show();
  sheet->cancleButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  auto other = homeSheet(nullptr, {}, 1);
  other->show();
  other->tapRemoveOfSelf();
  EXPECT_TRUE(homeDelegate->picks.empty());
}

TEST_F(TimeSheets, BothSheetsReadOnTheWindow) {
  lqtest::clock().setDate(localDate(2016, 3, 1, 9, 0));
  auto shop = shopSheet("09:30:00+0800", "21:30:00+0800");
  shop->show();
  lqtest::clock().advance(0.5);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"取消", "确定"}));
  // Both sheets carry the same two button texts, so the first has to go before the second is
  // checked, or its buttons could satisfy the check.
  shop->removeFromSuperview();
  auto home = homeSheet(nullptr, {}, 0);
  home->show();
  lqtest::clock().advance(0.5);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"取消", "确定"}));
}

}  // namespace
