#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZHotCityItem;

// The row of open-city buttons on the city choice screen: three buttons a row (four on a screen
// wider than 375 points), each handing its city to the handle block when tapped.
class VZOpenCitysCell : public kit::TableViewCell {
 public:
  using Handle = std::function<void(const std::shared_ptr<VZHotCityItem>& item)>;
  using CityList = std::vector<std::shared_ptr<VZHotCityItem>>;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;

  // Replaces the buttons on show by one button per city, in order.
  void fillCellWithData(const CityList& cities);
  // A missing block keeps the one set before.
  void setHandle(Handle handle);
  const std::vector<std::shared_ptr<kit::Button>>& cityButtons() const { return cityButtons_; }
  // The city a button of the row stands for.
  std::shared_ptr<VZHotCityItem> itemOfButton(const kit::Button& button) const;
  void cityButtonSelected(const kit::Button& button);

  // Buttons per row on the current screen, and the row height the screen gives for `count` cities.
  static int64_t buttonsPerRow();
  static double rowHeightForCount(std::size_t count);

 private:
  std::shared_ptr<kit::Button> creatButtonWithFrame(const kit::Rect& frame);

  std::vector<std::shared_ptr<kit::Button>> cityButtons_;
  CityList items_;
  Handle handle_;
};
