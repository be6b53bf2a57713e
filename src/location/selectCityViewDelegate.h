#pragma once

#include <cstdint>
#include <memory>

class VZHotCityItem;

// Told by the city chooser when the user chose a city.
class selectCityViewDelegate {
 public:
  virtual ~selectCityViewDelegate() = default;
  // The chooser's city type and the chosen city.
  virtual void selectedCity(uint64_t cityType, const std::shared_ptr<VZHotCityItem>& item) {
    (void)cityType, (void)item;
  }
};
