// The picture feeds: hot, newest and popular lists, the follow feed, banners and channels.
#include <algorithm>

#include "devservice/Service.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

// Ranks posts by a like count taken for each post with a correlated subquery at query time. Equal
// counts fall back to created and then to the unique id, so ties keep a fixed order from one page
// of 12 to the next. The order text relies on rows::posts naming the posts table p.
json hot(Call& call) {
  return ok(rows::posts(call.ctx, "", {}, call.page(12), call.userId,
                        "(SELECT COUNT(*) FROM likes l WHERE l.post_id = p.id) DESC, p.created DESC, p.id DESC"));
}

// Passes no order text, so the sequence is whatever rows::posts uses by default.
json newest(Call& call) {
  return ok(rows::posts(call.ctx, "", {}, call.page(12), call.userId));
}

// The popular list has no page counter: "top" 1 asks for its head, every later request for
// another handful, drawn in turn from the whole list.
json lotto(Call& call) {
  Call::Page page;
  page.size = 12;
  if (call.integerOr("top", 0) != 1) {
    int64_t total = call.ctx.store.integer("SELECT COUNT(*) FROM posts WHERE deleted = 0");
    // Rounds up: 50 posts at 12 a page give (50 + 11) / 12 = 5 pages.
    int64_t pages = std::max<int64_t>(1, (total + page.size - 1) / page.size);
    // The clock picks the page, which moves on every 7 seconds, so requests close together get the
    // same handful. With 5 pages the index runs from 1 to 4, all of them full pages. The inner max
    // keeps the modulus from being zero when there is only one page.
    page.index = 1 + (call.ctx.now() / 7) % std::max<int64_t>(1, pages - 1);
  }
  return ok(rows::posts(call.ctx, "", {}, page, call.userId, "p.comment_total DESC, p.id DESC"));
}

// One entry of the follow feed.
json feedEntry(Context& ctx, const json& row, std::optional<int64_t> viewer) {
  json p = rows::post(ctx, row, viewer);
  json info = {{"id", p["id"]},
               {"post_id", p["post_id"]},
               {"post_type", p["post_type"]},
               {"create_time", p["create_time"]},
               {"like_num", p["like_num"]},
               {"comment_num", p["comment_num"]},
               {"place_id", 0},
               {"image_info", p["image_info"]},
               {"tagline", p["tagline"]},
               {"user_info", p["user_info"]}};
  // The type of post_content varies: an object with title and slide for a "plot", the plain
  // content for other posts.
  info["post_content"] =
      p["post_type"] == "plot" ? json{{"title", p["post_content"]}, {"slide", p["slide"]}} : p["post_content"];
  // Adding 1000000 and dropping the leading 1 pads the id part to six digits: id 42 gives 1000042,
  // then "000042". After created 1700000000 the stamp reads 1700000000000042, the same number as
  // the sort key in feeds, so a client can send it back as the cursor.
  return {{"feed_type", p["post_type"]},
          {"time_stamp", std::to_string(row["created"].get<int64_t>()) +
                             std::to_string(1000000 + row["id"].get<int64_t>() % 1000000).substr(1)},
          {"source_type", "user"},
          {"feed_info", info},
          {"source_info", p["user_info"]}};
}

// Lists posts of followed users only; the user's own appear only if follows holds such a row.
// Paging goes by the cursor instead of a page number, so posts added between requests don't shift
// the older entries.
json feeds(Call& call) {
  int64_t num = std::clamp<int64_t>(call.integerOr("num", 15), 1, 50);
  std::string stamp = call.textOr("time_stamp", "0");
  // Six characters or fewer can't hold a time plus six id digits. Such a stamp, like one that is
  // not a number, becomes 0 and means no cursor.
  int64_t cursor = stamp.size() > 6 ? lq::convert::integerFromText(stamp).value_or(0) : 0;
  std::string where = "p.user_id IN (SELECT target_id FROM follows WHERE user_id = ?)";
  std::vector<Store::Value> values = {call.user()};
  // The cursor is the creation time followed by six digits of the id.
  std::string key = "(p.created * 1000000 + p.id % 1000000)";
  int64_t needNews = call.integerOr("need_news", 1);
  std::string order = key + " DESC";
  // The comparison is strict, so the entry the cursor came from is not repeated. need_news 1 asks
  // for newer entries, any other value for older ones, and both come newest first.
  if (cursor > 0) {
    where += needNews == 1 ? " AND " + key + " > ?" : " AND " + key + " < ?";
    // Must follow the user id in values, since the placeholders are bound in the order they appear
    // in the where text.
    values.emplace_back(cursor);
  }
  Call::Page page;
  page.size = num;
  json list = json::array();
  for (const auto& p : rows::posts(call.ctx, where, values, page, call.userId, order)) {
    json row = call.ctx.store.row("SELECT * FROM posts WHERE id = ?", {p["id"].get<int64_t>()});
    list.push_back(feedEntry(call.ctx, row, call.userId));
  }
  return ok(list);
}

