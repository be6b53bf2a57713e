// Albums: a user's albums of collected posts and who follows them.
#include "devservice/Service.h"
#include "lq/Convert.h"

namespace devservice {

namespace rows {

json album(Context& ctx, const json& row, std::optional<int64_t> viewer) {
  const int64_t id = row["id"];
  const int64_t owner = row["user_id"];
  json covers = json::array();
  for (const auto& p : ctx.store.rows(
           "SELECT (SELECT picture_id FROM post_pictures pp WHERE pp.post_id = c.post_id ORDER BY position LIMIT 1) "
           "AS picture FROM collect_posts c WHERE c.collect_id = ? ORDER BY c.position LIMIT 4",
           {id})) {
    if (p["picture"].is_string()) covers.push_back(p["picture"]);
  }
  const json host = userInfo(ctx, owner, viewer);
  const bool follows =
      viewer && ctx.store.integer("SELECT COUNT(*) FROM album_follows WHERE user_id = ? AND collect_id = ?",
                                  {*viewer, id}) > 0;
  return {{"id", id},
          {"collect_title", row["collect_title"]},
          {"collect_detail", row["collect_detail"]},
          {"front_image", covers},
          {"fans_num", ctx.store.integer("SELECT COUNT(*) FROM album_follows WHERE collect_id = ?", {id})},
          {"follow_type", follows ? 2 : 0},
          {"publish", "publish"},
          {"create_time", Context::timeText(row["created"])},
          {"update_time", Context::timeText(row["created"])},
          {"host_info",
           {{"user_id", owner},
            {"user_name", host.value("user_name", json())},
            {"user_nick", host.value("user_nick", json())},
            {"user_image", host.value("user_image", json())},
            {"signature", host.value("signature", json())}}}};
}

}  // namespace rows

namespace {

// All of a user's albums, newest first.
json showCollects(Call& call) {
  const int64_t host = call.integer("host_id");
  json list = json::array();
  for (const auto& row :
       call.ctx.store.rows("SELECT * FROM collects WHERE user_id = ? ORDER BY created DESC, id DESC", {host}))
    list.push_back(rows::album(call.ctx, row, call.userId));
  return ok(list);
}

void seed(Context& ctx, const json& data) {
  for (const auto& a : data.value("albums", json::array())) {
    const int64_t id = a.at("id");
    ctx.store.exec("INSERT INTO collects (id, user_id, collect_title, collect_detail, created) VALUES (?, ?, ?, ?, ?)",
                   {id, a.at("user").get<int64_t>(), a.value("title", ""), a.value("detail", ""),
                    ctx.epoch - a.value("age", int64_t{0})});
    int64_t position = 0;
    for (const auto& p : a.value("posts", json::array()))
      ctx.store.exec("INSERT INTO collect_posts (collect_id, post_id, position) VALUES (?, ?, ?)",
                     {id, p.get<int64_t>(), position++});
  }
  for (const auto& f : data.value("album_follows", json::array()))
    ctx.store.exec("INSERT OR IGNORE INTO album_follows (user_id, collect_id, created) VALUES (?, ?, ?)",
                   {f.at(0).get<int64_t>(), f.at(1).get<int64_t>(), ctx.epoch - f.at(2).get<int64_t>()});
}

}  // namespace

const Part& albumsPart() {
  static const Part part{
      "albums",
      "CREATE TABLE IF NOT EXISTS collects (id INTEGER PRIMARY KEY, user_id INTEGER, collect_title TEXT, "
      "collect_detail TEXT, created INTEGER);"
      "CREATE TABLE IF NOT EXISTS collect_posts (collect_id INTEGER, post_id INTEGER, position INTEGER);"
      "CREATE TABLE IF NOT EXISTS album_follows (user_id INTEGER, collect_id INTEGER, created INTEGER, "
      "PRIMARY KEY (user_id, collect_id))",
      seed, [](Context& ctx) { ctx.add("mapi/show_collects", Access::Anyone, showCollects); }};
  return part;
}

}  // namespace devservice
