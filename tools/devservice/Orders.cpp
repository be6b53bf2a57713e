// Orders: a booking of a goods committed from the commit-order page ("api/add_to_order"), with its
// form kept beside the order that waits for payment.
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

// "api/add_to_order": one goods booked ("goods_list" "subscribe_<goods_id>_1") at its shop with
// the booker's name, mobile number and time, the mode ("0" pay at the shop, "1" at the shop paying
// online, "2" at home with "subscribe_address"), the remarks and the red packets ("red_list"). The
// price must be the goods' current one; a time the shop already has a booking for is refused with
// 700001; packets are not taken with paying at the shop. A shop's scanned pay code is ordered by
// the pay part.
json addToOrder(Call& call) {
  if (call.has("subscribe_func")) return addScannedShopOrder(call);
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

}  // namespace

const Part& ordersPart() {
  static const Part part{"orders", kSchema, nullptr,
                         [](Context& ctx) { ctx.add("api/add_to_order", Access::User, addToOrder); }};
  return part;
}

}  // namespace devservice
