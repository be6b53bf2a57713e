// Orders: a booking of a goods committed from the commit-order page ("api/add_to_order"), with its
// form kept beside the order that waits for payment; a group-deal order from the deal's submission
// screen, through the same request; the user's group-deal orders by state, the refund of their
// unused codes and the codes by shop. The group-deal orders and their codes are the pay part's
// tables.
#include <algorithm>
#include <map>
#include <set>

#include "devservice/Service.h"
#include "kit/core/Money.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS booking_forms (order_id TEXT PRIMARY KEY, user_id INTEGER, store_id INTEGER, "
    "goods_id INTEGER, mode TEXT, subscribe_time TEXT, username TEXT, mobile TEXT, description TEXT, address TEXT, "
    "latitude REAL, longitude REAL, address_id INTEGER, create_time TEXT, guest_username TEXT, "
    "guest_mobilephone TEXT);"
    // A shop's booked times (each as slotOf writes it), one booking each, until the booking is
    // cancelled or its time to pay runs out; the bookings made before it was kept fill it.
    "CREATE TABLE IF NOT EXISTS booked_slots (store_id INTEGER, subscribe_time TEXT, order_id TEXT, "
    "PRIMARY KEY (store_id, subscribe_time));"
    "INSERT OR IGNORE INTO booked_slots (store_id, subscribe_time, order_id) "
    "SELECT store_id, subscribe_time, order_id FROM booking_forms "
    "WHERE order_id NOT IN (SELECT order_id FROM booked_slots WHERE order_id IS NOT NULL) "
    "AND order_id NOT IN (SELECT order_id FROM cancelled_bookings) "
    "AND order_id NOT IN (SELECT order_id FROM pay_orders WHERE paid = 0 AND deadline > 0 AND "
    "deadline <= CAST(strftime('%s', 'now') AS INTEGER));";

constexpr int64_t kTimeTaken = 700001;
constexpr int64_t kOutsideServiceArea = 700101;

// A shop's booked time as its slot is kept: the minute of the booking's time in UTC with its
// zone, "yyyy-MM-dd HH:mm:ss+0000", whichever way the time was written.
std::optional<std::string> slotOf(const std::string& time) {
  const auto minute = rows::bookingMinute(time);
  if (!minute) return std::nullopt;
  return Context::timeText(*minute) + "+0000";
}

int64_t integerOf(const json& v) {
  return lq::convert::integerOf(v).value_or(0);
}

// The unpaid bookings one account may hold at one shop: paid online they no longer count, nor
// once cancelled, once their time to pay has run out or once their time has come.
constexpr int64_t kUnpaidBookingsPerShop = 3;

constexpr int64_t kDay = 86400;

