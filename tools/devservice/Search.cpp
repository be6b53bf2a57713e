// Search: the general search of posts, shops, users and tutorials, the hot words of each kind, the
// goods searches, the goods promotions of a city and the business districts.
#include <algorithm>

#include "devservice/Service.h"
#include "lq/Convert.h"

namespace devservice {

// The words of a search key, split at blanks.
std::vector<std::string> wordsOf(const std::string& key) {
  std::vector<std::string> words;
  std::string word;
  for (char c : key + " ") {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string homeServiceCity(Call& call, const std::string& fallback) {
  const std::string address = call.textOr("subscribe_address", "");
  const double latitude = coordinate(call, "latitude", 0), longitude = coordinate(call, "longitude", 0);
  if (address.empty() && latitude == 0 && longitude == 0) return fallback;
  const std::string city = rows::cityOfAddress(call.ctx, address, latitude, longitude);
  for (const auto& s : rows::shops(call.ctx))
    if (!city.empty() && s["city"] == city && s["is_subscribe"].is_number_integer() &&
        (s["is_subscribe"].get<int64_t>() & 2) != 0)
      return city;
  throw Fault{code::kOutsideServiceArea,
              "no shop serves at home in the address's city (" + (city.empty() ? "none" : city) + ")",
              (city.empty() ? std::string("该服务地址") : city) + "暂无可上门服务的店铺，请换一个服务地址"};
}

int64_t servedKinds(const json& goods, const json& shop) {
  const int64_t ofGoods = goods["is_subscribe"].is_number_integer() ? goods["is_subscribe"].get<int64_t>() : 0;
  return shop["is_subscribe"].is_number_integer() ? ofGoods & shop["is_subscribe"].get<int64_t>() : ofGoods;
}

namespace {

std::string likePattern(const std::string& text) {
  std::string out = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out + "%";
}

// Posts whose text or tags hold any word of the key (every post for no words); tutorials
// ("post_type" "slide", with the tutorial videos) only when asked for.
json postSearch(Call& call) {
  const auto words = wordsOf(call.textOr("search_key", ""));
  std::string order = call.textOr("order", "post_id") == "like_num"
                          ? "(SELECT COUNT(*) FROM likes l WHERE l.post_id = p.id) DESC, p.id DESC"
                          : "p.id DESC";
  std::string where = words.empty() ? "1" : "(";
  std::vector<Store::Value> values;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i) where += " OR ";
    where +=
        "p.content LIKE ? ESCAPE '\\' OR EXISTS (SELECT 1 FROM post_tags t WHERE t.post_id = p.id AND t.tag LIKE ? "
        "ESCAPE '\\')";
    values.emplace_back(likePattern(words[i]));
    values.emplace_back(likePattern(words[i]));
  }
  if (!words.empty()) where += ")";
  if (call.has("post_type")) {
    const std::string type = call.text("post_type");
    where += type == "slide" ? " AND p.post_type IN ('slide', 'video')" : " AND p.post_type = ?";
    if (type != "slide") values.emplace_back(type);
  } else {
    where += " AND p.post_type NOT IN ('slide', 'video')";
  }
  if (call.has("user_id")) {
    where += " AND p.user_id = ?";
    values.emplace_back(call.integer("user_id"));
  }
  return ok({{"pool", "post"}, {"sqs", rows::posts(call.ctx, where, values, call.page(12), call.userId, order)}});
}

// Users whose nick or account name holds the key, most followed first.
json userSearch(Call& call) {
  const std::string key = call.textOr("search_key", "");
  const auto page = call.page(12);
  json found = call.ctx.store.rows(
      "SELECT u.id FROM users u WHERE u.user_nick LIKE ? ESCAPE '\\' OR u.user_name LIKE ? ESCAPE '\\' "
      "ORDER BY (SELECT COUNT(*) FROM follows f WHERE f.target_id = u.id) DESC, u.id LIMIT ? OFFSET ?",
      {likePattern(key), likePattern(key), page.size, page.offset()});
  json list = json::array();
  for (const auto& u : found) {
    json info = rows::userInfo(call.ctx, u["id"], call.userId);
    // Nobody's mobile number or e-mail address is handed to a stranger.
    info["user_mobile"] = nullptr;
    info["user_email"] = nullptr;
    list.push_back(info);
  }
  return ok({{"pool", "user"}, {"sqs", list}});
}

json search(Call& call) {
  const std::string pool = call.textOr("pool", "post");
  if (pool == "store") return storeSearch(call);
  if (pool == "user") return userSearch(call);
  if (pool == "post") return postSearch(call);
  return ok({{"pool", pool}, {"sqs", json::array()}});
}

using rows::stored;

// Whether the goods carry the promotion of a flag of "mapi/get_goods_promotion_list": "is_new"
// goods put up in the last 14 days, "is_discount" goods sold below their original price, "is_red"
// goods of a shop with red packets to take; an unknown flag holds for no goods.
bool promoted(Context& ctx, const json& g, const std::string& flag) {
  if (flag == "is_new") return g["created"].is_number() && g["created"].get<int64_t>() <= 14 * 86400;
  if (flag == "is_discount")
    return g["discount_fen"].is_number() && g["original_fen"].is_number() &&
           g["discount_fen"].get<int64_t>() < g["original_fen"].get<int64_t>();
  if (flag == "is_red")
    return ctx.store.integer("SELECT COUNT(*) FROM shop_red_packets WHERE store_id = ?",
                             {g["store_id"].get<int64_t>()}) > 0;
  return false;
}

// The goods of shops in the city (or of the caller's position), matching the words, tags,
// service kind (as the shop serves it too), area and business area and the promotion flags sent
// ("is_new" "1" …); at home, of a shop of the service address's city free at the half hour
// "service_time" of "service_day". In the asked order, nearest first without one.
json goodsSearch(Call& call, bool toHome) {
  const auto page = call.page(10);
  const std::string words = call.textOr("title", call.textOr("search_content", call.textOr("search_key", "")));
  // The Home tab's page always names "北京": its city is the one of the common "geoID", as is the
  // city of a search that names none (the main search's goods, the at-home styles asked for
  // without a service address). A geo id of a city without shops finds no goods of another city.
  std::string city = call.textOr("city", "");
  if (call.textOr("fromid", "") == "index" || city.empty()) {
    city = servedCityOfGeo(call.ctx, call.textOr("geoID", ""));
    if (city.empty() && !toHome && !call.textOr("geoID", "").empty()) return ok(json::array());
  }
  if (toHome) city = homeServiceCity(call, city);
  const std::string area = call.textOr("area", "");
  const std::string business = call.textOr("business", "");
  json wantedTags = json::array();
  if (call.has("goods_tags")) {
    wantedTags = json::parse(call.textOr("goods_tags", "[]"), nullptr, false);
    if (!wantedTags.is_array()) throw Fault{code::kBadRequest, "goods_tags is no JSON array", "参数错误"};
  }
  const int64_t kinds = toHome ? 2 : call.integerOr("is_subscribe", 0);
  std::vector<std::string> flags;
  for (const auto& p : stored(call.ctx, "goods_promotions"))
    if (p.is_object() && p["flg_name"].is_string() && call.textOr(p["flg_name"].get<std::string>(), "") == "1")
      flags.push_back(p["flg_name"].get<std::string>());
  std::optional<size_t> day;
  if (call.has("service_day")) day = rows::dayOfWeekPlan(call.textOr("service_day", ""), call.ctx.now());
  const bool bySlot = toHome && call.has("service_time");
  const int64_t slot = bySlot ? call.integer("service_time") : 0;
  const double lat = coordinate(call, "latitude", 31.2304), lon = coordinate(call, "longitude", 121.4737);
  std::map<int64_t, json> shops;
  for (const auto& s : shopsWithDetails(call.ctx)) shops[s["id"].get<int64_t>()] = s;
  json list = json::array();
  for (const auto& g : call.ctx.store.rows("SELECT * FROM goods WHERE status = 1 ORDER BY id")) {
    auto shop = shops.find(g["store_id"].get<int64_t>());
    if (shop == shops.end()) continue;
    const json& s = shop->second;
    if (!city.empty() && s["city"] != city) continue;
    if (!area.empty() && !contains(lq::convert::describe(s["area"]), area)) continue;
    if (!inBusinessArea(call.ctx, s, business)) continue;
    if (kinds != 0 && (servedKinds(g, s) & kinds) == 0) continue;
    const std::string tags = lq::convert::describe(g["tags"]);
    if (!words.empty() && !contains(lq::convert::describe(g["title"]), words) && !contains(tags, words)) continue;
    bool allTags = true;
    for (const auto& t : wantedTags) allTags = allTags && t.is_string() && contains(tags, t.get<std::string>());
    if (!allTags) continue;
    if (!std::all_of(flags.begin(), flags.end(), [&](const std::string& f) { return promoted(call.ctx, g, f); }))
      continue;
    if (bySlot && !rows::freeAt(rows::timePlan(call.ctx, s["id"].get<int64_t>()), day, slot)) continue;
    json goods = goodsForList(call.ctx, g, call.userId);
    goods["distance"] = std::round(distanceMetres(lat, lon, s["latitude"], s["longitude"]));
    list.push_back(goods);
  }
  const std::string order = call.textOr("order", "");
  auto by = [&](const char* key, bool descending) {
    std::stable_sort(list.begin(), list.end(),
                     [&](const json& a, const json& b) { return descending ? a[key] > b[key] : a[key] < b[key]; });
  };
  if (order == "sales_num*desc") {
    by("sales_num", true);
  } else if (order == "discount_price*desc") {
    by("discount_price", true);
  } else if (order == "discount_price*asc") {
    by("discount_price", false);
  } else if (order == "recommend*desc") {
    by("sales_num", true);
  } else {
    by("distance", false);
  }
  json out = json::array();
  for (int64_t i = page.offset(); i < static_cast<int64_t>(list.size()) && i < page.offset() + page.size; ++i)
    out.push_back(list[static_cast<size_t>(i)]);
  // The at-home search answers its goods under "store_list".
  return ok(toHome ? json{{"store_list", out}} : out);
}

void seed(Context& ctx, const json& data) {
  const json section = data.value("search", json::object());
  const json hotWords = section.value("hot_words", json::object());
  for (const auto& [kind, words] : hotWords.items())
    ctx.store.exec("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)", {"hot_words_" + kind, words.dump()});
  ctx.store.exec("INSERT OR REPLACE INTO meta (key, value) VALUES ('goods_promotions', ?)",
                 {section.value("promotions", json::array()).dump()});
  // More group deals of the shops that have one, for the deal search to page through.
  for (const auto& d : section.value("deals", json::array())) {
    ctx.store.exec(
        "INSERT OR REPLACE INTO deals (id, store_id, coupons_name, real_fen, market_fen, coupons_type, coupons_status, "
        "coupons_stock, buy_num_limit, support_red_packet, festival_available, available_period, use_rule, remark, "
        "cover, sold, created) VALUES (?, ?, ?, ?, ?, 1, 4, ?, 2, 0, 1, '10:00-21:00', '请提前一天预约', '', ?, ?, ?)",
        {d.at("id").get<int64_t>(), d.at("store_id").get<int64_t>(), d.value("coupons_name", ""),
         std::llround(d.at("real_price").get<double>() * 100), std::llround(d.at("market_price").get<double>() * 100),
         d.value("coupons_stock", int64_t{0}), d.value("cover", ""), d.value("sold", int64_t{0}),
         d.value("age", int64_t{0})});
    ctx.store.exec("INSERT INTO deal_stores (coupons_id, store_id) VALUES (?, ?)",
                   {d.at("id").get<int64_t>(), d.at("store_id").get<int64_t>()});
  }
  // The tutorials and tutorial videos the tutorial search finds.
  for (const auto& t : section.value("tutorials", json::array())) {
    const int64_t id = t.at("id");
    ctx.store.exec("INSERT INTO posts (id, user_id, post_type, content, created) VALUES (?, ?, ?, ?, ?)",
                   {id, t.at("user").get<int64_t>(), t.value("type", "slide"), t.value("content", ""),
                    ctx.epoch - t.value("age", int64_t{0})});
    const auto& pictures = t.value("pictures", json::array());
    for (size_t i = 0; i < pictures.size(); ++i)
      ctx.store.exec("INSERT INTO post_pictures (post_id, position, picture_id) VALUES (?, ?, ?)",
                     {id, static_cast<int64_t>(i), pictures[i].get<std::string>()});
  }
}

}  // namespace

const Part& searchPart() {
  static const Part part{
      "search", "SELECT 1", seed, [](Context& ctx) {
        ctx.add("mapi/search", Access::Anyone, search);
        ctx.add("mapi/search_goods", Access::Anyone, [](Call& c) { return goodsSearch(c, false); });
        ctx.add("mapi/search_home_goods", Access::Anyone, [](Call& c) { return goodsSearch(c, true); });
        // The hot words of each kind; the at-home shop search's on the architect base,
        // which is this service too.
        const std::pair<const char*, const char*> hot[] = {{"mapi/hot_search_tags", "post"},
                                                           {"mapi/hot_search_tags_store", "store"},
                                                           {"mapi/hot_search_tags_user", "user"},
                                                           {"mapi/hot_search_tags_goods", "goods"},
                                                           {"mapi/hot_search_tags_store_tohome", "store_tohome"}};
        for (const auto& [path, kind] : hot) {
          const std::string key = std::string("hot_words_") + kind;
          ctx.add(path, Access::Anyone, [key](Call& c) { return ok(stored(c.ctx, key)); });
        }
        ctx.add("mapi/get_goods_promotion_list", Access::Anyone,
                [](Call& c) { return ok(stored(c.ctx, "goods_promotions")); });
        ctx.add("mapi/get_business_area_list", Access::Anyone, businessAreas);
      }};
  return part;
}

}  // namespace devservice
