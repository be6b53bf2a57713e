/*
 * Runs a date-and-time picker held inside a shop's opening hours. Setup reads the two times,
 * builds the views, sets the picker's range and corrects the first value. After that, each change
 * of the wheel goes through checkDateHour, which calls setPickerDate when the time falls outside
 * the hours. selectDate_ is read back from the picker at each of these steps, and okAction hands
 * it to the delegate before closing the sheet.
 */
#include "ui/booking/VZSelectTimeView.h"

#include <ctime>

#include "foundation/values/NSDate+Extend.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/DatePicker.h"
#include "kit/controls/Label.h"
#include "kit/core/Clock.h"
#include "kit/core/Locale.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "service/orders/VZTimeChoice.h"
#include "ui/booking/VZSelectTimeViewDelegate.h"

namespace {

constexpr double kPickerHeight = 216;
constexpr double kButtonHeight = 40;
constexpr double kWeek = 604800;
// 6.5 × 86,400 seconds: counted from an opening at 9:00 tomorrow, the range ends at 21:00 six days
// after that, barring a clock change.
constexpr double kSixAndAHalfDays = 561600;

// The moment of a local calendar day (day offset from the given instant's day) at a time of day.
double localMoment(double date, int64_t dayOffset, int64_t hour, int64_t minute, int64_t second) {
  // The day is not wrapped here: the 31st with an offset of 1 gives day 32, which dateFromLocal
  // has to carry into the next month. std::tm counts years from 1900 and months from 0, hence the
  // subtractions.
  const DateComponents c = components(date);
  std::tm t{};
  t.tm_year = static_cast<int>(c.year - 1900);
  t.tm_mon = static_cast<int>(c.month - 1);
  t.tm_mday = static_cast<int>(c.day + dayOffset);
  t.tm_hour = static_cast<int>(hour);
  t.tm_min = static_cast<int>(minute);
  t.tm_sec = static_cast<int>(second);
  return kit::TimeZone::dateFromLocal(t);
}

std::shared_ptr<kit::Button> sheetButton(const std::string& title) {
  auto button = kit::make<kit::Button>();
  button->initWithFrame({});
  button->setBackgroundColor(kit::Color::whiteColor());
  button->setTitle(title, kit::ControlStateNormal);
  button->setTitleColor(colorWithHex(0xFF4770), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(15));
  return button;
}

}  // namespace

void VZSelectTimeView::initWithFrame(const kit::Rect& frame, const std::optional<std::string>& startTime,
                                     const std::optional<std::string>& endTime) {
  kit::View::initWithFrame(frame);
  setUpViewWithFrame(frame, startTime, endTime);
}

void VZSelectTimeView::setUpViewWithFrame(const kit::Rect& frame, const std::optional<std::string>& startTime,
                                          const std::optional<std::string>& endTime) {
  currentDate_ = kit::Clock::current().date();
  currentHour_ = components(currentDate_).hour;
  // Both texts have to read for the shop to have opening hours.
  const auto strings = VZStringUtil::shareInstance();
  int64_t openMinute = 0, closeMinute = 0;
  const auto open = strings->isNONil(startTime) ? vztimechoice::hourOf(startTime, &openMinute) : std::nullopt;
  const auto close = strings->isNONil(endTime) ? vztimechoice::hourOf(endTime, &closeMinute) : std::nullopt;
  isHasBusinessTime_ = open && close;
  if (isHasBusinessTime_) {
    startHour_ = *open, starMin_ = openMinute, endHour_ = *close, endMin_ = closeMinute;
  } else {
    // An hour of the day never reaches 24, so without opening hours the range below starts from
    // now.
    startHour_ = 0, starMin_ = 0, endHour_ = 24, endMin_ = 0;
  }
  buildViews(frame);

  // At most seven days ahead; once the closing hour has come, from tomorrow's opening.
  double earliest = currentDate_, latest = currentDate_ + kWeek;
  // Only whole hours are compared: with closing at 18:30, a sheet opened at 18:10 already starts
  // from tomorrow's opening.
  if (currentHour_ >= endHour_) {
    earliest = localMoment(currentDate_, 1, startHour_, starMin_, components(currentDate_).second);
    latest = earliest + kSixAndAHalfDays;
  }
  datePicker_->setDate(currentDate_);
  datePicker_->setMinimumDate(earliest);
  datePicker_->setMaximumDate(latest);
  // Read only after the bounds are set, because they can move the date.
  selectDate_ = datePicker_->date();
  // The first value is kept inside the opening hours too, so an untouched picker never hands
  // back a closed hour.
  const DateComponents first = components(selectDate_);
  checkDateHour(first.hour, first.minute);
}

