// Shops: shop lists and the one shop, rankings, a shop's posts and goods, one goods and an order's
// snapshot, whether a shop hands out red packets, technicians, group deals, booked times,
// shop applications and claims. Prices are kept in fen and sent as the decimal numbers of
// yuan the application reads.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "devservice/Service.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

// Prices lie in the *_fen columns as whole numbers. The columns tags, pictures, services,
// districts, busy, service_time and stores hold JSON text, written with dump() and read back
// through parsed(). In store_details, goods and deals "created" is an age in seconds before
// ctx.epoch, while applications and claims store ctx.now() in a column of the same name.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS store_details (store_id INTEGER PRIMARY KEY, owner_id INTEGER, verify INTEGER, "
    "star_ac INTEGER, is_red INTEGER, is_subscribe INTEGER, phone_first TEXT, phone_second TEXT, area TEXT, "
    "description TEXT, services TEXT, districts TEXT, created INTEGER);"
    "CREATE TABLE IF NOT EXISTS store_env (store_id INTEGER, position INTEGER, picture TEXT);"
    "CREATE TABLE IF NOT EXISTS technicians (store_id INTEGER, user_id INTEGER, realname TEXT);"
    "CREATE TABLE IF NOT EXISTS goods (id INTEGER PRIMARY KEY, store_id INTEGER, title TEXT, is_subscribe INTEGER, "
    "discount_fen INTEGER, original_fen INTEGER, charge_fen INTEGER, cost_min INTEGER, keep_time INTEGER, "
    "sales_num INTEGER, status INTEGER, tags TEXT, pictures TEXT, created INTEGER);"
    "CREATE TABLE IF NOT EXISTS deals (id INTEGER PRIMARY KEY, store_id INTEGER, coupons_name TEXT, real_fen INTEGER, "
    "market_fen INTEGER, coupons_type INTEGER, coupons_status INTEGER, coupons_stock INTEGER, buy_num_limit INTEGER, "
    "support_red_packet INTEGER, festival_available INTEGER, available_period TEXT, use_rule TEXT, remark TEXT, "
    "cover TEXT, sold INTEGER, created INTEGER);"
    "CREATE TABLE IF NOT EXISTS deal_stores (coupons_id INTEGER, store_id INTEGER);"
    "CREATE TABLE IF NOT EXISTS time_plans (store_id INTEGER PRIMARY KEY, service_time TEXT, busy TEXT);"
    "CREATE TABLE IF NOT EXISTS shop_orders (order_id TEXT PRIMARY KEY, user_id INTEGER, goods_id INTEGER, "
    "coupons_id INTEGER);"
    "CREATE TABLE IF NOT EXISTS store_applications (id INTEGER PRIMARY KEY, user_id INTEGER, form TEXT, "
    "created INTEGER);"
    "CREATE TABLE IF NOT EXISTS store_claims (id INTEGER PRIMARY KEY, user_id INTEGER, store_id INTEGER, form TEXT, "
    "created INTEGER);"
    // The follows of shops, which the people part writes; the same table whichever part makes it.
    "CREATE TABLE IF NOT EXISTS store_follows (user_id INTEGER, store_id INTEGER, created INTEGER, "
    "PRIMARY KEY (user_id, store_id));"
    "CREATE TABLE IF NOT EXISTS business_areas (city TEXT, district TEXT, name TEXT, position INTEGER, "
    "stores TEXT)";

// Yuan as the service sends prices: a decimal number.
double yuan(const json& fen) {
  // 12850 fen give 128.5. A null column gives 0.0, so the key is still sent as a number.
  return fen.is_number() ? static_cast<double>(fen.get<int64_t>()) / 100.0 : 0.0;
}

// Rounding is needed because decimal prices are not exact in binary: 0.29 * 100 is
// 28.999999999999996, which a plain cast would cut to 28, while llround gives 29. The value must
// be a number, as get<double> throws for other types.
int64_t fenOf(const json& yuanValue) {
  return static_cast<int64_t>(std::llround(yuanValue.get<double>() * 100.0));
}

// Reads a JSON text column. A null column or text that does not parse gives an empty array, so
// callers can loop over the result or search it without a check of their own.
json parsed(const json& text) {
  if (!text.is_string()) return json::array();
  json v = json::parse(text.get<std::string>(), nullptr, false);
  return v.is_discarded() ? json::array() : v;
}

// The one way to load a shop by id. It throws for an unknown id, so several handlers call it only
// to check that the shop exists and drop the result.
json storeRow(Context& ctx, int64_t id) {
  // The LEFT JOIN keeps a shop that has no details row; its detail columns are then null, which is
  // why the code that builds the answers tests them with is_null. An inner join would make such a
  // shop look unknown.
  json s = ctx.store.row(
      "SELECT s.*, d.owner_id, d.verify, d.star_ac, d.is_red, d.is_subscribe, d.phone_first, d.phone_second, d.area, "
      "d.description, d.services, d.districts, d.created FROM stores s LEFT JOIN store_details d ON d.store_id = s.id "
      "WHERE s.id = ?",
      {id});
  if (!s.is_object()) throw Fault{code::kNotFound, "no such shop", "店铺不存在"};
  return s;
}

// The same columns as storeRow, for all shops. The order by id matters to the callers: they use
// stable sorts, so shops that tie on distance or likes stay in id order.
json allStores(Context& ctx) {
  return ctx.store.rows(
      "SELECT s.*, d.owner_id, d.verify, d.star_ac, d.is_red, d.is_subscribe, d.phone_first, d.phone_second, d.area, "
      "d.description, d.services, d.districts, d.created FROM stores s LEFT JOIN store_details d ON d.store_id = s.id "
      "ORDER BY s.id");
}

// The statement must have exactly one placeholder, which takes the id, and give one number.
int64_t count(Context& ctx, const std::string& sql, int64_t id) {
  return ctx.store.integer(sql, {id});
}

// Counts the links in deal_stores, so a deal that belongs to another shop but can be used here
// counts too. The deal's status plays no part.
int64_t dealCount(Context& ctx, int64_t storeId) {
  return count(ctx, "SELECT COUNT(*) FROM deal_stores WHERE store_id = ?", storeId);
}

// The times are the same for every shop; only star_ac comes from the row, with 0 for a shop
// without details.
json hours(const json& s) {
  return {{"subscribe_starttime", "10:00:00+0800"},
          {"subscribe_endtime", "21:00:00+0800"},
          {"subscribe_starttime_home", "10:00:00+0800"},
          {"subscribe_endtime_home", "20:00:00+0800"},
          {"star_ac", s["star_ac"].is_null() ? json(0) : s["star_ac"]}};
}

