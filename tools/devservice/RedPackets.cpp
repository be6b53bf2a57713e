// Red packets: the shops' packets and who took a copy, the packets a user holds (platform packets,
// copies of shop packets, packets bound by an exchange code and the reward of a paid group-deal
// order), the one recommended for a goods, how many of a kind she can use, binding a code, one
// packet by its id and the packet a user shares with her friends. Values are kept in fen.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "devservice/Service.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS user_red_packets (red_id TEXT PRIMARY KEY, user_id INTEGER, red_type INTEGER, "
    "store_id INTEGER, value_fen INTEGER, min_order_fen INTEGER, red_code TEXT, status INTEGER, end_time TEXT, "
    "root_id TEXT, name TEXT, start_time TEXT, statement TEXT, created INTEGER);"
    // A shop's red packets (amounts in fen, times as the service writes them) and who took one.
    "CREATE TABLE IF NOT EXISTS shop_red_packets (red_id TEXT PRIMARY KEY, store_id INTEGER, value_fen INTEGER, "
    "min_order_fen INTEGER, total INTEGER, start_time TEXT, end_time TEXT);"
    "CREATE TABLE IF NOT EXISTS shop_red_packet_takes (red_id TEXT, user_id INTEGER, created INTEGER, "
    "PRIMARY KEY (red_id, user_id));"
    // Exchange codes, each bound once.
    "CREATE TABLE IF NOT EXISTS red_codes (code TEXT PRIMARY KEY, red_type INTEGER, store_id INTEGER, "
    "value_fen INTEGER, min_order_fen INTEGER, name TEXT, end_time TEXT, bound_by INTEGER);"
    // The platform packet each user hands her friends through her link, made once.
    "CREATE TABLE IF NOT EXISTS shared_red_roots (red_id TEXT PRIMARY KEY, user_id INTEGER UNIQUE, created INTEGER);";

constexpr int64_t kPageSize = 10;
constexpr const char* kPlatformStatement = "全国店铺通用，不可与其他优惠同时使用";
// The reward of a paid group-deal order: its amount and minimum order in fen, days it is valid.
constexpr int64_t kRewardFen = 500, kRewardMinimumFen = 5000, kRewardDays = 30;
constexpr int64_t kDay = 24 * 60 * 60;

// The reward packet of a paid group-deal order.
std::string rewardIdOf(const std::string& orderId) {
  return "w" + orderId;
}

// Whether the group-deal order was refunded whole: none of its codes kept (1 unused, 2 used), and
// the order refunded (5) or its codes in refund or refunded (4, 8).
bool refundedWhole(Context& ctx, const std::string& orderId) {
  auto codes = [&](const char* states) {
    return ctx.store.integer(
        std::string("SELECT COUNT(*) FROM deal_order_codes WHERE order_id = ? AND item_status IN ") + states,
        {orderId});
  };
  if (codes("(1, 2)") > 0) return false;
  return ctx.store.integer("SELECT COUNT(*) FROM deal_orders WHERE order_id = ? AND mix_status = 5", {orderId}) > 0 ||
         codes("(4, 8)") > 0;
}

int64_t integerOf(const json& v) {
  return lq::convert::integerOf(v).value_or(0);
}

std::string textOf(const json& v) {
  return lq::convert::textOf(v).value_or("");
}

// Fen as the shortest yuan text: 1000 → "10", 1050 → "10.5".
std::string shortYuan(const json& fen) {
  const int64_t value = integerOf(fen);
  if (value % 100 == 0) return std::to_string(value / 100);
  return lq::convert::describe(json(static_cast<double>(value) / 100.0));
}

// The shop of a shop packet as the user's list sends it; an empty object for a platform packet.
json storeInfo(Context& ctx, const json& storeId) {
  if (integerOf(storeId) == 0) return json::object();
  const json s =
      ctx.store.row("SELECT id, store_name, store_type, address, city FROM stores WHERE id = ?", {integerOf(storeId)});
  if (!s.is_object()) return json::object();
  return {{"store_id", s["id"]},           {"store_name", s["store_name"]}, {"store_type", s["store_type"]},
          {"store_address", s["address"]}, {"store_city", s["city"]},       {"is_red", 1}};
}

