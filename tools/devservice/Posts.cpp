// Posts and what hangs on them: details, pictures, tags, comments, likes, reports,
// topics, and post creation, update and deletion.
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "devservice/Service.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

// The order by position matters: postCard takes the first id as the post's cover picture and lists
// the rest in this order.
std::vector<std::string> pictureIds(Context& ctx, int64_t postId) {
  std::vector<std::string> ids;
  for (const auto& r :
       ctx.store.rows("SELECT picture_id FROM post_pictures WHERE post_id = ? ORDER BY position", {postId}))
    ids.push_back(r["picture_id"]);
  return ids;
}

// The tags become the keys of an object, with 1 as a filler value, so a tag stored twice for a
// post shows once. A post with no tags gives an empty object, not null.
json tagline(Context& ctx, int64_t postId) {
  json line = json::object();
  for (const auto& r : ctx.store.rows("SELECT tag FROM post_tags WHERE post_id = ? ORDER BY rowid", {postId}))
    line[r["tag"].get<std::string>()] = 1;
  return line;
}

// A post without a store has a null store_id, and its store may have no row; both give an empty
// object, so the card's "store_info" is an object in either case.
json storeInfo(Context& ctx, const json& storeId) {
  if (!storeId.is_number()) return json::object();
  json s = ctx.store.row("SELECT id, store_name, store_type FROM stores WHERE id = ?", {storeId.get<int64_t>()});
  if (!s.is_object()) return json::object();
  s["store_audit"] = 1;
  return s;
}

// The gate for requests that name a post: a missing post and one marked deleted are refused alike.
// Some callers, such as comments and like, drop the result and call it just for the throw.
json postRow(Context& ctx, int64_t postId) {
  json row = ctx.store.row("SELECT * FROM posts p WHERE id = ? AND deleted = 0", {postId});
  if (!row.is_object()) throw Fault{code::kNotFound, "no post " + std::to_string(postId), "帖子不存在或已被删除"};
  return row;
}

// The query must return one number and hold exactly one placeholder, which is bound to id.
int64_t count(Context& ctx, const char* sql, int64_t id) {
  return ctx.store.integer(sql, {id});
}

}  // namespace

namespace rows {

// The viewer affects nothing but "follow_type". An unknown user gives an empty object rather than
// a throw, so a card or comment whose author has no row can still be built.
json userInfo(Context& ctx, int64_t userId, std::optional<int64_t> viewer) {
  json u = ctx.store.row(
      "SELECT id, user_name, user_nick, user_image, cover, signature, sex, user_type, verify_status, city FROM users "
      "WHERE id = ?",
      {userId});
  if (!u.is_object()) return json::object();
  // A null verify_status goes out as 0; the other columns go out as stored, nulls included.
  json info = {{"user_id", userId},
               {"user_name", u["user_name"]},
               {"user_nick", u["user_nick"]},
               {"user_image", u["user_image"]},
               {"cover", u["cover"]},
               {"signature", u["signature"]},
               {"sex", u["sex"]},
               {"user_type", u["user_type"]},
               {"verify_status", u["verify_status"].is_null() ? json(0) : u["verify_status"]},
               {"city", u["city"]}};
  // With the row above and the follow type below, the four counts make this a costly call, which
  // is why pageCounts and comments keep one result per user while they build a page.
  info["fans_num"] = count(ctx, "SELECT COUNT(*) FROM follows WHERE target_id = ?", userId);
  info["following"] = count(ctx, "SELECT COUNT(*) FROM follows WHERE user_id = ?", userId);
  info["post_num"] = count(ctx, "SELECT COUNT(*) FROM posts WHERE user_id = ? AND deleted = 0", userId);
  info["be_liked_num"] =
      count(ctx, "SELECT COUNT(*) FROM likes l JOIN posts p ON p.id = l.post_id WHERE p.user_id = ?", userId);
  info["beliked_num"] = info["be_liked_num"];
  info["follow_type"] = followType(ctx, viewer, userId);
  return info;
}

}  // namespace rows

namespace {

// What a page of cards counts, fetched for the whole page in a few queries: likes, comments,
// the viewer's likes, and each author's card.
struct PageCounts {
  // A post without likes has no entry in likes, and postCard reads a missing entry as 0.
  std::map<int64_t, int64_t> likes, comments;
  // Posts of the page that the viewer likes; it stays empty when nobody is logged in.
  std::set<int64_t> liked;
  std::map<int64_t, json> authors;
};

// "?, ?, ?" for n values.
std::string placeholders(size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += i ? ", ?" : "?";
  return out;
}

// The posts must be full rows, with id and user_id. postCard later looks up each row's author in
// the result, so the same rows must be used for both.
PageCounts pageCounts(Context& ctx, const json& posts, std::optional<int64_t> viewer) {
  PageCounts counts;
  std::vector<Store::Value> ids;
  // The ids travel as bound values; just the question marks for them are put into the SQL text.
  for (const auto& p : posts) ids.emplace_back(p["id"].get<int64_t>());
  // An empty page ends here, before an IN list without values is built.
  if (ids.empty()) return counts;
  const std::string in = "(" + placeholders(ids.size()) + ")";
  // GROUP BY returns a row just for posts with at least one like, so the others stay out of the
  // map.
  for (const auto& r :
       ctx.store.rows("SELECT post_id, COUNT(*) AS n FROM likes WHERE post_id IN " + in + " GROUP BY post_id", ids))
    counts.likes[r["post_id"]] = r["n"];
  for (const auto& r : ctx.store.rows("SELECT id, comment_count FROM posts WHERE id IN " + in, ids))
    counts.comments[r["id"]] = r["comment_count"];
  if (viewer) {
    // The viewer goes last because the user_id placeholder follows the IN list. For posts 4 and 9
    // and viewer 7 the query reads "IN (?, ?) AND user_id = ?" and is bound to 4, 9, 7.
    std::vector<Store::Value> values = ids;
    values.emplace_back(*viewer);
    for (const auto& r :
         ctx.store.rows("SELECT post_id FROM likes WHERE post_id IN " + in + " AND user_id = ?", values))
      counts.liked.insert(r["post_id"].get<int64_t>());
  }
  for (const auto& p : posts) {
    int64_t author = p["user_id"];
    // An author is read at the first of their posts and found in the map for the rest, so a page
    // of ten posts by one person costs one userInfo call.
    if (!counts.authors.count(author)) counts.authors[author] = rows::userInfo(ctx, author, viewer);
  }
  return counts;
}

// Declared ahead because rows::post, which comes next, calls it before its definition.
json postCard(Context& ctx, const json& row, std::optional<int64_t> viewer, const PageCounts* counts);

}  // namespace

