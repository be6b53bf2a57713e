/*
 * Keeps a shop's JSON mapping, copy and archive in step by running all of them over the same
 * tables of names and member pointers. A plain field added to a table is thereby mapped and
 * copied, and archived if its flag says so. The two owners and the photos are outside the tables,
 * so each method handles them by hand. initWithCoder reads the keys that encodeWithCoder writes,
 * so a change to one needs the same change in the other.
 */
#include "service/records/VZShopProfileItem.h"

#include <nlohmann/json.hpp>
#include <type_traits>

#include "lq/data/Model.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZUserInfoItem.h"

using json = nlohmann::json;

namespace {

using S = VZShopProfileItem;

template <class T>
struct Field {
  // Serves as both JSON key and archive key, so renaming it also loses the value in archives
  // already written.
  const char* name;
  T S::*member;
  // Read only by the two coder methods; mapping and copying take the field either way.
  bool archived;
};

// The plain fields by name: the key map, the archive and the copy share them.
const Field<S::Text> kTexts[] = {
    {"create_time", &S::create_time, true},
    {"store_area", &S::store_area, true},
    {"store_name", &S::store_name, true},
    {"store_phone_first", &S::store_phone_first, true},
    {"store_city", &S::store_city, true},
    {"store_phone_second", &S::store_phone_second, true},
    {"store_address", &S::store_address, true},
    {"update_time", &S::update_time, true},
    {"store_image_id", &S::store_image_id, true},
    {"distance", &S::distance, true},
    {"post_image_id1", &S::post_image_id1, true},
    {"post_image_id2", &S::post_image_id2, true},
    {"store_logo", &S::store_logo, true},
    {"subscribe_starttime", &S::subscribe_starttime, true},
    {"subscribe_endtime", &S::subscribe_endtime, true},
};
// The two entries marked false are skipped on reading too, so initWithCoder leaves their current
// values as they are.
const Field<S::Number> kNumbers[] = {
    {"fans_num", &S::fans_num, true},
    {"is_followed", &S::is_followed, true},
    {"store_image_file_id", &S::store_image_file_id, true},
    {"store_status", &S::store_status, true},
    {"place_id", &S::place_id, true},
    {"store_owner_id", &S::store_owner_id, true},
    {"store_audit", &S::store_audit, true},
    {"store_id", &S::store_id, true},
    {"create_user_id", &S::create_user_id, true},
    {"update_user_id", &S::update_user_id, true},
    {"post_num", &S::post_num, true},
    {"like_num", &S::like_num, true},
    {"pic_num", &S::pic_num, true},
    {"goods_num", &S::goods_num, true},
    {"is_coupons", &S::is_coupons, true},
    {"is_red", &S::is_red, true},
    {"is_subscribe", &S::is_subscribe, true},
    {"manicurists_num", &S::manicurists_num, true},
    {"posts_num", &S::posts_num, true},
    {"store_verify", &S::store_verify, true},
    {"store_Iscoupons", &S::store_Iscoupons, true},
    {"store_Issubscribe", &S::store_Issubscribe, false},
    {"store_license_image_meta_id", &S::store_license_image_meta_id, true},
    {"store_image_meta_id", &S::store_image_meta_id, true},
    {"subscribe_count", &S::subscribe_count, true},
    {"store_type", &S::store_type, true},
    {"star_ac", &S::star_ac, false},
};
const Field<S::Coordinate> kCoordinates[] = {
    {"store_longitude", &S::store_longitude, true},
    {"store_latitude", &S::store_latitude, true},
};

// The tables have three different element types, so the callback must be generic, as the `auto`
// lambdas below are.
template <class F>
void forEachPlainField(F&& f) {
  for (const auto& field : kTexts) f(field);
  for (const auto& field : kNumbers) f(field);
  for (const auto& field : kCoordinates) f(field);
}

}  // namespace

std::shared_ptr<VZShopProfileItem> VZShopProfileItem::copy() const {
  auto c = kit::make<VZShopProfileItem>();
  forEachPlainField([&](const auto& field) { (*c).*field.member = this->*field.member; });
  // Both owners are shared pointers, so a change made to an owner through the copy shows in the
  // original.
  c->ownerItem = ownerItem;
  c->store_owner_info = store_owner_info;
  // The list itself is copied but its photos are shared: adding a picture to one shop leaves the
  // other's list alone, editing a picture affects both.
  c->pics = pics;
  return c;
}

const lq::ModelSchema* VZShopProfileItem::schema() const {
  static const auto s = [] {
    std::vector<lq::PropertyBinding> b;
    forEachPlainField([&](const auto& field) { b.push_back(lq::property(field.name, field.member)); });
    // Here the field name and the JSON key differ. The archive stores this same record under
    // "ownerItem", so archived JSON and service JSON are not interchangeable.
    b.push_back(lq::property("ownerItem", "store_owner_info", &S::ownerItem));
    b.push_back(lq::property("store_owner_info", &S::store_owner_info));
    b.push_back(lq::property("pics", &S::pics));
    return lq::ModelSchema(std::move(b));
  }();
  return &s;
}

void VZShopProfileItem::encodeWithCoder(json& coder) const {
  forEachPlainField([&](const auto& field) {
    // The test is for presence, not truth: a field holding 0 is written, an empty one gets no key
    // and so reads back empty.
    if (field.archived && this->*field.member) coder[field.name] = *(this->*field.member);
  });
  if (ownerItem) {
    json owner = json::object();
    ownerItem->encodeWithCoder(owner);
    coder["ownerItem"] = std::move(owner);
  }
  if (!pics.empty()) {
    json list = json::array();
    for (const auto& pic : pics) {
      json one = json::object();
      // A null photo is still written, as an empty object, so the list keeps its length and order;
      // it reads back as a photo record, not as null.
      if (pic) pic->encodeWithCoder(one);
      list.push_back(std::move(one));
    }
    coder["pics"] = std::move(list);
  }
}

void VZShopProfileItem::initWithCoder(const json& coder) {
  // Anything but an object leaves the shop untouched; past this point the archived fields,
  // `ownerItem` and `pics` are replaced.
  if (!coder.is_object()) return;
  // Each archived field from the value under its name, read as the mapper reads it; a missing
  // key, or a value of another kind, leaves the field empty.
  forEachPlainField([&](const auto& field) {
    if (!field.archived) return;
    auto it = coder.find(field.name);
    // The member expression yields a reference type, which is stripped to declare a fresh, empty
    // optional. Assigning it even when the key is missing clears a value left from earlier use.
    std::remove_cvref_t<decltype(this->*field.member)> value;
    if (it != coder.end()) lq::detail::read(*it, value);
    this->*field.member = std::move(value);
  });
  // Cleared first, so a shop that is filled again does not keep its former owner;
  // `store_owner_info` is not touched.
  ownerItem.reset();
  if (auto it = coder.find("ownerItem"); it != coder.end() && it->is_object()) {
    ownerItem = kit::make<VZUserInfoItem>();
    ownerItem->initWithCoder(*it);
  }
  pics.clear();
  if (auto it = coder.find("pics"); it != coder.end() && it->is_array()) {
    for (const auto& one : *it) {
      // Entries that are not objects are dropped, so the list can come out shorter than the stored
      // array.
      if (!one.is_object()) continue;
      auto pic = kit::make<VZImageItem>();
      pic->initWithCoder(one);
      pics.push_back(std::move(pic));
    }
  }
}