// A packet the user holds, as the user's list and the recommendation send it.
json userPacketJson(Context& ctx, const json& r) {
  const bool platform = integerOf(r["red_type"]) == 1;
  const std::string name = textOf(r["name"]);
  const std::string statement = textOf(r["statement"]);
  return {{"red_id", r["red_id"]},
          {"red_root_id", r["root_id"].is_null() ? r["red_id"] : r["root_id"]},
          {"red_code", r["red_code"]},
          {"red_type", r["red_type"]},
          {"red_name", name.empty() ? (platform ? "平台红包" : "店铺红包") : name},
          {"red_statement", statement.empty() && platform ? kPlatformStatement : statement},
          {"red_store_id", lq::convert::describe(r["store_id"])},
          {"red_value", yuanText(r["value_fen"])},
          {"red_min_order_val", yuanText(r["min_order_fen"])},
          {"red_start", r["start_time"].is_null() ? json("2026-12-01 00:00:00") : r["start_time"]},
          {"red_end", r["end_time"]},
          {"red_status", r["status"]},
          {"display", "1"},
          {"store_info", platform ? json::object() : storeInfo(ctx, r["store_id"])}};
}

// The user's usable packets for a shop's goods: platform packets and the shop's own, whose
// minimum order the goods' price reaches; of one kind when `redType` is 0 or 1. Largest first.
json usable(Call& call, int64_t storeId, int64_t priceFen, std::optional<int64_t> redType) {
  std::string sql =
      "SELECT * FROM user_red_packets WHERE user_id = ? AND status = 1 AND min_order_fen <= ? AND "
      "((red_type = 1 AND store_id = 0) OR (red_type = 0 AND store_id = ?))";
  std::vector<Store::Value> values = {call.user(), priceFen, storeId};
  if (redType) {
    sql += " AND red_type = ?";
    values.push_back(*redType);
  }
  sql += " ORDER BY value_fen DESC, red_id";
  return call.ctx.store.rows(sql, values);
}

int64_t goodsPrice(Call& call) {
  if (!call.has("goods_id")) return INT64_MAX;
  json goods = call.ctx.store.row("SELECT discount_fen FROM goods WHERE id = ?", {call.integer("goods_id")});
  return goods.is_object() ? integerOf(goods["discount_fen"]) : INT64_MAX;
}

// "mapi/get_recommended_red_packet": the largest usable packet for the shop ("store_id") and goods
// ("goods_id"); an empty object when there is none.
json recommended(Call& call) {
  releaseLapsedBookings(call.ctx, call.user());
  json rows = usable(call, call.integerOr("store_id", 0), goodsPrice(call), std::nullopt);
  return ok(rows.empty() ? json::object() : userPacketJson(call.ctx, rows[0]));
}

// "mapi/get_user_red_packets". For an order (a "store_id", "goods_id" or "coupons_id"): the usable
// packets of a kind ("red_type") for the shop and goods. Otherwise every packet the user holds, of
// a state ("red_status") and kind when given, the newest first. 10 a page from "page", with the
// "total" of the whole list.
json userPackets(Call& call) {
  releaseLapsedBookings(call.ctx, call.user());
  json rows;
  if (call.has("store_id") || call.has("goods_id") || call.has("coupons_id")) {
    if (call.textOr("red_status", "1") != "1") return ok({{"total", 0}, {"red_list", json::array()}});
    std::optional<int64_t> kind;
    if (call.has("red_type")) kind = call.integer("red_type");
    rows = usable(call, call.integerOr("store_id", 0), goodsPrice(call), kind);
  } else {
    std::string sql = "SELECT * FROM user_red_packets WHERE user_id = ?";
    std::vector<Store::Value> values = {call.user()};
    if (call.has("red_status")) {
      sql += " AND status = ?";
      values.push_back(call.integer("red_status"));
    }
    if (call.has("red_type")) {
      sql += " AND red_type = ?";
      values.push_back(call.integer("red_type"));
    }
    sql += " ORDER BY status, created DESC, red_id";
    rows = call.ctx.store.rows(sql, values);
  }
  const int64_t page = std::max<int64_t>(0, call.integerOr("page", 0));
  json list = json::array();
  for (size_t i = static_cast<size_t>(page * kPageSize); i < rows.size() && list.size() < kPageSize; ++i)
    list.push_back(userPacketJson(call.ctx, rows[i]));
  return ok({{"total", rows.size()}, {"red_list", list}});
}

