/*
 * Maps a saved address from JSON and back, copies it and compares it. The schema, copy,
 * JSONDictionaryFromModel and the comparison each list the fields by hand, so a new field has to
 * be added to all four.
 */
#include "service/records/VZCommonAddressItem.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "lq/data/Model.h"

const lq::ModelSchema* VZCommonAddressItem::schema() const {
  using M = VZCommonAddressItem;
  // Some keys differ from the property names, such as "id" and "detail_address";
  // JSONDictionaryFromModel writes the same keys, so its output can be mapped back.
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("common_address_id", "id", &M::common_address_id),
      lq::property("common_title", "title", &M::common_title),
      lq::property("common_address", &M::common_address),
      lq::property("common_detail_address", "detail_address", &M::common_detail_address),
      lq::property("contact_name", &M::contact_name),
      lq::property("contact_mobile", &M::contact_mobile),
      lq::property("profile_latitude", &M::profile_latitude),
      lq::property("profile_longitude", &M::profile_longitude),
  });
  return &s;
}

// The result is a separate record, so editing it leaves this one unchanged.
std::shared_ptr<VZCommonAddressItem> VZCommonAddressItem::copy() const {
  auto item = std::make_shared<VZCommonAddressItem>();
  item->common_address_id = common_address_id;
  item->common_title = common_title;
  item->common_address = common_address;
  item->common_detail_address = common_detail_address;
  item->contact_name = contact_name;
  item->contact_mobile = contact_mobile;
  item->profile_latitude = profile_latitude;
  item->profile_longitude = profile_longitude;
  return item;
}

nlohmann::json VZCommonAddressItem::JSONDictionaryFromModel() const {
  // The id is written in every case, the texts only when set. With just the title "Home" set, the
  // object holds "id" and "title"; an empty text counts as set and is written as "".
  nlohmann::json object = {{"id", common_address_id}};
  const std::pair<const char*, const Text*> texts[] = {
      {"title", &common_title},
      {"common_address", &common_address},
      {"detail_address", &common_detail_address},
      {"contact_mobile", &contact_mobile},
      {"contact_name", &contact_name},
      {"profile_latitude", &profile_latitude},
      {"profile_longitude", &profile_longitude},
  };
  for (const auto& [key, text] : texts)
    if (*text) object[key] = **text;
  return object;
}

// The name alone decides; a mobile number without a name is not looked at.
bool VZCommonAddressItem::hasContact() const {
  return VZStringUtil::shareInstance()->isNONil(contact_name);
}

// The id takes part, so equal addresses saved under different ids differ. Two unset texts are
// equal, but an unset text differs from an empty one.
bool VZCommonAddressItem::operator==(const VZCommonAddressItem& o) const {
  return common_address_id == o.common_address_id && common_title == o.common_title &&
         common_address == o.common_address && common_detail_address == o.common_detail_address &&
         contact_mobile == o.contact_mobile && contact_name == o.contact_name &&
         profile_latitude == o.profile_latitude && profile_longitude == o.profile_longitude;
}
