// Bookings: the user's service addresses and her default one.
#include "devservice/Service.h"

namespace devservice {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS common_addresses (id INTEGER PRIMARY KEY, user_id INTEGER, title TEXT, address TEXT, "
    "detail TEXT, contact_name TEXT, contact_mobile TEXT, latitude TEXT, longitude TEXT, is_default INTEGER);";

json addressOf(const json& a) {
  return {{"id", a["id"]},
          {"common_title", a["title"]},
          {"common_address", a["address"]},
          {"common_detail_address", a["detail"]},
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
                         }};
  return part;
}

}  // namespace devservice