int64_t takenCount(Context& ctx, const std::string& rootId) {
  return ctx.store.integer("SELECT COUNT(*) FROM shop_red_packet_takes WHERE red_id = ?", {rootId});
}

// A shop's red packet as its list sends it: the counts in "extra", "show_red" 0 once the caller
// took a copy.
json shopPacketJson(Call& call, const json& r) {
  const std::string id = r["red_id"].get<std::string>();
  const int64_t total = integerOf(r["total"]);
  const int64_t taken = takenCount(call.ctx, id);
  const bool mine = call.userId && call.ctx.store.integer(
                                       "SELECT COUNT(*) FROM shop_red_packet_takes WHERE red_id = ? AND "
                                       "user_id = ?",
                                       {id, *call.userId}) > 0;
  return {{"red_id", id},
          {"red_type", 0},
          {"red_value_type", "fixed"},
          {"red_store_id", lq::convert::describe(r["store_id"])},
          {"red_value", shortYuan(r["value_fen"])},
          {"red_name", "店铺红包"},
          {"red_start", r["start_time"]},
          {"red_end", r["end_time"]},
          {"create_time", r["start_time"]},
          {"red_total_num", std::to_string(total)},
          {"red_status", 1},
          {"show_red", mine ? 0 : 1},
          {"has_obtained", mine ? 1 : 0},
          {"extra",
           {{"red_min_order_val", shortYuan(r["min_order_fen"])},
            {"red_max_get_num", 1},
            {"red_channel", "store"},
            {"red_obtained_num", std::to_string(taken)},
            {"red_cumu_value", shortYuan(json(taken * integerOf(r["value_fen"])))},
            {"red_used_num", "0"},
            {"red_remain_num", std::to_string(std::max<int64_t>(0, total - taken))}}}};
}

// "mapi/get_red_packets_list": a shop's red packets, 10 a page from "page".
json shopRedPackets(Call& call) {
  const int64_t page = std::max<int64_t>(0, call.integerOr("page", 0));
  json out = json::array();
  for (const auto& r :
       call.ctx.store.rows("SELECT * FROM shop_red_packets WHERE store_id = ? ORDER BY red_id LIMIT ? OFFSET ?",
                           {call.integer("store_id"), kPageSize, page * kPageSize}))
    out.push_back(shopPacketJson(call, r));
  return ok(out);
}

