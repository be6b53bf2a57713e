#pragma once

#include <cstdint>
#include <optional>

#include "kit/core/Make.h"

// A shop as the lists and pages show it.
class VZShopProfileItem : public kit::Object {
 public:
  std::optional<int64_t> store_id;
};
