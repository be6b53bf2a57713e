// Red packets, the user's own: the packets a user holds (platform packets and shop packets), the
// one recommended for a goods, and how many of a kind she can use. Values are kept in fen.
#include "devservice/Service.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS user_red_packets (red_id TEXT PRIMARY KEY, user_id INTEGER, red_type INTEGER, "
    "store_id INTEGER, value_fen INTEGER, min_order_fen INTEGER, red_code TEXT, status INTEGER, end_time TEXT);";

int64_t integerOf(const json& v) {
  return lq::convert::integerOf(v).value_or(0);
}

json packetOf(const json& r) {
  return {{"red_id", r["red_id"]},
          {"red_type", r["red_type"]},
          {"red_value", yuanText(r["value_fen"])},
          {"red_min_order_val", yuanText(r["min_order_fen"])},
          {"red_code", r["red_code"]},
          {"store_id", lq::convert::describe(r["store_id"])},
          {"red_end_time", r["end_time"]}};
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
  json rows = usable(call, call.integerOr("store_id", 0), goodsPrice(call), std::nullopt);
  return ok(rows.empty() ? json::object() : packetOf(rows[0]));
}

// "mapi/get_user_red_packets": the usable packets of a kind ("red_type") for the shop and goods,
// 10 a page from "page", with their "total".
json userPackets(Call& call) {
  if (call.textOr("red_status", "1") != "1") return ok({{"total", 0}, {"list", json::array()}});
  std::optional<int64_t> kind;
  if (call.has("red_type")) kind = call.integer("red_type");
  json rows = usable(call, call.integerOr("store_id", 0), goodsPrice(call), kind);
  const int64_t page = std::max<int64_t>(0, call.integerOr("page", 0));
  json list = json::array();
  for (size_t i = static_cast<size_t>(page * 10); i < rows.size() && list.size() < 10; ++i)
    list.push_back(packetOf(rows[i]));
  return ok({{"total", rows.size()}, {"list", list}});
}

void seed(Context& ctx, const json& data) {
  for (const auto& r : data.value("user_red_packets", json::array()))
    ctx.store.exec(
        "INSERT OR REPLACE INTO user_red_packets (red_id, user_id, red_type, store_id, value_fen, min_order_fen, "
        "red_code, status, end_time) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?)",
        {r.at("red_id").get<std::string>(), r.at("user").get<int64_t>(), r.at("red_type").get<int64_t>(),
         r.value("store_id", int64_t{0}), r.at("value_fen").get<int64_t>(), r.value("min_order_fen", int64_t{0}),
         r.at("red_code").get<std::string>(), r.value("end_time", std::string("2099-12-31 23:59:59"))});
}

}  // namespace

int64_t takeRedPackets(Context& ctx, int64_t userId, int64_t storeId, const std::string& redList) {
  int64_t fen = 0;
  size_t start = 0;
  std::vector<std::string> ids;
  while (start <= redList.size()) {
    const size_t comma = std::min(redList.find(',', start), redList.size());
    const std::string entry = redList.substr(start, comma - start);
    start = comma + 1;
    const size_t cut = entry.rfind('_');
    if (cut == std::string::npos) throw Fault{code::kBadRequest, "red_list entry is not code_id", "红包不可用"};
    const std::string codeText = entry.substr(0, cut), id = entry.substr(cut + 1);
    json r = ctx.store.row(
        "SELECT * FROM user_red_packets WHERE red_id = ? AND red_code = ? AND user_id = ? AND "
        "status = 1 AND ((red_type = 1 AND store_id = 0) OR (red_type = 0 AND store_id = ?))",
        {id, codeText, userId, storeId});
    if (!r.is_object()) throw Fault{code::kBadRequest, "red packet not usable", "红包不可用"};
    ids.push_back(id);
    // The booking form deducts each packet as whole yuan, a half going to the even yuan.
    const int64_t value = integerOf(r["value_fen"]);
    int64_t yuan = value / 100;
    const int64_t cents = value % 100;
    if (cents > 50 || (cents == 50 && yuan % 2 == 1)) ++yuan;
    fen += yuan * 100;
  }
  for (const auto& id : ids) ctx.store.exec("UPDATE user_red_packets SET status = 2 WHERE red_id = ?", {id});
  return fen;
}

const Part& redPacketsPart() {
  static const Part part{"red_packets", kSchema, seed, [](Context& ctx) {
                           ctx.add("mapi/get_recommended_red_packet", Access::User, recommended);
                           ctx.add("mapi/get_user_red_packets", Access::User, userPackets);
                         }};
  return part;
}

}  // namespace devservice
