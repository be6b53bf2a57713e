/*
 * Offers the days from delayDays_ up to six days ahead, with the whole business hours of each, on
 * two picker wheels and hands the confirmed choice to the delegate. initWithFrame settles hours
 * and delay first, getDate turns them and the booked plan into labels, and setUpViews then builds
 * the picker on those labels, so the order of these steps matters. The day texts, plain dates and
 * hour lists share one index, the day's row, and indexOfSecondData_ names the day whose hours the
 * second wheel shows. A booked hour is known only by the mark at the end of its label.
 */
#include "ui/booking/VZSelectTimeOfHomeView.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/values/NSDate+Extend.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Clock.h"
#include "kit/core/DateFormatter.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "lq/Convert.h"
#include "ui/VZRoutes.h"
#include "ui/booking/VZSelectTimeOfHomeViewDelegate.h"

namespace {

constexpr const char* kBooked = "已约";
constexpr double kPickerHeight = 162;
// Counted from today as 0, so no delay gives seven days, a delay of 2 gives five, and a delay
// above 6 gives none.
constexpr int64_t kLastDay = 6;

bool endsWithBooked(const std::string& label) {
  const std::string mark = kBooked;
  // The size check comes first because the subtraction would wrap around for a label shorter than
  // the mark.
  return label.size() >= mark.size() && label.compare(label.size() - mark.size(), mark.size(), mark) == 0;
}

std::string withoutBooked(const std::string& label) {
  // Both sizes are in bytes, so the whole multi-byte mark goes: "14:00已约" becomes "14:00".
  return endsWithBooked(label) ? label.substr(0, label.size() - std::string(kBooked).size()) : label;
}

// Month and day are not padded with zeros. The text is both shown on the wheel and, in okAction,
// parsed and passed to the delegate.
std::string dayText(const DateComponents& c) {
  return std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day);
}

std::shared_ptr<kit::Button> sheetButton(const std::string& title, int64_t colour) {
  auto button = kit::make<kit::Button>();
  button->initWithFrame({});
  button->setTitle(title, kit::ControlStateNormal);
  button->setTitleColor(colorWithHex(colour), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(15));
  return button;
}

}  // namespace

void VZSelectTimeOfHomeView::initWithFrame(const kit::Rect& frame, const nlohmann::json* busyWeekArray,
                                           const std::vector<int64_t>& businessHour, int64_t delayDays) {
  kit::View::initWithFrame(frame);
  // The opening and closing times come in half hours: {18, 43} becomes 9 and 21, as the division
  // drops the odd half. With fewer than two entries the hours keep the values they had.
  if (businessHour.size() >= 2) {
    // Hours are read back as times of day, so they stay within 0:00 to 23:00.
    businessBeginHour_ = std::clamp<int64_t>(businessHour[0] / 2, 0, 23);
    businessEndHour_ = std::clamp<int64_t>(businessHour[1] / 2, 0, 23);
  }
  // A negative delay would start the days before today and give getDate a negative index into the
  // plan.
  delayDays_ = std::max<int64_t>(delayDays, 0);
  indexOfSecondData_ = 0;
  getDate(busyWeekArray);
  setUpViews(frame);
}

// Appends to the three arrays without clearing them, so a second call would list the days twice.
void VZSelectTimeOfHomeView::getDate(const nlohmann::json* busyWeekArray) {
  const double now = kit::Clock::current().date();
  const DateComponents today = components(now);
  for (int64_t i = delayDays_; i <= kLastDay; ++i) {
    const DateComponents day = components(now + 86400.0 * static_cast<double>(i));
    const std::string name = i == 0 ? "今天" : i == 1 ? "明天" : VZStringUtil::getWeekDayWithDay(day.weekday);
    dataOfFirstArray_.push_back(dayText(day) + "  " + name);
    dateArray_.push_back(dayText(day));
    // The booked half hours of the day, when the plan reaches it.
    std::vector<int64_t> booked;
    // The plan is indexed by days from today, not by wheel row: with a delay of 2 the first row
    // reads entry 2. Days beyond the plan's end have nothing booked.
    if (busyWeekArray && busyWeekArray->is_array() && static_cast<size_t>(i) < busyWeekArray->size())
      booked = lq::convert::integersOf((*busyWeekArray)[static_cast<size_t>(i)]);
    std::vector<std::string> labels;
    for (int64_t h = businessBeginHour_; h <= businessEndHour_; ++h) {
      // Today offers only hours more than 30 minutes away: at 14:29 the first is 15:00, at 14:30
      // it is 16:00.
      if (i == 0 && (h <= today.hour || (h == today.hour + 1 && today.minute >= 30))) continue;
      std::string label = std::to_string(h) + ":00";
      // Booked times are half-hour numbers, so 14:00 is marked when 28 is among them.
      if (std::find(booked.begin(), booked.end(), 2 * h) != booked.end()) label += kBooked;
      labels.push_back(std::move(label));
    }
    // Pushed even when no hour is left, since the row must stay in step with the day arrays.
    dataOfSecondArray_.push_back(std::move(labels));
  }
}

