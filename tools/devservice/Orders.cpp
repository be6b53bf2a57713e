// Orders: a booking of a goods committed from the commit-order page ("api/add_to_order"), with its
// form kept beside the order that waits for payment; a group-deal order from the deal's submission
// screen, through the same request.
#include <cstdio>

#include "devservice/Service.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS booking_forms (order_id TEXT PRIMARY KEY, user_id INTEGER, store_id INTEGER, "
    "goods_id INTEGER, mode TEXT, subscribe_time TEXT, username TEXT, mobile TEXT, description TEXT, address TEXT, "
    "latitude REAL, longitude REAL, address_id INTEGER, create_time TEXT);";

constexpr int64_t kTimeTaken = 700001;

int64_t integerOf(const json& v) {
  return lq::convert::integerOf(v).value_or(0);
}

std::string yuan(int64_t fen) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", fen < 0 ? "-" : "", static_cast<long long>(std::llabs(fen) / 100),
                static_cast<long long>(std::llabs(fen) % 100));
  return text;
}

// The unpaid state of a group-deal order in the order lists ("mix_status").
constexpr int64_t kDealUnpaid = 2;

// "api/add_to_order" of a group deal: "goods_list" "coupons_<deal id>_<quantity>", the order's
// "mobilephone" and its "order_price", which must be the deal's price times the quantity. The deal
// must be on sale, the quantity at least one, within the deal's stock and its limit per person.
// The order waits unpaid in the user's order list; the answer is its record as the order lists
// read it, with the amount still to pay.
json addDealOrder(Call& call) {
  const std::string list = call.text("goods_list");
  const auto split = list.rfind('_');
  const auto dealId = lq::convert::integerFromText(list.substr(8, split == std::string::npos ? 0 : split - 8));
  const auto count = split == std::string::npos ? std::nullopt : lq::convert::integerFromText(list.substr(split + 1));
  if (!dealId || !count || *count < 1) throw Fault{code::kBadRequest, "goods_list is not coupons_<id>_<n>", "参数错误"};
  const std::string mobile = call.text("mobilephone");
  json deal = call.ctx.store.row("SELECT * FROM deals WHERE id = ?", {*dealId});
  if (!deal.is_object()) throw Fault{code::kNotFound, "no such deal", "团购不存在"};
  if (integerOf(deal["coupons_status"]) != 4) throw Fault{code::kBadRequest, "the deal is not on sale", "团购已下架"};
  if (deal["coupons_stock"].is_number() && *count > integerOf(deal["coupons_stock"]))
    throw Fault{code::kBadRequest, "more than the stock", "库存不足"};
  if (deal["buy_num_limit"].is_number() && *count > integerOf(deal["buy_num_limit"]))
    throw Fault{code::kBadRequest, "more than the limit per person", "超过每人限购数量"};
  const int64_t priceFen = integerOf(deal["real_fen"]) * *count;
  if (call.text("order_price") != yuan(priceFen))
    throw Fault{code::kBadRequest, "order_price is not the deal's price times the quantity", "团购价格已变动"};
  const int64_t number = call.ctx.store.integer("SELECT COUNT(*) FROM deal_orders") + 1;
  const std::string id = "LQD" + std::to_string(call.ctx.now()) + std::to_string(1000 + number);
  const std::string created = Context::timeText(call.ctx.now());
  const std::string title = lq::convert::describe(deal["coupons_name"]);
  call.ctx.store.exec(
      "INSERT INTO deal_orders (order_id, user_id, coupons_id, store_id, order_title, order_image, order_fen, "
      "payed_fen, pay_fen, total_items_num, mix_status, create_time, valid_begin, valid_end) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?)",
      {id, call.user(), *dealId, integerOf(deal["store_id"]), title,
       deal["cover"].is_string() ? deal["cover"].get<std::string>() : std::string(), priceFen, *count, kDealUnpaid,
       created, created, Context::timeText(call.ctx.now() + 180 * 86400)});
  return ok({{"order_id", id},
             {"order_title", title},
             {"order_price", yuan(priceFen)},
             {"paying_price", yuan(priceFen)},
             {"pay_price", "0.00"},
             {"red_price", "0.00"},
             {"total_items_num", *count},
             {"mobilephone", mobile},
             {"create_time", created},
             {"pay_status", 0},
             {"extinfo", {{"order_title", title}, {"items_support_type", 1}}}});
}

