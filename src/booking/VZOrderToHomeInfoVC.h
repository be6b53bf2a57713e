#pragma once

#include <memory>
#include <string>
#include <vector>

#include "booking/VZSelectCommonAddressVCDelegate.h"
#include "booking/VZSelectTimeOfHomeViewDelegate.h"
#include "ui/base/VZBaseVC.h"

namespace kit {
class Label;
}  // namespace kit
class VZCommonAddressItem;

// The at-home booking form: the service address, the time and remarks, each a row to fill in.
// The address row opens the address chooser, the time row the home time sheet.
class VZOrderToHomeInfoVC : public VZBaseVC,
                            public VZSelectCommonAddressVCDelegate,
                            public VZSelectTimeOfHomeViewDelegate {
 public:
  void viewDidLoad() override;

  // The rows' captions ("服务地址", "服务时间", "备注"), in order.
  const std::vector<std::shared_ptr<kit::Label>>& captionLabels() const { return captionLabels_; }
  const std::vector<std::shared_ptr<kit::Label>>& valueLabels() const { return valueLabels_; }
  const std::shared_ptr<VZCommonAddressItem>& addressItem() const { return addressItem_; }
  // The chosen time: the booking time text, the day ("2016-3-5") and the half-hour number.
  const std::string& subscribeTime() const { return subscribeTime_; }
  const std::string& subscribeYear() const { return subscribeYear_; }
  int64_t subscribeHour() const { return subscribeHour_; }

  void openAddressChooser();
  void openTimeSheet();
  void selectAddressWith(const std::shared_ptr<VZCommonAddressItem>& item) override;
  void clickSelectTimeOkWithDate(double date, const std::string& day, const std::string& hour) override;

 private:
  std::vector<std::shared_ptr<kit::Label>> captionLabels_;
  std::vector<std::shared_ptr<kit::Label>> valueLabels_;
  std::shared_ptr<VZCommonAddressItem> addressItem_;
  std::string subscribeTime_, subscribeYear_;
  int64_t subscribeHour_ = 0;
};