// Turns each picture id into its image record, in the order of "position". A shop without pictures
// gives an empty array.
json envPictures(Context& ctx, int64_t storeId) {
  json pics = json::array();
  for (const auto& e : ctx.store.rows("SELECT picture FROM store_env WHERE store_id = ? ORDER BY position", {storeId}))
    pics.push_back(rows::image(ctx, e["picture"]));
  return pics;
}

// The latest two post pictures of a shop.
std::pair<json, json> postPictures(Context& ctx, int64_t storeId) {
  // Position 0 is the first picture of a post, so each post gives at most one. The join drops
  // posts that have no first picture, so an older post with one takes their place.
  json p = ctx.store.rows(
      "SELECT pp.picture_id FROM posts p JOIN post_pictures pp ON pp.post_id = p.id AND pp.position = 0 "
      "WHERE p.store_id = ? AND p.deleted = 0 ORDER BY p.created DESC LIMIT 2",
      {storeId});
  // A shop with fewer than two such posts gets empty strings, so both keys are present in the
  // answer whatever it has posted.
  auto at = [&](size_t i) { return i < p.size() ? p[i]["picture_id"] : json(""); };
  return {at(0), at(1)};
}

// A shop as the lists send it (the shop lists, the at-home list, the shops of a platform deal): the
// keys of the shop record, with the shop's id under "id" and "store_id".
json listShop(Context& ctx, const json& s, double distance) {
  // Building one entry runs at least five queries (post pictures, deals, likes, posts, sales), so
  // callers should drop the shops they can before they come here.
  const int64_t id = s["id"];
  auto [first, second] = postPictures(ctx, id);
  // The distance is rounded to whole metres, and sorts on "distance" see the rounded number.
  // Coordinates go out twice: through millionths() under the store_ names and in plain degrees for
  // the shop picker. Null flags become 0 here, so filters may compare them directly.
  return {{"id", id},
          {"store_id", id},
          {"distance", std::round(distance)},
          {"store_name", s["store_name"]},
          {"store_type", s["store_type"]},
          {"store_logo", s["picture"]},
          {"store_address", s["address"]},
          {"store_area", s["area"]},
          {"store_city", s["city"]},
          {"store_latitude", millionths(s["latitude"])},
          {"store_longitude", millionths(s["longitude"])},
          {"store_phone_first", s["phone_first"]},
          {"store_phone_second", s["phone_second"]},
          {"store_owner_id", s["owner_id"]},
          {"store_audit", 1},
          {"store_verify", s["verify"].is_null() ? json(0) : s["verify"]},
          {"star_ac", s["star_ac"].is_null() ? json(0) : s["star_ac"]},
          {"is_red", s["is_red"].is_null() ? json(0) : s["is_red"]},
          {"is_coupons", dealCount(ctx, id) > 0 ? 1 : 0},
          {"is_subscribe", s["is_subscribe"].is_null() ? json(0) : s["is_subscribe"]},
          {"like_num",
           count(ctx, "SELECT COUNT(*) FROM likes l JOIN posts p ON p.id = l.post_id WHERE p.store_id = ?", id)},
          {"post_num", count(ctx, "SELECT COUNT(*) FROM posts WHERE store_id = ? AND deleted = 0", id)},
          {"subscribe_count", count(ctx, "SELECT COALESCE(SUM(sales_num), 0) FROM goods WHERE store_id = ?", id)},
          {"place_id", id},
          {"post_image_id1", first},
          {"post_image_id2", second},
          {"extinfo", hours(s)},
          // What the shop picker reads besides.
          {"latitude", s["latitude"]},
          {"longitude", s["longitude"]},
          {"address", s["address"]},
          {"province", s["province"]},
          {"city", s["city"]},
          {"image_info", rows::image(ctx, s["picture"])}};
}

// The user's position of a shop list in degrees: the form's "latitude" and "longitude" in degrees
// or, as the shop list sends them, in millionths of a degree; a point in Shanghai without them.
double userCoordinate(Call& call, const std::string& key, double fallback) {
  // The fallback is used when the key is absent; text that is present but is no number is left to
  // coordinate() at the end.
  if (!call.has(key)) return fallback;
  const std::string text = call.textOr(key, "");
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // No coordinate in degrees exceeds 180, so a larger figure must be in millionths: "31230400" is
  // read as 31.2304, while "31.2304" goes on to coordinate(). The end pointer test asks that the
  // whole text be a number, and the upper bound of 180e6 is 180 degrees in millionths.
  if (!text.empty() && end == text.c_str() + text.size() && std::isfinite(v) && std::fabs(v) > 180 &&
      std::fabs(v) <= 180e6)
    return v / 1e6;
  return coordinate(call, key, fallback);
}

// Both the shop list and the rankings measure from here. The position is read from the form again
// for each shop, so the result depends only on the call and the row.
double distanceFrom(Call& call, const json& s) {
  const double lat = userCoordinate(call, "latitude", 31.2304), lon = userCoordinate(call, "longitude", 121.4737);
  return distanceMetres(lat, lon, s["latitude"], s["longitude"]);
}

// Cuts a page out of a list built in memory, for lists whose order rests on values no SQL column
// holds, such as distance. With offset 12 and size 12 it takes entries 12 to 23; an offset past
// the end gives an empty array.
json pageOf(const json& list, const Call::Page& page) {
  json out = json::array();
  for (int64_t i = page.offset(); i < static_cast<int64_t>(list.size()) && i < page.offset() + page.size; ++i)
    out.push_back(list[static_cast<size_t>(i)]);
  return out;
}

// Only the text "1" turns a flag on. "0" means the same as leaving the key out: no filter, not a
// search for shops without the flag.
bool flagOn(Call& call, const std::string& key) {
  return call.has(key) && call.textOr(key, "") == "1";
}

}  // namespace

// Gives code outside the unnamed namespace the same rows listShop takes, details included.
json rows::shops(Context& ctx) {
  return allStores(ctx);
}

json rows::listShop(Call& call, const json& shop) {
  // The qualified name is needed: inside this function a plain listShop finds rows::listShop
  // first, which hides the helper with the three arguments.
  return ::devservice::listShop(call.ctx, shop, distanceFrom(call, shop));
}

// The same plan the timePlan handler below sends, but with the booked times under "busy" instead
// of "week_busy_plan". The default for a shop without a plan is written in both places, so change
// them together.
json rows::timePlan(Context& ctx, int64_t storeId) {
  json plan = ctx.store.row("SELECT * FROM time_plans WHERE store_id = ?", {storeId});
  if (!plan.is_object()) return {{"busy", json::array()}, {"service_time", json::array({16, 40})}};
  return {{"busy", parsed(plan["busy"])}, {"service_time", parsed(plan["service_time"])}};
}

