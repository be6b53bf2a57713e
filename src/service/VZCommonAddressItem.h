#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "service/VZModelItem.h"

// A service address of the user, as the address book and the booking pages use it. "id" fills
// `common_address_id`; every other field is read from the JSON key of its own name.
class VZCommonAddressItem : public VZModelItem {
 public:
  using Text = std::optional<std::string>;

  int64_t common_address_id = 0;
  Text common_title;
  Text common_address;
  Text common_detail_address;
  Text contact_name;
  Text contact_mobile;
  Text profile_latitude;
  Text profile_longitude;

  // A new record with the same values.
  std::shared_ptr<VZCommonAddressItem> copy() const;

  const lq::ModelSchema* schema() const override;
};
