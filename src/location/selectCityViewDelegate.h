#pragma once

#include <memory>
#include <string>

class VZHotCityItem;

// Told by the city chooser when the user chose a city.
class selectCityViewDelegate {
 public:
  virtual ~selectCityViewDelegate() = default;
  virtual void selectedCity(const std::string& city, const std::shared_ptr<VZHotCityItem>& item) {
    (void)city, (void)item;
  }
};
