#pragma once

#include <string>

// What the location chooser hands back: the province, city and district names as the chooser
// lists them.
class seleectLocationDelegate {
 public:
  virtual ~seleectLocationDelegate() = default;
  // The located place was chosen.
  virtual void selectedCity(const std::string& province, const std::string& city, const std::string& district) {
    (void)province, (void)city, (void)district;
  }
  // A district was chosen in the lists (the calling screen is told).
  virtual void onCitySelect(const std::string& province, const std::string& city, const std::string& district) {
    (void)province, (void)city, (void)district;
  }
};
