#pragma once

#include <memory>
#include <optional>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The badge above the first shop-goods card: when the Home tab's goods were last refreshed, as
// the time, the day and month, and the weekday.
class UpdateTimeView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  // Reads the Home tab's last goods refresh from the user defaults and sets the three texts;
  // without one they keep theirs.
  void updateTime();

  std::optional<double> lastUpdateTime() const { return lastUpdateTime_; }
  const std::shared_ptr<kit::Label>& timeLabel() const { return timeLabel_; }
  const std::shared_ptr<kit::Label>& dateLabel() const { return dateLabel_; }
  const std::shared_ptr<kit::Label>& weekDayLabel() const { return weekDayLabel_; }

 private:
  std::optional<double> lastUpdateTime_;
  std::shared_ptr<kit::Label> timeLabel_, dateLabel_, weekDayLabel_;
};
