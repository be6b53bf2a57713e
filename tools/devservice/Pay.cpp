// Pay: the group-deal list of a city (which the search screens use too), and the tables of the
// bought group deals with their consumption codes, with the sample account's rows (the orders'
// part answers for them). Amounts are kept in fen.
#include <algorithm>
#include <cmath>
#include <map>

#include "devservice/Service.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

constexpr const char* kSchema =
    // A bought group deal of a user: its amounts in fen, its state in the order lists ("mix_status"),
    // its validity as the service writes times and whether it was evaluated before the service
    // kept evaluations of its own.
    "CREATE TABLE IF NOT EXISTS deal_orders (order_id TEXT PRIMARY KEY, user_id INTEGER, coupons_id INTEGER, "
    "store_id INTEGER, order_title TEXT, order_image TEXT, order_fen INTEGER, payed_fen INTEGER, pay_fen INTEGER, "
    "total_items_num INTEGER, mix_status INTEGER, create_time TEXT, valid_begin TEXT, valid_end TEXT, "
    "evaluated INTEGER DEFAULT 0);"
    // Its consumption codes: 1 unused, 2 used, 4 refund under way, 8 refunded.
    "CREATE TABLE IF NOT EXISTS deal_order_codes (item_id INTEGER PRIMARY KEY, order_id TEXT, "
    "consume_secret INTEGER, item_status INTEGER, item_time_end INTEGER);"
    // A shop's pay code, shown at its counter: scanning it orders the goods it names.
    "CREATE TABLE IF NOT EXISTS shop_pay_codes (pay_code TEXT PRIMARY KEY, store_id INTEGER, goods_id INTEGER)";

// "mapi/get_coupons_list": the group deals on sale at the shops of a city ("city_location"), of a
// district ("county_location") and matching the words of "coupons_name" in the deal's or its shop's
// name; newest first for "order_by" "latest", else nearest first, each shop with its distance from
// the user. "recommend" answers the deals grouped by shop (content type 1: "store_list", each shop
// with its deals under "coupons_list"); every other order answers single deals (content type 2).
json dealList(Call& call) {
  const auto page = call.page(10);
  const auto words = wordsOf(call.textOr("coupons_name", ""));
  std::string city = call.textOr("city_location", "");
  if (city.size() > 3 && city.compare(city.size() - 3, 3, "市") == 0) city.resize(city.size() - 3);
  const std::string district = call.textOr("county_location", "");
  const double lat = coordinate(call, "user_latitude", 31.2304), lon = coordinate(call, "user_longitude", 121.4737);
  const std::string order = call.textOr("order_by", "");
  std::map<int64_t, json> shops;
  for (const auto& s : shopsWithDetails(call.ctx)) shops[s["id"].get<int64_t>()] = s;
  json list = json::array();
  for (const auto& d : call.ctx.store.rows("SELECT * FROM deals WHERE coupons_status = 4 ORDER BY created, id")) {
    auto shop = shops.find(d["store_id"].get<int64_t>());
    if (shop == shops.end()) continue;
    const json& s = shop->second;
    if (!city.empty() && s["city"] != city) continue;
    if (!district.empty() && !contains(lq::convert::describe(s["area"]), district)) continue;
    const std::string names = lq::convert::describe(d["coupons_name"]) + " " + lq::convert::describe(s["store_name"]);
    bool all = true;
    for (const auto& w : words) all = all && contains(names, w);
    if (!all) continue;
    json deal = dealForList(call.ctx, d);
    deal["store_info"]["distance"] = std::round(distanceMetres(lat, lon, s["latitude"], s["longitude"]));
    list.push_back(deal);
  }
  if (order != "latest")
    std::stable_sort(list.begin(), list.end(), [](const json& a, const json& b) {
      return a["store_info"]["distance"] < b["store_info"]["distance"];
    });
  if (order == "recommend") {
    // One entry per shop, in the order of its nearest deal; the pages count shops.
    json byShop = json::array();
    std::map<std::string, size_t> at;
    for (auto& deal : list) {
      const std::string key = lq::convert::describe(deal["store_info"]["store_id"]);
      if (!at.count(key)) {
        at[key] = byShop.size();
        json entry = deal["store_info"];
        entry["coupons_list"] = json::array();
        byShop.push_back(entry);
      }
      byShop[at[key]]["coupons_list"].push_back(deal);
    }
    list = byShop;
  }
  json out = json::array();
  for (int64_t i = page.offset(); i < static_cast<int64_t>(list.size()) && i < page.offset() + page.size; ++i)
    out.push_back(list[static_cast<size_t>(i)]);
  if (order == "recommend") return ok({{"content_type", 1}, {"store_list", out}});
  return ok({{"content_type", 2}, {"coupons_list", out}});
}

