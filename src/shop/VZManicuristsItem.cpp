/*
 * Maps the JSON-style field names of a nail technician record to the members that hold them.
 */
#include "shop/VZManicuristsItem.h"

#include <nlohmann/json.hpp>

// The function-local static is built on the first call and then shared, so the returned pointer
// stays valid for every instance.
const lq::ModelSchema* VZManicuristsItem::schema() const {
  using M = VZManicuristsItem;
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("user_id", &M::user_id),
      lq::property("user_type", &M::user_type),
      lq::property("fans_num", &M::fans_num),
      lq::property("like_num", &M::like_num),
      lq::property("be_commented_num", &M::be_commented_num),
      lq::property("user_name", &M::user_name),
      lq::property("user_nick", &M::user_nick),
      lq::property("user_image", &M::user_image),
      lq::property("realname", &M::realname),
      lq::property("signature", &M::signature),
  });
  return &s;
}
