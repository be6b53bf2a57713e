#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/controls/PickerView.h"
#include "ui/booking/VZTimeSheet.h"

class VZSelectTimeOfHomeViewDelegate;

// The at-home time sheet: two wheels, the days from `delayDays` after today up to the sixth day
// after today, and the whole service hours of the chosen day. Hours too close to now are left
// out, booked ones read "已约" and cannot be confirmed; the wheels open on the first free hour of
// the first day that has one (tomorrow, late in the evening). "确定" reports the moment, the day
// ("2016-3-5") and the hour ("9:00") to the delegate; "取消" and the dimmed area report nothing.
class VZSelectTimeOfHomeView : public VZTimeSheet, public kit::PickerViewDataSource, public kit::PickerViewDelegate {
 public:
  static constexpr double kPanelHeight = 212;
  static constexpr double kAnimation = 0.4;

  // `busyWeekArray`: per day offset from today, the booked half-hour numbers (or nothing);
  // `businessHour`: the opening and closing half-hour numbers, or fewer for 8:00 to 20:00.
  void initWithFrame(const kit::Rect& frame, const nlohmann::json* busyWeekArray,
                     const std::vector<int64_t>& businessHour, int64_t delayDays);
  using kit::View::initWithFrame;

  std::shared_ptr<VZSelectTimeOfHomeViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZSelectTimeOfHomeViewDelegate> d) { delegate_ = std::move(d); }

  void okAction();

  long numberOfComponentsInPickerView(kit::PickerView&) override { return 2; }
  long numberOfRowsInComponent(kit::PickerView&, long component) override;
  std::optional<std::string> titleForRow(kit::PickerView&, long row, long component) override;
  std::shared_ptr<kit::View> viewForRow(kit::PickerView&, long row, long component,
                                        std::shared_ptr<kit::View> reusing) override;
  void didSelectRow(kit::PickerView&, long row, long component) override;
  std::optional<double> widthForComponent(kit::PickerView&, long component) override;
  std::optional<double> rowHeightForComponent(kit::PickerView&, long) override { return 44; }

  const std::vector<std::string>& dataOfFirstArray() const { return dataOfFirstArray_; }
  const std::vector<std::vector<std::string>>& dataOfSecondArray() const { return dataOfSecondArray_; }
  const std::vector<std::string>& dateArray() const { return dateArray_; }
  int64_t delayDays() const { return delayDays_; }
  int64_t indexOfSecondData() const { return indexOfSecondData_; }
  // The whole service hours of a day, from the first to the last.
  std::vector<int64_t> hours() const;
  // True when the hour is offered on the day row and not booked.
  bool isFree(size_t dayRow, int64_t hour) const;
  const std::shared_ptr<kit::PickerView>& selectPickerView() const { return selectPickerView_; }
  const std::shared_ptr<kit::Button>& okButton() const { return okButton_; }
  const std::shared_ptr<kit::Button>& cancleButton() const { return cancleButton_; }

 protected:
  std::shared_ptr<kit::Window> sheetWindow() const override;
  double panelHeight() const override { return kPanelHeight; }
  double slideDuration() const override { return kAnimation; }

 private:
  void getDate(const nlohmann::json* busyWeekArray);
  void setUpViews(const kit::Rect& frame);
  void selectHourRow(long row);
  std::weak_ptr<VZSelectTimeOfHomeViewDelegate> delegate_;
  std::vector<std::string> dataOfFirstArray_;
  std::vector<std::vector<std::string>> dataOfSecondArray_;
  std::vector<std::string> dateArray_;
  int64_t businessBeginHour_ = 8, businessEndHour_ = 20, delayDays_ = 0, indexOfSecondData_ = 0;
  std::shared_ptr<kit::PickerView> selectPickerView_;
  std::shared_ptr<kit::Button> okButton_;
  std::shared_ptr<kit::Button> cancleButton_;
};
