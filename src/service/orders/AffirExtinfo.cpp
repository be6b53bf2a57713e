/*
 * The part after the colon is ignored: "14:30" gives slot 28, as "14:00" does.
 */
#include "service/orders/AffirExtinfo.h"

#include "lq/Convert.h"

int64_t AffirExtinfo::halfHourSlotOf(std::string_view hourText) {
  auto colon = hourText.find(':');
  if (colon == std::string_view::npos) return 0;
  return lq::convert::integerValue(hourText.substr(0, colon)) * 2;
}