namespace rows {

// For a single post: the null counts make postCard run its own queries for likes, comments and the
// author.
json post(Context& ctx, const json& row, std::optional<int64_t> viewer) {
  return postCard(ctx, row, viewer, nullptr);
}

}  // namespace rows

namespace {

// Builds the card in one of two ways. With counts, the likes, comments, viewer's like and author
// come from the page's maps; without, each is queried for this post. Pictures, tags and store are
// read per post in both cases. Counts must come from pageCounts over a page that holds this row.
json postCard(Context& ctx, const json& row, std::optional<int64_t> viewer, const PageCounts* counts) {
  using rows::image;
  using rows::userInfo;
  int64_t id = row["id"];
  auto pictures = pictureIds(ctx, id);
  json images = json::array();
  json slide = json::array();
  // Each picture gives two entries in the same order: a full one for "image_list" and a short one
  // for "slide", which detail also reuses for a "plot".
  for (const auto& p : pictures) {
    json size = image(ctx, p);
    images.push_back({{"file_id", p},
                      {"imageid", p},
                      {"width", size["width"]},
                      {"height", size["height"]},
                      {"type", "image/jpeg"},
                      {"meta_id", p}});
    slide.push_back({{"file_id", p}, {"width", size["width"]}, {"height", size["height"]}});
  }
  // A post without pictures still gets an "image_info" of the usual shape, with an empty id and
  // zero sizes.
  json first = pictures.empty() ? json{{"imageid", ""}, {"width", 0}, {"height", 0}} : image(ctx, pictures[0]);
  // The cover is named by "imageid" here. The placeholder has no "file_id", and erasing an absent
  // key does nothing.
  first.erase("file_id");
  // Reads a number from the page's map, where a missing post means 0, or runs the query when there
  // are no page counts.
  auto counted = [&](const std::map<int64_t, int64_t>& m, const char* sql) {
    if (!counts) return count(ctx, sql, id);
    auto it = m.find(id);
    return it == m.end() ? int64_t{0} : it->second;
  };
  // The empty map merely fills the parameter when there are no page counts; counted then goes
  // straight to the query and does not look at it.
  int64_t likes =
      counted(counts ? counts->likes : std::map<int64_t, int64_t>{}, "SELECT COUNT(*) FROM likes WHERE post_id = ?");
  // The comment number is read from a column of posts, not counted here, because the triggers set
  // up in postsPart keep it current.
  int64_t comments =
      counted(counts ? counts->comments : std::map<int64_t, int64_t>{}, "SELECT comment_count FROM posts WHERE id = ?");
  // Without a viewer the second branch is false before any query runs, as && stops at the empty
  // optional.
  bool liked = counts ? counts->liked.count(id) != 0
                      : viewer && ctx.store.integer("SELECT COUNT(*) FROM likes WHERE post_id = ? AND user_id = ?",
                                                    {id, *viewer}) > 0;
  json tags = tagline(ctx, id);
  json themes = json::array();
  // The names on a post are free text, so a tag need not have a row in tags; one without a row
  // goes out with theme_id 0.
  for (const auto& [name, v] : tags.items()) {
    json t = ctx.store.row("SELECT id FROM tags WHERE tag_name = ?", {name});
    themes.push_back({{"theme_id", t.is_object() ? t["id"] : json(0)}, {"theme_name", name}});
  }
  // The post's text goes out under both "post_content" and "title"; detail may replace the first
  // afterwards. On a page the author is fetched with at(), which throws for a user_id that
  // pageCounts did not see.
  json out = {
      {"id", id},
      {"post_id", id},
      {"post_type", row["post_type"]},
      {"post_content", row["content"]},
      {"title", row["content"]},
      {"post_image", pictures.empty() ? "" : pictures[0]},
      {"create_time", Context::timeText(row["created"])},
      {"like_num", likes},
      {"comment_num", comments},
      {"collect_num", 0},
      {"isLiked", liked ? 1 : 0},
      {"has_collected", false},
      {"user_id", row["user_id"]},
      {"place_id", 0},
      {"price", row["price"].is_null() ? json(0) : row["price"]},
      {"is_share_order", false},
      {"image_info", first},
      {"image_list", images},
      {"slide", slide},
      {"tagline", tags},
      {"theme_info", {{"themes", themes}}},
      {"user_info", counts ? counts->authors.at(row["user_id"].get<int64_t>()) : userInfo(ctx, row["user_id"], viewer)},
      {"store_info", storeInfo(ctx, row["store_id"])}};
  // The key is left out, not sent as null, for a post without a topic.
  if (row["topic_id"].is_number()) out["topic_id"] = row["topic_id"];
  return out;
}

}  // namespace