// Whether a shop lies in a business area of the city: one of its own districts, or an area of the
// sample data that lists it. "全部" is the whole district, which "county" narrows to.
bool inBusinessArea(Context& ctx, const json& s, const std::string& business) {
  // Without a real area name nothing is narrowed, and the queries below are skipped.
  if (business.empty() || business == "全部") return true;
  // The shop's own list is tried first, as it needs no query. A shop without details gives an
  // empty list here.
  const json own = parsed(s["districts"]);
  if (std::find(own.begin(), own.end(), json(business)) != own.end()) return true;
  // Several rows may carry the same area name; one that lists the shop is enough.
  for (const auto& a : ctx.store.rows("SELECT stores FROM business_areas WHERE name = ?", {business})) {
    const json ids = parsed(a["stores"]);
    if (std::find(ids.begin(), ids.end(), s["id"]) != ids.end()) return true;
  }
  return false;
}

namespace {

// The shops a shop list or a shop search finds, in the rows the lists read: those of the city (all
// without one), filtered by name ("store_name", else "search_key"), county, business area, kind and
// flags, nearest first unless a sort key asks for the newest, the recommended or the most booked.
json shopsFound(Call& call) {
  const std::string city = call.textOr("city", ""), county = call.textOr("county", "");
  const std::string name = call.textOr("store_name", call.textOr("search_key", ""));
  const std::string business = call.textOr("business", "");
  json list = json::array();
  // The tests on the plain row come first and listShop after them, because it runs several queries
  // for each shop. The flag filters have to wait for it, since is_coupons exists only in the built
  // entry.
  for (const auto& s : allStores(call.ctx)) {
    if (!city.empty() && s["city"] != city) continue;
    // The county may stand anywhere in the area text: "上海-静安区" is found by "静安区" and by "静安". The
    // name filter on the next line works the same way.
    if (!county.empty() && lq::convert::describe(s["area"]).find(county) == std::string::npos) continue;
    if (!name.empty() && lq::convert::describe(s["store_name"]).find(name) == std::string::npos) continue;
    if (call.has("store_type") && s["store_type"] != call.integer("store_type")) continue;
    if (!inBusinessArea(call.ctx, s, business)) continue;
    json shop = listShop(call.ctx, s, distanceFrom(call, s));
    // These compare the built entry, where null flags are already 0, so a shop without details
    // fails the test like one with the flag off.
    if (flagOn(call, "is_coupons") && shop["is_coupons"] != 1) continue;
    if (flagOn(call, "is_red") && shop["is_red"] != 1) continue;
    if (flagOn(call, "store_verify") && shop["store_verify"] != 1) continue;
    if (flagOn(call, "star_ac") && shop["star_ac"] != 1) continue;
    if (call.has("is_subscribe")) {
      // The value is a set of bits and one shared bit is enough. A want of 3 accepts shops with 1,
      // 2 or 3; a want of 1 accepts 1 and 3 but not 2, as 2 & 1 is 0. A want of 0 filters nothing.
      const int64_t want = call.integer("is_subscribe"), has = shop["is_subscribe"];
      if (want != 0 && (has & want) == 0) continue;
    }
    list.push_back(shop);
  }
  // Each call sorts the whole list again, and being stable it keeps the earlier order among
  // equals. The sort that runs last therefore rules and those before it settle ties: two shops
  // with five likes each stay nearest first.
  auto by = [&](const char* key, bool descending) {
    std::stable_sort(list.begin(), list.end(),
                     [&](const json& a, const json& b) { return descending ? a[key] > b[key] : a[key] < b[key]; });
  };
  by("distance", false);
  // The highest id counts as the newest shop. This key must be "1", while the next two need only
  // be present. With both of those sent, the bookings rule and the likes settle ties.
  if (call.textOr("create_order", "") == "1") by("id", true);
  if (call.has("recommend_order")) by("like_num", true);
  if (call.has("subscribe_order")) by("subscribe_count", true);
  return list;
}

// "mapi/get_store_distance": a page of 12 of the shops found.
json storeDistance(Call& call) {
  auto page = call.page(12);
  // The page is cut after the search, not in SQL, because distances and counts are worked out for
  // each shop and the order is known only when all are there.
  return ok(pageOf(shopsFound(call), page));
}

// "mapi/local_shop": the shops of "-<city>" (or of a province), most liked first.
json localShop(Call& call) {
  auto page = call.page(12);
  std::string place = call.text("city");
  // rfind with position 0 tests for a prefix only. One leading dash is removed, so "-上海" becomes
  // "上海"; a dash further on stays.
  if (place.rfind("-", 0) == 0) place.erase(0, 1);
  json list = json::array();
  // The same word is tried as city and as province, and must equal one of them in full.
  for (const auto& s : allStores(call.ctx))
    if (s["city"] == place || s["province"] == place) list.push_back(listShop(call.ctx, s, distanceFrom(call, s)));
  // Shops with equal likes stay in id order, which keeps the pages from overlapping between calls
  // on unchanged data.
  std::stable_sort(list.begin(), list.end(),
                   [](const json& a, const json& b) { return a["like_num"] > b["like_num"]; });
  return ok(pageOf(list, page));
}

// The owner as the one shop sends it, with the real name of a technician or owner.
json owner(Context& ctx, const json& ownerId, std::optional<int64_t> viewer) {
  // A shop without an owner gives null, not an empty object. goodsJson tests for this with
  // is_object before it reads any key.
  if (!ownerId.is_number()) return nullptr;
  json u = rows::userInfo(ctx, ownerId, viewer);
  // The real name is put together from the nickname and a suffix, as no real name is read for
  // owners; technicians() takes it from its own table instead.
  u["realname"] = lq::convert::describe(u.value("user_nick", json(""))) + "（店主）";
  u["like_num"] = u.value("be_liked_num", json(0));
  return u;
}

// "mapi/get_one_store".
json oneStore(Call& call) {
  const int64_t id = call.integer("store_id");
  // Throws for an unknown shop before any of the other queries run.
  json s = storeRow(call.ctx, id);
  auto [first, second] = postPictures(call.ctx, id);
  json pics = envPictures(call.ctx, id);
  json ownerInfo = owner(call.ctx, s["owner_id"], call.userId);
  // The test of call.userId must come first: this call is open to anyone, and userId is empty for
  // a caller who is not signed in, who then counts as not following.
  const bool follows =
      call.userId && call.ctx.store.integer("SELECT COUNT(*) FROM store_follows WHERE user_id = ? AND store_id = ?",
                                            {*call.userId, id}) > 0;
  // create_time is worked out backwards, since "created" is an age: 86400 gives the time one day
  // before ctx.epoch. A shop without details has no age and sends null. is_followed is 2 for a
  // follower and 1 for anybody else, not 1 and 0.
  json out = {
      {"id", id},
      {"store_name", s["store_name"]},
      {"store_type", s["store_type"]},
      {"store_logo", s["picture"]},
      {"store_image_file_id", nullptr},
      {"store_status", 1},
      {"store_audit", 1},
      {"store_verify", s["verify"]},
      {"store_address", s["address"]},
      {"store_area", s["area"]},
      {"store_city", s["city"]},
      {"store_latitude", millionths(s["latitude"])},
      {"store_longitude", millionths(s["longitude"])},
      {"store_phone_first", s["phone_first"]},
      {"store_phone_second", s["phone_second"]},
      {"store_owner_id", s["owner_id"]},
      {"place_id", id},
      {"create_user_id", s["owner_id"]},
      {"create_time", s["created"].is_number() ? json(Context::timeText(call.ctx.epoch - s["created"].get<int64_t>()))
                                               : json(nullptr)},
      {"update_time", nullptr},
      {"post_image_id1", first},
      {"post_image_id2", second},
      {"fans_num", count(call.ctx, "SELECT COUNT(*) FROM store_follows WHERE store_id = ?", id)},
      {"is_followed", follows ? 2 : 1},
      {"extinfo", hours(s)},
      {"store_owner_info", ownerInfo},
      {"env_images", {{"pic_num", pics.size()}, {"pics", pics}}},
      {"store_counters",
       {{"goods_num", count(call.ctx, "SELECT COUNT(*) FROM goods WHERE store_id = ? AND status = 1", id)},
        {"posts_num", count(call.ctx, "SELECT COUNT(*) FROM posts WHERE store_id = ? AND deleted = 0", id)},
        {"manicurists_num", count(call.ctx, "SELECT COUNT(*) FROM technicians WHERE store_id = ?", id)},
        {"is_coupons", dealCount(call.ctx, id) > 0 ? 1 : 0},
        {"is_red", s["is_red"]},
        {"is_subscribe", s["is_subscribe"]}}}};
  return ok(out);
}

// A post of a list with the keys the shop lists read.
json listPost(Context& ctx, const json& row, std::optional<int64_t> viewer) {
  json p = rows::post(ctx, row, viewer);
  // The counters are sent under a second spelling beside the first; both must stay, as entries of
  // rows::post carry the first.
  p["commentNUM"] = p["comment_num"];
  p["likenum"] = p["like_num"];
  // Cuts the author down to four keys. The new object is complete before it is assigned, so
  // reading the old user_info on the right is fine. A key the author lacks becomes null.
  p["user_info"] = {{"user_id", p["user_info"].value("user_id", json())},
                    {"user_image", p["user_info"].value("user_image", json())},
                    {"user_name", p["user_info"].value("user_name", json())},
                    {"user_nick", p["user_info"].value("user_nick", json())}};
  return p;
}

// "mapi/get_store_show": a shop's posts, newest first.
json storeShow(Call& call) {
  const int64_t id = call.integer("store_id");
  // Called only for its throw: an unknown shop is an error, while a known one without posts gives
  // an empty list.
  storeRow(call.ctx, id);
  auto page = call.page(12);
  json list = json::array();
  // Here the order rests on columns, so SQL can cut the page. The id settles posts made in the
  // same second; without it two pages could repeat or skip one.
  for (const auto& row :
       call.ctx.store.rows("SELECT * FROM posts WHERE store_id = ? AND deleted = 0 ORDER BY created DESC, id DESC "
                           "LIMIT ? OFFSET ?",
                           {id, page.size, page.offset()}))
    list.push_back(listPost(call.ctx, row, call.userId));
  return ok(list);
}

// "mapi/get_post_rank_top": the most liked posts of shops.
json postRank(Call& call) {
  json list = json::array();
  // Posts that belong to no shop are left out, and so are deleted ones. With equal likes the lower
  // id comes first, so the ten are the same from call to call.
  for (const auto& row : call.ctx.store.rows("SELECT p.* FROM posts p WHERE p.deleted = 0 AND p.store_id IS NOT NULL "
                                             "ORDER BY (SELECT COUNT(*) FROM likes "
                                             "l WHERE l.post_id = p.id) DESC, p.id LIMIT 10"))
    list.push_back(listPost(call.ctx, row, call.userId));
  return ok(list);
}

// "mapi/get_store_rank_top": shops by their posts' likes, with the ranking's own key names.
json storeRank(Call& call) {
  json list = json::array();
  for (const auto& s : allStores(call.ctx)) {
    json shop = listShop(call.ctx, s, distanceFrom(call, s));
    // The ranking reads its own spellings, added as copies; the sort below uses the copy, so it
    // must run after this.
    shop["likenum"] = shop["like_num"];
    shop["postnum"] = shop["post_num"];
    list.push_back(shop);
  }
  std::stable_sort(list.begin(), list.end(), [](const json& a, const json& b) { return a["likenum"] > b["likenum"]; });
  // The size test is needed because begin() + 10 would lie past the end of a shorter list.
  if (list.size() > 10) list.erase(list.begin() + 10, list.end());
  return ok(list);
}

// A window of seven days, 7 * 86400 = 604800 seconds, that ends at ctx.epoch, the same point the
// ages are counted from.
json showTime(Call& call) {
  return ok(
      {{"start_time", Context::timeText(call.ctx.epoch - 7 * 86400)}, {"end_time", Context::timeText(call.ctx.epoch)}});
}

// "mapi/apply_store" and "mapi/create_store_audit" keep the form for a person to look at.
json applyStore(Call& call) {
  // The values are dropped because the whole form is stored below; these calls and the two for the
  // coordinates are made for their checks, and so stand before the insert.
  for (const char* key : {"name", "address", "phone_first"}) call.text(key);
  coordinate(call, "latitude", 0);
  coordinate(call, "longitude", 0);
  // The form is kept whole as JSON text, so fields this handler does not name are stored too.
  json form(call.form);
  int64_t id = call.ctx.store.insert("INSERT INTO store_applications (user_id, form, created) VALUES (?, ?, ?)",
                                     {call.user(), form.dump(), call.ctx.now()});
  return ok({{"apply_id", id}});
}

json claimStore(Call& call) {
  const int64_t store = call.integer("store_id");
  // The shop must exist before a claim on it is stored. The claim only adds a row; the owner in
  // store_details does not change.
  storeRow(call.ctx, store);
  call.text("owner_real_name");
  json form(call.form);
  int64_t id = call.ctx.store.insert("INSERT INTO store_claims (user_id, store_id, form, created) VALUES (?, ?, ?, ?)",
                                     {call.user(), store, form.dump(), call.ctx.now()});
  return ok({{"audit_id", id}});
}

// A goods in the form of the goods record, with its shop nested as the goods pages read it.
json goodsJson(Context& ctx, const json& g, std::optional<int64_t> viewer) {
  // The goods must name an existing shop, as storeRow throws otherwise and the whole answer with
  // it.
  json s = storeRow(ctx, g["store_id"]);
  // The pictures go out in two forms: the plain ids as "image_list" and the image records as
  // "image_info_list", in the same order.
  json pictures = parsed(g["pictures"]);
  json images = json::array();
  for (const auto& p : pictures) images.push_back(rows::image(ctx, p));
  // The minutes are also sent split: 90 gives cost_time_hour 1 and cost_time_minute 30. The column
  // must hold a number, since the conversion throws on null.
  const int64_t minutes = g["cost_min"];
  json ownerInfo = owner(ctx, s["owner_id"], viewer);
  // The nested shop carries only three keys of the owner, or null when the shop has none.
  json mantleOwner = ownerInfo.is_object() ? json{{"user_id", ownerInfo["user_id"]},
                                                  {"user_nick", ownerInfo["user_nick"]},
                                                  {"user_image", ownerInfo["user_image"]}}
                                           : json(nullptr);
  // Taken once and used in three places, the shop's extinfo, the goods itself and
  // store_subscribe_conf, so the three cannot differ.
  json storeHours = hours(s);
  // subscribe_count adds up the sales of all the shop's goods, not of this one; the goods' own
  // figure is "sales_num" further down.
  json extinfo = {
      {"coupons_count", dealCount(ctx, s["id"])},
      {"store_description", s["description"]},
      {"env_images", envPictures(ctx, s["id"])},
      {"logo", s["picture"]},
      {"map_vendor", 1},
      {"phone_list", json::array({s["phone_first"]})},
      {"subscribe_count", count(ctx, "SELECT COALESCE(SUM(sales_num), 0) FROM goods WHERE store_id = ?", s["id"])},
      {"subscribe_starttime", storeHours["subscribe_starttime"]},
      {"subscribe_endtime", storeHours["subscribe_endtime"]},
      {"subscribe_starttime_home", storeHours["subscribe_starttime_home"]},
      {"subscribe_endtime_home", storeHours["subscribe_endtime_home"]},
      {"c_services", parsed(s["services"])},
      {"store_business_district", parsed(s["districts"])}};
  auto [first, second] = postPictures(ctx, s["id"]);
  json store = {{"extinfo", extinfo},
                {"store_id", s["id"]},
                {"is_coupons", dealCount(ctx, s["id"]) > 0 ? 1 : 0},
                {"is_red", s["is_red"]},
                {"is_subscribe", s["is_subscribe"]},
                {"place_id", s["id"]},
                {"post_image_id1", first},
                {"post_image_id2", second},
                {"store_address", s["address"]},
                {"store_area", s["area"]},
                {"store_audit", 1},
                {"store_city", s["city"]},
                {"store_geoID", nullptr},
                {"store_image_file_id", s["picture"]},
                {"store_image_meta_id", s["picture"]},
                {"store_latitude", millionths(s["latitude"])},
                {"store_longitude", millionths(s["longitude"])},
                {"store_name", s["store_name"]},
                {"store_owner_id", s["owner_id"]},
                {"store_phone_first", s["phone_first"]},
                {"store_phone_second", s["phone_second"]},
                {"store_status", 1},
                {"store_type", s["store_type"]},
                {"store_verify", s["verify"]},
                {"store_owner_info", mantleOwner},
                {"is_common_store", 0}};
  // The application finds shop fields both here and inside "store_info", so a change to one
  // usually has to be made in the other. store_pos is text, latitude then longitude in degrees
  // with a comma between, unlike the two keys made by millionths(). create_time is counted back
  // from ctx.epoch by the age in "created".
  return {{"id", g["id"]},
          {"title", g["title"]},
          {"is_subscribe", g["is_subscribe"]},
          {"category", 1},
          {"cost_time", minutes},
          {"cost_time_hour", minutes / 60},
          {"cost_time_minute", minutes % 60},
          {"create_time", Context::timeText(ctx.epoch - g["created"].get<int64_t>())},
          {"discount_price", yuan(g["discount_fen"])},
          {"original_price", yuan(g["original_fen"])},
          {"service_charge", yuan(g["charge_fen"])},
          {"goods_red_status", 0},
          {"keep_time", g["keep_time"]},
          {"sales_num", g["sales_num"]},
          {"status", g["status"]},
          {"store_address", s["address"]},
          {"store_area", s["area"]},
          {"store_geoID", nullptr},
          {"store_id", s["id"]},
          {"store_latitude", millionths(s["latitude"])},
          {"store_longitude", millionths(s["longitude"])},
          {"store_name", s["store_name"]},
          {"store_owner_id", s["owner_id"]},
          {"store_phone_first", s["phone_first"]},
          {"store_phone_second", s["phone_second"]},
          {"store_pos", lq::convert::describe(s["latitude"]) + "," + lq::convert::describe(s["longitude"])},
          {"subscribe_starttime", storeHours["subscribe_starttime"]},
          {"subscribe_endtime", storeHours["subscribe_endtime"]},
          {"subscribe_starttime_home", storeHours["subscribe_starttime_home"]},
          {"subscribe_endtime_home", storeHours["subscribe_endtime_home"]},
          {"user_image", ownerInfo.is_object() ? ownerInfo["user_image"] : json(nullptr)},
          {"user_nick", ownerInfo.is_object() ? ownerInfo["user_nick"] : json(nullptr)},
          {"starstore_flag", lq::convert::describe(s["star_ac"])},
          {"image_list", pictures},
          {"goods_info",
           {{"cost_min", minutes},
            {"description", lq::convert::describe(g["title"]) + "，" + std::to_string(minutes) + "分钟完成"},
            {"goods_red_status", 0},
            {"image_info_list", images},
            {"image_list", pictures},
            {"sort_list", parsed(g["tags"])}}},
          {"store_info", store},
          {"store_subscribe_conf",
           {{"is_subscribe", s["is_subscribe"]},
            {"subscribe_starttime", storeHours["subscribe_starttime"]},
            {"subscribe_endtime", storeHours["subscribe_endtime"]},
            {"subscribe_starttime_home", storeHours["subscribe_starttime_home"]},
            {"subscribe_endtime_home", storeHours["subscribe_endtime_home"]}}}};
}

// Status is not looked at, so a goods taken off the shelf is still found by its id.
json goodsRow(Context& ctx, int64_t id) {
  json g = ctx.store.row("SELECT * FROM goods WHERE id = ?", {id});
  if (!g.is_object()) throw Fault{code::kNotFound, "no such goods", "该款式不存在"};
  return g;
}

// "mapi/get_store_goods": the goods on the shelf (an off-shelf goods is served by its id only),
// newest first, or "sort" "sales_num*desc" for the best sellers.
json storeGoods(Call& call) {
  const int64_t id = call.integer("store_id");
  storeRow(call.ctx, id);
  auto page = call.page(20);
  // ORDER BY cannot take a bound value, so the form only chooses between two fixed texts and never
  // enters the statement itself. "created" is an age, so the ascending order puts the newest
  // first: an age of 60 comes before one of 3600.
  const std::string order = call.textOr("sort", "") == "sales_num*desc" ? "sales_num DESC, id" : "created, id DESC";
  json list = json::array();
  for (const auto& g : call.ctx.store.rows(
           "SELECT * FROM goods WHERE store_id = ? AND status = 1 ORDER BY " + order + " LIMIT ? OFFSET ?",
           {id, page.size, page.offset()}))
    list.push_back(goodsJson(call.ctx, g, call.userId));
  return ok(list);
}

json goodsInfo(Call& call) {
  json g = goodsRow(call.ctx, call.integer("goods_id"));
  // The shop is checked only when the form names one. A goods of another shop gives the user the
  // same message as one that does not exist; only the first text differs.
  if (call.has("store_id") && g["store_id"] != call.integer("store_id"))
    throw Fault{code::kNotFound, "the goods is of another shop", "该款式不存在"};
  return ok(goodsJson(call.ctx, g, call.userId));
}

json redPackets(Call& call) {
  json s = storeRow(call.ctx, call.integer("store_id"));
  // The answer is the bare number, not an object with a key; a shop without details gives 0.
  return ok(s["is_red"].is_null() ? json(0) : s["is_red"]);
}

// A group deal by the names of the deal record, with its shop.
json dealJson(Context& ctx, const json& d) {
  // Turns the age into a time once. The period of validity is counted from it: 180 * 86400 =
  // 15552000 seconds later the deal ends.
  const int64_t created = ctx.epoch - d["created"].get<int64_t>();
  json s = storeRow(ctx, d["store_id"]);
  // The deal's id goes out under three keys and its name serves as "des" and as the description
  // too. The shop is the one that made the deal, and its distance is 0 because no user position is
  // at hand here.
  return {{"id", d["id"]},
          {"coupons_id", d["id"]},
          {"bound_id", d["id"]},
          {"coupons_name", d["coupons_name"]},
          {"coupons_cover", d["cover"]},
          {"des", d["coupons_name"]},
          {"remark", d["remark"]},
          {"use_rule", d["use_rule"]},
          {"coupons_type", d["coupons_type"]},
          {"coupons_status", d["coupons_status"]},
          {"coupons_stock", d["coupons_stock"]},
          {"buy_num_limit", d["buy_num_limit"]},
          {"buy_instance_amount", d["sold"]},
          {"support_red_packet", d["support_red_packet"]},
          {"festival_available", d["festival_available"]},
          {"available_period", d["available_period"]},
          {"real_price", yuan(d["real_fen"])},
          {"market_price", yuan(d["market_fen"])},
          {"valid_period_begin", Context::timeText(created)},
          {"valid_period_end", Context::timeText(created + 180 * 86400)},
          {"create_time", Context::timeText(created)},
          {"store_id", d["store_id"]},
          {"store_info", listShop(ctx, s, 0)},
          {"extinfo",
           {{"coupons_cover", d["cover"]},
            {"description", d["coupons_name"]},
            {"use_rule", d["use_rule"]},
            {"remark", d["remark"]},
            {"operator_id", 0},
            {"reject_reason", ""}}}};
}

// Like goodsRow, finds a deal whatever its status and throws for an unknown id.
json dealRow(Context& ctx, int64_t id) {
  json d = ctx.store.row("SELECT * FROM deals WHERE id = ?", {id});
  if (!d.is_object()) throw Fault{code::kNotFound, "no such group deal", "该团购不存在"};
  return d;
}

// "mapi/get_store_all_coupons": every deal usable at a shop, with the shop once.
json storeDeals(Call& call) {
  const int64_t id = call.integer("store_id");
  json s = storeRow(call.ctx, id);
  json deals = json::array();
  // Goes through deal_stores and not through the store_id of the deal, so it finds a platform deal
  // made by another shop. A deal without a link to this shop is not listed, even if the shop made
  // it.
  for (const auto& r : call.ctx.store.rows(
           "SELECT d.* FROM deals d JOIN deal_stores ds ON ds.coupons_id = d.id WHERE ds.store_id = ? ORDER BY d.id",
           {id})) {
    json deal = dealJson(call.ctx, r);
    // dealJson nests the shop that made the deal. It is taken out here because the answer carries
    // the asked shop once, beside the list.
    deal.erase("store_info");
    deals.push_back(deal);
  }
  json shop = listShop(call.ctx, s, 0);
  shop["store_image_meta_id"] = s["picture"];
  return ok({{"store_info", shop}, {"coupons_list", deals}});
}

json dealInfo(Call& call) {
  return ok(dealJson(call.ctx, dealRow(call.ctx, call.integer("coupons_id"))));
}

// "mapi/get_platform_coupons_store": the shops where a deal can be used, nearest to the user first.
json dealStores(Call& call) {
  const int64_t id = call.integer("coupons_id");
  // Without this check an unknown deal would look like one that no shop accepts.
  dealRow(call.ctx, id);
  auto page = call.page(10);
  // This call has its own names for the user's position; the default is the same point
  // distanceFrom uses.
  const double lat = coordinate(call, "user_latitude", 31.2304), lon = coordinate(call, "user_longitude", 121.4737);
  json list = json::array();
  for (const auto& r : call.ctx.store.rows("SELECT store_id FROM deal_stores WHERE coupons_id = ?", {id})) {
    // Every link must name an existing shop, since storeRow throws for one that does not and no
    // list is sent.
    json s = storeRow(call.ctx, r["store_id"]);
    list.push_back(listShop(call.ctx, s, distanceMetres(lat, lon, s["latitude"], s["longitude"])));
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const json& a, const json& b) { return a["distance"] < b["distance"]; });
  return ok(pageOf(list, page));
}

