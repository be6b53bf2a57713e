// The date picker's wheels: what each mode shows on the middle line, a wheel dragged, flicked and
// tapped to a row, the limits and the minute interval.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "kit/controls/DatePicker.h"
#include "kit/core/Locale.h"
#include "kit/lists/ScrollView.h"
#include "kit/system/Application.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/LocalDate.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

using lqtest::localDate;

class DatePickerTest : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    kit::Application::sharedApplication().setStatusBarHidden(true);
    lqtest::clock().setDate(localDate(2016, 3, 1, 8, 0));
  }
  std::shared_ptr<kit::DatePicker> picker(kit::DatePickerMode mode) {
    auto p = kit::make<kit::DatePicker>();
    p->initWithFrame({0, 300, 375, 216});
    p->setDatePickerMode(mode);
    p->addTarget(
        nullptr, [this] { ++changes; }, kit::ControlEventValueChanged);
    window->addSubview(p);
    return p;
  }
  std::vector<std::string> shown(const kit::DatePicker& p) {
    std::vector<std::string> out;
    for (size_t i = 0; i < p.wheels().size(); ++i) out.push_back(p.selectedTitleOfWheel(i));
    return out;
  }
  // The middle of a wheel, in the window.
  kit::Point middleOf(const kit::DatePicker& p, size_t wheel) {
    auto w = p.wheels().at(wheel);
    return {w->convertRect(w->bounds(), nullptr).midX(), p.frame().midY()};
  }
  // A finger drags a wheel by `dy` and lifts, at once (a flick) or after holding still.
  void drag(const kit::DatePicker& p, size_t wheel, double dy, bool flick) {
    kit::Point from = middleOf(p, wheel);
    auto id = kit::input::touchDown(from);
    for (int i = 1; i <= 10; ++i) {
      lqtest::clock().advance(flick ? 0.005 : 0.05);
      kit::input::touchMove(id, {from.x, from.y + dy * i / 10});
    }
    if (!flick) lqtest::clock().advance(0.3);
    kit::input::touchUp(id);
  }
  void settle() {
    for (int i = 0; i < 600; ++i) lqtest::clock().advance(1.0 / 60);
  }

  int changes = 0;
};