namespace rows {

// Lists a page of posts that are not deleted, as cards. The where and order texts are pasted into
// the SQL, so they must be fixed text from the code; anything a request supplies belongs in
// values. The query has to name the table by its alias p.
json posts(Context& ctx, const std::string& where, const std::vector<Store::Value>& values, const Call::Page& page,
           std::optional<int64_t> viewer, const std::string& order) {
  // The bound values must follow the order of the placeholders: those of where first, then the
  // page size for LIMIT and the offset for OFFSET.
  std::vector<Store::Value> bound = values;
  bound.emplace_back(page.size);
  bound.emplace_back(page.offset());
  json list = json::array();
  // The brackets around where keep an OR inside it from reaching past the deleted = 0 test.
  json found = ctx.store.rows("SELECT p.* FROM posts p WHERE p.deleted = 0" +
                                  (where.empty() ? std::string() : " AND (" + where + ")") + " ORDER BY " + order +
                                  " LIMIT ? OFFSET ?",
                              bound);
  // Counted once for the whole page before the cards are built, so likes, comments and authors are
  // not queried again for each card.
  const PageCounts counts = pageCounts(ctx, found, viewer);
  for (const auto& row : found) list.push_back(postCard(ctx, row, viewer, &counts));
  return list;
}

}  // namespace rows

namespace {

// The detail form: a one-picture "post" carries its text and picture at the top level; a
// "plot" carries an object with its title and its pictures under "slide".
json detail(Call& call) {
  json row = postRow(call.ctx, call.integer("post_id"));
  json p = rows::post(call.ctx, row, call.userId);
  // The card holds the plain text under "post_content", and this step swaps it by type. A "post"
  // keeps the text, as does a tutorial for which no article is found.
  if (p["post_type"] == "plot") {
    p["post_content"] = {{"title", row["content"]}, {"slide", p["slide"]}};
    json heading =
        call.ctx.store.row("SELECT heading FROM post_headings WHERE post_id = ?", {row["id"].get<int64_t>()});
    // A plot without a heading row is sent without "topic_title".
    if (heading.is_object()) p["post_content"]["topic_title"] = heading["heading"];
  } else if (p["post_type"] == "slide" || p["post_type"] == "video") {
    // A tutorial: its article.
    if (json article = rows::tutorialContent(call.ctx, row["id"].get<int64_t>()); article.is_object())
      p["post_content"] = std::move(article);
  }
  p["evaluate_id"] = 0;
  return ok(p);
}

// Picture ids as a list of "a1,b2" or a JSON array of ids.
std::vector<std::string> idList(const std::string& key, const std::string& text) {
  std::vector<std::string> ids;
  // Whatever does not come back as a JSON array is split at commas, so a bare 12 gives the one id
  // "12".
  json parsed = jsonField(key, text);
  if (!parsed.is_discarded() && parsed.is_array()) {
    for (const auto& v : parsed) {
      // A nested list or object cannot be an id, and one such entry refuses the whole field.
      if (v.is_structured()) throw Fault{code::kBadRequest, "an id of " + key + " is no text", "参数错误"};
      ids.push_back(lq::convert::describe(v));
    }
  } else {
    // Empty pieces are dropped but blanks are kept: "a1,,b2," gives a1 and b2. An empty text gives
    // an empty list.
    std::stringstream s(text);
    for (std::string id; std::getline(s, id, ',');)
      if (!id.empty()) ids.push_back(id);
  }
  return ids;
}

// Turns a row of comments into its reply form. The images column holds ids joined by commas, as
// join writes them, and idList splits them again; a null column counts as no pictures.
// "update_time" is the time of creation.
json commentInfo(Context& ctx, const json& c) {
  json images = json::array();
  for (const auto& id : idList("images", c["images"].is_string() ? c["images"].get<std::string>() : std::string()))
    images.push_back(rows::image(ctx, id));
  json post = ctx.store.row("SELECT user_id FROM posts WHERE id = ?", {c["post_id"].get<int64_t>()});
  return {{"id", c["id"]},
          {"post_id", c["post_id"]},
          {"comment_status", 0},
          {"discuss_comment_id", c["discuss_comment_id"]},
          {"discuss_user_id", c["discuss_user_id"]},
          {"post_user_id", post.is_object() ? post["user_id"] : json(0)},
          {"user_id", c["user_id"]},
          {"comment_type", c["comment_type"]},
          {"position", c["position"]},
          {"main_comment_id", c["main_comment_id"]},
          {"comment_content", c["content"]},
          {"update_time", Context::timeText(c["created"])},
          {"image_list", images}};
}

// A page counts floors, the comments made on the post itself, and each floor brings its replies
// with it whatever their number. Say floor 5 is answered by 6 and 6 by 7: both replies carry
// main_comment_id 5, so both are listed flat as children of 5.
json comments(Call& call) {
  int64_t postId = call.integer("post_id");
  postRow(call.ctx, postId);
  auto page = call.page(11);
  json list = json::array();
  // The users of a page, each read once however many of its comments are theirs.
  std::map<int64_t, json> users;
  auto user = [&](const json& id) {
    // An id that does not read as an integer is looked up as 0.
    const int64_t key = lq::convert::integerOf(id).value_or(0);
    auto it = users.find(key);
    if (it == users.end()) it = users.emplace(key, rows::userInfo(call.ctx, key, call.userId)).first;
    return it->second;
  };
  for (const auto& floor : call.ctx.store.rows(
           "SELECT * FROM comments WHERE post_id = ? AND main_comment_id = id AND deleted = 0 ORDER BY id "
           "LIMIT ? OFFSET ?",
           {postId, page.size, page.offset()})) {
    json info = commentInfo(call.ctx, floor);
    json children = json::array();
    // A floor carries its own id as main_comment_id, so without the <> test it would be listed
    // among its own children.
    for (const auto& reply : call.ctx.store.rows(
             "SELECT * FROM comments WHERE main_comment_id = ? AND id <> main_comment_id AND deleted = 0 ORDER BY id",
             {floor["id"].get<int64_t>()})) {
      children.push_back({{"comment_info", commentInfo(call.ctx, reply)},
                          {"user_info", user(reply["user_id"])},
                          {"discuss_user_info", user(reply["discuss_user_id"])}});
    }
    info["children"] = children;
    list.push_back({{"comment_info", info}, {"user_info", user(floor["user_id"])}});
  }
  return ok(list);
}

// Newest likes come first. The user_id settles ties between likes of the same time, so that pages
// do not overlap or skip.
json likers(Call& call) {
  int64_t postId = call.integer("post_id");
  postRow(call.ctx, postId);
  auto page = call.page(15);
  json list = json::array();
  for (const auto& l : call.ctx.store.rows("SELECT user_id FROM likes WHERE post_id = ? ORDER BY created DESC, user_id "
                                           "LIMIT ? OFFSET ?",
                                           {postId, page.size, page.offset()})) {
    json u = rows::userInfo(call.ctx, l["user_id"], call.userId);
    list.push_back(u);
  }
  return ok(list);
}

// Repeating either action is harmless. The primary key of likes on post and user makes a second
// like an ignored insert that keeps the first one's time, and removing an absent like deletes
// nothing.
json like(Call& call, bool on) {
  int64_t postId = call.integer("post_id");
  postRow(call.ctx, postId);
  if (on) {
    call.ctx.store.exec("INSERT OR IGNORE INTO likes (post_id, user_id, created) VALUES (?, ?, ?)",
                        {postId, call.user(), call.ctx.now()});
  } else {
    call.ctx.store.exec("DELETE FROM likes WHERE post_id = ? AND user_id = ?", {postId, call.user()});
  }
  // Counted after the write, so the reply includes the change just made.
  return ok({{"like_num", call.ctx.store.integer("SELECT COUNT(*) FROM likes WHERE post_id = ?", {postId})}});
}

// Declared ahead because createComment uses both before their definitions.
std::vector<std::string> pictureList(Call& call, const std::string& key);
std::string join(const std::vector<std::string>& ids);

// With discuss_comment_id 0 the comment is a new floor that addresses the post's author. Otherwise
// it is a reply that addresses the author of the comment it answers and joins that comment's
// floor.
json createComment(Call& call) {
  int64_t postId = call.integer("post_id");
  json post = postRow(call.ctx, postId);
  int64_t parent = call.integer("discuss_comment_id");
  std::string content = call.text("comment_content");
  int64_t main = 0, discussUser = post["user_id"];
  if (parent != 0) {
    // The parent is looked up together with the post, so a reply cannot attach to a comment of
    // another post or to a deleted one.
    json p =
        call.ctx.store.row("SELECT * FROM comments WHERE id = ? AND post_id = ? AND deleted = 0", {parent, postId});
    if (!p.is_object()) throw Fault{code::kNotFound, "no comment " + std::to_string(parent), "评论不存在或已被删除"};
    // The floor is taken over from the parent, not set to the parent's own id, which keeps threads
    // one level deep: answering reply 6 of floor 5 stores 5 here, and comments finds the new row
    // under floor 5.
    main = p["main_comment_id"];
    discussUser = p["user_id"];
  }
  // The number of the new floor. Floors marked deleted still count, so with three floors, one of
  // them deleted, the next is 4. Replies are stored with position 0.
  int64_t position =
      call.ctx.store.integer("SELECT COUNT(*) FROM comments WHERE post_id = ? AND main_comment_id = id", {postId}) + 1;
  // pictureList checks the pictures while the values are being gathered, so an unknown picture
  // stops the request before the row is written.
  int64_t id = call.ctx.store.insert(
      "INSERT INTO comments (post_id, user_id, discuss_comment_id, discuss_user_id, main_comment_id, comment_type, "
      "position, content, images, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {postId, call.user(), parent, discussUser, main, call.integerOr("comment_type", parent == 0 ? 1 : 2),
       parent == 0 ? position : int64_t{0}, content, join(pictureList(call, "images")), call.ctx.now()});
  // A floor points to itself, and its id is known just after the insert. The floor query in
  // comments finds it by main_comment_id = id, so without this step it would not be listed.
  if (parent == 0) call.ctx.store.exec("UPDATE comments SET main_comment_id = id WHERE id = ?", {id});
  return ok({{"id", id}, {"comment_id", id}});
}

