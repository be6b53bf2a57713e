#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

// A city row of the city choice screen: the city's name over a hairline; the screen writes the name.
class VZSelectedHotCityCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  const std::shared_ptr<kit::Label>& cityNameLabel() const { return cityNameLabel_; }
  const std::shared_ptr<kit::View>& lineView() const { return lineView_; }

 private:
  std::shared_ptr<kit::Label> cityNameLabel_;
  std::shared_ptr<kit::View> lineView_;
};