void seed(Context& ctx, const json& data) {
  const json section = data.value("pay", json::object());
  for (const auto& c : section.value("shop_codes", json::array()))
    ctx.store.exec(
        "INSERT OR REPLACE INTO shop_pay_codes (pay_code, store_id, goods_id) VALUES (?, ?, ?)",
        {c.at("pay_code").get<std::string>(), c.at("store_id").get<int64_t>(), c.at("goods_id").get<int64_t>()});
  for (const auto& o : section.value("deal_orders", json::array())) {
    const std::string id = o.at("order_id").get<std::string>();
    const int64_t created = ctx.now() - o.value("age", int64_t{0});
    const int64_t validEnd = created + o.value("valid_days", int64_t{90}) * 86400;
    ctx.store.exec(
        "INSERT OR REPLACE INTO deal_orders (order_id, user_id, coupons_id, store_id, order_title, order_image, "
        "order_fen, payed_fen, pay_fen, total_items_num, mix_status, create_time, valid_begin, valid_end, evaluated) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, o.at("user").get<int64_t>(), o.at("coupons_id").get<int64_t>(), o.at("store_id").get<int64_t>(),
         o.at("order_title").get<std::string>(), o.value("order_image", std::string()),
         fenOfYuanNumber(o.at("order_price")), fenOfYuanNumber(o.value("payed_price", json(0))),
         fenOfYuanNumber(o.value("pay_price", json(0))), o.at("total_items_num").get<int64_t>(),
         o.at("mix_status").get<int64_t>(), Context::timeText(created), Context::timeText(created),
         Context::timeText(validEnd), o.value("evaluated", int64_t{0})});
    for (const auto& c : o.value("codes", json::array()))
      ctx.store.exec(
          "INSERT OR REPLACE INTO deal_order_codes (item_id, order_id, consume_secret, item_status, item_time_end) "
          "VALUES (?, ?, ?, ?, ?)",
          {c.at("item_id").get<int64_t>(), id, c.at("consume_secret").get<int64_t>(),
           c.at("item_status").get<int64_t>(), validEnd});
  }
}

}  // namespace

std::string shopPayCodeText(const std::string& payCode, int64_t storeId) {
  return json{{"subscribe_func", "store_pay"}, {"pay_code", payCode}, {"store_id", std::to_string(storeId)}}.dump();
}

json addScannedShopOrder(Call& call) {
  if (call.text("subscribe_func") != "store_pay")
    throw Fault{code::kBadRequest, "subscribe_func is not store_pay", "请扫码甲漆坊支付码"};
  json code = call.ctx.store.row("SELECT * FROM shop_pay_codes WHERE pay_code = ?", {call.text("pay_code")});
  if (!code.is_object() || call.integer("store_id") != code["store_id"].get<int64_t>())
    throw Fault{code::kNotFound, "no such pay code of the shop", "支付码无效"};
  if (call.text("mobile_phone") != call.text("mobilephone"))
    throw Fault{code::kBadRequest, "two different mobile numbers", "参数错误"};
  json goods = call.ctx.store.row("SELECT * FROM goods WHERE id = ? AND store_id = ?",
                                  {code["goods_id"].get<int64_t>(), code["store_id"].get<int64_t>()});
  if (!goods.is_object()) throw Fault{code::kNotFound, "the code's goods are gone", "商品不存在"};
  PayOrder order;
  order.userId = call.user();
  order.kind = "subscribe";
  order.goodsId = code["goods_id"].get<int64_t>();
  order.storeId = code["store_id"].get<int64_t>();
  order.goodsTitle = lq::convert::describe(goods["title"]);
  order.orderFen = lq::convert::integerOf(goods["discount_fen"]).value_or(0);
  order.deadline = call.ctx.now() + 30 * 60;
  return ok(addPayOrder(call.ctx, order));
}

const Part& payPart() {
  static const Part part{"pay", kSchema, seed,
                         [](Context& ctx) { ctx.add("mapi/get_coupons_list", Access::Anyone, dealList); }};
  return part;
}

}  // namespace devservice