// Writes the comma form that idList reads back: a1 and b2 become "a1,b2", and an empty list
// becomes empty text.
std::string join(const std::vector<std::string>& ids) {
  std::string out;
  for (const auto& id : ids) out += (out.empty() ? "" : ",") + id;
  return out;
}

json deletePost(Call& call) {
  int64_t postId = call.integer("post_id");
  json post = postRow(call.ctx, postId);
  // Being logged in is not enough; the post must belong to the caller.
  if (post["user_id"] != call.user())
    throw Fault{code::kBadRequest, "the post is someone else's", "只能删除自己的帖子"};
  // The row is marked, not removed, and its pictures, tags and comments stay. The post disappears
  // because postRow and rows::posts filter on deleted, so deleting it again is answered as not
  // found.
  call.ctx.store.exec("UPDATE posts SET deleted = 1 WHERE id = ?", {postId});
  return ok();
}

// Records the report and changes nothing about what it names.
json report(Call& call) {
  call.ctx.store.exec(
      "INSERT INTO reports (user_id, report_id, report_type, report_content, created) VALUES (?, ?, ?, ?, ?)",
      {call.user(), call.integer("report_id"), call.integer("report_type"), call.textOr("report_content", ""),
       call.ctx.now()});
  return ok();
}

// The ids, each one checked to be a picture of this service.
std::vector<std::string> knownPictures(Call& call, std::vector<std::string> ids) {
  for (const auto& id : ids)
    if (!call.ctx.store.row("SELECT id FROM pictures WHERE id = ?", {id}).is_object())
      throw Fault{code::kBadRequest, "unknown picture " + id, "图片不存在"};
  return ids;
}