// "mapi/get_store_manicurists": the technicians as users.
json technicians(Call& call) {
  const int64_t id = call.integer("store_id");
  storeRow(call.ctx, id);
  auto page = call.page(10);
  json list = json::array();
  // rowid follows the order in which the rows were inserted, which gives the pages a fixed order,
  // as the table has no position column.
  for (const auto& t : call.ctx.store.rows(
           "SELECT user_id, realname FROM technicians WHERE store_id = ? ORDER BY rowid LIMIT ? OFFSET ?",
           {id, page.size, page.offset()})) {
    // The user record is the base, and what the shop knows is laid over it: the real name comes
    // from the technicians table. The keys set to fixed values are the same for every technician.
    json u = rows::userInfo(call.ctx, t["user_id"], call.userId);
    u["realname"] = t["realname"];
    u["like_num"] = u.value("be_liked_num", json(0));
    u["be_commented_num"] = 0;
    u["verify_status"] = 1;
    u["latest_posts"] = json::array();
    list.push_back(u);
  }
  return ok(list);
}

// "mapi/timeplan/week": the booked half hours of each of the coming seven days and the shop's
// home-service hours as two half-hour numbers.
json timePlan(Call& call) {
  const int64_t id = call.integer("store_id");
  storeRow(call.ctx, id);
  json plan = call.ctx.store.row("SELECT * FROM time_plans WHERE store_id = ?", {id});
  // A shop without a plan has nothing booked and gets the default hours 16 to 40; it is not an
  // error. An unknown shop has already thrown above.
  if (!plan.is_object()) return ok({{"week_busy_plan", json::array()}, {"service_time", json::array({16, 40})}});
  return ok({{"week_busy_plan", parsed(plan["busy"])}, {"service_time", parsed(plan["service_time"])}});
}