TEST_F(DatePickerTest, EachModeShowsTheValueOnItsWheelsInTheDevicesZone) {
  struct Case {
    const char* name;
    kit::DatePickerMode mode;
    double date;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {"date and time",
       kit::DatePickerMode::DateAndTime,
       localDate(2016, 3, 4, 14, 37, 9),
       {"3月4日 周五", "14", "37"}},
      {"date and time today", kit::DatePickerMode::DateAndTime, localDate(2016, 3, 1, 9, 5), {"今天", "09", "05"}},
      {"date", kit::DatePickerMode::Date, localDate(2016, 3, 4, 14, 37), {"2016年", "3月", "4日"}},
      {"time", kit::DatePickerMode::Time, localDate(2016, 3, 4, 0, 59), {"00", "59"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = picker(c.mode);
    p->setDate(c.date);
    EXPECT_EQ(shown(*p), c.titles);
    EXPECT_EQ(p->date(), c.date);
    p->removeFromSuperview();
  }
  auto timer = picker(kit::DatePickerMode::CountDownTimer);
  timer->setCountDownDuration(5400);
  EXPECT_EQ(shown(*timer), (std::vector<std::string>{"1 小时", "30 分钟"}));
  // The same moment on a device in another zone shows the hour there.
  const double moment = localDate(2016, 3, 4, 14, 37);
  const std::string zone = kit::TimeZone::current();
  kit::TimeZone::set("Asia/Tokyo");
  auto tokyo = picker(kit::DatePickerMode::Time);
  tokyo->setDate(moment);
  const auto tokyoTitles = shown(*tokyo);
  kit::TimeZone::set(zone);
  EXPECT_EQ(tokyoTitles, (std::vector<std::string>{"15", "37"}));
  EXPECT_EQ(changes, 0) << "values set from code send nothing";
}

TEST_F(DatePickerTest, AWheelDraggedFlickedOrTappedSettlesOnARowAndTellsOnce) {
  auto p = picker(kit::DatePickerMode::DateAndTime);
  p->setDate(localDate(2016, 3, 4, 14, 37, 9));
  const double row = kit::DatePicker::kRowHeight;

  drag(*p, 1, -2 * row - 5, false);  // two rows up and a little: the hour wheel settles two later
  settle();
  EXPECT_EQ(shown(*p), (std::vector<std::string>{"3月4日 周五", "16", "37"}));
  EXPECT_EQ(p->date(), localDate(2016, 3, 4, 16, 37, 9)) << "the seconds are kept";
  EXPECT_EQ(changes, 1);

  drag(*p, 0, 1.4 * row, false);  // the day wheel, a row down: the day before
  settle();
  EXPECT_EQ(p->date(), localDate(2016, 3, 3, 16, 37, 9));
  EXPECT_EQ(changes, 2);

  drag(*p, 2, -2 * row, true);  // flicked, the minute wheel goes on well past the finger
  EXPECT_TRUE(p->wheels()[2]->isDecelerating());
  settle();
  const std::tm t = kit::TimeZone::localTime(p->date());
  EXPECT_GT(t.tm_min, 37 + 4);
  EXPECT_EQ(changes, 3);

  const int minute = t.tm_min;
  kit::Point below = middleOf(*p, 1);
  kit::input::tap({below.x, below.y + row});  // the hour row under the middle line
  settle();
  EXPECT_EQ(p->date(), localDate(2016, 3, 3, 17, minute, 9));
  EXPECT_EQ(changes, 4);
}

TEST_F(DatePickerTest, HoursMinutesMonthsAndDaysGoRoundWithoutChangingTheOtherWheels) {
  const double row = kit::DatePicker::kRowHeight;
  auto p = picker(kit::DatePickerMode::DateAndTime);
  p->setDate(localDate(2016, 3, 4, 23, 58));
  drag(*p, 1, -row, false);  // the hour after 23
  settle();
  EXPECT_EQ(shown(*p), (std::vector<std::string>{"3月4日 周五", "00", "58"})) << "the day stays";
  EXPECT_EQ(p->date(), localDate(2016, 3, 4, 0, 58));
  drag(*p, 2, -3 * row, false);  // 58, 59, 00, 01
  settle();
  EXPECT_EQ(p->date(), localDate(2016, 3, 4, 0, 1));
  drag(*p, 1, 2 * row, false);  // back before 00: 23, then 22
  settle();
  EXPECT_EQ(p->date(), localDate(2016, 3, 4, 22, 1));
  // Turned again and again the same way, a wheel never comes to an end.
  for (int i = 0; i < 12; ++i) {
    drag(*p, 1, -6 * row, false);
    settle();
  }
  EXPECT_EQ(shown(*p)[1], "22") << "twelve times six hours on";
  EXPECT_EQ(changes, 15);
  p->removeFromSuperview();

  auto d = picker(kit::DatePickerMode::Date);
  d->setDate(localDate(2016, 12, 31, 9, 0));
  drag(*d, 1, -row, false);  // the month after December, in the same year
  settle();
  EXPECT_EQ(shown(*d), (std::vector<std::string>{"2016年", "1月", "31日"}));
  drag(*d, 2, -row, false);  // the day after the 31st
  settle();
  EXPECT_EQ(shown(*d), (std::vector<std::string>{"2016年", "1月", "1日"}));
  drag(*d, 0, row, false);  // the years end: no year after the first is skipped round to
  settle();
  EXPECT_EQ(shown(*d)[0], "2015年");
}

TEST_F(DatePickerTest, LimitsTurnTheWheelsBackAndTheIntervalSpacesTheMinutes) {
  auto p = picker(kit::DatePickerMode::DateAndTime);
  p->setMinuteInterval(15);
  p->setDate(localDate(2016, 3, 4, 12, 0));
  p->setMinimumDate(localDate(2016, 3, 4, 10, 15));
  p->setMaximumDate(localDate(2016, 3, 6, 18, 0));
  EXPECT_EQ(p->wheels()[0]->contentSize().height, 3 * kit::DatePicker::kRowHeight) << "the three days of the limits";
  EXPECT_EQ(std::fmod(p->wheels()[2]->contentSize().height, 4 * kit::DatePicker::kRowHeight), 0)
      << "00, 15, 30 and 45, round and round";
  EXPECT_EQ(shown(*p), (std::vector<std::string>{"3月4日 周五", "12", "00"}));

  drag(*p, 1, 4 * kit::DatePicker::kRowHeight, false);  // back to eight o'clock, before the minimum
  settle();
  EXPECT_EQ(p->date(), localDate(2016, 3, 4, 10, 15));
  EXPECT_EQ(shown(*p), (std::vector<std::string>{"3月4日 周五", "10", "15"})) << "turned back to the minimum";
  EXPECT_EQ(changes, 1);

  p->chooseDate(localDate(2016, 3, 5, 9, 8));  // to the nearest quarter
  EXPECT_EQ(p->date(), localDate(2016, 3, 5, 9, 15));
  settle();
  EXPECT_EQ(shown(*p), (std::vector<std::string>{"3月5日 周六", "09", "15"}));
  p->chooseDate(localDate(2016, 3, 9, 9, 0));
  EXPECT_EQ(p->date(), localDate(2016, 3, 6, 18, 0));
}

}  // namespace
