#pragma once

#include <memory>
#include <optional>
#include <string>

#include "booking/VZTimeChoiceSheet.h"

class VZSelectTimeViewDelegate;

// The at-shop time picker: the seven days from today and the shop's hours from its opening to
// its closing time.
class VZSelectTimeView : public VZTimeChoiceSheet {
 public:
  // The shop's opening and closing times as "HH:mm:sszzzz"; unreadable ones give 10 to 22 o'clock.
  void initWithFrame(const kit::Rect& frame, const std::optional<std::string>& startTime,
                     const std::optional<std::string>& endTime);
  using kit::View::initWithFrame;
  void setDelegate(std::weak_ptr<VZSelectTimeViewDelegate> d) { delegate_ = std::move(d); }

 protected:
  void confirm(double date) override;

 private:
  std::weak_ptr<VZSelectTimeViewDelegate> delegate_;
};