// Fills the tables from the sample data. Keys read with at() are required and throw when absent;
// those read with value() have a default. The int64_t{0} defaults also set the type value()
// returns: a plain 0 would read the number as an int.
void seed(Context& ctx, const json& data) {
  const json shops = data.value("shops", json::object());
  // IGNORE, unlike the REPLACE used for most tables below, keeps a shop that already has this id
  // as it is.
  for (const auto& s : shops.value("stores", json::array()))
    ctx.store.exec(
        "INSERT OR IGNORE INTO stores (id, store_name, store_type, latitude, longitude, address, province, city, "
        "picture) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {s.at("id").get<int64_t>(), s.value("store_name", ""), s.value("store_type", int64_t{0}),
         s.value("latitude", 0.0), s.value("longitude", 0.0), s.value("address", ""), s.value("province", ""),
         s.value("city", ""), s.value("picture", "")});
  // The "age" of the sample data goes into "created", which is why the readers subtract it from
  // ctx.epoch. Lists are stored as JSON text.
  for (const auto& d : shops.value("details", json::array()))
    ctx.store.exec(
        "INSERT OR REPLACE INTO store_details (store_id, owner_id, verify, star_ac, is_red, is_subscribe, phone_first, "
        "phone_second, area, description, services, districts, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {d.at("store_id").get<int64_t>(), d.at("owner").get<int64_t>(), d.value("verify", int64_t{0}),
         d.value("star_ac", int64_t{0}), d.value("is_red", int64_t{0}), d.value("is_subscribe", int64_t{0}),
         d.value("phone_first", ""), d.value("phone_second", ""), d.value("area", ""), d.value("description", ""),
         d.value("services", json::array()).dump(), d.value("districts", json::array()).dump(),
         d.value("age", int64_t{0})});
  // This table has no key, so each run adds its rows again. The same holds for technicians,
  // deal_stores and business_areas: seed is meant for a database that does not hold them yet.
  for (const auto& e : shops.value("env", json::array()))
    ctx.store.exec("INSERT INTO store_env (store_id, position, picture) VALUES (?, ?, ?)",
                   {e.at("store_id").get<int64_t>(), e.at("position").get<int64_t>(), e.value("picture", "")});
  for (const auto& t : shops.value("technicians", json::array()))
    ctx.store.exec("INSERT INTO technicians (store_id, user_id, realname) VALUES (?, ?, ?)",
                   {t.at("store_id").get<int64_t>(), t.at("user").get<int64_t>(), t.value("realname", "")});
  // The three prices are required and turned from yuan to fen here, the reverse of yuan() on the
  // way out. A status left out becomes 1, which puts the goods on the shelf; storeGoods lists no
  // other.
  for (const auto& g : shops.value("goods", json::array()))
    ctx.store.exec(
        "INSERT OR REPLACE INTO goods (id, store_id, title, is_subscribe, discount_fen, original_fen, charge_fen, "
        "cost_min, keep_time, sales_num, status, tags, pictures, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?)",
        {g.at("id").get<int64_t>(), g.at("store_id").get<int64_t>(), g.value("title", ""),
         g.value("is_subscribe", int64_t{0}), fenOf(g.at("discount_price")), fenOf(g.at("original_price")),
         fenOf(g.at("service_charge")), g.value("cost_min", int64_t{60}), g.value("keep_time", int64_t{14}),
         g.value("sales_num", int64_t{0}), g.value("status", int64_t{1}), g.value("tags", json::array()).dump(),
         g.value("pictures", json::array()).dump(), g.value("age", int64_t{0})});
  for (const auto& d : shops.value("deals", json::array()))
    ctx.store.exec(
        "INSERT OR REPLACE INTO deals (id, store_id, coupons_name, real_fen, market_fen, coupons_type, coupons_status, "
        "coupons_stock, buy_num_limit, support_red_packet, festival_available, available_period, use_rule, remark, "
        "cover, sold, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {d.at("id").get<int64_t>(), d.at("store_id").get<int64_t>(), d.value("coupons_name", ""),
         fenOf(d.at("real_price")), fenOf(d.at("market_price")), d.value("coupons_type", int64_t{1}),
         d.value("coupons_status", int64_t{4}), d.value("coupons_stock", int64_t{0}),
         d.value("buy_num_limit", int64_t{0}), d.value("support_red_packet", int64_t{0}),
         d.value("festival_available", int64_t{0}), d.value("available_period", ""), d.value("use_rule", ""),
         d.value("remark", ""), d.value("cover", ""), d.value("sold", int64_t{0}), d.value("age", int64_t{0})});
  // The links are pairs without key names, the deal first: [3, 12] means that deal 3 can be used
  // at shop 12.
  for (const auto& r : shops.value("deal_stores", json::array()))
    ctx.store.exec("INSERT INTO deal_stores (coupons_id, store_id) VALUES (?, ?)",
                   {r.at(0).get<int64_t>(), r.at(1).get<int64_t>()});
  for (const auto& p : shops.value("plans", json::array()))
    ctx.store.exec("INSERT OR REPLACE INTO time_plans (store_id, service_time, busy) VALUES (?, ?, ?)",
                   {p.at("store_id").get<int64_t>(), p.value("service_time", json::array()).dump(),
                    p.value("busy", json::array()).dump()});
  // Numbers the areas in the order of the sample data. businessAreas sorts by it, so that order
  // decides the order of the districts shown.
  int64_t position = 0;
  for (const auto& a : data.value("business_areas", json::array()))
    ctx.store.exec("INSERT INTO business_areas (city, district, name, position, stores) VALUES (?, ?, ?, ?, ?)",
                   {a.value("city", ""), a.value("district", ""), a.value("name", ""), position++,
                    a.value("stores", json::array()).dump()});
  // An order may be for a goods or for a deal, and the id it lacks is stored as null, not as 0.
  // Both branches are wrapped in Store::Value because the conditional needs one common type.
  for (const auto& o : shops.value("orders", json::array()))
    ctx.store.exec("INSERT OR REPLACE INTO shop_orders (order_id, user_id, goods_id, coupons_id) VALUES (?, ?, ?, ?)",
                   {o.at("order_id").get<std::string>(), o.at("user").get<int64_t>(),
                    o.contains("goods_id") ? Store::Value(o["goods_id"].get<int64_t>()) : Store::Value(nullptr),
                    o.contains("coupons_id") ? Store::Value(o["coupons_id"].get<int64_t>()) : Store::Value(nullptr)});
}

}  // namespace