// Pictures of this service named by a field, each one checked.
std::vector<std::string> pictureList(Call& call, const std::string& key) {
  // A field that was not sent reads as empty text and so as no pictures, not as an error.
  return knownPictures(call, idList(key, call.textOr(key, "")));
}

// What the publishing screens send as "post_content": the JSON text of {"topic_title", "title",
// "slide": [{"file_id", ...}, ...]}, the post's heading, text and uploaded pictures. Any other text
// is the post's text as it stands.
struct Content {
  std::string title;
  std::string topicTitle;
  std::vector<std::string> pictures;
};

// Sorts the two forms apart by parsing. A text such as 123 may be valid JSON but is not an object,
// so it stays the post's text.
Content readContent(const std::string& text) {
  json parsed = jsonField("post_content", text);
  if (parsed.is_discarded() || !parsed.is_object()) return {text, "", {}};
  // An absent or null value becomes empty text, and other values, such as a number sent as title,
  // are turned into text.
  auto textOf = [](const json& v) { return v.is_null() ? std::string() : lq::convert::describe(v); };
  Content c{textOf(parsed.value("title", json())), textOf(parsed.value("topic_title", json())), {}};
  const json slides = parsed.value("slide", json::array());
  // An absent "slide" means no pictures, but one that is present and not a list, null included, is
  // refused.
  if (!slides.is_array()) throw Fault{code::kBadRequest, "post_content.slide is not a list", "参数错误"};
  for (const auto& slide : slides) {
    std::string id = slide.is_object() ? textOf(slide.value("file_id", json())) : std::string();
    // One slide without an id refuses the post, instead of publishing it with a picture silently
    // left out.
    if (id.empty()) throw Fault{code::kBadRequest, "a slide of post_content has no file_id", "参数错误"};
    c.pictures.push_back(id);
  }
  return c;
}

// The messages thrown in tagList spell out 12 and 16, so they have to change along with these two.
constexpr size_t kTagsPerPost = 12;
constexpr int64_t kTagLength = 16;

// Tags as the publishing screens send them ("a#b#"), separated by commas or blanks, or a JSON array.
std::vector<std::string> tagList(const std::string& key, const std::string& text) {
  std::vector<std::string> tags;
  json parsed = jsonField(key, text);
  if (!parsed.is_discarded() && parsed.is_array()) {
    for (const auto& v : parsed) {
      if (v.is_structured()) throw Fault{code::kBadRequest, "a tag of " + key + " is no text", "参数错误"};
      tags.push_back(lq::convert::describe(v));
    }
  } else {
    std::string tag;
    // The comma added at the end closes the last tag: "a b" gives a and b. In "a#b#" both tags are
    // already closed by then, and the empty piece left over is skipped. The separators are ASCII,
    // so going byte by byte does not cut a UTF-8 character.
    for (char c : text + ",") {
      if (c == ',' || c == ' ' || c == '#') {
        if (!tag.empty()) tags.push_back(tag);
        tag.clear();
      } else {
        tag += c;
      }
    }
  }
  // As many and as long as the publishing screens let a person add.
  if (tags.size() > kTagsPerPost) throw Fault{code::kBadRequest, key + " holds more than 12 tags", "最多添加12个标签!"};
  for (const auto& t : tags)
    if (kit::text::length(t) > kTagLength)
      throw Fault{code::kBadRequest, "a tag of " + key + " is longer than 16 characters", "每个标签限制2~16个字符"};
  return tags;
}

// Writes a post with its pictures, tags and heading and returns its id. The callers have checked
// the pictures and tags by now; nothing is checked again here.
int64_t writePost(Call& call, const std::string& content, const std::vector<std::string>& pictures,
                  const std::vector<std::string>& tags, std::optional<int64_t> storeId, std::optional<int64_t> topicId,
                  const std::string& heading = "") {
  int64_t id = 0;
  // One transaction, so that a post is not left behind with part of its pictures, tags or heading.
  call.ctx.store.transaction([&] {
    // More than one picture, or a heading, makes a "plot". The heading counts because detail reads
    // headings just for plots: one picture with a heading is a "plot", the same picture without
    // one a "post".
    id = call.ctx.store.insert(
        "INSERT INTO posts (user_id, post_type, content, store_id, topic_id, price, created) VALUES (?, ?, ?, ?, ?, ?, "
        "?)",
        {call.user(), pictures.size() > 1 || !heading.empty() ? "plot" : "post", content,
         storeId ? Store::Value(*storeId) : Store::Value(nullptr),
         topicId ? Store::Value(*topicId) : Store::Value(nullptr), call.integerOr("price", 0), call.ctx.now()});
    // Positions start at 0 and follow the list, so the first picture given becomes the cover.
    for (size_t i = 0; i < pictures.size(); ++i)
      call.ctx.store.exec("INSERT INTO post_pictures (post_id, position, picture_id) VALUES (?, ?, ?)",
                          {id, static_cast<int64_t>(i), pictures[i]});
    for (const auto& t : tags) call.ctx.store.exec("INSERT INTO post_tags (post_id, tag) VALUES (?, ?)", {id, t});
    if (!heading.empty())
      call.ctx.store.exec("INSERT INTO post_headings (post_id, heading) VALUES (?, ?)", {id, heading});
  });
  return id;
}

std::optional<int64_t> optionalInteger(Call& call, const std::string& key) {
  // A field sent empty is treated like one not sent, and the column is then stored as null. Text
  // that is not empty has to pass call.integer.
  if (!call.has(key) || call.textOr(key, "").empty()) return std::nullopt;
  return call.integer(key);
}