int64_t floorDiv(int64_t a, int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Whether a booking's time is one the time sheets offer: at the shop any minute (its seconds
// dropped) from today up to seven days ahead; a sheet opened after the closing hour starts at
// tomorrow's opening and runs six and a half days past it, so at most seven and a half days from
// now. At home a whole hour of today or one of the six days after it. Days are those of the zone
// the time is written in.
void checkOnTimeSheet(const rows::BookingTime& time, bool atHome, int64_t now) {
  if (atHome && time.minuteOfHour != 0)
    throw Fault{code::kBadRequest, "an at-home time is a whole hour", "上门服务请选择整点时间"};
  const int64_t day = floorDiv(time.minute + time.offset, kDay), today = floorDiv(now + time.offset, kDay);
  if (day < today) throw Fault{code::kBadRequest, "the time is before today", "预约时间已过，请重新选择"};
  if (atHome ? day > today + 6 : time.minute > now + 7 * kDay + 12 * 3600)
    throw Fault{code::kBadRequest, "the time is past the days the time sheet offers", "只能预约7天内的时间"};
}

// Whether an at-home time is an hour the shop's at-home time sheet offers: in China's time, from the
// first of its home-service hours to the last (the half-hour numbers halved, as the sheet reads
// them; 8:00 to 20:00 when the shop has none).
void checkHomeHours(Context& ctx, int64_t storeId, int64_t minute) {
  const json hours = rows::timePlan(ctx, storeId)["service_time"];
  int64_t first = 8, last = 20;
  if (hours.is_array() && hours.size() >= 2 && hours[0].is_number_integer() && hours[1].is_number_integer()) {
    first = std::clamp<int64_t>(hours[0].get<int64_t>() / 2, 0, 23);
    last = std::clamp<int64_t>(hours[1].get<int64_t>() / 2, 0, 23);
  }
  const int64_t hour = floorDiv(minute + 8 * 3600, 3600) - floorDiv(minute + 8 * 3600, kDay) * 24;
  if (hour < first || hour > last)
    throw Fault{code::kBadRequest, "the hour is outside the shop's home-service hours",
                "该时间不在店铺的上门服务时间内"};
}

// How many unpaid bookings of the user at the shop hold a time still to come.
int64_t unpaidBookingsAt(Context& ctx, int64_t userId, int64_t storeId) {
  return ctx.store.integer(
      "SELECT COUNT(*) FROM booked_slots s JOIN pay_orders p ON p.order_id = s.order_id "
      "WHERE p.user_id = ? AND s.store_id = ? AND p.kind = 'subscribe' AND p.paid = 0 "
      "AND (p.deadline = 0 OR p.deadline > ?) AND s.subscribe_time >= ? "
      "AND NOT EXISTS (SELECT 1 FROM cancelled_bookings c WHERE c.order_id = p.order_id)",
      {userId, storeId, ctx.now(), Context::timeText(ctx.now()) + "+0000"});
}

// The booking holding a shop's time gives it back when it was cancelled or its time to pay ran out
// (a data file of before may hold such times).
void freeStaleSlot(Context& ctx, int64_t storeId, const std::string& slot) {
  const json holder = ctx.store.row(
      "SELECT p.order_id, p.paid, p.deadline, EXISTS (SELECT 1 FROM cancelled_bookings c WHERE c.order_id = "
      "p.order_id) AS cancelled FROM booked_slots s JOIN pay_orders p ON p.order_id = s.order_id "
      "WHERE s.store_id = ? AND s.subscribe_time = ?",
      {storeId, slot});
  if (!holder.is_object() || integerOf(holder["paid"]) == 1) return;
  const int64_t deadline = integerOf(holder["deadline"]);
  if (integerOf(holder["cancelled"]) == 1 || (deadline > 0 && deadline <= ctx.now()))
    releaseBooking(ctx, holder["order_id"].get<std::string>());
}

// The states of a group-deal order in the order lists ("mix_status"): 0 cancelled, 1 paid and not
// used, 2 unpaid, 3 completed, 4 refund under way, 5 refunded.
constexpr int64_t kDealCancelled = 0;
constexpr int64_t kDealUnpaid = 2;
constexpr int64_t kDealRefund = 4;

// The states of a consumption code: 1 unused, 2 used, 4 refund under way, 8 refunded.
constexpr int64_t kCodeUnused = 1;
constexpr int64_t kCodeUsed = 2;
constexpr int64_t kCodeRefunding = 4;
constexpr int64_t kCodeRefunded = 8;

// The order's payment state as the lists read it: 0 not paid, 1 paid, 3 a refund under way, 4 a
// refund made.
int64_t payStatusOf(Context& ctx, const json& order) {
  const int64_t mix = integerOf(order["mix_status"]);
  if (mix == kDealUnpaid || mix == kDealCancelled) return 0;
  const std::string id = lq::convert::describe(order["order_id"]);
  auto count = [&](int64_t state) {
    return ctx.store.integer("SELECT COUNT(*) FROM deal_order_codes WHERE order_id = ? AND item_status = ?",
                             {id, state});
  };
  if (count(kCodeRefunding) > 0) return 3;
  if (count(kCodeRefunded) > 0 || mix == 5) return 4;
  return 1;
}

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
  const bool limited = deal["buy_num_limit"].is_number();
  if (limited && *count > integerOf(deal["buy_num_limit"]))
    throw Fault{code::kBadRequest, "more than the limit per person", "超过每人限购数量"};
  const int64_t priceFen = integerOf(deal["real_fen"]) * *count;
  if (call.text("order_price") != kit::money::yuanOfFen(priceFen))
    throw Fault{code::kBadRequest, "order_price is not the deal's price times the quantity", "团购价格已变动"};
  std::string id;
  const std::string created = Context::timeText(call.ctx.now());
  const std::string title = lq::convert::describe(deal["coupons_name"]);
  // Counted and written in one transaction: orders placed at once share the limit.
  call.ctx.store.transaction([&] {
    if (limited &&
        dealVouchersHeld(call.ctx, call.user(), *dealId, true, "") + *count > integerOf(deal["buy_num_limit"]))
      throw Fault{code::kBadRequest, "more than the limit per person with the user's other orders", "超过每人限购数量"};
    id = newOrderId(call.ctx, "LQD");
    call.ctx.store.exec(
        "INSERT INTO deal_orders (order_id, user_id, coupons_id, store_id, order_title, order_image, order_fen, "
        "payed_fen, pay_fen, total_items_num, mix_status, create_time, valid_begin, valid_end) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?)",
        {id, call.user(), *dealId, integerOf(deal["store_id"]), title,
         deal["cover"].is_string() ? deal["cover"].get<std::string>() : std::string(), priceFen, *count, kDealUnpaid,
         created, created, Context::timeText(call.ctx.now() + 180 * 86400)});
  });
  return ok({{"order_id", id},
             {"order_title", title},
             {"order_price", kit::money::yuanOfFen(priceFen)},
             {"paying_price", kit::money::yuanOfFen(priceFen)},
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
// online, "2" at home with "subscribe_address"), the remarks, the red packets ("red_list") and, for
// another person, her name and mobile number ("guest_username", "guest_mobilephone"). The
// price must be the goods' current one; the time one the time sheet of the mode offers; a time the
// shop already has a booking for is refused with 700001, and a fourth unpaid booking of the user
// at the shop is refused; packets are not taken with paying at the shop. A shop's scanned pay code is ordered by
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
  if (call.text("order_price") != kit::money::yuanOfFen(priceFen))
    throw Fault{code::kBadRequest, "order_price changed", "商品价格已变动"};
  const std::string mode = call.text("mode");
  if (mode != "0" && mode != "1" && mode != "2") throw Fault{code::kBadRequest, "mode is not 0, 1 or 2", "参数错误"};
  const std::string username = call.text("username"), mobile = call.text("mobile_phone"),
                    time = call.text("subscribe_time");
  if (mode == "2" && !call.has("subscribe_address"))
    throw Fault{code::kBadRequest, "an at-home booking needs subscribe_address", "请选择服务地址"};
  const auto slot = slotOf(time);
  if (!slot) throw Fault{code::kBadRequest, "subscribe_time is no time yyyy-MM-dd HH:mm[:ss][+zone]", "预约时间不正确"};
  checkOnTimeSheet(*rows::bookingTime(time), mode == "2", call.ctx.now());
  if (mode == "2") checkHomeHours(call.ctx, storeId, *rows::bookingMinute(time));
  if (call.has("red_list") && mode == "0")
    throw Fault{code::kBadRequest, "red packets with paying at the shop", "到店付款不能使用红包"};
  const double latitude = coordinate(call, "subscribe_point_latitude", 0),
               longitude = coordinate(call, "subscribe_point_longitude", 0);
  if (mode == "2") {
    // A shop comes to homes of its own city only.
    const json shop = call.ctx.store.row("SELECT city FROM stores WHERE id = ?", {storeId});
    const std::string shopCity = shop.is_object() ? lq::convert::describe(shop["city"]) : std::string();
    const std::string addressCity = rows::cityOfAddress(call.ctx, call.text("subscribe_address"), latitude, longitude);
    if (!addressCity.empty() && !shopCity.empty() && addressCity != shopCity)
      throw Fault{kOutsideServiceArea, "the shop is in " + shopCity + ", the address in " + addressCity,
                  "服务地址在" + addressCity + "，该店铺在" + shopCity + "，不能上门服务"};
  }
  const int64_t addressId = call.integerOr("id", 0);
  const std::string guestName = call.textOr("guest_username", ""), guestMobile = call.textOr("guest_mobilephone", "");
  json created;
  // The slot, the packets and the order in one transaction: one booking of a shop's time, and a
  // packet taken by one order.
  call.ctx.store.transaction([&] {
    if (unpaidBookingsAt(call.ctx, call.user(), storeId) >= kUnpaidBookingsPerShop)
      throw Fault{code::kBadRequest, "the user holds 3 unpaid bookings at the shop",
                  "您在该店已有3个未支付的预约，请先支付或取消"};
    freeStaleSlot(call.ctx, storeId, *slot);
    if (call.ctx.store.change("INSERT OR IGNORE INTO booked_slots (store_id, subscribe_time) VALUES (?, ?)",
                              {storeId, *slot}) != 1)
      throw Fault{kTimeTaken, "the time is booked", "该时段已被预约"};
    PayOrder order;
    order.userId = call.user();
    order.kind = "subscribe";
    order.goodsId = goodsId;
    order.storeId = storeId;
    order.goodsTitle = lq::convert::describe(goods["title"]);
    order.orderFen = priceFen;
    if (call.has("red_list")) {
      const RedPackets taken = takeRedPackets(call.ctx, call.user(), storeId, priceFen, call.text("red_list"));
      order.redFen = taken.fen;
      order.redIds = taken.ids;
    }
    order.deadline = mode == "0" ? 0 : call.ctx.now() + 30 * 60;
    created = addPayOrder(call.ctx, order);
    const std::string orderId = created["order_id"].get<std::string>();
    call.ctx.store.exec("UPDATE booked_slots SET order_id = ? WHERE store_id = ? AND subscribe_time = ?",
                        {orderId, storeId, *slot});
    call.ctx.store.exec(
        "INSERT INTO booking_forms (order_id, user_id, store_id, goods_id, mode, subscribe_time, username, mobile, "
        "description, address, latitude, longitude, address_id, create_time, guest_username, guest_mobilephone) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {orderId, call.user(), storeId, goodsId, mode, time, username, mobile, call.textOr("user_description", ""),
         call.textOr("subscribe_address", ""), latitude, longitude, addressId, Context::timeText(call.ctx.now()),
         guestName, guestMobile});
  });
  return ok(created);
}

// A validity bound as the application reads server times: the stored UTC time with its zone.
json zoned(const json& time) {
  return time.is_string() && !time.get<std::string>().empty() ? json(time.get<std::string>() + "+0000") : time;
}

// The list kinds of "order_status" and the orders each holds: "-1" all, "1" unpaid and still payable
// (an unpaid order whose validity ended can no longer be paid: the all list shows it as ended), "4"
// paid and not used, "5" completed, "6" refunds (an order refunding or refunded, or with a code that
// is). A "?" in a condition stands for the present time.
const std::map<std::string, std::string>& dealListKinds() {
  static const std::map<std::string, std::string> kinds = {
      {"-1", ""},
      {"1", " AND mix_status = 2 AND valid_end > ?"},
      {"4", " AND mix_status = 1"},
      {"5", " AND mix_status = 3"},
      {"6",
       " AND (mix_status IN (4, 5) OR EXISTS (SELECT 1 FROM deal_order_codes c WHERE c.order_id = "
       "deal_orders.order_id AND c.item_status IN (4, 8)))"}};
  return kinds;
}

// The user's group-deal orders of one list kind, newest first, as the order lists read them: the
// amounts (what was paid among them), the validity, the payment state, whether the order is evaluated and the deal's
// shop.
json dealOrders(Call& call, int64_t pageSize) {
  const auto page = call.page(pageSize);
  const auto kind = dealListKinds().find(call.textOr("order_status", "-1"));
  if (kind == dealListKinds().end()) throw Fault{code::kBadRequest, "unknown order_status", "参数错误"};
  std::vector<Store::Value> values{call.user()};
  if (kind->second.find('?') != std::string::npos) values.emplace_back(Context::timeText(call.ctx.now()));
  values.insert(values.end(), {page.size, page.offset()});
  json out = json::array();
  for (const auto& o : call.ctx.store.rows("SELECT * FROM deal_orders WHERE user_id = ?" + kind->second +
                                               " ORDER BY create_time DESC, order_id DESC LIMIT ? OFFSET ?",
                                           values)) {
    const std::string id = lq::convert::describe(o["order_id"]);
    const bool evaluated = integerOf(o["evaluated"]) != 0 ||
                           call.ctx.store.integer("SELECT COUNT(*) FROM evaluations WHERE order_id = ?", {id}) > 0;
    json entry = {{"order_id", o["order_id"]},
                  {"order_title", o["order_title"]},
                  {"order_image", o["order_image"]},
                  {"order_price", yuanText(o["order_fen"])},
                  {"pay_price", yuanText(o["pay_fen"])},
                  {"payed_price", yuanText(o["payed_fen"])},
                  {"paying_price", o["mix_status"] == kDealUnpaid ? yuanText(o["order_fen"]) : "0.00"},
                  {"total_items_num", o["total_items_num"]},
                  {"total_sold_num", o["total_items_num"]},
                  {"items_support_type", 1},
                  {"mix_status", o["mix_status"]},
                  {"pay_status", payStatusOf(call.ctx, o)},
                  {"evaluation", evaluated ? 1 : 0},
                  {"coupons_id", o["coupons_id"]},
                  {"store_id", o["store_id"]},
                  {"create_time", o["create_time"]},
                  {"valid_period_begin", zoned(o["valid_begin"])},
                  {"valid_period_end", zoned(o["valid_end"])}};
    json deal = call.ctx.store.row("SELECT * FROM deals WHERE id = ?", {integerOf(o["coupons_id"])});
    if (deal.is_object()) entry["store_info"] = dealForList(call.ctx, deal)["store_info"];
    out.push_back(std::move(entry));
  }
  return ok(out);
}

// "api/add_to_refund": the listed codes ("items_list": type_root_item, joined by ",") of the user's
// paid order, each unused, go to refund under way with the reason given ("reason"); an order left
// without unused codes is refunding as a whole. The amount kept is the one asked
// ("coupons_price", yuan), never more than what was paid for those codes (the order's payment
// shared among its codes). A list that names no code, a code of another order or one not unused
// refunds nothing; the checks are made inside the transaction that writes, so a code is refunded
// once however many ask at the same time.
json addToRefund(Call& call) {
  const std::string orderId = call.text("order_id");
  const std::string reason = call.textOr("reason", "");
  const std::string items = call.textOr("items_list", "");
  std::set<int64_t> codes;
  for (size_t start = 0; start < items.size();) {
    const size_t end = std::min(items.find(',', start), items.size());
    const std::string item = items.substr(start, end - start);
    const size_t last = item.rfind('_');
    const auto codeId = last == std::string::npos ? std::nullopt : lq::convert::integerFromText(item.substr(last + 1));
    if (!codeId) throw Fault{code::kBadRequest, "an items_list entry is not type_root_item", "参数错误"};
    codes.insert(*codeId);
    start = end + 1;
  }
  call.ctx.store.transaction([&] {
    json o = call.ctx.store.row(
        "SELECT mix_status, payed_fen, total_items_num FROM deal_orders WHERE order_id = ? AND user_id = ?",
        {orderId, call.user()});
    if (!o.is_object()) throw Fault{code::kNotFound, "no such order of the user", "订单不存在"};
    if (o["mix_status"] == kDealUnpaid || o["mix_status"] == kDealCancelled)
      throw Fault{code::kBadRequest, "the order is not paid", "订单未支付"};
    if (reason.empty()) throw Fault{code::kBadRequest, "no reason", "请选择退款原因"};
    if (codes.empty()) throw Fault{code::kBadRequest, "no code to refund", "请选择退款的券"};
    for (const int64_t codeId : codes)
      if (call.ctx.store.change(
              "UPDATE deal_order_codes SET item_status = ? WHERE order_id = ? AND item_id = ? AND item_status = ?",
              {kCodeRefunding, orderId, codeId, kCodeUnused}) != 1)
        throw Fault{code::kBadRequest, "a code that cannot be refunded", "该券不能退款"};
    if (call.ctx.store.integer("SELECT COUNT(*) FROM deal_order_codes WHERE order_id = ? AND item_status = ?",
                               {orderId, kCodeUnused}) == 0)
      call.ctx.store.exec("UPDATE deal_orders SET mix_status = ? WHERE order_id = ?", {kDealRefund, orderId});
    // Refunded whole, none of its codes used: its purchase reward goes, unless it is spent.
    if (call.ctx.store.integer("SELECT COUNT(*) FROM deal_order_codes WHERE order_id = ? AND item_status IN (?, ?)",
                               {orderId, kCodeUnused, kCodeUsed}) == 0)
      withdrawPurchaseReward(call.ctx, orderId);
    const int64_t paid = std::max<int64_t>(0, integerOf(o["payed_fen"]));
    const int64_t vouchers = std::max<int64_t>(1, integerOf(o["total_items_num"]));
    const int64_t refundable = paid * std::min<int64_t>(static_cast<int64_t>(codes.size()), vouchers) / vouchers;
    const auto asked = kit::money::fenOfYuan(call.textOr("coupons_price", ""));
    const int64_t amount = asked ? std::clamp<int64_t>(*asked, 0, refundable) : refundable;
    call.ctx.store.exec(
        "INSERT INTO refunds (order_id, user_id, items_list, reason, coupons_price, create_time) VALUES (?, ?, ?, ?, "
        "?, ?)",
        {orderId, call.user(), items, reason, kit::money::yuanOfFen(amount), Context::timeText(call.ctx.now())});
  });
  return ok("done");
}

// "mapi/get_user_coupons_instance_list": the signed-in user's consumption codes of paid orders,
// one entry per order with its shop's name and kind, the deal's name and the codes.
json userCodes(Call& call) {
  json out = json::array();
  for (const auto& o : call.ctx.store.rows(
           "SELECT o.order_id, o.order_title, s.store_name, s.store_type FROM deal_orders o "
           "LEFT JOIN stores s ON s.id = o.store_id WHERE o.user_id = ? AND o.mix_status IN (1, 3, 4, 5) "
           "ORDER BY o.create_time DESC",
           {call.user()})) {
    json codes = json::array();
    for (const auto& c : call.ctx.store.rows(
             "SELECT consume_secret, item_status FROM deal_order_codes WHERE order_id = ? ORDER BY item_id",
             {o["order_id"].get<std::string>()}))
      codes.push_back(
          {{"consume_secret", c["consume_secret"]}, {"instance_status", lq::convert::describe(c["item_status"])}});
    json entry = {{"store_name", o["store_name"]}, {"coupons_name", o["order_title"]}, {"coupons_list", codes}};
    if (!o["store_type"].is_null()) entry["store_type"] = o["store_type"];
    out.push_back(entry);
  }
  return ok(out);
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

// The booked times of data files of before, kept as the times were written (one time booked once
// per way of writing it), each as its slot: of the bookings of one slot the first keeps it.
// Times that are none stay as they are; no booking can name them.
void keepSlotsByTime(Context& ctx) {
  ctx.store.transaction([&] {
    std::map<std::pair<int64_t, std::string>, int64_t> first;  // a slot's first row
    std::vector<std::pair<int64_t, std::string>> moved;        // rows whose slot is written otherwise
    for (const auto& r : ctx.store.rows("SELECT rowid AS row, store_id, subscribe_time FROM booked_slots ORDER BY "
                                        "rowid")) {
      const std::string time = lq::convert::describe(r["subscribe_time"]);
      const auto slot = slotOf(time);
      if (!slot) continue;
      const int64_t row = integerOf(r["row"]);
      if (first.emplace(std::make_pair(integerOf(r["store_id"]), *slot), row).second) {
        if (*slot != time) moved.emplace_back(row, *slot);
      } else {
        ctx.store.exec("DELETE FROM booked_slots WHERE rowid = ?", {row});
      }
    }
    for (const auto& [row, slot] : moved)
      ctx.store.exec("UPDATE booked_slots SET subscribe_time = ? WHERE rowid = ?", {slot, row});
  });
}

}  // namespace

int64_t dealVouchersHeld(Context& ctx, int64_t userId, int64_t dealId, bool unpaidToo, const std::string& except) {
  // A paid order (1 paid, 3 completed, 4 a refund under way) holds its vouchers but those refunded
  // or in refund; one refunded whole (5) none; an unpaid one (2) all it would buy.
  return ctx.store.integer(
      "SELECT COALESCE(SUM(CASE WHEN mix_status = 2 THEN total_items_num "
      "WHEN mix_status IN (1, 3, 4) THEN MAX(0, total_items_num - (SELECT COUNT(*) FROM deal_order_codes c "
      "WHERE c.order_id = o.order_id AND c.item_status IN (4, 8))) ELSE 0 END), 0) "
      "FROM deal_orders o WHERE user_id = ? AND coupons_id = ? AND order_id <> ? AND (mix_status <> 2 OR ?)",
      {userId, dealId, except, int64_t{unpaidToo ? 1 : 0}});
}

namespace {

// The forms of the sample data's bookings (of the pay orders' part): "mode", who booked
// ("username", "mobile") and the time, "time" ("HH:mm") of the China day "day" days from today,
// which the booking holds at its shop.
void seed(Context& ctx, const json& data) {
  const json section = data.value("pay_orders", json::object());
  for (const auto& o : section.value("booking_orders", json::array())) {
    if (!o.contains("form")) continue;
    const json& f = o["form"];
    constexpr int64_t kChina = 8 * 3600, kDay = 86400;
    const std::string clock = f.value("time", std::string("10:00"));
    const int64_t day = floorDiv(ctx.now() + kChina, kDay) + f.value("day", int64_t{1});
    const int64_t at =
        day * kDay - kChina + std::stoll(clock.substr(0, 2)) * 3600 + std::stoll(clock.substr(3, 2)) * 60;
    const std::string time = Context::timeText(at + kChina) + "+0800", orderId = o.at("order_id").get<std::string>();
    const int64_t storeId = o.at("store_id").get<int64_t>();
    ctx.store.exec(
        "INSERT OR REPLACE INTO booking_forms (order_id, user_id, store_id, goods_id, mode, subscribe_time, username, "
        "mobile, description, address, latitude, longitude, address_id, create_time) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', '', 0, 0, 0, ?)",
        {orderId, o.at("user").get<int64_t>(), storeId, o.at("goods_id").get<int64_t>(), f.value("mode", "1"), time,
         f.value("username", ""), f.value("mobile", ""), Context::timeText(ctx.now() - o.value("age", int64_t{0}))});
    ctx.store.exec("INSERT OR REPLACE INTO booked_slots (store_id, subscribe_time, order_id) VALUES (?, ?, ?)",
                   {storeId, *slotOf(time), orderId});
  }
}

}  // namespace

const Part& ordersPart() {
  static const Part part{"orders", kSchema, seed, [](Context& ctx) {
                           // Data files of before: bookings for another person.
                           ctx.store.addColumn("booking_forms", "guest_username", "TEXT");
                           ctx.store.addColumn("booking_forms", "guest_mobilephone", "TEXT");
                           keepSlotsByTime(ctx);
                           ctx.add("api/add_to_order", Access::User, addToOrder);
                           ctx.add("api/get_order_list", Access::User, [](Call& call) { return dealOrders(call, 10); });
                           ctx.add("api/show_order_list", Access::User,
                                   [](Call& call) { return dealOrders(call, 12); });
                           ctx.add("api/add_to_refund", Access::User, addToRefund);
                           ctx.add("mapi/get_user_coupons_instance_list", Access::User, userCodes);
                           ctx.add("mapi/get_goods_snapshot", Access::User, goodsSnapshot);
                         }};
  return part;
}

}  // namespace devservice