// "mapi/generate_one_red_packet": the signed-in user takes a copy of the packet "root_id", once;
// the copy joins her packets. Answers the copy with the root's validity under "red_start_time" and
// "red_end_time".
json takeRedPacket(Call& call) {
  const std::string id = call.text("root_id");
  const json r = call.ctx.store.row("SELECT * FROM shop_red_packets WHERE red_id = ?", {id});
  if (!r.is_object()) throw Fault{code::kNotFound, "no such red packet", "红包不存在"};
  const int64_t me = call.user();
  const std::string copyId = id + "u" + std::to_string(me);
  std::string exchange = "S" + copyId;
  std::transform(exchange.begin(), exchange.end(), exchange.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // The checks and the take in one transaction: no two takes at once pass the count.
  call.ctx.store.transaction([&] {
    if (call.ctx.store.integer("SELECT COUNT(*) FROM shop_red_packet_takes WHERE red_id = ? AND user_id = ?", {id, me}))
      throw Fault{code::kBadRequest, "already taken", "您已经领取过这个红包了"};
    if (takenCount(call.ctx, id) >= integerOf(r["total"]))
      throw Fault{code::kBadRequest, "none left", "红包已经被领完了"};
    call.ctx.store.exec("INSERT INTO shop_red_packet_takes (red_id, user_id, created) VALUES (?, ?, ?)",
                        {id, me, call.ctx.now()});
    call.ctx.store.exec(
        "INSERT OR REPLACE INTO user_red_packets (red_id, user_id, red_type, store_id, value_fen, min_order_fen, "
        "red_code, status, end_time, root_id, name, start_time, statement, created) "
        "VALUES (?, ?, 0, ?, ?, ?, ?, 1, ?, ?, '店铺红包', ?, '仅限本店使用', ?)",
        {copyId, me, integerOf(r["store_id"]), integerOf(r["value_fen"]), integerOf(r["min_order_fen"]), exchange,
         textOf(r["end_time"]), id, textOf(r["start_time"]), call.ctx.now()});
  });
  json copy = userPacketJson(call.ctx, call.ctx.store.row("SELECT * FROM user_red_packets WHERE red_id = ?", {copyId}));
  copy["red_value"] = shortYuan(r["value_fen"]);
  copy["red_min_order_val"] = shortYuan(r["min_order_fen"]);
  copy["red_start_time"] = r["start_time"];
  copy["red_end_time"] = r["end_time"];
  return ok(copy);
}

// "mapi/bind_user_red_packet": binds the packet of the exchange code "red_code" (blanks around it
// ignored) to the signed-in user, once per code.
json bindCode(Call& call) {
  std::string typed = call.text("red_code");
  const auto first = typed.find_first_not_of(" \t");
  const auto last = typed.find_last_not_of(" \t");
  const std::string redCode = first == std::string::npos ? "" : typed.substr(first, last - first + 1);
  const json c = call.ctx.store.row("SELECT * FROM red_codes WHERE code = ?", {redCode});
  if (!c.is_object()) throw Fault{code::kBadRequest, "unknown code", "兑换码无效"};
  const int64_t me = call.user();
  const std::string id = "b" + redCode;
  // Bound by whoever's UPDATE finds it unbound: one person, however many ask at once.
  call.ctx.store.transaction([&] {
    if (call.ctx.store.change("UPDATE red_codes SET bound_by = ? WHERE code = ? AND bound_by IS NULL", {me, redCode}) !=
        1)
      throw Fault{code::kBadRequest, "code already bound", "该兑换码已被使用"};
    call.ctx.store.exec(
        "INSERT OR REPLACE INTO user_red_packets (red_id, user_id, red_type, store_id, value_fen, min_order_fen, "
        "red_code, status, end_time, root_id, name, start_time, statement, created) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, NULL, NULL, ?)",
        {id, me, integerOf(c["red_type"]), integerOf(c["store_id"]), integerOf(c["value_fen"]),
         integerOf(c["min_order_fen"]), redCode, textOf(c["end_time"]), "code_" + redCode, textOf(c["name"]),
         call.ctx.now()});
  });
  return ok(userPacketJson(call.ctx, call.ctx.store.row("SELECT * FROM user_red_packets WHERE red_id = ?", {id})));
}

// A packet the user holds as one packet's answer sends it: the list's fields, its creation time and
// the counts of its issue in "extra".
json userPacketDetail(Context& ctx, const json& r) {
  json packet = userPacketJson(ctx, r);
  const bool platform = integerOf(r["red_type"]) == 1;
  const int64_t created = integerOf(r["created"]);
  packet["create_time"] = created > 0 ? json(Context::timeText(created)) : packet["red_start"];
  packet["extra"] = {{"red_min_order_val", shortYuan(r["min_order_fen"])},
                     {"red_max_get_num", 1},
                     {"red_channel", platform ? "platform" : "store"},
                     {"red_obtained_num", "1"},
                     {"red_cumu_value", shortYuan(r["value_fen"])},
                     {"red_used_num", integerOf(r["status"]) == 2 ? "1" : "0"},
                     {"red_remain_num", "0"}};
  return packet;
}

// The packet a user shares, as one packet's answer sends it: a platform packet for her friends,
// valid 30 days from its making.
json sharedRootJson(const json& r) {
  const int64_t created = integerOf(r["created"]);
  return {{"red_id", r["red_id"]},
          {"red_type", 1},
          {"red_value_type", "fixed"},
          {"red_store_id", "0"},
          {"red_value", shortYuan(json(kFriendPacketFen))},
          {"red_name", "好友红包"},
          {"red_start", Context::timeText(created)},
          {"red_end", Context::timeText(created + kRewardDays * kDay)},
          {"create_time", Context::timeText(created)},
          {"red_total_num", "0"},
          {"red_status", 1},
          {"extra",
           {{"red_min_order_val", "0"},
            {"red_max_get_num", 1},
            {"red_channel", "share"},
            {"red_obtained_num", "0"},
            {"red_cumu_value", "0"},
            {"red_used_num", "0"},
            {"red_remain_num", "0"}}}};
}

// "mapi/get_one_red_packet": the packet "red_id": a shop's packet (with the caller's "show_red"), a
// packet the signed-in caller holds, or a packet a user shares.
json onePacket(Call& call) {
  const std::string id = call.text("red_id");
  const json shop = call.ctx.store.row("SELECT * FROM shop_red_packets WHERE red_id = ?", {id});
  if (shop.is_object()) return ok(shopPacketJson(call, shop));
  if (call.userId) {
    const json mine =
        call.ctx.store.row("SELECT * FROM user_red_packets WHERE red_id = ? AND user_id = ?", {id, *call.userId});
    if (mine.is_object()) return ok(userPacketDetail(call.ctx, mine));
  }
  const json shared = call.ctx.store.row("SELECT * FROM shared_red_roots WHERE red_id = ?", {id});
  if (shared.is_object()) return ok(sharedRootJson(shared));
  throw Fault{code::kNotFound, "no such red packet", "红包不存在"};
}

// "mapi/generate_one_shared_red_packet": the packet the signed-in user shares with her friends,
// made on her first request and the same one afterwards.
json sharedPacket(Call& call) {
  const int64_t me = call.user();
  call.ctx.store.exec("INSERT OR IGNORE INTO shared_red_roots (red_id, user_id, created) VALUES (?, ?, ?)",
                      {"share" + std::to_string(me), me, call.ctx.now()});
  return ok(sharedRootJson(call.ctx.store.row("SELECT * FROM shared_red_roots WHERE user_id = ?", {me})));
}

// "mapi/get_purchase_reward_red_packet": the reward of the signed-in user's paid group-deal order
// "order_id": a platform packet, given once per order and joining her packets. An order refunded
// whole has none (a reward given before is withdrawn by the refund). The order is checked and the
// packet written in one transaction, as a refund changes the order and withdraws the reward in one:
// whichever comes second sees what the first did.
json rewardPacket(Call& call) {
  const std::string orderId = call.text("order_id");
  const int64_t me = call.user();
  const std::string id = rewardIdOf(orderId);
  call.ctx.store.transaction([&] {
    const json order =
        call.ctx.store.row("SELECT mix_status FROM deal_orders WHERE order_id = ? AND user_id = ?", {orderId, me});
    if (!order.is_object()) throw Fault{code::kNotFound, "no such order", "订单不存在"};
    // 1 paid, 3 completed, 4 and 5 refunded in part or whole after payment.
    const int64_t state = integerOf(order["mix_status"]);
    if (state != 1 && state != 3 && state != 4 && state != 5)
      throw Fault{code::kBadRequest, "order not paid", "订单尚未支付"};
    if (refundedWhole(call.ctx, orderId))
      throw Fault{code::kBadRequest, "the order is refunded whole", "订单已退款，没有奖励红包"};
    if (call.ctx.options.rewardCheckedForTests) call.ctx.options.rewardCheckedForTests();
    const int64_t now = call.ctx.now();
    call.ctx.store.exec(
        "INSERT OR IGNORE INTO user_red_packets (red_id, user_id, red_type, store_id, value_fen, min_order_fen, "
        "red_code, status, end_time, root_id, name, start_time, statement, created) "
        "VALUES (?, ?, 1, 0, ?, ?, ?, 1, ?, 'reward', '甲漆坊奖励红包', ?, ?, ?)",
        {id, me, kRewardFen, kRewardMinimumFen, "RW" + orderId, Context::timeText(now + kRewardDays * kDay),
         Context::timeText(now), kPlatformStatement, now});
  });
  return ok(userPacketDetail(call.ctx, call.ctx.store.row("SELECT * FROM user_red_packets WHERE red_id = ?", {id})));
}

void seed(Context& ctx, const json& data) {
  for (const auto& r : data.value("user_red_packets", json::array()))
    ctx.store.exec(
        "INSERT OR REPLACE INTO user_red_packets (red_id, user_id, red_type, store_id, value_fen, min_order_fen, "
        "red_code, status, end_time, root_id, name, start_time, statement, created) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
        {r.at("red_id").get<std::string>(), r.at("user").get<int64_t>(), r.at("red_type").get<int64_t>(),
         r.value("store_id", int64_t{0}), r.at("value_fen").get<int64_t>(), r.value("min_order_fen", int64_t{0}),
         r.at("red_code").get<std::string>(), r.value("status", int64_t{1}),
         r.value("end_time", std::string("2099-12-31 23:59:59")), r.value("root_id", r.at("red_id").get<std::string>()),
         r.value("name", std::string()), r.value("start_time", std::string("2026-12-01 00:00:00")),
         r.value("statement", std::string())});
  for (const auto& r : data.value("shop_red_packets", json::array()))
    ctx.store.exec(
        "INSERT OR REPLACE INTO shop_red_packets (red_id, store_id, value_fen, min_order_fen, total, start_time, "
        "end_time) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {r.at("red_id").get<std::string>(), r.at("store_id").get<int64_t>(),
         static_cast<int64_t>(std::llround(r.at("value").get<double>() * 100.0)),
         static_cast<int64_t>(std::llround(r.at("min_order").get<double>() * 100.0)), r.value("total", int64_t{1}),
         r.value("start", ""), r.value("end", "")});
  for (const auto& c : data.value("red_codes", json::array()))
    ctx.store.exec(
        "INSERT OR IGNORE INTO red_codes (code, red_type, store_id, value_fen, min_order_fen, name, end_time) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {c.at("code").get<std::string>(), c.at("red_type").get<int64_t>(), c.value("store_id", int64_t{0}),
         c.at("value_fen").get<int64_t>(), c.value("min_order_fen", int64_t{0}), c.value("name", std::string()),
         c.value("end_time", std::string("2099-12-31 23:59:59"))});
}

}  // namespace

