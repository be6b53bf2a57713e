#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "ui/booking/VZTimeSheet.h"

class VZSelectTimeViewDelegate;

// The at-shop time sheet: a date-and-time wheel over the next seven days, kept inside the shop's
// opening hours, on a white panel that slides up over a dimmed window. "确定" reports the chosen
// moment to the delegate; "取消" and a tap on the dimmed area close it without a result.
class VZSelectTimeView : public VZTimeSheet {
 public:
  static constexpr double kPanelHeight = 260;
  static constexpr double kAnimation = 0.3;

  // The shop's opening and closing times as "HH:mm:sszzzz"; unless both read, the shop counts
  // as having no opening hours.
  void initWithFrame(const kit::Rect& frame, const std::optional<std::string>& startTime,
                     const std::optional<std::string>& endTime);
  using kit::View::initWithFrame;
  void setUpViewWithFrame(const kit::Rect& frame, const std::optional<std::string>& startTime,
                          const std::optional<std::string>& endTime);

  std::shared_ptr<VZSelectTimeViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZSelectTimeViewDelegate> d) { delegate_ = std::move(d); }

  void okAction();
  void dateChanged();
  // Keeps the picked hour and minute inside the opening hours.
  void checkDateHour(int64_t hour, int64_t min);
  // Moves the picker to the hour and minute of its current day.
  void setPickerDate(int64_t hour, int64_t min, bool animation);

  double selectDate() const { return selectDate_; }
  int64_t startHour() const { return startHour_; }
  int64_t endHour() const { return endHour_; }
  const std::shared_ptr<kit::DatePicker>& datePicker() const { return datePicker_; }
  const std::shared_ptr<kit::Button>& okButton() const { return okButton_; }
  const std::shared_ptr<kit::Button>& cancleButton() const { return cancleButton_; }

 protected:
  std::shared_ptr<kit::Window> sheetWindow() const override;
  double panelHeight() const override { return kPanelHeight; }
  double slideDuration() const override { return kAnimation; }

 private:
  void buildViews(const kit::Rect& frame);
  std::weak_ptr<VZSelectTimeViewDelegate> delegate_;
  double currentDate_ = 0;
  double selectDate_ = 0;
  bool isHasBusinessTime_ = false;
  int64_t startHour_ = 0, starMin_ = 0, endHour_ = 24, endMin_ = 0, currentHour_ = 0;
  std::shared_ptr<kit::DatePicker> datePicker_;
  std::shared_ptr<kit::Button> okButton_;
  std::shared_ptr<kit::Button> cancleButton_;
};
