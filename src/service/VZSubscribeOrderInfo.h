#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "service/VZModelItem.h"

// One booking order of the user's booking list. Each field is read from the JSON key of its own
// name. Only the shop's part is here so far: its id, logo (an image id), name and two telephone
// numbers.
class VZSubscribeOrderInfo : public VZModelItem {
 public:
  std::optional<int64_t> store_id;
  std::optional<std::string> store_logo;
  std::optional<std::string> store_name;
  std::optional<std::string> store_phone_first;
  std::optional<std::string> store_phone_second;

  const lq::ModelSchema* schema() const override;
};