// "mapi/new_post": the publishing screens. The pictures are the uploads' ids, from the slides of
// "post_content" or, without slides, from "images" or "image_ids".
json newPost(Call& call) {
  Content content = readContent(call.textOr("post_content", ""));
  // Slides win: when there are any, "images" and "image_ids" are not read. "image_ids" is used
  // just when "images" was not sent.
  auto pictures = content.pictures.empty() ? pictureList(call, call.has("images") ? "images" : "image_ids")
                                           : knownPictures(call, content.pictures);
  // Text or a picture is enough; a heading or tags alone do not make a post.
  if (content.title.empty() && pictures.empty()) throw Fault{code::kBadRequest, "the post is empty", "发帖失败!"};
  // The tags, store and topic are read as arguments, so a refused tag stops the request before
  // writePost begins its transaction.
  int64_t id = writePost(call, content.title, pictures, tagList("tags", call.textOr("tags", "")),
                         optionalInteger(call, "store_id"), optionalInteger(call, "topic_id"), content.topicTitle);
  return ok({{"post_id", id}, {"id", id}, {"post_image", pictures.empty() ? "" : pictures[0]}});
}

// The plainer way to post: "post_content" is stored as it stands, without readContent, and there
// is no heading, store or topic. The tags come from "post_theme".
json createPost(Call& call) {
  std::string content = call.text("post_content");
  auto pictures = pictureList(call, "post_image");
  int64_t id = writePost(call, content, pictures, tagList("post_theme", call.textOr("post_theme", "")), std::nullopt,
                         std::nullopt);
  return ok({{"post_id", id}, {"id", id}});
}

// Changes just the fields that were sent, for the post's owner. The pictures and the post type
// stay as they were.
json updatePost(Call& call) {
  int64_t postId = call.integer("post_id");
  json post = postRow(call.ctx, postId);
  if (post["user_id"] != call.user())
    throw Fault{code::kBadRequest, "the post is someone else's", "只能修改自己的帖子"};
  if (call.has("post_content"))
    call.ctx.store.exec("UPDATE posts SET content = ? WHERE id = ?", {call.textOr("post_content", ""), postId});
  if (call.has("post_theme")) {
    // The new tags replace the old set, and an empty "post_theme" clears it. The delete and the
    // inserts share a transaction because tagList may refuse the new list after the old tags are
    // gone.
    call.ctx.store.transaction([&] {
      call.ctx.store.exec("DELETE FROM post_tags WHERE post_id = ?", {postId});
      for (const auto& t : tagList("post_theme", call.textOr("post_theme", "")))
        call.ctx.store.exec("INSERT INTO post_tags (post_id, tag) VALUES (?, ?)", {postId, t});
    });
  }
  return ok({{"post_id", postId}});
}

// The topics table holds no dates, so they are derived from ctx.epoch: the topic began 30 days (30
// * 86400 = 2592000 seconds) before it and ends 365 days after. The picture column must hold text,
// since reading a null as a string throws; seed stores empty text when there is none.
json topicRecord(Context& ctx, const json& t) {
  json image = rows::image(ctx, t["picture"].get<std::string>());
  return {{"id", t["id"]},
          {"topic_name", t["topic_name"]},
          {"alert", t["alert"]},
          {"start_time", Context::timeText(ctx.epoch - 30 * 86400)},
          {"end_time", Context::timeText(ctx.epoch + 365 * 86400)},
          {"is_hot", t["is_hot"]},
          {"is_open", 1},
          {"topic_status", 1},
          {"post_num", ctx.store.integer("SELECT COUNT(*) FROM posts WHERE topic_id = ? AND deleted = 0",
                                         {t["id"].get<int64_t>()})},
          {"topic_image", {{"file_id", image["imageid"]}, {"width", image["width"]}, {"height", image["height"]}}},
          {"extinfo", {{"topic_channel_id", t["channel"]}}},
          {"topic_tag",
           {{"facet_id", "topic"},
            {"facet_name", "话题"},
            {"language", "zh"},
            {"root_name", "话题"},
            {"root_id", "topic"},
            {"tag_type", 1},
            {"tag_name", t["tag_name"]},
            {"update_time", Context::timeText(ctx.epoch)},
            {"creat_time", Context::timeText(ctx.epoch - 30 * 86400)}}}};
}

json topics(Call& call) {
  auto page = call.page(12);
  json list = json::array();
  for (const auto& t :
       call.ctx.store.rows("SELECT * FROM topics ORDER BY position, id LIMIT ? OFFSET ?", {page.size, page.offset()}))
    list.push_back(topicRecord(call.ctx, t));
  return ok(list);
}

// Without a topic_id it lists the posts of every topic together, leaving out posts that have none.
json topicPosts(Call& call) {
  auto page = call.page(12);
  json list;
  if (call.has("topic_id")) {
    list = rows::posts(call.ctx, "p.topic_id = ?", {call.integer("topic_id")}, page, call.userId);
  } else {
    list = rows::posts(call.ctx, "p.topic_id IS NOT NULL", {}, page, call.userId);
  }
  return ok({{"post_list", list}});
}

