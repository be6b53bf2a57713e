// Bookings: the user's service addresses (added, changed, deleted, page by page, her default one),
// the shops that can come to her home at a day and hour, and the cancelling of a booking order.
#include <algorithm>
#include <cstdio>

#include "devservice/Service.h"
#include "lq/Convert.h"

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
// unpaid booking order "order_id" of the signed-in user; the cancellation is recorded, and the
// shop's time and the red packets the order took are given back.
json cancelBookingOrder(Call& call) {
  if (call.integer("status") != 2) throw Fault{code::kBadRequest, "status is not 2", "参数错误"};
  const std::string orderId = call.text("order_id");
  // Checked and recorded in one transaction, which a payment of the order is before or after.
  call.ctx.store.transaction([&] {
    json o = call.ctx.store.row("SELECT * FROM pay_orders WHERE order_id = ? AND user_id = ? AND kind = 'subscribe'",
                                {orderId, call.user()});
    if (!o.is_object()) throw Fault{code::kNotFound, "no such booking order of the user", "订单不存在"};
    if (o["paid"].is_number_integer() && o["paid"].get<int64_t>() == 1)
      throw Fault{code::kBadRequest, "the order is paid", "订单已支付，不能取消"};
    call.ctx.store.exec("INSERT OR REPLACE INTO cancelled_bookings (order_id, user_id, cancel_time) VALUES (?, ?, ?)",
                        {orderId, call.user(), call.ctx.now()});
    releaseBooking(call.ctx, orderId);
  });
  return ok();
}

// Days since 1970-01-01 of a civil date.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

// Which of the coming seven days (0 today, in China's time) a "service_day" of the form
// year-month-day (without leading zeros) names; nothing for another day or another text.
std::optional<size_t> rows::dayOfWeekPlan(const std::string& day, int64_t now) {
  int y = 0, m = 0, d = 0;
  char rest = 0;
  if (std::sscanf(day.c_str(), "%d-%d-%d%c", &y, &m, &d, &rest) != 3 || m < 1 || m > 12 || d < 1 || d > 31)
    return std::nullopt;
  constexpr int64_t kChinaOffset = 8 * 3600, kDay = 86400;
  const int64_t today = (now + kChinaOffset) / kDay;
  const int64_t offset = daysFromCivil(y, m, d) - today;
  if (offset < 0 || offset > 6) return std::nullopt;
  return static_cast<size_t>(offset);
}

std::optional<int64_t> rows::bookingMinute(const std::string& text) {
  const auto time = bookingTime(text);
  if (!time) return std::nullopt;
  return time->minute;
}

