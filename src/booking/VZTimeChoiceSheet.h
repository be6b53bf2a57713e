#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/views/View.h"

namespace kit {
class Button;
class Label;
}  // namespace kit

// What the two booking time pickers share: a dimmed sheet over the window with a row of days, a
// grid of hours (a busy hour reads "已约" and cannot be chosen, nor can an hour already past) and
// "取消" / "确定". The chosen time is a local day and a whole hour.
class VZTimeChoiceSheet : public kit::View {
 public:
  struct Day {
    std::string title;
    double start = 0;  // local midnight of the day
    std::vector<int64_t> busyHalfHours;
  };

  // Puts the sheet on the main window.
  void show();
  void hide();

  const std::vector<Day>& days() const { return days_; }
  const std::vector<int64_t>& hours() const { return hours_; }
  // The chosen day (index into days()) and hour; the first free hour is chosen when shown.
  void chooseDay(size_t day);
  void chooseHour(int64_t hour);
  std::optional<double> chosenDate() const;
  // True when the hour of the day can be chosen.
  bool isFree(size_t day, int64_t hour) const;
  // The chosen hour as the picker names it ("14:00").
  std::string chosenHourText() const;
  std::string chosenDayText() const;

 protected:
  // Builds the sheet for the days and hours; confirm() runs when "确定" is tapped with a choice.
  void build(const kit::Rect& frame, std::vector<Day> days, std::vector<int64_t> hours);
  virtual void confirm(double date) = 0;

 private:
  void refresh();
  void chooseFirstFree();
  std::vector<Day> days_;
  std::vector<int64_t> hours_;
  size_t day_ = 0;
  std::optional<int64_t> hour_;
  std::shared_ptr<kit::View> panel_;
  std::vector<std::shared_ptr<kit::Button>> dayButtons_;
  std::vector<std::shared_ptr<kit::Button>> hourButtons_;
};

namespace vztimechoice {
// The local hour of a time of day "HH:mm:sszzzz" (its minutes in `minute`); nothing when unreadable.
std::optional<int64_t> hourOf(const std::optional<std::string>& text, int64_t* minute = nullptr);
}  // namespace vztimechoice