RedPackets usableRedPackets(Context& ctx, int64_t userId, int64_t storeId, int64_t orderFen, const std::string& redList,
                            bool wholeYuan) {
  releaseLapsedBookings(ctx, userId);
  RedPackets out;
  std::vector<int64_t> kinds;  // of the packets taken so far: one platform packet and one of the shop's
  size_t start = 0;
  while (start <= redList.size()) {
    const size_t comma = std::min(redList.find(',', start), redList.size());
    const std::string entry = redList.substr(start, comma - start);
    start = comma + 1;
    const size_t cut = entry.rfind('_');
    if (cut == std::string::npos) throw Fault{code::kBadRequest, "red_list entry is not code_id", "红包不可用"};
    const std::string codeText = entry.substr(0, cut), id = entry.substr(cut + 1);
    // A packet named twice is one packet.
    if (std::find(out.ids.begin(), out.ids.end(), id) != out.ids.end()) continue;
    json r = ctx.store.row(
        "SELECT * FROM user_red_packets WHERE red_id = ? AND red_code = ? AND user_id = ? AND "
        "status = 1 AND ((red_type = 1 AND store_id = 0) OR (red_type = 0 AND store_id = ?))",
        {id, codeText, userId, storeId});
    if (!r.is_object()) throw Fault{code::kBadRequest, "red packet not usable", "红包不可用"};
    const int64_t kind = integerOf(r["red_type"]);
    if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
      throw Fault{code::kBadRequest, "two red packets of one kind", "每种红包每单只能使用一个"};
    kinds.push_back(kind);
    if (integerOf(r["min_order_fen"]) > orderFen)
      throw Fault{code::kBadRequest, "the order is below the packet's minimum", "订单金额未达到红包使用条件"};
    out.ids.push_back(id);
    const int64_t value = integerOf(r["value_fen"]);
    if (!wholeYuan) {
      out.fen += value;
      continue;
    }
    // The booking form deducts each packet as whole yuan, a half going to the even yuan.
    int64_t yuan = value / 100;
    const int64_t cents = value % 100;
    if (cents > 50 || (cents == 50 && yuan % 2 == 1)) ++yuan;
    out.fen += yuan * 100;
  }
  return out;
}

