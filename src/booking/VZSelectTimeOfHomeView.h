#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "booking/VZTimeChoiceSheet.h"

class VZSelectTimeOfHomeViewDelegate;

// The at-home time picker: the days from `delayDays` after today up to the seventh day ("今天",
// "明天", then weekday names) and the hours of business, busy hours marked "已约".
class VZSelectTimeOfHomeView : public VZTimeChoiceSheet {
 public:
  // `busyWeekArray`: per day from today, the busy half hours (or nothing); `businessHour`: two
  // half-hour numbers (the first and last hour, twice), or fewer for 8 to 20 o'clock.
  void initWithFrame(const kit::Rect& frame, const nlohmann::json* busyWeekArray,
                     const std::vector<int64_t>& businessHour, int64_t delayDays);
  using kit::View::initWithFrame;
  void setDelegate(std::weak_ptr<VZSelectTimeOfHomeViewDelegate> d) { delegate_ = std::move(d); }

 protected:
  void confirm(double date) override;

 private:
  std::weak_ptr<VZSelectTimeOfHomeViewDelegate> delegate_;
};
