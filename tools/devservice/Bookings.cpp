// Bookings: the user's service addresses (added, changed, deleted, page by page, her default one)
// and the cancelling of a booking order.
#include "devservice/Service.h"

namespace devservice {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS common_addresses (id INTEGER PRIMARY KEY, user_id INTEGER, title TEXT, address TEXT, "
    "detail TEXT, contact_name TEXT, contact_mobile TEXT, latitude TEXT, longitude TEXT, is_default INTEGER);"
    "CREATE TABLE IF NOT EXISTS cancelled_bookings (order_id TEXT PRIMARY KEY, user_id INTEGER, cancel_time INTEGER);";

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

constexpr int64_t kMaxAddresses = 100;

// The fields of an address as the add and update forms send them: contact name and mobile,
// place title and address, door number and coordinates.
struct AddressForm {
  std::string title, address, detail, name, mobile, latitude, longitude;
};

AddressForm addressForm(const Call& call) {
  AddressForm f{call.text("title"),
                call.text("common_address"),
                call.text("detail_address"),
                call.text("contact_name"),
                call.text("contact_mobile"),
                call.textOr("profile_latitude", "0"),
                call.textOr("profile_longitude", "0")};
  return f;
}

// "mapi/add_common_address": a new address of the signed-in user ("user_id"); her first one is her
// default. Refused when she has 100 already.
json addAddress(Call& call) {
  if (call.integer("user_id") != call.user())
    throw Fault{code::kBadRequest, "user_id is not the signed-in user", "参数错误"};
  const AddressForm f = addressForm(call);
  const int64_t count =
      call.ctx.store.integer("SELECT COUNT(*) FROM common_addresses WHERE user_id = ?", {call.user()});
  if (count >= kMaxAddresses) throw Fault{code::kBadRequest, "100 addresses already", "常用地址最多100个"};
  call.ctx.store.exec(
      "INSERT INTO common_addresses (user_id, title, address, detail, contact_name, contact_mobile, latitude, "
      "longitude, is_default) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {call.user(), f.title, f.address, f.detail, f.name, f.mobile, f.latitude, f.longitude, count == 0 ? 1 : 0});
  json a =
      call.ctx.store.row("SELECT * FROM common_addresses WHERE user_id = ? ORDER BY id DESC LIMIT 1", {call.user()});
  return ok(addressOf(a));
}

// The signed-in user's address "id"; another user's address is as missing as one that never was.
int64_t ownAddress(Call& call) {
  json a = call.ctx.store.row("SELECT * FROM common_addresses WHERE id = ? AND user_id = ?",
                              {call.integer("id"), call.user()});
  if (!a.is_object()) throw Fault{code::kNotFound, "no such address of the user", "地址不存在"};
  return a["id"].get<int64_t>();
}

// "mapi/update_common_address": the address "id" of the signed-in user with the form's fields; the
// coordinates stay when the form has none.
json updateAddress(Call& call) {
  const int64_t id = ownAddress(call);
  const json old = call.ctx.store.row("SELECT * FROM common_addresses WHERE id = ?", {id});
  const AddressForm f = addressForm(call);
  call.ctx.store.exec(
      "UPDATE common_addresses SET title = ?, address = ?, detail = ?, contact_name = ?, contact_mobile = ?, "
      "latitude = ?, longitude = ? WHERE id = ?",
      {f.title, f.address, f.detail, f.name, f.mobile,
       call.has("profile_latitude") ? f.latitude : old["latitude"].get<std::string>(),
       call.has("profile_longitude") ? f.longitude : old["longitude"].get<std::string>(), id});
  return ok(addressOf(call.ctx.store.row("SELECT * FROM common_addresses WHERE id = ?", {id})));
}

// "mapi/delete_common_address": the address "id" of the signed-in user.
json deleteAddress(Call& call) {
  const int64_t id = ownAddress(call);
  call.ctx.store.exec("DELETE FROM common_addresses WHERE id = ?", {id});
  return ok();
}

// "mapi/set_subscribe_order_by_orderid": cancels ("status" 2, the only status a user may set) an
// unpaid booking order "order_id" of the signed-in user; the cancellation is recorded.
json cancelBookingOrder(Call& call) {
  if (call.integer("status") != 2) throw Fault{code::kBadRequest, "status is not 2", "参数错误"};
  json o = call.ctx.store.row("SELECT * FROM pay_orders WHERE order_id = ? AND user_id = ? AND kind = 'subscribe'",
                              {call.text("order_id"), call.user()});
  if (!o.is_object()) throw Fault{code::kNotFound, "no such booking order of the user", "订单不存在"};
  if (o["paid"].is_number_integer() && o["paid"].get<int64_t>() == 1)
    throw Fault{code::kBadRequest, "the order is paid", "订单已支付，不能取消"};
  call.ctx.store.exec("INSERT OR REPLACE INTO cancelled_bookings (order_id, user_id, cancel_time) VALUES (?, ?, ?)",
                      {o["order_id"].get<std::string>(), call.user(), call.ctx.now()});
  return ok();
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
                           ctx.add("mapi/add_common_address", Access::User, addAddress);
                           ctx.add("mapi/update_common_address", Access::User, updateAddress);
                           ctx.add("mapi/delete_common_address", Access::User, deleteAddress);
                           ctx.add("mapi/set_subscribe_order_by_orderid", Access::User, cancelBookingOrder);
                         }};
  return part;
}

}  // namespace devservice