void useRedPackets(Context& ctx, const std::vector<std::string>& ids) {
  for (const auto& id : ids)
    if (ctx.store.change("UPDATE user_red_packets SET status = 2 WHERE red_id = ? AND status = 1", {id}) != 1)
      throw Fault{code::kBadRequest, "red packet used meanwhile", "红包不可用"};
}

RedPackets takeRedPackets(Context& ctx, int64_t userId, int64_t storeId, int64_t orderFen, const std::string& redList) {
  const RedPackets packets = usableRedPackets(ctx, userId, storeId, orderFen, redList, true);
  useRedPackets(ctx, packets.ids);
  return packets;
}

void withdrawPurchaseReward(Context& ctx, const std::string& orderId) {
  ctx.store.exec("UPDATE user_red_packets SET status = 3, end_time = ? WHERE red_id = ? AND status = 1",
                 {Context::timeText(ctx.now()), rewardIdOf(orderId)});
}

void giveBackRedPackets(Context& ctx, int64_t userId, const std::vector<std::string>& ids) {
  for (const auto& id : ids) {
    if (ctx.store.change("UPDATE user_red_packets SET status = 1 WHERE red_id = ? AND user_id = ? AND status = 2",
                         {id, userId}) != 1)
      continue;
    // A reward whose order was refunded whole while the order held it goes now, as it went then.
    const json r = ctx.store.row("SELECT root_id FROM user_red_packets WHERE red_id = ?", {id});
    if (r["root_id"] == "reward" && id.starts_with("w") && refundedWhole(ctx, id.substr(1)))
      withdrawPurchaseReward(ctx, id.substr(1));
  }
}

