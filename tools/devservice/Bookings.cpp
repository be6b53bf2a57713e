// Bookings: the user's service addresses, page by page, and her default one.
#include "devservice/Service.h"

namespace devservice {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS common_addresses (id INTEGER PRIMARY KEY, user_id INTEGER, title TEXT, address TEXT, "
    "detail TEXT, contact_name TEXT, contact_mobile TEXT, latitude TEXT, longitude TEXT, is_default INTEGER);";

json addressOf(const json& a) {
  return {{"id", a["id"]},
          {"title", a["title"]},
          {"common_address", a["address"]},
          {"detail_address", a["detail"]},
          {"contact_name", a["contact_name"]},
          {"contact_mobile", a["contact_mobile"]},
          {"profile_latitude", a["latitude"]},
          {"profile_longitude", a["longitude"]}};
}

// "mapi/get_default_common_address": the signed-in user's ("user_id") default address, else her
// first one; nothing when she has none. Nobody reads another user's addresses.
json defaultAddress(Call& call) {
  if (call.integer("user_id") != call.user())
    throw Fault{code::kBadRequest, "user_id is not the signed-in user", "参数错误"};
  json a = call.ctx.store.row("SELECT * FROM common_addresses WHERE user_id = ? ORDER BY is_default DESC, id LIMIT 1",
                              {call.user()});
  return ok(a.is_object() ? addressOf(a) : json());
}

// "mapi/get_common_address_list": a page of the signed-in user's ("user_id") addresses, her default
// first, then by id; "count" is how many she has in all.
json addressList(Call& call) {
  if (call.integer("user_id") != call.user())
    throw Fault{code::kBadRequest, "user_id is not the signed-in user", "参数错误"};
  const auto page = call.page(20);
  json rows = call.ctx.store.rows(
      "SELECT * FROM common_addresses WHERE user_id = ? ORDER BY is_default DESC, id LIMIT ? OFFSET ?",
      {call.user(), page.size, page.offset()});
  json content = json::array();
  for (const auto& a : rows) content.push_back(addressOf(a));
  const int64_t count =
      call.ctx.store.integer("SELECT COUNT(*) FROM common_addresses WHERE user_id = ?", {call.user()});
  return ok(content, {{"count", count}});
}

void seed(Context& ctx, const json& data) {
  for (const auto& a : data.value("common_addresses", json::array()))
    ctx.store.exec(
        "INSERT OR REPLACE INTO common_addresses (id, user_id, title, address, detail, contact_name, contact_mobile, "
        "latitude, longitude, is_default) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {a.at("id").get<int64_t>(), a.at("user").get<int64_t>(), a.at("title").get<std::string>(),
         a.at("address").get<std::string>(), a.at("detail").get<std::string>(), a.at("contact_name").get<std::string>(),
         a.at("contact_mobile").get<std::string>(), a.at("latitude").get<std::string>(),
         a.at("longitude").get<std::string>(), a.value("is_default", int64_t{0})});
}

}  // namespace

const Part& bookingsPart() {
  static const Part part{"bookings", kSchema, seed, [](Context& ctx) {
                           ctx.add("mapi/get_default_common_address", Access::User, defaultAddress);
                           ctx.add("mapi/get_common_address_list", Access::User, addressList);
                         }};
  return part;
}

}  // namespace devservice