// Only the application and the claim need a signed-in user, as their rows store call.user(). The
// other handlers are open to anyone and may use only call.userId, which can be empty. The static
// object is built on the first call and lives on, so the returned reference stays valid.
const Part& shopsPart() {
  static const Part part{"shops", kSchema, seed, [](Context& ctx) {
                           ctx.add("mapi/get_store_distance", Access::Anyone, storeDistance);
                           ctx.add("mapi/local_shop", Access::Anyone, localShop);
                           ctx.add("mapi/get_post_rank_top", Access::Anyone, postRank);
                           ctx.add("mapi/get_store_rank_top", Access::Anyone, storeRank);
                           ctx.add("mapi/get_list_show_time", Access::Anyone, showTime);
                           ctx.add("mapi/apply_store", Access::User, applyStore);
                           ctx.add("mapi/create_store_audit", Access::User, claimStore);
                           ctx.add("mapi/get_one_store", Access::Anyone, oneStore);
                           ctx.add("mapi/get_store_show", Access::Anyone, storeShow);
                           ctx.add("mapi/get_store_goods", Access::Anyone, storeGoods);
                           ctx.add("mapi/get_goods_info", Access::Anyone, goodsInfo);
                           ctx.add("mapi/check_store_red_packets_status", Access::Anyone, redPackets);
                           ctx.add("mapi/get_store_manicurists", Access::Anyone, technicians);
                           ctx.add("mapi/get_platform_coupons_store", Access::Anyone, dealStores);
                           ctx.add("mapi/get_coupons_info", Access::Anyone, dealInfo);
                           ctx.add("mapi/get_store_all_coupons", Access::Anyone, storeDeals);
                           ctx.add("mapi/timeplan/week", Access::Anyone, timePlan);
                           // The evaluations of shops, goods and group deals are served by their own part.
                         }};
  return part;
}