const Part& redPacketsPart() {
  static const Part part{"red_packets", kSchema, seed, [](Context& ctx) {
                           ctx.add("mapi/get_recommended_red_packet", Access::User, recommended);
                           ctx.add("mapi/get_user_red_packets", Access::User, userPackets);
                           ctx.add("mapi/get_red_packets_list", Access::Anyone, shopRedPackets);
                           ctx.add("mapi/generate_one_red_packet", Access::User, takeRedPacket);
                           ctx.add("mapi/bind_user_red_packet", Access::User, bindCode);
                           ctx.add("mapi/get_one_red_packet", Access::Anyone, onePacket);
                           ctx.add("mapi/generate_one_shared_red_packet", Access::User, sharedPacket);
                           ctx.add("mapi/get_purchase_reward_red_packet", Access::User, rewardPacket);
                         }};
  return part;
}

}  // namespace devservice

namespace devservice {

// "mapi/get_one_user_red_packet": the shops where the packet of a root ("red_id") applies, for a
// position ("latitude", "longitude"): the shop of the root packet, or of the user's copies of it.
json redPacketShops(Call& call) {
  const std::string root = call.text("red_id");
  call.text("latitude");
  call.text("longitude");
  json rows = call.ctx.store.rows(
      "SELECT store_id FROM shop_red_packets WHERE red_id = ? UNION SELECT store_id FROM user_red_packets WHERE "
      "user_id = ? AND (root_id = ? OR red_id = ?)",
      {root, call.user(), root, root});
  json shops = json::array();
  for (const auto& r : rows) {
    json shop = storeInfo(call.ctx, r["store_id"]);
    if (!shop.empty()) shops.push_back(shop);
  }
  return ok({{"store_scopes", shops}});
}

}  // namespace devservice
