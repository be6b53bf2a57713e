#pragma once

#include <optional>
#include <string>

#include "kit/core/Error.h"

// What the city button of a shop list tells its screen.
class VZStoreLeftViewDelegate {
 public:
  virtual ~VZStoreLeftViewDelegate() = default;
  virtual void onSelectCityClick() {}
  virtual void getUserProvinceName(const std::string& province, const std::string& city) { (void)province, (void)city; }
  virtual void onGetUserLocationFailed(const std::optional<kit::Error>& error) { (void)error; }
};
