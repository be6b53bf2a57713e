#pragma once

#include <memory>
#include <optional>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"

// The first tile of the Home goods: when the goods were last refreshed (hour and minute, day and
// month, weekday), read from the user defaults each time it is handed out.
class VZHomeGoodsListTimeCell : public kit::CollectionViewCell {
 public:
  // The user-defaults key of the last refresh of the Home goods: seconds since 1970.
  static constexpr const char* kLastUpdateKey = "homeupdata";

  void initWithFrame(const kit::Rect& frame) override;
  // Reads the last refresh and fills the labels; without one they keep what they showed.
  void updateTime();
  void layoutSubviews() override;

  const std::shared_ptr<kit::Label>& hourLabel() const { return hourLabel_; }
  const std::shared_ptr<kit::View>& verticalLineView() const { return verticalLineView_; }
  const std::shared_ptr<kit::Label>& monthLabel() const { return monthLabel_; }
  const std::shared_ptr<kit::Label>& weekDayLabel() const { return weekDayLabel_; }
  // The last refresh read, seconds since 1970.
  std::optional<double> lastUpdateTime() const { return lastUpdateTime_; }

 private:
  std::shared_ptr<kit::ImageView> timeIcon_;
  std::shared_ptr<kit::Label> hourLabel_;
  std::shared_ptr<kit::View> verticalLineView_;
  std::shared_ptr<kit::Label> monthLabel_;
  std::shared_ptr<kit::Label> weekDayLabel_;
  std::optional<double> lastUpdateTime_;
};
