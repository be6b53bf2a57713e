// People and messages: following users, albums and shops, blocks, the follow and fans lists, the
// posts a user liked, and the comments, likes and private messages a user received.
#include "devservice/Service.h"
#include "lq/Convert.h"

namespace devservice {

namespace rows {

// Adds 2 when the viewer follows the user and 1 when the user follows the viewer, so 3 is mutual
// and 0 is neither, or no viewer. With viewer 7 and user 9, a lone row (9, 7) in follows gives 1.
int64_t followType(Context& ctx, std::optional<int64_t> viewer, int64_t userId) {
  if (!viewer) return 0;
  auto follows = [&](int64_t a, int64_t b) {
    return ctx.store.integer("SELECT COUNT(*) FROM follows WHERE user_id = ? AND target_id = ?", {a, b}) > 0;
  };
  return (follows(*viewer, userId) ? 2 : 0) + (follows(userId, *viewer) ? 1 : 0);
}

}  // namespace rows

namespace {

// Handed to call.page by every paged list here, those that build their own query included.
constexpr int64_t kPageSize = 15;

// A user nested in a message entry; the login name under `nameKey`.
json person(Context& ctx, int64_t userId, const char* nameKey) {
  json u = ctx.store.row("SELECT user_name, user_nick, user_image, signature FROM users WHERE id = ?", {userId});
  // A user without a row becomes {} and not null, so the message that nests it stays in the list.
  if (!u.is_object()) return json::object();
  return {{"user_id", userId},
          {nameKey, u["user_name"]},
          {"user_nick", u["user_nick"]},
          {"user_image", u["user_image"]},
          {"signature", u["signature"]}};
}

// The picture is the one with the lowest position. The post is looked up by id alone, whatever its
// deleted flag, and the author's id goes under the key the caller picks: "post_user_id" for
// comments, "user_id" for likes.
json postInfo(Context& ctx, int64_t postId, const char* authorKey) {
  json p = ctx.store.row(
      "SELECT id, user_id, post_type, (SELECT picture_id FROM post_pictures pp WHERE pp.post_id = p.id "
      "ORDER BY position LIMIT 1) AS picture FROM posts p WHERE id = ?",
      {postId});
  if (!p.is_object()) return json::object();
  return {{"post_id", p["id"]}, {"post_image", p["picture"]}, {"post_type", p["post_type"]}, {authorKey, p["user_id"]}};
}

// A person of the follow and fans lists.
json personEntry(Context& ctx, int64_t userId, std::optional<int64_t> viewer) {
  json u = rows::userInfo(ctx, userId, viewer);
  // A null entry tells page() to leave this person out of the list.
  if (u.empty()) return json();
  return {{"fid", userId},
          {"follow_type", u["follow_type"]},
          {"type", "user"},
          {"fans_num", u["fans_num"]},
          {"post_num", u["post_num"]},
          {"likes_num", ctx.store.integer("SELECT COUNT(*) FROM likes WHERE user_id = ?", {userId})},
          {"info",
           {{"user_id", userId},
            {"user_name", u["user_name"]},
            {"user_nick", u["user_nick"]},
            {"user_image", u["user_image"]},
            {"user_type", u["user_type"]},
            {"signature", u["signature"]}}}};
}

// Gives null for a shop without a row, which page() then skips. Unlike personEntry it takes no
// viewer, as nothing in the entry depends on who asks.
json shopEntry(Context& ctx, int64_t storeId) {
  json s = ctx.store.row("SELECT * FROM stores WHERE id = ?", {storeId});
  if (!s.is_object()) return json();
  // The first picture of each of the shop's two newest posts that are not deleted.
  json pictures = ctx.store.rows(
      "SELECT (SELECT picture_id FROM post_pictures pp WHERE pp.post_id = p.id ORDER BY position LIMIT 1) AS picture "
      "FROM posts p WHERE store_id = ? AND deleted = 0 ORDER BY created DESC LIMIT 2",
      {storeId});
  // A shop with fewer than two posts gets "" in the slots left over: with one post, post_image_id1
  // comes from that post and post_image_id2 is "".
  auto picture = [&](size_t i) { return i < pictures.size() ? pictures[i]["picture"] : json(""); };
  // Worked out from the id and not read from the row: shops 1, 4 and 7 get 1, shops 2, 3 and 5 get
  // 0. The same value goes out twice, in the info and in its extinfo.
  const int64_t star = storeId % 3 == 1 ? 1 : 0;
  // Several fields are fixed values, and the first phone is made from the id: shop 42 gets
  // "021-61000042". COALESCE turns the sum over a shop without goods from NULL into 0.
  return {{"post_num", ctx.store.integer("SELECT COUNT(*) FROM posts WHERE store_id = ? AND deleted = 0", {storeId})},
          // The bookings of the shop, as the shop lists count them.
          {"subscribe_num",
           ctx.store.integer("SELECT COALESCE(SUM(sales_num), 0) FROM goods WHERE store_id = ?", {storeId})},
          {"info",
           {{"id", storeId},
            {"store_name", s["store_name"]},
            {"store_address", s["address"]},
            {"store_city", s["city"]},
            {"store_area", lq::convert::describe(s["province"]) + "-" + lq::convert::describe(s["city"])},
            {"store_latitude", millionths(s["latitude"])},
            {"store_longitude", millionths(s["longitude"])},
            {"store_phone_first", "021-6" + std::to_string(1000000 + storeId)},
            {"store_phone_second", ""},
            {"store_logo", s["picture"]},
            {"post_image_id1", picture(0)},
            {"post_image_id2", picture(1)},
            {"distance", "0"},
            {"like_num", 0},
            {"place_id", 0},
            {"store_audit", 1},
            {"store_type", s["store_type"]},
            {"store_verify", 1},
            {"is_red", 0},
            {"is_coupons", 0},
            {"is_subscribe", 1},
            {"star_ac", star},
            {"extinfo", {{"star_ac", star}}}}}};
}

// One page of rows of `sql` (bound to `id`, with LIMIT and OFFSET), each turned into an entry.
template <class Entry>
json page(Call& call, const std::string& sql, int64_t id, Entry entry) {
  // The SQL passed in must hold exactly one placeholder, for `id`, and end where a LIMIT may
  // follow. Its ORDER BY should settle ties on `created` with a second column, or rows of the same
  // time could move between pages.
  const auto p = call.page(kPageSize);
  json list = json::array();
  for (const auto& row : call.ctx.store.rows(sql + " LIMIT ? OFFSET ?", {id, p.size, p.offset()})) {
    json e = entry(row);
    // Null entries are dropped after LIMIT was applied, so a page can come back short, or even
    // empty, while later pages still have rows.
    if (!e.is_null()) list.push_back(std::move(e));
  }
  return ok(list);
}

// "host_id" says whose follows are listed, while call.userId is only the viewer for whom the
// entries are worked out; the two may differ.
json followList(Call& call) {
  const int64_t host = call.integer("host_id");
  const std::string kind = call.textOr("list_type", "user");
  Context& ctx = call.ctx;
  if (kind == "user")
    return page(call, "SELECT target_id AS id FROM follows WHERE user_id = ? ORDER BY created DESC, target_id", host,
                [&](const json& r) { return personEntry(ctx, r["id"], call.userId); });
  // The inner join leaves out follows whose album has no row. The time of the follow is selected
  // as `followed`, so it does not pass for a column of the album.
  if (kind == "collect")
    return page(call,
                "SELECT c.* , f.created AS followed FROM album_follows f JOIN collects c ON c.id = f.collect_id "
                "WHERE f.user_id = ? ORDER BY f.created DESC, c.id",
                host, [&](const json& r) {
                  // The follower count goes out twice, beside the info and inside it.
                  json album = rows::album(ctx, r, call.userId);
                  return json{{"fans_num", album["fans_num"]}, {"info", album}};
                });
  if (kind == "store")
    return page(call, "SELECT store_id AS id FROM store_follows WHERE user_id = ? ORDER BY created DESC, store_id",
                host, [&](const json& r) { return shopEntry(ctx, r["id"]); });
  // Reached by any other kind, before a query was run.
  throw Fault{code::kBadRequest, "list_type must be user, collect or store", "参数错误"};
}

// The followers of a shop ("host_id" "store_<id>"), the newest first.
json storeFans(Call& call, int64_t storeId) {
  Context& ctx = call.ctx;
  return page(call, "SELECT user_id AS id FROM store_follows WHERE store_id = ? ORDER BY created DESC, user_id",
              storeId, [&](const json& r) { return personEntry(ctx, r["id"], call.userId); });
}

// "host_id" comes in two forms: "store_12" lists the followers of shop 12, and anything without
// that prefix is read as a user's number.
json fansList(Call& call) {
  Context& ctx = call.ctx;
  const std::string host = call.textOr("host_id", "");
  // rfind with position 0 can only match at the start, so this is a prefix test; the 6 below is
  // the length of "store_".
  if (host.rfind("store_", 0) == 0) {
    const auto id = lq::convert::integerFromText(host.substr(6));
    // A bad number after the prefix ends here and does not fall through to the user list.
    if (!id) throw Fault{code::kBadRequest, "host_id store_ takes a shop's number", "参数错误"};
    return storeFans(call, *id);
  }
  return page(call, "SELECT user_id AS id FROM follows WHERE target_id = ? ORDER BY created DESC, user_id",
              call.integer("host_id"), [&](const json& r) { return personEntry(ctx, r["id"], call.userId); });
}

// Hands rows::posts a condition with one placeholder, bound to the user whose likes are listed;
// call.userId is passed apart from it, as the viewer.
json likedPosts(Call& call) {
  return ok(rows::posts(call.ctx, "p.id IN (SELECT post_id FROM likes WHERE user_id = ?)", {call.integer("user_id")},
                        call.page(kPageSize), call.userId));
}

// The target of a follow or a block: its kind ("user", "collect", "store") and id.
std::pair<std::string, int64_t> target(const std::string& text) {
  // No kind is the beginning of another, so at most one prefix matches: "user_7" gives {"user",
  // 7}. A known prefix without a readable number runs through the remaining kinds and ends in the
  // Fault below.
  for (const char* kind : {"user", "collect", "store"}) {
    const std::string prefix = std::string(kind) + "_";
    if (text.rfind(prefix, 0) == 0) {
      // Tests whether a number was read, not its value, so zero gets through and callers must
      // check the range or the row themselves.
      if (auto id = lq::convert::integerFromText(text.substr(prefix.size()))) return {kind, *id};
    }
  }
  throw Fault{code::kBadRequest, "the target is user_, collect_ or store_ and a number", "参数错误"};
}

// Follows or unfollows a user, an album or a shop; the answer carries the target's follower count.
json follow(Call& call) {
  const auto [kind, id] = target(call.text("target"));
  const std::string method = call.text("method");
  if (method != "follow" && method != "unfollow")
    throw Fault{code::kBadRequest, "method must be follow or unfollow", "参数错误"};
  const bool on = method == "follow";
  const int64_t me = call.user();
  Context& ctx = call.ctx;
  // SQL placeholders cannot stand for table or column names, so these are joined into the text,
  // and they come only from the literals below. Values from the request are still bound.
  struct Table {
    const char *name, *column, *owner;
  };
  // target() returns just three kinds, so the last branch means "store". A new kind there needs a
  // branch here too.
  const Table t = kind == "user"      ? Table{"follows", "target_id", "users"}
                  : kind == "collect" ? Table{"album_follows", "collect_id", "collects"}
                                      : Table{"store_follows", "store_id", "stores"};
  // Runs for unfollow as well: a target that no longer has a row is answered with kNotFound and
  // its follow row stays.
  if (!ctx.store.row(std::string("SELECT id FROM ") + t.owner + " WHERE id = ?", {id}).is_object())
    throw Fault{code::kNotFound, "no " + kind + " " + std::to_string(id), "关注的对象不存在"};
  // The kind must be tested too, since an album or a shop may have the same number as the user.
  if (kind == "user" && id == me) throw Fault{code::kBadRequest, "one cannot follow oneself", "不能关注自己"};
  // Both ways may be repeated. A second follow of a shop hits the table's primary key and is
  // ignored, so the first `created`, which orders the lists, is kept; an unfollow without a row
  // deletes nothing.
  if (on)
    ctx.store.exec(
        std::string("INSERT OR IGNORE INTO ") + t.name + " (user_id, " + t.column + ", created) VALUES (?, ?, ?)",
        {me, id, ctx.now()});
  else
    ctx.store.exec(std::string("DELETE FROM ") + t.name + " WHERE user_id = ? AND " + t.column + " = ?", {me, id});
  // Counted after the write, so the number already includes this change.
  return ok({{"fans_num",
              ctx.store.integer(std::string("SELECT COUNT(*) FROM ") + t.name + " WHERE " + t.column + " = ?", {id})}});
}

json block(Call& call) {
  const std::string text = call.text("target_id");
  // Called to check the form and get the number; the row keeps the text as it was sent, so a block
  // on user 9 is stored as "user_9".
  const auto [kind, id] = target(text);
  (void)kind;
  // Only the sign is checked: unlike follow(), a block does not look whether the target exists.
  if (id <= 0) throw Fault{code::kBadRequest, "no target", "参数错误"};
  // The key is the user and the target, so blocking again replaces the row and renews its time.
  call.ctx.store.exec("INSERT OR REPLACE INTO blocks (user_id, target, created) VALUES (?, ?, ?)",
                      {call.user(), text, call.ctx.now()});
  return ok();
}

// The signed-in user, who must be the "user_id" the request names.
int64_t self(Call& call, const char* key = "user_id") {
  // Callers go on with this id, which comes from the session's user; the one in the request is
  // only compared with it. The send calls name it "from_user_id", hence `key`.
  const int64_t me = call.user();
  if (call.integer(key) != me)
    throw Fault{code::kBadRequest, std::string(key) + " is not the signed-in user", "参数错误"};
  return me;
}

// What the user received: comments and replies of others on her posts and comments, likes of others
// on her posts, private messages to her; each since a time.
const char* const kReceivedComments =
    "FROM comments c WHERE c.discuss_user_id = ? AND c.user_id != c.discuss_user_id AND c.deleted = 0";
// Both fragments start at FROM and end inside a WHERE with one placeholder. The lists put columns
// before and ORDER BY after, and checkNewMessages puts COUNT(*) before and " AND ... > ?" after,
// so count and list share one filter. The aliases c and l are used by those callers and must stay.
const char* const kReceivedLikes =
    "FROM likes l JOIN posts p ON p.id = l.post_id WHERE p.user_id = ? AND "
    "l.user_id != p.user_id AND p.deleted = 0";

// `kind` must be one of the words markRead stores: "comment", "like" or "private_msg".
int64_t readMark(Context& ctx, int64_t user, const char* kind) {
  return ctx.store.integer("SELECT at FROM message_reads WHERE user_id = ? AND kind = ?", {user, std::string(kind)});
}

json receivedComments(Call& call) {
  const int64_t me = self(call);
  Context& ctx = call.ctx;
  // The person's login name goes out under "suer_name" here and in privateMessages, but under
  // "user_name" in receivedLikes.
  return page(call, std::string("SELECT c.* ") + kReceivedComments + " ORDER BY c.created DESC, c.id DESC", me,
              [&](const json& c) {
                // `images` is a comma-separated list of which the first is sent: "a1,b2" gives
                // "a1". Without a comma find returns npos and substr keeps the whole text; a value
                // that is no string counts as "".
                const std::string images = c["images"].is_string() ? c["images"].get<std::string>() : "";
                return json{{"from_user_info", person(ctx, c["user_id"], "suer_name")},
                            {"to_user_info", person(ctx, me, "suer_name")},
                            {"post_info", postInfo(ctx, c["post_id"], "post_user_id")},
                            {"imid", images.substr(0, images.find(','))},
                            {"cid", c["id"]},
                            {"cnt", c["content"]},
                            {"type", std::to_string(c["comment_type"].get<int64_t>())},
                            {"ct", c["created"]}};
              });
}

// Only the user who liked is sent, since the receiver is the one asking.
json receivedLikes(Call& call) {
  const int64_t me = self(call);
  Context& ctx = call.ctx;
  return page(call, std::string("SELECT l.* ") + kReceivedLikes + " ORDER BY l.created DESC, l.post_id DESC", me,
              [&](const json& l) {
                return json{{"user_info", person(ctx, l["user_id"], "user_name")},
                            {"post_info", postInfo(ctx, l["post_id"], "user_id")},
                            {"ct", l["created"]}};
              });
}

// Builds its page by hand because the user's id is bound twice, and page() binds it once. The list
// holds messages sent as well as received, while checkNewMessages counts only the received ones.
json privateMessages(Call& call) {
  const int64_t me = self(call);
  Context& ctx = call.ctx;
  const auto p = call.page(kPageSize);
  json list = json::array();
  for (const auto& m : ctx.store.rows("SELECT * FROM private_messages WHERE to_id = ? OR from_id = ? "
                                      "ORDER BY created DESC, id DESC LIMIT ? OFFSET ?",
                                      {me, me, p.size, p.offset()}))
    list.push_back({{"from_user_info", person(ctx, m["from_id"], "suer_name")},
                    {"to_user_info", person(ctx, m["to_id"], "suer_name")},
                    {"msg", m["msg"]},
                    {"ct", m["created"]}});
  return ok(list);
}

json checkNewMessages(Call& call) {
  const int64_t me = self(call);
  Context& ctx = call.ctx;
  // `from` must end in a WHERE whose one placeholder is the user; the read mark fills the second.
  // The comparison is strict: with a mark of 100, items created at 90, 100 and 130 count as 1.
  auto since = [&](const char* from, const char* column, const char* kind) {
    return ctx.store.integer(std::string("SELECT COUNT(*) ") + from + " AND " + column + " > ?",
                             {me, readMark(ctx, me, kind)});
  };
  // The values are counts and not flags: three unread comments give a com_status of 3.
  return ok({{"com_status", since(kReceivedComments, "c.created", "comment")},
             {"like_status", since(kReceivedLikes, "l.created", "like")},
             {"msg_status", since("FROM private_messages WHERE to_id = ?", "created", "private_msg")}});
}

json markRead(Call& call) {
  const int64_t me = self(call);
  const std::string type = call.text("type");
  // Keeps the stored kinds to those checkNewMessages looks up.
  if (type != "comment" && type != "like" && type != "private_msg")
    throw Fault{code::kBadRequest, "type must be comment, like or private_msg", "参数错误"};
  // One row per user and kind, replaced each time. The mark is the present moment, so everything
  // created up to it counts as read, whether or not a list was fetched.
  call.ctx.store.exec("INSERT OR REPLACE INTO message_reads (user_id, kind, at) VALUES (?, ?, ?)",
                      {me, type, call.ctx.now()});
  return ok();
}

json sendPrivateMessage(Call& call) {
  const int64_t me = self(call, "from_user_id");
  const int64_t to = call.integer("to_user_id");
  const std::string msg = call.text("msg");
  // Checked before the insert, so no message is stored for a user without a row.
  if (!call.ctx.store.row("SELECT id FROM users WHERE id = ?", {to}).is_object())
    throw Fault{code::kNotFound, "no user " + std::to_string(to), "用户不存在"};
  const int64_t id = call.ctx.store.insert(
      "INSERT INTO private_messages (from_id, to_id, msg, created) VALUES (?, ?, ?, ?)", {me, to, msg, call.ctx.now()});
  return ok({{"id", id}});
}

// A reply to a comment, by the signed-in user.
json sendComment(Call& call) {
  const int64_t me = self(call, "from_user_id");
  const int64_t postId = call.integer("post_id");
  const int64_t replied = call.integer("comment_id");
  Context& ctx = call.ctx;
  // The comment must belong to the post named and not be deleted; otherwise a reply could join a
  // thread of another post.
  json c = ctx.store.row("SELECT user_id, main_comment_id FROM comments WHERE id = ? AND post_id = ? AND deleted = 0",
                         {replied, postId});
  if (!c.is_object()) throw Fault{code::kNotFound, "no comment " + std::to_string(replied), "评论不存在"};
  // The reply points at the comment answered and its author, but takes over that comment's
  // main_comment_id, so the thread stays flat: answering comment 8, whose main comment is 5,
  // stores 8 and 5. The author set in discuss_user_id is what makes the reply show up in that
  // person's receivedComments.
  const int64_t id = ctx.store.insert(
      "INSERT INTO comments (post_id, user_id, discuss_comment_id, discuss_user_id, main_comment_id, comment_type, "
      "position, content, images, created) VALUES (?, ?, ?, ?, ?, 2, 0, ?, '', ?)",
      {postId, me, replied, c["user_id"].get<int64_t>(), c["main_comment_id"].get<int64_t>(),
       call.text("comment_content"), ctx.now()});
  return ok({{"comment_id", id}});
}

// Sample data gives ages and not times: an age of 3600 is stored as ctx.epoch - 3600. A section
// that is absent is skipped, but an entry lacking a required value makes at() throw. Each
// store_follows entry is an array of user, shop and age.
void seed(Context& ctx, const json& data) {
  for (const auto& f : data.value("store_follows", json::array()))
    ctx.store.exec("INSERT OR IGNORE INTO store_follows (user_id, store_id, created) VALUES (?, ?, ?)",
                   {f.at(0).get<int64_t>(), f.at(1).get<int64_t>(), ctx.epoch - f.at(2).get<int64_t>()});
  // "from" and "to" are required; a missing "msg" becomes "" and a missing "age" 0.
  for (const auto& m : data.value("private_messages", json::array()))
    ctx.store.exec("INSERT INTO private_messages (from_id, to_id, msg, created) VALUES (?, ?, ?, ?)",
                   {m.at("from").get<int64_t>(), m.at("to").get<int64_t>(), m.value("msg", ""),
                    ctx.epoch - m.value("age", int64_t{0})});
  // Each entry is an array of user, kind and age, the kind being a word that readMark is asked
  // for.
  for (const auto& r : data.value("message_reads", json::array()))
    ctx.store.exec("INSERT OR REPLACE INTO message_reads (user_id, kind, at) VALUES (?, ?, ?)",
                   {r.at(0).get<int64_t>(), r.at(1).get<std::string>(), ctx.epoch - r.at(2).get<int64_t>()});
}

}  // namespace

const Part& peoplePart() {
  // Built once, on the first call, and then shared by reference. The primary keys in the schema
  // are what the OR IGNORE and OR REPLACE statements above rely on: without them repeated follows,
  // blocks and read marks would pile up as extra rows.
  static const Part part{
      "people",
      "CREATE TABLE IF NOT EXISTS store_follows (user_id INTEGER, store_id INTEGER, created INTEGER, "
      "PRIMARY KEY (user_id, store_id));"
      "CREATE TABLE IF NOT EXISTS blocks (user_id INTEGER, target TEXT, created INTEGER, PRIMARY KEY (user_id, "
      "target));"
      "CREATE TABLE IF NOT EXISTS private_messages (id INTEGER PRIMARY KEY, from_id INTEGER, to_id INTEGER, msg TEXT, "
      "created INTEGER);"
      "CREATE TABLE IF NOT EXISTS message_reads (user_id INTEGER, kind TEXT, at INTEGER, PRIMARY KEY (user_id, kind))",
      seed, [](Context& ctx) {
        // The handlers added with Access::User take the user from call.user(), directly or through
        // self(). Those with Access::Anyone use only the optional call.userId, so they also answer
        // when nobody is signed in.
        ctx.add("mapi/follow", Access::User, follow);
        ctx.add("mapi/block", Access::User, block);
        ctx.add("mapi/get_follow_list", Access::Anyone, followList);
        ctx.add("mapi/get_fans_list", Access::Anyone, fansList);
        ctx.add("mapi/get_user_like_list", Access::Anyone, likedPosts);
        ctx.add("mapi/check_new_msg", Access::User, checkNewMessages);
        ctx.add("mapi/update_msg", Access::User, markRead);
        ctx.add("mapi/pull_comment", Access::User, receivedComments);
        ctx.add("mapi/pull_like_relation", Access::User, receivedLikes);
        ctx.add("mapi/pull_private_msg", Access::User, privateMessages);
        ctx.add("mapi/send_private_msg", Access::User, sendPrivateMessage);
        ctx.add("mapi/send_comment", Access::User, sendComment);
      }};
  return part;
}

}  // namespace devservice