void VZSelectTimeOfHomeView::setUpViews(const kit::Rect& frame) {
  const double width = frame.size.width;
  buildBackdropAndPanel(frame);

  cancleButton_ = sheetButton("取消", 0x333333);
  cancleButton_->setFrame({0, 5, 80, 40});
  cancleButton_->addTarget(
      this, [this] { cancleAction(); }, kit::ControlEventTouchUpInside);
  backView()->addSubview(cancleButton_);
  okButton_ = sheetButton("确定", 0xFF4770);
  okButton_->setFrame({width - 80, 5, 80, 40});
  okButton_->addTarget(
      this, [this] { okAction(); }, kit::ControlEventTouchUpInside);
  backView()->addSubview(okButton_);

  selectPickerView_ = kit::make<kit::PickerView>();
  selectPickerView_->initWithFrame({0, kPanelHeight - kPickerHeight - 20, width, kPickerHeight});
  selectPickerView_->setShowsSelectionIndicator(true);
  selectPickerView_->setDataSource(weakSelf<VZSelectTimeOfHomeView>());
  selectPickerView_->setDelegate(weakSelf<VZSelectTimeOfHomeView>());
  backView()->addSubview(selectPickerView_);

  // The sheet opens on the first free hour of the first day that has one: late in the evening
  // today has none left, and the wheels start on tomorrow.
  long dayRow = 0, hourRow = 0;
  // When no day has a free hour both rows stay 0, and selectHourRow below then disables the OK
  // button.
  for (size_t d = 0; d < dataOfSecondArray_.size(); ++d) {
    const auto& labels = dataOfSecondArray_[d];
    const auto free =
        std::find_if(labels.begin(), labels.end(), [](const std::string& l) { return !endsWithBooked(l); });
    if (free == labels.end()) continue;
    dayRow = static_cast<long>(d);
    hourRow = static_cast<long>(free - labels.begin());
    break;
  }
  // Has to be set before the reload, because the hour wheel's row count and titles are read
  // through it.
  indexOfSecondData_ = dayRow;
  selectPickerView_->reloadComponent(1);
  selectPickerView_->selectRow(dayRow, 0, false);
  selectPickerView_->selectRow(hourRow, 1, true);
  // Sets the OK button for the opening row directly, without relying on the picker to report a
  // selection made from code.
  selectHourRow(hourRow);
}

long VZSelectTimeOfHomeView::numberOfRowsInComponent(kit::PickerView&, long component) {
  if (component == 0) return static_cast<long>(dataOfFirstArray_.size());
  // The cast turns a negative index into a huge one, so this single test covers both ends. It also
  // covers a sheet without any days.
  if (static_cast<size_t>(indexOfSecondData_) >= dataOfSecondArray_.size()) return 0;
  return static_cast<long>(dataOfSecondArray_[static_cast<size_t>(indexOfSecondData_)].size());
}

