// Albums: a user's albums of collected posts and who follows them.
#include "devservice/Service.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"

#include <algorithm>

namespace devservice {

namespace rows {

// Serves albums from three tables: the albums, their posts with a position, and their follows.
// Each album goes out through this function, which joins its row with cover pictures, a fans
// count, the viewer's follow state and a short owner profile. Handlers first fetch the album row,
// and those that change an existing album also check its owner. Post lists are checked in full
// before a transaction writes them. The tables, the seed data and the routes are bound together in
// the part at the end.
json album(Context& ctx, const json& row, std::optional<int64_t> viewer) {
  const int64_t id = row["id"];
  const int64_t owner = row["user_id"];
  json covers = json::array();
  // One picture is taken from each of the first four posts, the one with the lowest position. The
  // limit counts posts, not pictures, so an album whose second post has no picture shows three
  // covers at most.
  for (const auto& p : ctx.store.rows(
           "SELECT (SELECT picture_id FROM post_pictures pp WHERE pp.post_id = c.post_id ORDER BY position LIMIT 1) "
           "AS picture FROM collect_posts c WHERE c.collect_id = ? ORDER BY c.position LIMIT 4",
           {id})) {
    if (p["picture"].is_string()) covers.push_back(p["picture"]);
  }
  const json host = userInfo(ctx, owner, viewer);
  // The check on viewer comes first because an anonymous caller has no id to dereference; such a
  // caller gets follow_type 0.
  const bool follows =
      viewer &&
      ctx.store.integer("SELECT COUNT(*) FROM album_follows WHERE user_id = ? AND collect_id = ?", {*viewer, id}) > 0;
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

// The prefixes accepted before the underscore of a meta_list item; metaPosts refuses an item with
// another one.
constexpr const char* kKinds[] = {"post", "slide", "plot", "topic"};

// All of a user's albums, newest first.
json showCollects(Call& call) {
  // host_id says whose albums are listed, while call.userId is the viewer and affects only what
  // each entry shows. A host without albums gets an empty list, not a fault.
  const int64_t host = call.integer("host_id");
  json list = json::array();
  for (const auto& row :
       call.ctx.store.rows("SELECT * FROM collects WHERE user_id = ? ORDER BY created DESC, id DESC", {host}))
    list.push_back(rows::album(call.ctx, row, call.userId));
  return ok(list);
}

// Reads the album whose id is in the form field named by key, and throws when there is no such
// row, so callers can use the result unchecked. It doesn't look at the owner, which is why the
// public read handlers call it directly.
json albumRow(Call& call, const char* key) {
  json row = call.ctx.store.row("SELECT * FROM collects WHERE id = ?", {call.integer(key)});
  if (!row.is_object()) throw Fault{code::kNotFound, "no such album", "相册不存在"};
  return row;
}

// An album the signed-in user may change: one of her own.
json ownAlbum(Call& call, const char* key) {
  json row = albumRow(call, key);
  if (row["user_id"].get<int64_t>() != call.user()) throw Fault{code::kBadRequest, "not your album", "这不是您的相册"};
  return row;
}

// The posts a meta list names ("post_12,slide_34"), each once, in its order; a malformed item or an
// unknown post refuses the whole list.
std::vector<int64_t> metaPosts(Call& call) {
  const std::string list = call.text("meta_list");
  std::vector<int64_t> ids;
  size_t from = 0;
  // With "post_12,slide_34" (16 characters) the first pass ends at comma 7 and sets from to 8; the
  // second finds no comma, ends at 16 and sets from to 17, which stops the loop. Because of <=, an
  // empty list or a trailing comma still yields one empty entry, which is refused below.
  while (from <= list.size()) {
    size_t comma = list.find(',', from);
    if (comma == std::string::npos) comma = list.size();
    const std::string entry = list.substr(from, comma - from);
    from = comma + 1;
    const size_t bar = entry.find('_');
    const std::string kind = bar == std::string::npos ? "" : entry.substr(0, bar);
    bool known = false;
    for (const char* k : kKinds) known = known || kind == k;
    // Without an underscore there is no id to convert, and substr(bar + 1) would wrap round to the
    // whole entry, so the missing case is handled first.
    const auto id = bar == std::string::npos ? std::nullopt : lq::convert::integerOf(json(entry.substr(bar + 1)));
    if (!known || !id) throw Fault{code::kBadRequest, "meta_list items are kind_id", "参数错误"};
    if (call.ctx.store.integer("SELECT COUNT(*) FROM posts WHERE id = ? AND deleted = 0", {*id}) == 0)
      throw Fault{code::kNotFound, "no such post", "帖子不存在"};
    // The linear search keeps the first occurrence in its place, so "post_7,post_3,post_7" gives
    // 7, 3.
    if (std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(*id);
  }
  return ids;
}

// Appends the posts after the highest position in use: an empty album starts at 0, and one holding
// 0, 1 and 4 goes on at 5. The table has no unique key on album and post, so the count before each
// insert is what keeps a post from appearing twice. A post already there keeps its place and uses
// up no position.
void putPosts(Context& ctx, int64_t album, const std::vector<int64_t>& ids) {
  int64_t position =
      ctx.store.integer("SELECT COALESCE(MAX(position), -1) + 1 FROM collect_posts WHERE collect_id = ?", {album});
  for (int64_t id : ids)
    if (ctx.store.integer("SELECT COUNT(*) FROM collect_posts WHERE collect_id = ? AND post_id = ?", {album, id}) == 0)
      ctx.store.exec("INSERT INTO collect_posts (collect_id, post_id, position) VALUES (?, ?, ?)",
                     {album, id, position++});
}

// Leaves gaps in the positions, which is harmless because readers only sort by them. A post that
// isn't in the album deletes nothing and raises no fault.
void takePosts(Context& ctx, int64_t album, const std::vector<int64_t>& ids) {
  for (int64_t id : ids) ctx.store.exec("DELETE FROM collect_posts WHERE collect_id = ? AND post_id = ?", {album, id});
}

// A page of an album's posts, newest additions last, as content entries.
json collectList(Call& call) {
  const int64_t album = albumRow(call, "collect_id")["id"];
  const auto page = call.page(20);
  json list = json::array();
  for (const auto& row :
       call.ctx.store.rows("SELECT p.*, c.position FROM collect_posts c JOIN posts p ON p.id = c.post_id "
                           "WHERE c.collect_id = ? AND p.deleted = 0 ORDER BY c.position LIMIT ? OFFSET ?",
                           {album, page.size, page.offset()})) {
    // Since post is const, operator[] can't create a missing key, so rows::post has to supply each
    // field read with brackets here. The user's fields go through value() and become null when
    // absent.
    const json post = rows::post(call.ctx, row, call.userId);
    const json& user = post["user_info"];
    list.push_back({{"create_time", post["create_time"]},
                    {"meta_info",
                     {{"post_id", post["post_id"]},
                      {"post_type", post["post_type"]},
                      {"user_id", post["user_id"]},
                      {"post_content", post["post_content"]},
                      {"like_num", post["like_num"]},
                      {"place_id", post["place_id"]},
                      {"is_share_order", post["is_share_order"]},
                      {"image_id", post["post_image"]},
                      {"image_info", post["image_info"]},
                      {"user_info",
                       {{"user_id", user.value("user_id", json())},
                        {"user_name", user.value("user_name", json())},
                        {"user_nick", user.value("user_nick", json())},
                        {"user_image", user.value("user_image", json())},
                        {"signature", user.value("signature", json())}}}}}});
  }
  return ok(list);
}

// Needs no sign-in; the viewer, if there is one, only affects the follow state.
json oneCollect(Call& call) {
  return ok(rows::album(call.ctx, albumRow(call, "collect_id"), call.userId));
}

std::string title(Call& call) {
  const std::string t = call.text("title");
  // Measured with the text helper because size() counts bytes: 25 common Chinese characters take
  // 75 bytes in UTF-8.
  const auto length = kit::text::length(t);
  if (length > 25) throw Fault{code::kBadRequest, "a title has 1 to 25 characters", "收藏名称太长"};
  return t;
}

// The title is checked before the insert, so a refused one leaves no row behind. The returned id
// is what the other handlers expect as collect_id.
json createCollect(Call& call) {
  const std::string name = title(call);
  const int64_t id = call.ctx.store.insert(
      "INSERT INTO collects (user_id, collect_title, collect_detail, created) VALUES (?, ?, ?, ?)",
      {call.user(), name, call.textOr("detail", ""), call.ctx.now()});
  return ok({{"id", id}});
}

json updateCollect(Call& call) {
  const int64_t id = ownAlbum(call, "collect_id")["id"];
  const std::string name = title(call);
  // A form without "detail" stores an empty detail; the old one isn't kept.
  const std::string detail = call.form.count("detail") ? call.form.at("detail") : std::string();
  call.ctx.store.exec("UPDATE collects SET collect_title = ?, collect_detail = ? WHERE id = ?", {name, detail, id});
  return ok();
}

json deleteCollect(Call& call) {
  const int64_t id = ownAlbum(call, "collect_id")["id"];
  // The dependent rows and the album go in one transaction, so a failure can't leave posts or
  // follows pointing at an album that is gone. The posts themselves stay.
  call.ctx.store.transaction([&] {
    call.ctx.store.exec("DELETE FROM collect_posts WHERE collect_id = ?", {id});
    call.ctx.store.exec("DELETE FROM album_follows WHERE collect_id = ?", {id});
    call.ctx.store.exec("DELETE FROM collects WHERE id = ?", {id});
  });
  return ok();
}

// Adds posts to an album, or moves them there from "s_collect_id".
json addCollectMeta(Call& call) {
  const int64_t target = ownAlbum(call, "t_collect_id")["id"];
  // Without a source album the posts are only added (the source is the target itself).
  const int64_t source = call.has("s_collect_id") ? ownAlbum(call, "s_collect_id")["id"].get<int64_t>() : target;
  // Read before the transaction opens, so a bad item refuses the request with both albums
  // unchanged.
  const auto ids = metaPosts(call);
  call.ctx.store.transaction([&] {
    putPosts(call.ctx, target, ids);
    // When both are the same album, taking the posts out would undo the adding. In a real move, a
    // post the target already held still leaves the source.
    if (source != target) takePosts(call.ctx, source, ids);
  });
  return ok();
}

json deleteMetaCollect(Call& call) {
  const int64_t id = ownAlbum(call, "collect_id")["id"];
  const auto ids = metaPosts(call);
  call.ctx.store.transaction([&] { takePosts(call.ctx, id, ids); });
  return ok();
}

// Fills the tables from test data. Keys read with at() are required and throw when missing, while
// those read with value() have defaults. Ages are subtracted from ctx.epoch, so an album with age
// 3600 is created at epoch - 3600, and posts get positions 0, 1, 2 in their listed order.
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
  // Each follow is an array of user, album and age. A repeated pair hits the primary key and is
  // ignored, so the first one's time stays.
  for (const auto& f : data.value("album_follows", json::array()))
    ctx.store.exec("INSERT OR IGNORE INTO album_follows (user_id, collect_id, created) VALUES (?, ?, ?)",
                   {f.at(0).get<int64_t>(), f.at(1).get<int64_t>(), ctx.epoch - f.at(2).get<int64_t>()});
}

}  // namespace

// The part is built once, on the first call, and lives until the program ends, so the returned
// reference stays valid.
const Part& albumsPart() {
  static const Part part{
      "albums",
      "CREATE TABLE IF NOT EXISTS collects (id INTEGER PRIMARY KEY, user_id INTEGER, collect_title TEXT, "
      "collect_detail TEXT, created INTEGER);"
      "CREATE TABLE IF NOT EXISTS collect_posts (collect_id INTEGER, post_id INTEGER, position INTEGER);"
      "CREATE TABLE IF NOT EXISTS album_follows (user_id INTEGER, collect_id INTEGER, created INTEGER, "
      "PRIMARY KEY (user_id, collect_id))",
      seed, [](Context& ctx) {
        ctx.add("mapi/show_collects", Access::Anyone, showCollects);
        ctx.add("mapi/get_collect_list", Access::Anyone, collectList);
        ctx.add("mapi/get_one_collect", Access::Anyone, oneCollect);
        // The handlers from here on need a signed-in user, because they store or compare
        // call.user(); the three above work with an optional viewer.
        ctx.add("mapi/create_collect", Access::User, createCollect);
        ctx.add("mapi/update_collect", Access::User, updateCollect);
        ctx.add("mapi/delete_collect", Access::User, deleteCollect);
        ctx.add("mapi/add_collect_meta", Access::User, addCollectMeta);
        ctx.add("mapi/delete_meta_collect", Access::User, deleteMetaCollect);
      }};
  return part;
}

}  // namespace devservice