std::optional<rows::BookingTime> rows::bookingTime(const std::string& text) {
  auto digits = [&](size_t at, size_t count) -> std::optional<int> {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  auto at = [&](size_t i, char c) { return i < text.size() && text[i] == c; };
  const auto y = digits(0, 4), mo = digits(5, 2), d = digits(8, 2), h = digits(11, 2), mi = digits(14, 2);
  if (!y || !mo || !d || !h || !mi || !at(4, '-') || !at(7, '-') || !at(10, ' ') || !at(13, ':')) return std::nullopt;
  size_t next = 16;
  if (at(next, ':')) {
    const auto seconds = digits(next + 1, 2);
    if (!seconds || *seconds > 59) return std::nullopt;
    next += 3;
  }
  int64_t offset = 8 * 3600;  // China's time when no zone is given
  if (at(next, '+') || at(next, '-')) {
    const auto zh = digits(next + 1, 2), zm = digits(next + 3, 2);
    if (!zh || !zm || *zh > 14 || *zm > 59) return std::nullopt;
    offset = (text[next] == '-' ? -1 : 1) * (*zh * 3600 + *zm * 60);
    next += 5;
  }
  if (next != text.size()) return std::nullopt;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (*y < 2000 || *mo < 1 || *mo > 12 || *d < 1 || *h > 23 || *mi > 59) return std::nullopt;
  const bool leap = (*y % 4 == 0 && *y % 100 != 0) || *y % 400 == 0;
  if (*d > kDays[*mo - 1] + (*mo == 2 && leap ? 1 : 0)) return std::nullopt;
  return BookingTime{daysFromCivil(*y, *mo, *d) * 86400 + *h * 3600 + *mi * 60 - offset, offset, *mi};
}

// Whether the shop's home-service plan leaves the half hour of the day free: inside its hours and
// not booked (a day the plan does not cover is free).
bool rows::freeAt(const json& plan, std::optional<size_t> day, int64_t slot) {
  const json& hours = plan["service_time"];
  if (hours.is_array() && hours.size() == 2 && hours[0].is_number() && hours[1].is_number() &&
      (slot < hours[0].get<int64_t>() || slot >= hours[1].get<int64_t>()))
    return false;
  const json& busy = plan["busy"];
  if (!day || !busy.is_array() || *day >= busy.size() || !busy[*day].is_array()) return true;
  return std::find(busy[*day].begin(), busy[*day].end(), json(slot)) == busy[*day].end();
}

// The city of a service address: the known city (of a shop, or served) its text names first, else
// the city of the nearest shop within 50 km of its point; "" when neither tells.
std::string rows::cityOfAddress(Context& ctx, const std::string& address, double latitude, double longitude) {
  std::vector<std::string> cities;
  const json shops = rows::shops(ctx);
  for (const auto& s : shops)
    if (s["city"].is_string() && !s["city"].get<std::string>().empty()) cities.push_back(s["city"]);
  for (const auto& served : rows::stored(ctx, "served_cities"))
    if (served.is_string()) cities.push_back(served.get<std::string>().substr(0, served.get<std::string>().find('_')));
  std::string named;
  size_t first = std::string::npos;
  for (const auto& city : cities) {
    const size_t at = address.find(city);
    if (at < first) first = at, named = city;
  }
  if (!named.empty()) return named;
  constexpr double kNearShop = 50000;
  double nearest = kNearShop;
  for (const auto& s : shops) {
    if (!s["latitude"].is_number() || !s["longitude"].is_number() || !s["city"].is_string()) continue;
    const double d = distanceMetres(latitude, longitude, s["latitude"].get<double>(), s["longitude"].get<double>());
    if (d < nearest) nearest = d, named = s["city"];
  }
  return named;
}

namespace {

// "mapi/search_home_store": a page of the shops that serve at home in the city of the service
// address (without one, of "city"), free at "service_time" (a half hour) on "service_day", whose
// name holds "search_content" when there is one; "order" "sales_num*desc" puts the best-selling
// first, else ("recommend*desc") starred shops, then the most liked; ties by distance from the
// form's position.
json homeStores(Call& call) {
  const auto page = call.page(12);
  const std::string city = homeServiceCity(call, call.textOr("city", "")), text = call.textOr("search_content", "");
  const bool bySales = call.textOr("order", "") == "sales_num*desc";
  std::optional<size_t> day;
  if (call.has("service_day")) day = rows::dayOfWeekPlan(call.textOr("service_day", ""), call.ctx.now());
  const bool bySlot = call.has("service_time");
  const int64_t slot = bySlot ? call.integer("service_time") : 0;
  json list = json::array();
  for (const auto& s : rows::shops(call.ctx)) {
    const int64_t kind = s["is_subscribe"].is_number_integer() ? s["is_subscribe"].get<int64_t>() : 0;
    if ((kind & 2) == 0) continue;
    if (!city.empty() && s["city"] != city) continue;
    if (!text.empty() && lq::convert::describe(s["store_name"]).find(text) == std::string::npos) continue;
    if (bySlot && !rows::freeAt(rows::timePlan(call.ctx, s["id"].get<int64_t>()), day, slot)) continue;
    list.push_back(rows::listShop(call, s));
  }
  auto number = [](const json& shop, const char* key) { return shop[key].is_number() ? shop[key].get<double>() : 0.0; };
  std::stable_sort(list.begin(), list.end(), [&](const json& a, const json& b) {
    const char* first = bySales ? "subscribe_count" : "star_ac";
    if (number(a, first) != number(b, first)) return number(a, first) > number(b, first);
    if (!bySales && number(a, "like_num") != number(b, "like_num"))
      return number(a, "like_num") > number(b, "like_num");
    return number(a, "distance") < number(b, "distance");
  });
  json out = json::array();
  for (int64_t i = page.offset(); i < static_cast<int64_t>(list.size()) && i < page.offset() + page.size; ++i)
    out.push_back(list[static_cast<size_t>(i)]);
  return ok(out);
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
                           ctx.add("mapi/search_home_store", Access::Anyone, homeStores);
                         }};
  return part;
}

}  // namespace devservice