// "api/add_to_order": one goods booked ("goods_list" "subscribe_<goods_id>_1") at its shop with
// the booker's name, mobile number and time, the mode ("0" pay at the shop, "1" at the shop paying
// online, "2" at home with "subscribe_address"), the remarks and the red packets ("red_list"). The
// price must be the goods' current one; a time the shop already has a booking for is refused with
// 700001; packets are not taken with paying at the shop. A shop's scanned pay code is ordered by
// the pay part, a recharge card's order ("giftcard_<id>_1") by the wallet part.
json addToOrder(Call& call) {
  if (call.has("subscribe_func")) return addScannedShopOrder(call);
  if (call.text("goods_list").rfind("coupons_", 0) == 0) return addDealOrder(call);
  if (call.textOr("goods_list", "").rfind("giftcard_", 0) == 0) return addRechargeOrder(call);
  const int64_t goodsId = call.integer("goods_id");
  if (call.text("goods_list") != "subscribe_" + std::to_string(goodsId) + "_1")
    throw Fault{code::kBadRequest, "goods_list is not one booked goods", "参数错误"};
  json goods = call.ctx.store.row("SELECT * FROM goods WHERE id = ?", {goodsId});
  if (!goods.is_object()) throw Fault{code::kNotFound, "no such goods", "商品不存在"};
  const int64_t storeId = integerOf(goods["store_id"]);
  if (call.integer("store_id") != storeId)
    throw Fault{code::kBadRequest, "store_id is not the goods' shop", "参数错误"};
  const int64_t priceFen = integerOf(goods["discount_fen"]);
  if (call.text("order_price") != yuan(priceFen))
    throw Fault{code::kBadRequest, "order_price changed", "商品价格已变动"};
  const std::string mode = call.text("mode");
  if (mode != "0" && mode != "1" && mode != "2") throw Fault{code::kBadRequest, "mode is not 0, 1 or 2", "参数错误"};
  const std::string username = call.text("username"), mobile = call.text("mobile_phone"),
                    time = call.text("subscribe_time");
  if (mode == "2" && !call.has("subscribe_address"))
    throw Fault{code::kBadRequest, "an at-home booking needs subscribe_address", "请选择服务地址"};
  if (call.ctx.store.integer("SELECT COUNT(*) FROM booking_forms WHERE store_id = ? AND subscribe_time = ?",
                             {storeId, time}))
    throw Fault{kTimeTaken, "the time is booked", "该时段已被预约"};
  int64_t redFen = 0;
  if (call.has("red_list")) {
    if (mode == "0") throw Fault{code::kBadRequest, "red packets with paying at the shop", "到店付款不能使用红包"};
    redFen = takeRedPackets(call.ctx, call.user(), storeId, call.text("red_list"));
  }
  PayOrder order;
  order.userId = call.user();
  order.kind = "subscribe";
  order.goodsId = goodsId;
  order.storeId = storeId;
  order.goodsTitle = lq::convert::describe(goods["title"]);
  order.orderFen = priceFen;
  order.redFen = redFen;
  order.deadline = mode == "0" ? 0 : call.ctx.now() + 30 * 60;
  json created = addPayOrder(call.ctx, order);
  call.ctx.store.exec(
      "INSERT INTO booking_forms (order_id, user_id, store_id, goods_id, mode, subscribe_time, username, mobile, "
      "description, address, latitude, longitude, address_id, create_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
      "?, ?, ?)",
      {created["order_id"].get<std::string>(), call.user(), storeId, goodsId, mode, time, username, mobile,
       call.textOr("user_description", ""), call.textOr("subscribe_address", ""),
       coordinate(call, "subscribe_point_latitude", 0), coordinate(call, "subscribe_point_longitude", 0),
       call.integerOr("id", 0), Context::timeText(call.ctx.now())});
  return ok(created);
}

// "mapi/get_goods_snapshot": what one of the signed-in user's orders bought, by "order_id": the
// goods of a booking in the goods page's form, or the deal of a group-deal order in the deal
// page's form (the sample shop orders name one or the other). Nobody reads the snapshot of another
// user's order.
json goodsSnapshot(Call& call) {
  const std::string orderId = call.text("order_id");
  std::optional<int64_t> goodsId, dealId;
  auto& store = call.ctx.store;
  if (json o = store.row("SELECT goods_id FROM pay_orders WHERE order_id = ? AND user_id = ? AND kind = 'subscribe'",
                         {orderId, call.user()});
      o.is_object()) {
    goodsId = integerOf(o["goods_id"]);
  } else if (json d = store.row("SELECT coupons_id FROM deal_orders WHERE order_id = ? AND user_id = ?",
                                {orderId, call.user()});
             d.is_object()) {
    dealId = integerOf(d["coupons_id"]);
  } else if (json s = store.row("SELECT goods_id, coupons_id FROM shop_orders WHERE order_id = ? AND user_id = ?",
                                {orderId, call.user()});
             s.is_object()) {
    if (s["coupons_id"].is_number())
      dealId = integerOf(s["coupons_id"]);
    else
      goodsId = integerOf(s["goods_id"]);
  } else {
    throw Fault{code::kNotFound, "no such order of the user", "订单不存在"};
  }
  if (dealId) {
    json row = store.row("SELECT * FROM deals WHERE id = ?", {*dealId});
    if (!row.is_object()) throw Fault{code::kNotFound, "the bought deal is gone", "该团购不存在"};
    return ok(dealForList(call.ctx, row));
  }
  json goods = store.row("SELECT * FROM goods WHERE id = ?", {goodsId.value_or(0)});
  if (!goods.is_object()) throw Fault{code::kNotFound, "the booked goods is gone", "该款式不存在"};
  return ok(goodsForList(call.ctx, goods, call.user()));
}

}  // namespace

const Part& ordersPart() {
  static const Part part{"orders", kSchema, nullptr, [](Context& ctx) {
                           ctx.add("api/add_to_order", Access::User, addToOrder);
                           ctx.add("mapi/get_goods_snapshot", Access::User, goodsSnapshot);
                         }};
  return part;
}

}  // namespace devservice
