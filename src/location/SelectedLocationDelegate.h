#pragma once

#include <string>

// What the GPS row of the city choice screen reports after each locating run.
class SelectedLocationDelegate {
 public:
  virtual ~SelectedLocationDelegate() = default;
  // The province and city; `succeed` only for a real location (a failure reports 北京).
  virtual void locationedProvince(const std::string& province, const std::string& city, bool succeed) {
    (void)province, (void)city, (void)succeed;
  }
};
