#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "service/records/VZModelItem.h"

// A service address of the user, as the address book and the booking pages use it. "id" fills
// `common_address_id`, "title" `common_title` and "detail_address" `common_detail_address`; the
// other fields are read from the JSON key of their own name. A record without a contact name
// stands for no address chosen.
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
  // The record as a JSON object under its keys (absent texts left out); mapping it back gives an
  // equal record.
  nlohmann::json JSONDictionaryFromModel() const;
  // True when the record has a contact name: a chosen address.
  bool hasContact() const;
  bool operator==(const VZCommonAddressItem& other) const;

  const lq::ModelSchema* schema() const override;
};
