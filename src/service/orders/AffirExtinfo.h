#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/core/Make.h"
#include "kit/location/Coordinate.h"

// The booking form of an order: who books, how to reach her, when and where the service happens
// and her remarks. A new form has every text empty, hour 0 and the position (0, 0).
class AffirExtinfo : public kit::Object {
 public:
  std::optional<std::string> username;
  std::optional<std::string> mobile_phone;
  std::optional<std::string> guest_username;
  std::optional<std::string> guest_mobilephone;
  std::optional<std::string> subscribe_address;
  std::optional<std::string> user_description;
  std::optional<std::string> subscribe_time;
  std::optional<std::string> subscribe_year;  // the service day
  int64_t subscribe_hour = 0;                 // the half-hour slot of the service hour
  kit::LocationCoordinate2D locationOfToHome{};

  // The half-hour slot of an hour text of the at-home time picker: twice the number before its
  // first ":" ("14:00" → 28), 0 for a text without ":".
  static int64_t halfHourSlotOf(std::string_view hourText);
};
