// The recommendation programme: the friends who received a red packet through a user's link (with
// what she earned for each, kept in fen), her statistics, the share source a share starts from,
// and the message the service texts to a friend's mobile number.
#include "devservice/Service.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS shared_red_packets (id INTEGER PRIMARY KEY, user_id INTEGER, friend_id INTEGER, "
    "value_fen INTEGER, used INTEGER DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS share_sources (id INTEGER PRIMARY KEY, user_id INTEGER, created INTEGER);"
    "CREATE TABLE IF NOT EXISTS share_messages (id INTEGER PRIMARY KEY, user_id INTEGER, mobile TEXT, created "
    "INTEGER);";

int64_t integerOf(const json& v) {
  return lq::convert::integerOf(v).value_or(0);
}

bool isMobile(const std::string& text) {
  if (text.size() != 11 || text[0] != '1') return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// "mapi/get_shared_red_packet_stats": the user's total, the amount a friend receives, the share
// link and message, the tips and the rules.
json stats(Call& call) {
  json sum = call.ctx.store.row("SELECT COALESCE(SUM(value_fen), 0) AS total FROM shared_red_packets WHERE user_id = ?",
                                {call.user()});
  const int64_t totalFen = sum.is_object() ? integerOf(sum["total"]) : 0;
  return ok(
      {{"total", json::parse(yuanText(json(totalFen)))},
       {"money", json::parse(yuanText(json(kFriendPacketFen)))},
       {"share_url", call.ctx.expand("{base}red/index.html?src_user_id=" + std::to_string(call.user()))},
       {"share_msg",
        {{"title", "甲漆坊送你美甲红包"}, {"content", "我在甲漆坊领到了美甲红包，你也来领一个，做指甲立减！"}}},
       {"shared_tip", "每推荐一位新朋友注册甲漆坊，好友得5元美甲红包，好友使用后您也得5元奖励"},
       {"recommend_tip", "好友将收到一条短信，注册后即可领取红包"},
       {"msg", "1. 好友通过您的链接注册后获得红包；\n2. 好友使用红包后，奖励计入您的账户；\n3. 奖励红包有效期30天。"}});
}

// "mapi/get_shared_red_packets_list": the friends, newest first, with their portrait, nick and
// mobile as the service keeps them.
json sharedList(Call& call) {
  json rows = call.ctx.store.rows(
      "SELECT s.value_fen, s.used, u.user_nick, u.user_image, u.mobile FROM shared_red_packets s "
      "LEFT JOIN users u ON u.id = s.friend_id WHERE s.user_id = ? ORDER BY s.id DESC",
      {call.user()});
  json list = json::array();
  for (auto& r : rows)
    list.push_back({{"used", integerOf(r["used"]) != 0},
                    {"value", json::parse(yuanText(r["value_fen"]))},
                    {"user_info",
                     {{"user_nick", r["user_nick"]}, {"user_image", r["user_image"]}, {"user_mobile", r["mobile"]}}}});
  return ok(list);
}

// "mapi/generate_share_source_red_packet": records that the user started a share.
json shareSource(Call& call) {
  call.ctx.store.exec("INSERT INTO share_sources (user_id, created) VALUES (?, ?)", {call.user(), call.ctx.now()});
  return ok({{"money", json::parse(yuanText(json(kFriendPacketFen)))}});
}

// "mapi/send_share_msg": texts the recommendation to "mobilephone" (recorded, not sent).
json shareMessage(Call& call) {
  const std::string mobile = call.text("mobilephone");
  if (!isMobile(mobile)) throw Fault{code::kBadRequest, "mobilephone is not a mobile number", "手机号格式不对哦"};
  call.ctx.store.exec("INSERT INTO share_messages (user_id, mobile, created) VALUES (?, ?, ?)",
                      {call.user(), mobile, call.ctx.now()});
  return ok();
}

void seed(Context& ctx, const json& data) {
  for (const auto& r : data.value("shared_red_packets", json::array()))
    ctx.store.exec(
        "INSERT OR REPLACE INTO shared_red_packets (id, user_id, friend_id, value_fen, used) VALUES "
        "(?, ?, ?, ?, ?)",
        {r.at("id").get<int64_t>(), r.at("user").get<int64_t>(), r.at("friend").get<int64_t>(),
         r.at("value_fen").get<int64_t>(), r.value("used", int64_t{0})});
}

}  // namespace

const Part& awardsPart() {
  static const Part part{"awards", kSchema, seed, [](Context& ctx) {
                           ctx.add("mapi/get_shared_red_packet_stats", Access::User, stats);
                           ctx.add("mapi/get_shared_red_packets_list", Access::User, sharedList);
                           ctx.add("mapi/generate_share_source_red_packet", Access::User, shareSource);
                           ctx.add("mapi/send_share_msg", Access::User, shareMessage);
                           ctx.add("mapi/get_one_user_red_packet", Access::User, redPacketShops);
                         }};
  return part;
}

}  // namespace devservice