// An empty result means that the row does not exist; selectHourRow and okAction use it as that
// test, not only for the text.
std::optional<std::string> VZSelectTimeOfHomeView::titleForRow(kit::PickerView&, long row, long component) {
  if (row < 0) return std::nullopt;
  const auto r = static_cast<size_t>(row);
  if (component == 0) return r < dataOfFirstArray_.size() ? std::optional(dataOfFirstArray_[r]) : std::nullopt;
  if (static_cast<size_t>(indexOfSecondData_) >= dataOfSecondArray_.size()) return std::nullopt;
  const auto& hours = dataOfSecondArray_[static_cast<size_t>(indexOfSecondData_)];
  return r < hours.size() ? std::optional(hours[r]) : std::nullopt;
}

// Makes a new label on each call and ignores the view offered for reuse.
std::shared_ptr<kit::View> VZSelectTimeOfHomeView::viewForRow(kit::PickerView& picker, long row, long component,
                                                              std::shared_ptr<kit::View>) {
  auto label = vzlabel::make({0, 0, component == 0 ? 200.0 : 100.0, 44}, 16, 0x333333);
  label->setBackgroundColor(kit::Color::whiteColor());
  label->setTextAlignment(kit::TextAlignment::Center);
  label->setText(titleForRow(picker, row, component).value_or(""));
  return label;
}

std::optional<double> VZSelectTimeOfHomeView::widthForComponent(kit::PickerView&, long component) {
  return component == 0 ? 200 : 100;
}

void VZSelectTimeOfHomeView::didSelectRow(kit::PickerView& picker, long row, long component) {
  if (component == 0) {
    // The new day's index goes in before the reload so that the wheel shows that day's hours. The
    // hour returns to row 0, which may be booked; selectHourRow then disables the OK button until
    // another hour is picked.
    indexOfSecondData_ = row;
    picker.reloadComponent(1);
    picker.selectRow(0, 1, true);
    selectHourRow(0);
  } else {
    selectHourRow(row);
  }
}

void VZSelectTimeOfHomeView::selectHourRow(long row) {
  const auto title = titleForRow(*selectPickerView_, row, 1);
  // A missing title, as on a day with no hours left, disables the button just as a booked hour
  // does.
  const bool ok = title && !endsWithBooked(*title);
  okButton_->setEnabled(ok);
  okButton_->setTitleColor(colorWithHex(ok ? 0xFF4770 : 0xFBAEBF), kit::ControlStateNormal);
}

// The full range of business hours, including those booked or already past today; isFree tells
// them apart for a day.
std::vector<int64_t> VZSelectTimeOfHomeView::hours() const {
  std::vector<int64_t> all;
  for (int64_t h = businessBeginHour_; h <= businessEndHour_; ++h) all.push_back(h);
  return all;
}

bool VZSelectTimeOfHomeView::isFree(size_t dayRow, int64_t hour) const {
  if (dayRow >= dataOfSecondArray_.size()) return false;
  const auto& labels = dataOfSecondArray_[dayRow];
  // The exact match does the work: a booked hour reads "14:00已约" and a past hour has no label, so
  // neither equals "14:00".
  return std::find(labels.begin(), labels.end(), std::to_string(hour) + ":00") != labels.end();
}

std::shared_ptr<kit::Window> VZSelectTimeOfHomeView::sheetWindow() const {
  return VZRoutes::mainWindow();
}

void VZSelectTimeOfHomeView::okAction() {
  const long dayRow = selectPickerView_->selectedRowInComponent(0);
  const long hourRow = selectPickerView_->selectedRowInComponent(1);
  const auto hourLabel = titleForRow(*selectPickerView_, hourRow, 1);
  // Nothing to confirm on a day without hours or on a booked hour.
  if (dayRow < 0 || static_cast<size_t>(dayRow) >= dateArray_.size() || !hourLabel || endsWithBooked(*hourLabel))
    return;
  const std::string day = dateArray_[static_cast<size_t>(dayRow)];
  const std::string hour = withoutBooked(*hourLabel);
  // The hour label has no seconds, so ":00" completes it: "14:00" becomes "14:00:00", as the
  // format expects.
  const auto date = kit::DateFormatter("yyyy-MM-dd HH:mm:ss").dateFromString(day + " " + hour + ":00");
  if (date)
    if (auto d = delegate()) d->clickSelectTimeOkWithDate(*date, day, hour);
  // Reached also when the text gave no date or there is no delegate; only the early return above
  // keeps the sheet open.
  hide();
}