// Fills the tables from the data file's lists. Fields read with at() must be present, and the
// others have defaults. Posts go in before comments because a comment looks up its post's author,
// and a comment must stand before the replies to it.
void seed(Context& ctx, const json& data) {
  for (const auto& p : data.value("posts", json::array())) {
    int64_t id = p.at("id");
    const auto& pictures = p.value("pictures", json::array());
    // Times are given as an age before ctx.epoch: an age of 3600 puts the post an hour before it.
    // The type follows the picture count as in writePost, without the heading, which this data
    // does not carry.
    ctx.store.exec(
        "INSERT INTO posts (id, user_id, post_type, content, store_id, topic_id, price, created) VALUES (?, ?, ?, ?, "
        "?, ?, ?, ?)",
        {id, p.at("user").get<int64_t>(), pictures.size() > 1 ? "plot" : "post", p.value("content", ""),
         p.contains("store") ? Store::Value(p["store"].get<int64_t>()) : Store::Value(nullptr),
         p.contains("topic") ? Store::Value(p["topic"].get<int64_t>()) : Store::Value(nullptr),
         p.value("price", int64_t{0}), ctx.epoch - p.value("age", int64_t{0})});
    for (size_t i = 0; i < pictures.size(); ++i)
      ctx.store.exec("INSERT INTO post_pictures (post_id, position, picture_id) VALUES (?, ?, ?)",
                     {id, static_cast<int64_t>(i), pictures[i].get<std::string>()});
    for (const auto& t : p.value("tags", json::array()))
      ctx.store.exec("INSERT INTO post_tags (post_id, tag) VALUES (?, ?)", {id, t.get<std::string>()});
  }
  for (const auto& c : data.value("comments", json::array())) {
    int64_t postId = c.at("post");
    int64_t parent = c.value("reply_to", int64_t{0});
    json post = ctx.store.row("SELECT user_id FROM posts WHERE id = ?", {postId});
    int64_t main = 0, discussUser = post["user_id"];
    if (parent) {
      // Reads the row inserted earlier in this loop, so the reply takes over its floor just as in
      // createComment.
      json p = ctx.store.row("SELECT main_comment_id, user_id FROM comments WHERE id = ?", {parent});
      main = p["main_comment_id"];
      discussUser = p["user_id"];
    }
    int64_t id = c.at("id");
    // The id comes from the data, so a floor can name itself as main_comment_id at once, without
    // the second step createComment needs.
    ctx.store.exec(
        "INSERT INTO comments (id, post_id, user_id, discuss_comment_id, discuss_user_id, main_comment_id, "
        "comment_type, "
        "position, content, images, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?)",
        {id, postId, c.at("user").get<int64_t>(), parent, discussUser, parent ? main : id,
         parent ? int64_t{2} : int64_t{1}, parent ? int64_t{0} : c.value("position", int64_t{1}),
         c.value("content", ""), ctx.epoch - c.value("age", int64_t{0})});
  }
  // An entry is [post, user] with an optional age: [12, 7, 60] means user 7 liked post 12 sixty
  // seconds before the epoch. A repeated pair is ignored.
  for (const auto& l : data.value("likes", json::array()))
    ctx.store.exec(
        "INSERT OR IGNORE INTO likes (post_id, user_id, created) VALUES (?, ?, ?)",
        {l.at(0).get<int64_t>(), l.at(1).get<int64_t>(), ctx.epoch - (l.size() > 2 ? l[2].get<int64_t>() : 0)});
  // An entry is [follower, followed] with an optional age; userInfo counts fans by the second.
  for (const auto& f : data.value("follows", json::array()))
    ctx.store.exec(
        "INSERT OR IGNORE INTO follows (user_id, target_id, created) VALUES (?, ?, ?)",
        {f.at(0).get<int64_t>(), f.at(1).get<int64_t>(), ctx.epoch - (f.size() > 2 ? f[2].get<int64_t>() : 0)});
  // Topics are numbered 0, 1, 2 in the order of the data, and the topic list is sorted by that
  // number.
  int64_t position = 0;
  for (const auto& t : data.value("topics", json::array()))
    ctx.store.exec(
        "INSERT INTO topics (id, topic_name, alert, picture, tag_name, is_hot, channel, position) VALUES (?, ?, ?, ?, "
        "?, ?, ?, ?)",
        {t.at("id").get<int64_t>(), t.value("topic_name", ""), t.value("alert", ""), t.value("picture", ""),
         t.value("tag_name", ""), t.value("is_hot", int64_t{0}), t.value("channel", ""), position++});
  // Stores can come after the posts that name them, since the tables declare no foreign keys and
  // storeInfo looks a store up when a card is built.
  for (const auto& s : data.value("stores", json::array()))
    ctx.store.exec(
        "INSERT INTO stores (id, store_name, store_type, latitude, longitude, address, province, city, picture) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {s.at("id").get<int64_t>(), s.value("store_name", ""), s.value("store_type", int64_t{0}),
         s.value("latitude", 0.0), s.value("longitude", 0.0), s.value("address", ""), s.value("province", ""),
         s.value("city", ""), s.value("picture", "")});
}

}  // namespace