// "mapi/search" in the pool "store": the shops found, 50 a page.
json storeSearch(Call& call) {
  // Shares shopsFound with the shop list, so the same filters and sort keys work here; only the
  // page size and the wrapping differ.
  auto page = call.page(50);
  return ok({{"pool", "store"}, {"sqs", pageOf(shopsFound(call), page)}});
}

// For the search part: a goods in the goods record's form, and every shop with its details.
json goodsForList(Context& ctx, const json& goodsRow, std::optional<int64_t> viewer) {
  // goodsJson lies in the unnamed namespace and cannot be reached from other sources; this and the
  // two functions below pass on to such helpers.
  return goodsJson(ctx, goodsRow, viewer);
}
json shopsWithDetails(Context& ctx) {
  return allStores(ctx);
}
json dealForList(Context& ctx, const json& dealRow) {
  return dealJson(ctx, dealRow);
}

// "mapi/get_business_area_list": the business areas of a city as one-entry objects, group name to
// areas. The first group, "热门商圈", stands for the whole city and starts with "全城", then every
// area of the city; each district follows, starting with "全部" (the whole district). A city
// without areas gives an empty list. The sample areas come first; a district of the city's shops
// that has none adds its shops' own districts.
json businessAreas(Call& call) {
  const std::string city = call.textOr("city", "");
  json groups = json::array();
  // Maps a district to its index in groups. The groups are an array of one-entry objects because a
  // JSON object here sorts its keys, which would lose the order of first appearance.
  std::map<std::string, size_t> at;
  auto add = [&](const std::string& district, const json& name) {
    if (!at.count(district)) {
      at[district] = groups.size();
      groups.push_back({{district, json::array({"全部"})}});
    }
    // Looked up by index after the push above and not kept between calls, because a growing array
    // may move its entries.
    json& names = groups[at[district]][district];
    // The search starts at the front, so a name equal to "全部" or one already listed is not added
    // twice.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  // The city is bound twice: the second placeholder makes an empty city select the areas of all
  // cities.
  for (const auto& a : call.ctx.store.rows(
           "SELECT district, name FROM business_areas WHERE city = ? OR ? = '' ORDER BY position", {city, city}))
    add(a["district"], a["name"]);
  // Must run after the sample areas, since a district that already has a group is passed over.
  for (const auto& s : allStores(call.ctx)) {
    if (!city.empty() && s["city"] != city) continue;
    const std::string area = lq::convert::describe(s["area"]);
    // The area text reads city, dash, district: "上海-静安区" gives "静安区". Without a dash the whole
    // text is the district.
    const std::string district = area.substr(area.find('-') == std::string::npos ? 0 : area.find('-') + 1);
    // "(null)" is the text describe gives for a shop whose area is null; without the test it would
    // show up as a district.
    if (district.empty() || district == "(null)" || at.count(district)) continue;
    // A name equal to the district is left out because "全部" already stands for it. The group is
    // only made inside add, so a shop with no other names leaves no empty group.
    for (const auto& name : parsed(s["districts"]))
      if (name != district) add(district, name);
  }
  if (groups.empty()) return ok(json::array());
  // Built before it is put in front, so it does not collect itself. Starting at 1 skips each
  // group's "全部": groups of "全部", x, y and "全部", z give "全城", x, y, z.
  json hot = json::array({"全城"});
  for (const auto& g : groups)
    for (const auto& [district, names] : g.items())
      for (size_t i = 1; i < names.size(); ++i) hot.push_back(names[i]);
  // This moves every group by one, so the indexes in the map no longer fit and add must not be
  // called after it.
  groups.insert(groups.begin(), json{{"热门商圈", hot}});
  return ok(groups);
}

}  // namespace devservice
