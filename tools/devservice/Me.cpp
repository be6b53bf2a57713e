// The Me page's paths: a user's profile, the profile edit, a user's posts and the balance.
#include "devservice/Service.h"
#include "lq/Convert.h"

namespace devservice {
namespace {

// Runs a counting query; the statement must have exactly one placeholder, which takes the id.
int64_t countOf(Context& ctx, const char* sql, int64_t id) {
  return ctx.store.integer(sql, {id});
}

// A user's profile as "mapi/home" answers it: the author fields of the lists, the counts, the
// place, the shop the user owns, the finance flags, the counters and the verification.
json profile(Context& ctx, int64_t userId, std::optional<int64_t> viewer) {
  // The viewer goes along because the author fields are built for the one who looks; an empty
  // result is how an unknown user shows here.
  json info = rows::userInfo(ctx, userId, viewer);
  if (info.empty()) throw Fault{code::kNotFound, "no such user", "用户不存在"};
  json p = ctx.store.row(
      "SELECT province, district, store_id, finance_password, finance_issue, can_share, verified FROM profiles "
      "WHERE user_id = ?",
      {userId});
  // A user may have no profiles row, as one is made only by the seed or by a first profile edit.
  // The empty object lets the reads below fall back to their defaults instead of failing.
  if (!p.is_object()) p = json::object();
  info["province"] = p.value("province", json());
  info["district"] = p.value("district", json());
  info["like_num"] = countOf(ctx, "SELECT COUNT(*) FROM likes WHERE user_id = ?", userId);
  info["collect_num"] = 0;
  info["can_share"] = p.value("can_share", json(1));
  info["user_store_type"] = 0;
  // True only for a signed-in viewer who asks for their own id. Without a session it is false, so
  // the finance flags go out as false and the contact data and counters are left out.
  const bool own = viewer && *viewer == userId;
  info["user_finance_password_status"] = own && p.value("finance_password", json(0)) == 1;
  info["user_finance_issue_status"] = own && p.value("finance_issue", json(0)) == 1;
  if (own) {
    json contact = ctx.store.row("SELECT mobile, email FROM users WHERE id = ?", {userId});
    info["user_mobile"] = contact.value("mobile", json());
    info["user_email"] = contact.value("email", json());
    const int64_t posts = info.value("post_num", int64_t{0});
    // The inner {0, 0} pairs become JSON arrays of two numbers, since their first element is no
    // string.
    info["user_counter"] = {{"subscribe_num", 0},
                            {"coupons_num", {0, 0}},
                            {"msg_num", 0},
                            {"order_num", posts > 0 ? 1 : 0},
                            {"red_num", {0, 0}}};
  }
  // A missing, non-numeric, zero or negative store id means the user owns no shop, and the
  // user_store_ fields are then left out altogether, not sent empty.
  if (auto store = lq::convert::integerOf(p.value("store_id", json())); store && *store > 0) {
    json s = ctx.store.row("SELECT id, store_name, latitude, longitude, address, picture FROM stores WHERE id = ?",
                           {*store});
    // An id without a row in stores gives the same answer as no shop.
    if (s.is_object()) {
      info["user_store_id"] = s["id"];
      info["user_store_name"] = s["store_name"];
      // The coordinates are sent as text, empty when the stored value has no text form.
      info["user_store_latitude"] = lq::convert::textOf(s["latitude"]).value_or("");
      info["user_store_longitude"] = lq::convert::textOf(s["longitude"]).value_or("");
      info["user_store_address"] = s["address"];
      info["user_store_logo"] = s["picture"];
    }
  }
  info["extinfo"] = {{"manicurist_verify", p.value("verified", json(0))}};
  return info;
}

// The path is open to anyone, so the session is checked here and only when no "host_id" names the
// user. A signed-in user 7 gets the same owner's answer with host_id 7 as without it, because the
// viewer is passed on both ways.
json home(Call& call) {
  if (call.has("host_id")) return ok(profile(call.ctx, call.integer("host_id"), call.userId));
  if (!call.userId) throw Fault{code::kNotLoggedIn, "no session for the own profile", "请先登录"};
  return ok(profile(call.ctx, *call.userId, call.userId));
}

// Saves the fields of a profile edit that are given; "sex" must be 1 or 2, "user_id" (when given)
// the signed-in user.
json updateUserInfo(Call& call) {
  const int64_t me = call.user();
  // "user_id" can only confirm the session's user; the updates below go by the session's id alone.
  if (call.has("user_id") && call.integer("user_id") != me)
    throw Fault{code::kBadRequest, "user_id is not the signed-in user", "参数错误"};
  // Checked before the transaction starts, so a refused value leaves the other fields of the edit
  // unsaved too.
  if (call.has("sex")) {
    const int64_t sex = call.integer("sex");
    if (sex != 1 && sex != 2) throw Fault{code::kBadRequest, "sex is 1 or 2", "参数错误"};
  }
  // Each pair is the form field and the column it is saved to: "nick_name" goes to
  // users.user_nick, "qrcode" to profiles.invited_by. The column names are joined into the
  // statement's text, so they must stay constants; the values are bound.
  const std::pair<const char*, const char*> userColumns[] = {
      {"nick_name", "user_nick"}, {"signature", "signature"}, {"user_image", "user_image"}, {"city", "city"}};
  const std::pair<const char*, const char*> profileColumns[] = {
      {"province", "province"}, {"district", "district"}, {"qrcode", "invited_by"}};
  call.ctx.store.transaction([&] {
    // An UPDATE of a missing row changes nothing, so the profiles row is made first; OR IGNORE
    // keeps one that is already there.
    call.ctx.store.exec("INSERT OR IGNORE INTO profiles (user_id) VALUES (?)", {me});
    for (const auto& [field, column] : userColumns) {
      if (call.has(field))
        call.ctx.store.exec(std::string("UPDATE users SET ") + column + " = ? WHERE id = ?", {call.form.at(field), me});
    }
    for (const auto& [field, column] : profileColumns) {
      if (call.has(field))
        call.ctx.store.exec(std::string("UPDATE profiles SET ") + column + " = ? WHERE user_id = ?",
                            {call.form.at(field), me});
    }
    // Kept out of the table above because it is bound as an integer, where the others are bound as
    // the form's text.
    if (call.has("sex")) call.ctx.store.exec("UPDATE users SET sex = ? WHERE id = ?", {call.integer("sex"), me});
  });
  return ok();
}

// The condition is put into the query of rows::posts, so "p" must stay the alias that query uses.
// The viewer may be absent, as the path is open to anyone.
json userPosts(Call& call) {
  const int64_t userId = call.integer("user_id");
  return ok(rows::posts(call.ctx, "p.user_id = ?", {userId}, call.page(15), call.userId));
}

// The amount is answered as stored, in fen; a user without a profiles row has 0.
json balance(Call& call) {
  json p = call.ctx.store.row("SELECT balance FROM profiles WHERE user_id = ?", {call.user()});
  return ok({{"balance", p.is_object() ? p.value("balance", json(0)) : json(0)}});
}

// The profile fields of the sample users beyond the account: place, shop, balance in fen, flags.
void seed(Context& ctx, const json& data) {
  for (const auto& u : data.value("users", json::array())) {
    const json p = u.value("profile", json::object());
    // A sample user without "profile" still gets a row of defaults. A missing shop is stored as
    // NULL, not 0. This is a plain INSERT on the primary key, so a user who already has a row
    // makes it fail.
    ctx.store.exec(
        "INSERT INTO profiles (user_id, province, district, store_id, balance, finance_password, finance_issue, "
        "can_share, verified) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {u.at("id").get<int64_t>(), p.value("province", ""), p.value("district", ""),
         p.contains("store_id") ? Store::Value(p["store_id"].get<int64_t>()) : Store::Value(nullptr),
         p.value("balance", int64_t{0}), p.value("finance_password", int64_t{0}), p.value("finance_issue", int64_t{0}),
         p.value("can_share", int64_t{1}), p.value("verified", int64_t{0})});
  }
}

}  // namespace

// Built once, at the first call. The two paths registered for signed-in users are those whose
// handlers take the id from call.user().
const Part& mePart() {
  static const Part part{
      "me",
      "CREATE TABLE IF NOT EXISTS profiles (user_id INTEGER PRIMARY KEY, province TEXT, district TEXT, "
      "store_id INTEGER, balance INTEGER DEFAULT 0, finance_password INTEGER DEFAULT 0, "
      "finance_issue INTEGER DEFAULT 0, can_share INTEGER DEFAULT 1, verified INTEGER DEFAULT 0, invited_by TEXT)",
      seed, [](Context& ctx) {
        ctx.add("mapi/home", Access::Anyone, home);
        ctx.add("mapi/update_user_info", Access::User, updateUserInfo);
        ctx.add("mapi/get_post_list_by_user_id", Access::Anyone, userPosts);
        ctx.add("api/finance/user/balance", Access::User, balance);
      }};
  return part;
}

}  // namespace devservice