void VZSelectTimeView::buildViews(const kit::Rect& frame) {
  const double width = frame.size.width;
  buildBackdropAndPanel(frame);

  datePicker_ = kit::make<kit::DatePicker>();
  datePicker_->initWithFrame({0, 0, width, kPickerHeight});
  datePicker_->addTarget(
      this, [this] { dateChanged(); }, kit::ControlEventValueChanged);
  backView()->addSubview(datePicker_);

  auto line = vzview::filled({0, kPickerHeight, width, 0.5}, colorWithHex(0xDFDFDF));
  backView()->addSubview(line);

  const double top = kPickerHeight + 0.5;
  cancleButton_ = sheetButton("取消");
  cancleButton_->setFrame({0, top, width / 2, kButtonHeight});
  cancleButton_->addTarget(
      this, [this] { cancleAction(); }, kit::ControlEventTouchUpInside);
  backView()->addSubview(cancleButton_);
  okButton_ = sheetButton("确定");
  okButton_->setFrame({width / 2, top, width / 2, kButtonHeight});
  okButton_->addTarget(
      this, [this] { okAction(); }, kit::ControlEventTouchUpInside);
  backView()->addSubview(okButton_);

  // Added after the buttons so that their white backgrounds do not cover it; 10 points down and 20
  // high, it is centred in the 40-point row.
  auto divider = vzview::filled({width / 2, top + 10, 0.5, kButtonHeight - 20}, colorWithHex(0xDFDFDF));
  backView()->addSubview(divider);
}

std::shared_ptr<kit::Window> VZSelectTimeView::sheetWindow() const {
  return kit::Window::keyWindow();
}

void VZSelectTimeView::okAction() {
  // The delegate is held weakly: if it is gone, nothing is reported but the sheet still closes.
  if (auto d = delegate()) d->selectDate(selectDate_);
  hide();
}

void VZSelectTimeView::dateChanged() {
  selectDate_ = datePicker_->date();
  const DateComponents picked = components(selectDate_);
  checkDateHour(picked.hour, picked.minute);
}

void VZSelectTimeView::checkDateHour(int64_t hour, int64_t min) {
  if (!isHasBusinessTime_) return;
  // Strictly between the two hours every minute is fine. With 9:30 to 18:00, 11:45 returns here,
  // 9:10 moves to 9:30, 18:05 goes back to 18:00, and 7:00 and 20:15 reach the last test.
  if (hour > startHour_ && hour < endHour_) return;
  if (hour == startHour_ && hour != endHour_) {
    if (min < starMin_) setPickerDate(startHour_, starMin_, true);
    return;
  }
  // The closing minute itself may be picked. When both times share an hour, as in 10:15 to 10:45,
  // this branch guards both ends: 10:05 becomes 10:15 and 10:50 becomes 10:45.
  if (hour == endHour_) {
    if (hour == startHour_ && min < starMin_) {
      setPickerDate(startHour_, starMin_, true);
    } else if (min > endMin_) {
      setPickerDate(endHour_, endMin_, true);
    }
    return;
  }
  if (hour > endHour_) {
    setPickerDate(endHour_, endMin_, true);
  } else {
    setPickerDate(startHour_, starMin_, true);
  }
}

void VZSelectTimeView::setPickerDate(int64_t hour, int64_t min, bool animation) {
  // Offset 0 keeps the picked day; the seconds are set to 0.
  datePicker_->setDate(localMoment(datePicker_->date(), 0, hour, min, 0), animation);
  // The picker keeps its bounds; what it shows is what is handed back.
  selectDate_ = datePicker_->date();
}
