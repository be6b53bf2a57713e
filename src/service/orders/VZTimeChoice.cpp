/*
 * Parses a time of day that carries its zone and gives its hour and minute on the local clock.
 */
#include "service/orders/VZTimeChoice.h"

#include "foundation/values/NSDate+Extend.h"
#include "kit/core/DateFormatter.h"

namespace vztimechoice {

std::optional<int64_t> hourOf(const std::optional<std::string>& text, int64_t* minute) {
  if (!text) return std::nullopt;
  const auto date = kit::DateFormatter("HH:mm:sszzzz").dateFromString(*text);
  if (!date) return std::nullopt;
  const DateComponents parts = components(*date);
  // `minute` is written only after a successful parse; on failure the caller's variable keeps its
  // old value.
  if (minute) *minute = parts.minute;
  return parts.hour;
}

}  // namespace vztimechoice