json banners(Call& call) {
  std::string type = call.textOr("banner_type", "banner");
  std::string channel = call.textOr("channel", "");
  auto page = call.page(5);
  json list = json::array();
  // Type "banner" is a catch-all: it also matches every type except slide and camera, such as the
  // seeded default link_1. An empty channel matches all channels. Type and channel are each bound
  // twice, once per placeholder.
  for (const auto& b : call.ctx.store.rows(
           "SELECT * FROM banners WHERE (banner_type = ? OR (? = 'banner' AND banner_type NOT IN ('slide', 'camera'))) "
           "AND (? = '' OR channel = ?) ORDER BY position, id LIMIT ? OFFSET ?",
           {type, type, channel, channel, page.size, page.offset()})) {
    json image = rows::image(call.ctx, b["picture"]);
    image.erase("file_id");
    // A missing jump_id becomes 0, so the numeric read below works and no post is looked up.
    json jump = b["jump_id"].is_number() ? b["jump_id"] : json(0);
    // The banners table has no time column, so every entry gets the same create_time, one day
    // before the context's epoch. The zero counts stay unless a linked post is found.
    json entry = {{"id", b["id"]},
                  {"banner_type", b["banner_type"]},
                  {"title", b["title"]},
                  {"detail", call.ctx.expand(b["detail"])},
                  {"create_time", Context::timeText(call.ctx.epoch - 86400)},
                  {"image_list", json::array({image})},
                  {"jump_id", jump},
                  {"channel", b["channel"]},
                  {"ext_info", {{"belike_num", 0}, {"comment_num", 0}}}};
    // A positive jump_id is taken as a post id. If that post exists, its author and its real like
    // and comment counts are added; otherwise the entry goes out without source_user_id.
    if (jump.get<int64_t>() > 0) {
      json post = call.ctx.store.row("SELECT user_id FROM posts WHERE id = ?", {jump.get<int64_t>()});
      if (post.is_object()) {
        entry["source_user_id"] = post["user_id"];
        entry["source_user_info"] = rows::userInfo(call.ctx, post["user_id"], call.userId);
        entry["ext_info"] = {{"belike_num", call.ctx.store.integer("SELECT COUNT(*) FROM likes WHERE post_id = ?",
                                                                   {jump.get<int64_t>()})},
                             {"comment_num", call.ctx.store.integer("SELECT comment_count FROM posts WHERE id = ?",
                                                                    {jump.get<int64_t>()})}};
      }
    }
    list.push_back(entry);
  }
  return ok(list);
}

json channels(Call& call) {
  json list = json::array();
  for (const auto& c : call.ctx.store.rows("SELECT * FROM channels ORDER BY position")) {
    json image = rows::image(call.ctx, c["picture"]);
    image.erase("file_id");
    list.push_back({{"channel", c["channel"]}, {"channel_title", c["channel_title"]}, {"image_info", image}});
  }
  return ok(list);
}

// Display order is the order in the data, numbered from 0 separately for banners and channels.
// These are plain inserts, so a repeated banner id or channel name would break the primary key.
void seed(Context& ctx, const json& data) {
  int64_t position = 0;
  for (const auto& b : data.value("banners", json::array()))
    ctx.store.exec(
        "INSERT INTO banners (id, channel, banner_type, title, detail, picture, jump_id, position) VALUES (?, ?, ?, ?, "
        "?, ?, ?, ?)",
        {b.at("id").get<int64_t>(), b.value("channel", ""), b.value("banner_type", "link_1"), b.value("title", ""),
         b.value("detail", ""), b.value("picture", ""), b.value("jump_id", int64_t{0}), position++});
  position = 0;
  for (const auto& c : data.value("channels", json::array()))
    ctx.store.exec("INSERT INTO channels (channel, channel_title, picture, position) VALUES (?, ?, ?, ?)",
                   {c.value("channel", ""), c.value("channel_title", ""), c.value("picture", ""), position++});
}

}  // namespace

const Part& feedsPart() {
  static const Part part{
      "feeds",
      "CREATE TABLE IF NOT EXISTS banners (id INTEGER PRIMARY KEY, channel TEXT, banner_type TEXT, title TEXT, "
      "detail TEXT, picture TEXT, jump_id INTEGER, position INTEGER);"
      "CREATE TABLE IF NOT EXISTS channels (channel TEXT PRIMARY KEY, channel_title TEXT, picture TEXT, "
      "position INTEGER)",
      seed, [](Context& ctx) {
        ctx.add("mapi/get_hot_post_list", Access::Anyone, hot);
        // Despite its path, this is served by newest and not by the like ranking of hot.
        ctx.add("mapi/get_hot_shows", Access::Anyone, newest);
        ctx.add("mapi/lotto", Access::Anyone, lotto);
        // The only path here that requires a user, as its query starts from that user's follows.
        ctx.add("mapi/get_feeds", Access::User, feeds);
        ctx.add("mapi/get_banners", Access::Anyone, banners);
        ctx.add("mapi/get_channels_image", Access::Anyone, channels);
      }};
  return part;
}

}  // namespace devservice
