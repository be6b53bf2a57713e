// The Home tab: its activities (and those of the result pages), the themes, the served cities, the
// user's position report and the at-home goods; the city of a Home goods page. The carousel's
// banners are rows of the feeds' banner table in the channel "index".
#include <algorithm>

#include "devservice/Service.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

using rows::stored;

// A picture as an activity lists it: every id field and its size.
json activityImage(Context& ctx, const std::string& picture) {
  json image = rows::image(ctx, picture);
  image["meta_id"] = picture;
  image["type"] = "image";
  return image;
}

// The activities of a channel ("" the Home tab's): "channel" picks the result pages' own.
json activities(Call& call) {
  const std::string channel = call.textOr("channel", "");
  json list = json::array();
  for (const auto& a :
       call.ctx.store.rows("SELECT * FROM home_activities WHERE channel = ? ORDER BY position, id", {channel})) {
    json jump = a["jump_id"].is_number() ? a["jump_id"] : json(0);
    json entry = {{"banner_id", lq::convert::describe(a["id"])},
                  {"banner_type", a["banner_type"]},
                  {"jump_id", jump},
                  {"title", a["title"]},
                  {"detail", call.ctx.expand(a["detail"])},
                  {"content", a["content"]},
                  {"create_time", Context::timeText(call.ctx.epoch - 3600)},
                  {"geoID", call.textOr("geoID", "")},
                  {"source_user_id", 1},
                  {"image_list", json::array({activityImage(call.ctx, a["picture"])})},
                  {"ext_info", {{"belike_num", 0}, {"comment_num", 0}, {"fans_num", 0}}},
                  {"source_user_info", rows::userInfo(call.ctx, 1, call.userId)}};
    list.push_back(entry);
  }
  return ok(list);
}

// The themes with four pictures each, addressed at this service.
json themes(Call& call) {
  json list = json::array();
  for (const auto& t : stored(call.ctx, "home_themes")) {
    json shown = {{"theme", t.value("theme", "")}, {"name", t.value("name", "")}, {"modulePics", json::array()}};
    int n = 0;
    for (const auto& picture : t.value("pictures", json::array())) {
      const std::string id = picture.get<std::string>();
      shown["modulePics"].push_back(rows::image(call.ctx, id));
      if (n < 4) shown["pic" + std::to_string(++n)] = call.ctx.imageBase() + id;
    }
    list.push_back(
        {{"id", t["id"]}, {"theme_name", t["theme_name"]}, {"like_num", t["like_num"]}, {"show_image_url", shown}});
  }
  return ok(list);
}

// The user's position: a fault when either coordinate is missing or no number within range.
json locationReport(Call& call) {
  for (const char* key : {"user_latitude", "user_longitude"}) {
    if (!call.has(key)) throw Fault{code::kBadRequest, std::string(key) + " missing", "参数错误"};
    coordinate(call, key, 0);
  }
  return ok();
}

// The goods that can be booked at home, nearest shop of the caller's city first, 20 a page.
json commonGoods(Call& call) {
  const auto page = call.page(20);
  std::map<int64_t, json> shops;
  for (const auto& s : shopsWithDetails(call.ctx)) shops[s["id"].get<int64_t>()] = s;
  json list = json::array();
  // Only what the shop itself will do at home: goods and shop both say so (a shop without a kind
  // of its own goes by its goods).
  for (const auto& g : call.ctx.store.rows(
           "SELECT g.* FROM goods g LEFT JOIN store_details d ON d.store_id = g.store_id WHERE g.status = 1 AND "
           "(g.is_subscribe & 2) != 0 AND (d.is_subscribe IS NULL OR (d.is_subscribe & 2) != 0) "
           "ORDER BY g.id LIMIT ? OFFSET ?",
           {page.size, page.offset()})) {
    if (shops.find(g["store_id"].get<int64_t>()) == shops.end()) continue;
    list.push_back(goodsForList(call.ctx, g, call.userId));
  }
  return ok(list);
}

void seed(Context& ctx, const json& data) {
  const json home = data.value("home", json::object());
  int64_t position = 0;
  for (const auto& b : home.value("banners", json::array()))
    ctx.store.exec(
        "INSERT OR REPLACE INTO banners (id, channel, banner_type, title, detail, picture, jump_id, position) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {b.at("id").get<int64_t>(), b.value("channel", "index"), b.value("banner_type", "link_1"), b.value("title", ""),
         b.value("detail", ""), b.value("picture", ""), b.value("jump_id", int64_t{0}), position++});
  position = 0;
  for (const auto& a : home.value("activities", json::array()))
    ctx.store.exec(
        "INSERT OR REPLACE INTO home_activities (id, channel, banner_type, title, detail, content, picture, jump_id, "
        "position) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {a.at("id").get<int64_t>(), a.value("channel", ""), a.value("banner_type", "link_1"), a.value("title", ""),
         a.value("detail", ""), a.value("content", ""), a.value("picture", ""), a.value("jump_id", int64_t{0}),
         position++});
  ctx.store.exec("INSERT OR REPLACE INTO meta (key, value) VALUES ('home_themes', ?)",
                 {home.value("themes", json::array()).dump()});
  ctx.store.exec("INSERT OR REPLACE INTO meta (key, value) VALUES ('served_cities', ?)",
                 {home.value("served_cities", json::array()).dump()});
}

}  // namespace

json rows::stored(Context& ctx, const std::string& key) {
  json row = ctx.store.row("SELECT value FROM meta WHERE key = ?", {key});
  if (!row.is_object()) return json::array();
  json value = json::parse(row["value"].get<std::string>(), nullptr, false);
  return value.is_discarded() ? json::array() : value;
}

std::string servedCityOfGeo(Context& ctx, const std::string& geoId) {
  for (const auto& entry : stored(ctx, "served_cities")) {
    if (!entry.is_string()) continue;
    const std::string text = entry.get<std::string>();
    const auto mark = text.find('_');
    if (mark != std::string::npos && text.substr(mark + 1) == geoId) return text.substr(0, mark);
  }
  return "";
}

const Part& homePart() {
  static const Part part{
      "home",
      "CREATE TABLE IF NOT EXISTS banners (id INTEGER PRIMARY KEY, channel TEXT, banner_type TEXT, title TEXT, "
      "detail TEXT, picture TEXT, jump_id INTEGER, position INTEGER);"
      "CREATE TABLE IF NOT EXISTS home_activities (id INTEGER PRIMARY KEY, channel TEXT, banner_type TEXT, "
      "title TEXT, detail TEXT, content TEXT, picture TEXT, jump_id INTEGER, position INTEGER)",
      seed, [](Context& ctx) {
        ctx.add("mapi/get_activity_banners", Access::Anyone, activities);
        ctx.add("mapi/get_theme_list", Access::Anyone, themes);
        ctx.add("mapi/get_served_cities", Access::Anyone, [](Call& c) { return ok(stored(c.ctx, "served_cities")); });
        ctx.add("mapi/get_location_recommend", Access::Anyone, locationReport);
        ctx.add("tapi/get_common_goods_list", Access::Anyone, commonGoods);
      }};
  return part;
}

}  // namespace devservice