// Hands over the part as a name, the tables, the seeding function and a start function that sets
// up the counters and registers the requests. It is built on the first call, and later calls get
// the same object. IF NOT EXISTS lets the schema run again on a data file that has the tables.
const Part& postsPart() {
  static const Part part{
      "posts",
      "CREATE TABLE IF NOT EXISTS posts (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, post_type TEXT, content "
      "TEXT, "
      "store_id INTEGER, topic_id INTEGER, price INTEGER, created INTEGER, deleted INTEGER DEFAULT 0);"
      "CREATE TABLE IF NOT EXISTS post_pictures (post_id INTEGER, position INTEGER, picture_id TEXT);"
      "CREATE TABLE IF NOT EXISTS post_tags (post_id INTEGER, tag TEXT);"
      "CREATE TABLE IF NOT EXISTS post_headings (post_id INTEGER PRIMARY KEY, heading TEXT);"
      "CREATE TABLE IF NOT EXISTS comments (id INTEGER PRIMARY KEY, post_id INTEGER, user_id INTEGER, "
      "discuss_comment_id INTEGER, discuss_user_id INTEGER, main_comment_id INTEGER, comment_type INTEGER, "
      "position INTEGER, content TEXT, images TEXT, created INTEGER, deleted INTEGER DEFAULT 0);"
      "CREATE TABLE IF NOT EXISTS likes (post_id INTEGER, user_id INTEGER, created INTEGER, PRIMARY KEY (post_id, "
      "user_id));"
      "CREATE TABLE IF NOT EXISTS follows (user_id INTEGER, target_id INTEGER, created INTEGER, "
      "PRIMARY KEY (user_id, target_id));"
      "CREATE TABLE IF NOT EXISTS reports (id INTEGER PRIMARY KEY, user_id INTEGER, report_id INTEGER, "
      "report_type INTEGER, report_content TEXT, created INTEGER);"
      "CREATE TABLE IF NOT EXISTS topics (id INTEGER PRIMARY KEY, topic_name TEXT, alert TEXT, picture TEXT, "
      "tag_name TEXT, is_hot INTEGER, channel TEXT, position INTEGER);"
      "CREATE TABLE IF NOT EXISTS stores (id INTEGER PRIMARY KEY, store_name TEXT, store_type INTEGER, latitude REAL, "
      "longitude REAL, address TEXT, province TEXT, city TEXT, picture TEXT);"
      "CREATE TABLE IF NOT EXISTS tags (id INTEGER PRIMARY KEY, tag_name TEXT UNIQUE, facet TEXT, child TEXT, "
      "icon TEXT);"
      // The columns the cards and counts filter by.
      "CREATE INDEX IF NOT EXISTS comments_by_post ON comments (post_id, deleted);"
      "CREATE INDEX IF NOT EXISTS comments_by_main ON comments (main_comment_id);"
      "CREATE INDEX IF NOT EXISTS post_tags_by_post ON post_tags (post_id);"
      "CREATE INDEX IF NOT EXISTS post_pictures_by_post ON post_pictures (post_id);"
      "CREATE INDEX IF NOT EXISTS posts_by_user ON posts (user_id);"
      "CREATE INDEX IF NOT EXISTS follows_by_target ON follows (target_id)",
      seed, [](Context& ctx) {
        // Each post's counts of comments: all of them ("comment_total", which the popular list
        // sorts by) and those not deleted ("comment_count", which the cards show). The data file
        // keeps them itself, whoever writes a comment, and they are counted afresh at start.
        ctx.store.addColumn("posts", "comment_total", "INTEGER DEFAULT 0");
        ctx.store.addColumn("posts", "comment_count", "INTEGER DEFAULT 0");
        // A comparison is 1 or 0 in SQLite, so it can be added directly. Marking a comment
        // deleted, 0 to 1, changes comment_count by -1 + 0 and leaves comment_total alone; marking
        // it again adds -0 + 0. The last trigger watches just the deleted column, so
        // createComment's update of main_comment_id does not touch the counts.
        ctx.store.exec(
            "CREATE TRIGGER IF NOT EXISTS comment_counted AFTER INSERT ON comments BEGIN "
            "UPDATE posts SET comment_total = comment_total + 1, "
            "comment_count = comment_count + (IFNULL(NEW.deleted, 0) = 0) WHERE id = NEW.post_id; END;"
            "CREATE TRIGGER IF NOT EXISTS comment_uncounted AFTER DELETE ON comments BEGIN "
            "UPDATE posts SET comment_total = comment_total - 1, "
            "comment_count = comment_count - (IFNULL(OLD.deleted, 0) = 0) WHERE id = OLD.post_id; END;"
            "CREATE TRIGGER IF NOT EXISTS comment_deleted AFTER UPDATE OF deleted ON comments BEGIN "
            "UPDATE posts SET comment_count = comment_count - (IFNULL(OLD.deleted, 0) = 0) + "
            "(IFNULL(NEW.deleted, 0) = 0) WHERE id = NEW.post_id; END;"
            "UPDATE posts SET comment_total = (SELECT COUNT(*) FROM comments c WHERE c.post_id = posts.id), "
            "comment_count = (SELECT COUNT(*) FROM comments c WHERE c.post_id = posts.id AND c.deleted = 0)");
        // Requests that read are open to anyone, and their handlers pass on call.userId, which may
        // be empty. Those that write need a logged-in user, because their handlers rely on
        // call.user().
        ctx.add("mapi/get_post_info", Access::Anyone, detail);
        ctx.add("mapi/get_comments", Access::Anyone, comments);
        ctx.add("mapi/common_like", Access::Anyone, likers);
        ctx.add("mapi/like_action", Access::User, [](Call& c) { return like(c, true); });
        ctx.add("mapi/unlike_action", Access::User, [](Call& c) { return like(c, false); });
        ctx.add("mapi/create_comment", Access::User, createComment);
        ctx.add("mapi/delete_post", Access::User, deletePost);
        ctx.add("mapi/report_message", Access::User, report);
        ctx.add("mapi/new_post", Access::User, newPost);
        ctx.add("mapi/create_post", Access::User, createPost);
        ctx.add("mapi/update_post", Access::User, updatePost);
        ctx.add("mapi/get_topic_list", Access::Anyone, topics);
        ctx.add("mapi/get_topic_post", Access::Anyone, topicPosts);
        ctx.add("mapi/get_video_info", Access::Anyone, [](Call& c) {
          throw Fault{code::kNotFound, "no video " + c.text("vid"), "视频不存在"};
          // Not reached; it gives the lambda json as its return type, which the throw alone would
          // leave as void.
          return json();
        });
        // This request and the next give a fixed answer and store nothing.
        ctx.add("mapi/generate_post_reward_red_packet", Access::User, [](Call&) { return ok({{"red_packet", 0}}); });
        ctx.add("mapi/set_shared_order_record", Access::User, [](Call&) { return ok(); });
      }};
  return part;
}

}  // namespace devservice
