/*
 * Ties the address record's JSON keys to its fields for mapping, and duplicates a record field by
 * field. Both lists name every field, so a new field needs a line in each.
 */
#include "service/VZCommonAddressItem.h"

#include "lq/Model.h"

const lq::ModelSchema* VZCommonAddressItem::schema() const {
  using M = VZCommonAddressItem;
  // Built once, on the first call, and shared by every record, so the returned pointer stays valid
  // for the rest of the program.
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("common_address_id", "id", &M::common_address_id),
      lq::property("common_title", &M::common_title),
      lq::property("common_address", &M::common_address),
      lq::property("common_detail_address", &M::common_detail_address),
      lq::property("contact_name", &M::contact_name),
      lq::property("contact_mobile", &M::contact_mobile),
      lq::property("profile_latitude", &M::profile_latitude),
      lq::property("profile_longitude", &M::profile_longitude),
  });
  return &s;
}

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
