// Pay, payments: the orders waiting for payment (bookings and recharges), paying them and the
// group-deal orders through a channel or from the balance, the payment result, the user's order
// lists, booking details, recharge cards, the balance log and the pay password. Amounts
// are kept in fen and sent in yuan where the application reads yuan.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "devservice/Service.h"
#include "devservice/Signature.h"
#include "kit/core/Money.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

// The deal orders' states of "mix_status" (see the deals part): 1 paid, 2 unpaid.
constexpr int64_t kDealCancelled = 0;
constexpr int64_t kDealPaid = 1;
constexpr int64_t kDealUnpaid = 2;

constexpr int64_t kWrongPayPassword = 91000;
constexpr int64_t kBalanceTooLow = 91001;
constexpr int64_t kAlreadyPaid = 91002;
constexpr int64_t kPayTimeOver = 91003;
constexpr int64_t kNoPayPassword = 91004;
constexpr int64_t kPayPasswordLocked = 91006;

// The finance log's operations: 1 income (recharge), 2 expenditure (payment).
constexpr int64_t kIncome = 1;
constexpr int64_t kExpenditure = 2;

int64_t fenOf(const json& v) {
  return v.is_number() ? lq::convert::integerOf(v).value_or(0) : 0;
}

// An order of a user that can be paid: a booking or recharge order, or a group-deal order.
struct Payable {
  std::string orderId, title;
  int64_t userId = 0;
  int64_t orderFen = 0;  // before red packets
  int64_t dueFen = 0;
  bool paid = false, deal = false, overdue = false, cancelled = false;
  int64_t storeId = 0;  // a group-deal order's shop
  // A group-deal order's red packets that its last payment through a channel was asked with: the
  // channel is paid the amount after them, and they are used once it is.
  std::string channelRedList;
  std::string kind;  // a booking's or recharge's order kind: "subscribe" or "giftcard"
  int64_t cardId = 0;
  int64_t dealId = 0, vouchers = 0;  // a group-deal order's deal and how many of its vouchers it buys
};

// The order by its id, of the user when one is given; nothing when there is none.
std::optional<Payable> findPayable(Context& ctx, const std::string& orderId, std::optional<int64_t> userId) {
  Payable p;
  p.orderId = orderId;
  const std::string mine = userId ? " AND user_id = ?" : "";
  std::vector<Store::Value> values = {orderId};
  if (userId) values.push_back(*userId);
  json o = ctx.store.row("SELECT * FROM pay_orders WHERE order_id = ?" + mine, values);
  if (o.is_object()) {
    p.userId = fenOf(o["user_id"]);
    p.title = lq::convert::describe(o["goods_title"]);
    p.orderFen = fenOf(o["order_fen"]);
    p.dueFen = std::max<int64_t>(0, p.orderFen - fenOf(o["red_fen"]));
    p.kind = lq::convert::describe(o["kind"]);
    p.cardId = fenOf(o["card_id"]);
    p.paid = fenOf(o["paid"]) == 1;
    p.overdue = !p.paid && fenOf(o["deadline"]) > 0 && fenOf(o["deadline"]) <= ctx.now();
    p.cancelled = ctx.store.integer("SELECT COUNT(*) FROM cancelled_bookings WHERE order_id = ?", {orderId}) > 0;
    return p;
  }
  o = ctx.store.row("SELECT * FROM deal_orders WHERE order_id = ?" + mine, values);
  if (!o.is_object()) return std::nullopt;
  p.deal = true;
  p.userId = fenOf(o["user_id"]);
  p.title = lq::convert::describe(o["order_title"]);
  p.orderFen = p.dueFen = fenOf(o["order_fen"]);
  p.paid = o["mix_status"] != kDealUnpaid;
  p.cancelled = o["mix_status"] == kDealCancelled;
  p.storeId = fenOf(o["store_id"]);
  p.dealId = fenOf(o["coupons_id"]);
  p.vouchers = fenOf(o["total_items_num"]);
  p.channelRedList = o["channel_red_list"].is_string() ? o["channel_red_list"].get<std::string>() : std::string();
  return p;
}

Payable payableOf(Call& call, const std::string& orderId) {
  auto p = findPayable(call.ctx, orderId, call.user());
  if (!p) throw Fault{code::kNotFound, "no such order of the user", "订单不存在"};
  return *p;
}

// Whether the order may be paid now: a fault when it is paid, cancelled or past its time.
void checkPayable(const Payable& p) {
  if (p.cancelled) throw Fault{kAlreadyPaid, "the order is cancelled", "订单已取消"};
  if (p.paid) throw Fault{kAlreadyPaid, "the order is paid", "订单已支付"};
  if (p.overdue) throw Fault{kPayTimeOver, "the time to pay is over", "订单已超过支付时间"};
}

// Whether the user may pay a group-deal order: with the vouchers of the deal her other paid orders
// hold, it stays within the deal's limit per person (the orders of a data file of before may hold
// more together than the limit allows).
void checkDealLimit(Context& ctx, const Payable& p) {
  if (!p.deal) return;
  const json deal = ctx.store.row("SELECT buy_num_limit FROM deals WHERE id = ?", {p.dealId});
  if (!deal.is_object() || !deal["buy_num_limit"].is_number_integer()) return;
  if (dealVouchersHeld(ctx, p.userId, p.dealId, false, p.orderId) + p.vouchers > fenOf(deal["buy_num_limit"]))
    throw Fault{code::kBadRequest, "more than the limit per person with the user's other orders", "超过每人限购数量"};
}

// Whether the party may pay the order: a recharge brings money into the balance from outside, so
// it is paid through a channel only, never from the balance it raises nor as free.
void checkParty(const Payable& p, const std::string& paidBy) {
  if (p.kind == "giftcard" && (paidBy == "balance" || paidBy == "free"))
    throw Fault{code::kBadRequest, "a recharge is paid through a channel, not by " + paidBy, "充值不能使用余额支付"};
}

void logFinance(Context& ctx, int64_t user, int64_t type, int64_t fen, const std::string& title, int64_t balance) {
  ctx.store.exec(
      "INSERT INTO finance_log (user_id, operate_type, income_fen, expenditure_fen, balance_fen, title, create_time) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      {user, type, type == kIncome ? fen : int64_t{0}, type == kExpenditure ? fen : int64_t{0}, balance, title,
       Context::timeText(ctx.now())});
}

// Marks the order paid by whoever's UPDATE finds it unpaid; a paid group-deal order gets one unused
// consumption code per voucher. Inside the paying transaction.
void markPaid(Context& ctx, const Payable& p, const std::string& party) {
  if (p.deal) {
    if (ctx.store.change("UPDATE deal_orders SET mix_status = ?, payed_fen = ?, pay_fen = ? "
                         "WHERE order_id = ? AND mix_status = ?",
                         {kDealPaid, p.dueFen, p.dueFen, p.orderId, kDealUnpaid}) != 1)
      throw Fault{kAlreadyPaid, "the order is paid", "订单已支付"};
    json o = ctx.store.row("SELECT total_items_num FROM deal_orders WHERE order_id = ?", {p.orderId});
    const int64_t count = fenOf(o["total_items_num"]);
    for (int64_t i = 0; i < count; ++i) {
      const int64_t item = ctx.store.integer("SELECT COALESCE(MAX(item_id), 9000) FROM deal_order_codes") + 1;
      ctx.store.exec(
          "INSERT INTO deal_order_codes (item_id, order_id, consume_secret, item_status, item_time_end) "
          "VALUES (?, ?, ?, 1, ?)",
          {item, p.orderId, 80230000 + item, ctx.now() + 90 * 86400});
    }
    return;
  }
  if (ctx.store.change("UPDATE pay_orders SET paid = 1, pay_party = ? WHERE order_id = ? AND paid = 0",
                       {party, p.orderId}) != 1)
    throw Fault{kAlreadyPaid, "the order is paid", "订单已支付"};
  if (p.kind != "giftcard") return;
  // A recharge card paid: its value goes to the balance, logged as money in.
  json card = ctx.store.row("SELECT name, value_fen FROM gift_cards WHERE id = ?", {p.cardId});
  if (!card.is_object()) throw Fault{code::kNotFound, "the recharge card is gone", "充值卡不存在"};
  const int64_t value = fenOf(card["value_fen"]);
  ctx.store.exec("INSERT OR IGNORE INTO profiles (user_id) VALUES (?)", {p.userId});
  ctx.store.exec("UPDATE profiles SET balance = balance + ? WHERE user_id = ?", {value, p.userId});
  logFinance(ctx, p.userId, kIncome, value, lq::convert::describe(card["name"]),
             ctx.store.integer("SELECT balance FROM profiles WHERE user_id = ?", {p.userId}));
}

// Wrong pay passwords in a row that lock the pay password, and for how long.
constexpr int64_t kPayPasswordTries = 5;
constexpr int64_t kPayPasswordLock = 60 * 60;

}  // namespace

void checkPayPassword(Context& ctx, int64_t user, const std::string& password, const std::string& wrongMessage) {
  bool right = false;
  int64_t lockedFor = 0;
  // Read and counted in one transaction: guesses sent at once are counted one by one.
  ctx.store.transaction([&] {
    json row =
        ctx.store.row("SELECT salt, hash, wrong_tries, locked_until FROM pay_passwords WHERE user_id = ?", {user});
    if (!row.is_object()) throw Fault{kNoPayPassword, "the user has no pay password", "请先设置支付密码"};
    const int64_t now = ctx.now();
    if (fenOf(row["locked_until"]) > now) {
      lockedFor = fenOf(row["locked_until"]) - now;
      return;
    }
    right = passwordHash(row["salt"].get<std::string>(), password) == row["hash"].get<std::string>();
    if (right && fenOf(row["wrong_tries"]) == 0) return;  // nothing to write
    const int64_t tries = right ? 0 : fenOf(row["wrong_tries"]) + 1;
    const int64_t until = tries >= kPayPasswordTries ? now + kPayPasswordLock : 0;
    ctx.store.exec("UPDATE pay_passwords SET wrong_tries = ?, locked_until = ? WHERE user_id = ?",
                   {until ? int64_t{0} : tries, until, user});
    if (until) lockedFor = kPayPasswordLock;
  });
  if (lockedFor > 0)
    throw Fault{kPayPasswordLocked,
                "the pay password is locked for " + std::to_string(lockedFor) + " s after wrong tries",
                "密码输入次数过多，请" + std::to_string((lockedFor + 59) / 60) + "分钟后再试"};
  if (!right) throw Fault{kWrongPayPassword, "wrong pay password", wrongMessage};
}

namespace {

// Pays the order: from the balance, free, or as a channel's notice says it was paid. `redPackets`
// is a group-deal order's "red_list"; without one, the packets its last payment through a channel
// was asked with.
Payable settle(Context& ctx, const std::string& orderId, std::optional<int64_t> userId, const std::string& party,
               const std::optional<std::string>& redPackets) {
  Payable p;
  ctx.store.transaction([&] {
    auto found = findPayable(ctx, orderId, userId);
    if (!found) throw Fault{code::kNotFound, "no such order", "订单不存在"};
    p = *found;
    checkPayable(p);
    checkDealLimit(ctx, p);
    const std::string redList = redPackets.value_or(p.channelRedList);
    std::vector<std::string> redIds;
    if (p.deal && !redList.empty()) {
      const RedPackets red = usableRedPackets(ctx, p.userId, p.storeId, p.orderFen, redList, false);
      p.dueFen = std::max<int64_t>(0, p.dueFen - red.fen);
      redIds = red.ids;
    }
    const std::string paidBy = p.dueFen == 0 ? "free" : party;
    checkParty(p, paidBy);
    if (paidBy == "balance") {
      if (ctx.store.change("UPDATE profiles SET balance = balance - ? WHERE user_id = ? AND balance >= ?",
                           {p.dueFen, p.userId, p.dueFen}) != 1)
        throw Fault{kBalanceTooLow, "the balance does not cover the order", "余额不足"};
      logFinance(ctx, p.userId, kExpenditure, p.dueFen, p.title,
                 ctx.store.integer("SELECT balance FROM profiles WHERE user_id = ?", {p.userId}));
    }
    markPaid(ctx, p, paidBy);
    useRedPackets(ctx, redIds);
  });
  return p;
}

std::string signOf(Context& ctx, const std::string& text) {
  return signature::md5(ctx.signingKey + text + ctx.signingKey);
}

// The payment's token in the cashier's addresses: whoever holds the address may pay the order.
std::string cashierToken(Context& ctx, const std::string& orderId) {
  return signOf(ctx, "cashier:" + orderId);
}

// An order by its id alone, for the cashier whose pages carry no session.
std::optional<Payable> payableAtCashier(Context& ctx, const std::string& orderId, const std::string& token) {
  if (token.empty() || token != cashierToken(ctx, orderId)) return std::nullopt;
  return findPayable(ctx, orderId, std::nullopt);
}

// "api/pay_order": the order ("order_id") paid through the channel asked for ("third_party"):
// "balance" at once, with the pay password ("user_pwd"); an order with nothing left to pay is free;
// "alipay" answers the signed order text, "weixin" the fields of a WeChat Pay request, "baiduweb"
// the web cashier's address. The channels' own payments are not made here: their orders stay unpaid.
// A group-deal order may be paid with the user's red packets of its shop ("red_list" "<code>_<id>"):
// they lower the amount due and are used once the order is paid.
json payOrder(Call& call) {
  Payable p = payableOf(call, call.text("order_id"));
  checkPayable(p);
  checkDealLimit(call.ctx, p);
  const std::string party = call.text("third_party");
  const std::string redList = p.deal ? call.textOr("red_list", "") : "";
  if (!redList.empty())
    p.dueFen = std::max<int64_t>(
        0, p.dueFen - usableRedPackets(call.ctx, call.user(), p.storeId, p.orderFen, redList, false).fen);
  if (p.dueFen == 0 || party == "balance") {
    // Everything checked here is checked again inside the transaction that pays.
    checkParty(p, p.dueFen == 0 ? "free" : party);
    if (p.dueFen > 0) checkPayPassword(call.ctx, call.user(), call.textOr("user_pwd", ""), "支付密码错误，请重新输入");
    const Payable paid = settle(call.ctx, p.orderId, call.user(), party, redList);
    return ok({{"pay_party", paid.dueFen == 0 ? "free" : "balance"}, {"order_id", p.orderId}});
  }
  // The channel is asked for the amount after the packets; its notice pays the order with them.
  if (p.deal && (party == "alipay" || party == "weixin" || party == "baiduweb"))
    call.ctx.store.exec("UPDATE deal_orders SET channel_red_list = ? WHERE order_id = ? AND mix_status = ?",
                        {redList, p.orderId, kDealUnpaid});
  if (party == "alipay") {
    const std::string info = "partner=\"2088000000000000\"&seller_id=\"pay@lacquer.example\"&out_trade_no=\"" +
                             p.orderId + "\"&subject=\"" + p.title + "\"&total_fee=\"" + yuanText(json(p.dueFen)) +
                             "\"&service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\"";
    return ok({{"pay_party", "alipay"}, {"order_info", info}, {"sign", signOf(call.ctx, info)}, {"sign_type", "RSA"}});
  }
  if (party == "weixin") {
    // The nonce begins with the time stamp the signature covers.
    const std::string nonce = std::to_string(call.ctx.now()) + "lq";
    const std::string prepay = weChatPrepayId(call.ctx, p.orderId);
    return ok({{"pay_party", "weixin"},
               {"prepayid", prepay},
               {"noncestr", nonce},
               {"sign", signOf(call.ctx, prepay + nonce)}});
  }
  if (party == "baiduweb")
    return ok({{"pay_party", "baiduweb"},
               {"pay_url", call.ctx.baseUrl + "cashier/pay.html?order_id=" + p.orderId +
                               "&token=" + cashierToken(call.ctx, p.orderId)}});
  throw Fault{code::kBadRequest, "unknown third_party", "不支持的支付方式"};
}

// "api/get_payment_result": "done" once the order is paid, "wait" before.
json paymentResult(Call& call) {
  return ok(payableOf(call, call.text("order_id")).paid ? "done" : "wait");
}

// "api/finance/log/user": the user's balance log, newest first, "listdata" in fen.
json financeLog(Call& call) {
  const auto page = call.page(20);
  json list = json::array();
  for (const auto& e :
       call.ctx.store.rows("SELECT * FROM finance_log WHERE user_id = ? ORDER BY id DESC LIMIT ? OFFSET ?",
                           {call.user(), page.size, page.offset()}))
    list.push_back({{"id", e["id"]},
                    {"user_id", e["user_id"]},
                    {"serial_number", e["id"]},
                    {"operate_type", e["operate_type"]},
                    {"log_source", balanceLogSource(fenOf(e["operate_type"]))},
                    {"income", e["income_fen"]},
                    {"expenditure", e["expenditure_fen"]},
                    {"balance", e["balance_fen"]},
                    {"title", e["title"]},
                    {"remark", ""},
                    {"create_time", e["create_time"]}});
  return ok({{"listdata", list}});
}

// "api/finance/password/status": 1 when the user has a pay password.
json payPasswordStatus(Call& call) {
  return ok(
      {{"status",
        call.ctx.store.integer("SELECT COUNT(*) FROM pay_passwords WHERE user_id = ?", {call.user()}) > 0 ? 1 : 0}});
}

// A booking order as the booking lists read it.
json bookingEntry(Context& ctx, const json& o) {
  json entry = {
      {"order_id", o["order_id"]},       {"subscribe_id", o["subscribe_id"]},       {"goods_id", o["goods_id"]},
      {"goods_title", o["goods_title"]}, {"goods_price", yuanText(o["order_fen"])}, {"store_id", o["store_id"]},
      {"pay_status", o["paid"]},         {"create_time", o["create_time"]}};
  json shop = ctx.store.row(
      "SELECT s.store_name, s.picture, d.phone_first, d.phone_second FROM stores s "
      "LEFT JOIN store_details d ON d.store_id = s.id WHERE s.id = ?",
      {fenOf(o["store_id"])});
  if (shop.is_object()) {
    entry["store_name"] = shop["store_name"];
    entry["store_logo"] = shop["picture"];
    entry["store_phone_first"] = shop["phone_first"];
    entry["store_phone_second"] = shop["phone_second"];
  }
  return entry;
}

// What the result page of a booking shows besides the order: the form it was committed with (mode,
// who is served, when, where, the remark), the shop's address, the amount paid and its way (in
// yuan), and, once paid online, the consume code the shop verifies.
void addBookingForm(Context& ctx, const json& o, json& content) {
  const bool paid = fenOf(o["paid"]) == 1;
  content["payed_price"] = paid ? (fenOf(o["order_fen"]) - fenOf(o["red_fen"])) / 100.0 : 0.0;
  static const std::map<std::string, std::string> kParties = {{"balance", "余额支付"},
                                                              {"alipay", "支付宝支付"},
                                                              {"weixin", "微信支付"},
                                                              {"baiduweb", "百度支付"},
                                                              {"free", "免费"}};
  const auto party = kParties.find(lq::convert::describe(o["pay_party"]));
  if (paid && party != kParties.end()) content["pay_party_str"] = party->second;
  json store = ctx.store.row("SELECT address FROM stores WHERE id = ?", {fenOf(o["store_id"])});
  if (store.is_object()) content["store_address"] = store["address"];
  json form = ctx.store.row("SELECT * FROM booking_forms WHERE order_id = ?", {lq::convert::describe(o["order_id"])});
  if (!form.is_object()) return;
  const std::string mode = lq::convert::describe(form["mode"]);
  content["mode"] = mode == "2" ? 2 : mode == "1" ? 1 : 0;
  content["username"] = form["username"];
  content["mobile_phone"] = form["mobile"];
  content["subscribe_time"] = form["subscribe_time"];
  content["user_description"] = form["description"];
  content["subscribe_address"] = form["address"];
  content["guest_username"] = form["guest_username"].is_null() ? json("") : form["guest_username"];
  content["guest_mobilephone"] = form["guest_mobilephone"].is_null() ? json("") : form["guest_mobilephone"];
  if (paid && mode != "0") content["consume_secret"] = bookingConsumeSecret(fenOf(o["subscribe_id"]));
}

// "mapi/get_subscribe_info": a booking of the user with its order, price, red-packet saving (in
// yuan), the seconds left to pay, its shop's id as text (as the booking's record reads it) and
// the picture of its goods.
json subscribeInfo(Call& call) {
  json o = call.ctx.store.row("SELECT * FROM pay_orders WHERE subscribe_id = ? AND user_id = ?",
                              {call.integer("subscribe_id"), call.user()});
  if (!o.is_object()) throw Fault{code::kNotFound, "no such booking of the user", "预约不存在"};
  json content = bookingEntry(call.ctx, o);
  content["goods_price"] = fenOf(o["order_fen"]) / 100.0;
  content["save_pay"] = fenOf(o["red_fen"]) / 100.0;
  content["last_pay_time"] = fenOf(o["paid"]) == 1 ? 0 : std::max<int64_t>(0, fenOf(o["deadline"]) - call.ctx.now());
  content["store_id"] = lq::convert::describe(o["store_id"]);
  const json goods = call.ctx.store.row("SELECT pictures FROM goods WHERE id = ?", {fenOf(o["goods_id"])});
  const json pictures = goods.is_object() && goods["pictures"].is_string()
                            ? json::parse(goods["pictures"].get<std::string>(), nullptr, false)
                            : json();
  if (pictures.is_array() && !pictures.empty() && pictures[0].is_string()) content["goods_image"] = pictures[0];
  addBookingForm(call.ctx, o, content);
  return ok(content);
}

// "mapi/get_subscribe_order_by_user_id": the user's bookings, newest first.
json userBookings(Call& call) {
  const auto page = call.page(10);
  json out = json::array();
  for (const auto& o : call.ctx.store.rows(
           "SELECT * FROM pay_orders WHERE user_id = ? AND kind = 'subscribe' ORDER BY create_time DESC, order_id "
           "LIMIT ? OFFSET ?",
           {call.user(), page.size, page.offset()})) {
    // As the booking list's record declares its fields: the booking id under "id", the goods id as
    // text, the order's own (text) id inside its pay information.
    json entry = bookingEntry(call.ctx, o);
    entry["id"] = o["subscribe_id"];
    entry["goods_id"] = lq::convert::describe(o["goods_id"]);
    entry["order_info"] = {{"order_id", o["order_id"]}, {"goods_title", o["goods_title"]}};
    entry.erase("order_id");
    entry.erase("subscribe_id");
    out.push_back(std::move(entry));
  }
  return ok(out);
}

// "mapi/get_user_subscribe_order_count": how many bookings the signed-in user ("user_id") has;
// nobody learns another user's count.
json userBookingCount(Call& call) {
  if (call.integer("user_id") != call.user())
    throw Fault{code::kBadRequest, "user_id is not the signed-in user", "参数错误"};
  return ok({{"count", call.ctx.store.integer("SELECT COUNT(*) FROM pay_orders WHERE user_id = ? AND kind = "
                                              "'subscribe'",
                                              {call.user()})}});
}

// "mapi/add_subscribe_order": a booking of a goods, waiting for payment for 30 minutes.
json addSubscribeOrder(Call& call) {
  json goods = call.ctx.store.row("SELECT * FROM goods WHERE id = ?", {call.integer("goods_id")});
  if (!goods.is_object()) throw Fault{code::kNotFound, "no such goods", "商品不存在"};
  PayOrder order;
  order.userId = call.user();
  order.kind = "subscribe";
  order.goodsId = goods["id"].get<int64_t>();
  order.storeId = fenOf(goods["store_id"]);
  order.goodsTitle = lq::convert::describe(goods["title"]);
  order.orderFen = fenOf(goods["discount_fen"]);
  order.deadline = call.ctx.now() + 30 * 60;
  return ok(addPayOrder(call.ctx, order));
}

// "mapi/create_trade_apply": a person's application to open a shop, kept.
json createTradeApply(Call& call) {
  call.ctx.store.exec(
      "INSERT INTO trade_applies (user_id, user_name, user_mobile, store_name, store_address, "
      "create_time) VALUES (?, ?, ?, ?, ?, ?)",
      {call.textOr("user_id", ""), call.textOr("user_name", ""), call.textOr("user_mobile", ""),
       call.textOr("store_name", ""), call.textOr("store_address", ""), Context::timeText(call.ctx.now())});
  return ok();
}

json cardOf(const json& c) {
  return {{"id", c["id"]},
          {"gcard_name", c["name"]},
          {"gcard_deno", fenOf(c["deno_fen"]) / 100.0},
          {"gcard_value", fenOf(c["value_fen"]) / 100.0},
          {"gcard_type", c["type"]},
          {"gcard_status", 1},
          {"gcard_validity_period", c["validity_days"]},
          {"gcard_statement", c["statement"]}};
}

// "mapi/get_gift_card_list": the recharge cards on sale.
json giftCards(Call& call) {
  const auto page = call.page(20);
  json out = json::array();
  for (const auto& c : call.ctx.store.rows("SELECT * FROM gift_cards ORDER BY deno_fen, id LIMIT ? OFFSET ?",
                                           {page.size, page.offset()}))
    out.push_back(cardOf(c));
  return ok(out);
}

constexpr const char* kSchema =
    // An order waiting for payment or paid: a booking ("subscribe") or a recharge ("giftcard"), its
    // amount and red-packet saving in fen, the time by which it must be paid (Unix seconds, 0 none).
    "CREATE TABLE IF NOT EXISTS pay_orders (order_id TEXT PRIMARY KEY, user_id INTEGER, kind TEXT, "
    "subscribe_id INTEGER, goods_id INTEGER, store_id INTEGER, card_id INTEGER, goods_title TEXT, order_fen INTEGER, "
    "red_fen INTEGER DEFAULT 0, deadline INTEGER DEFAULT 0, paid INTEGER DEFAULT 0, pay_party TEXT, create_time TEXT, "
    // The red packets a booking took ("," between their ids), until it gives them back.
    "red_ids TEXT DEFAULT '');"
    "CREATE TABLE IF NOT EXISTS pay_passwords (user_id INTEGER PRIMARY KEY, salt TEXT, hash TEXT, "
    "wrong_tries INTEGER DEFAULT 0, locked_until INTEGER DEFAULT 0);"
    // Numbers handed out once each: the orders' ("orders").
    "CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER);"
    "CREATE TABLE IF NOT EXISTS finance_log (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER, "
    "operate_type INTEGER, income_fen INTEGER, expenditure_fen INTEGER, balance_fen INTEGER, title TEXT, "
    "create_time TEXT);"
    "CREATE TABLE IF NOT EXISTS refunds (id INTEGER PRIMARY KEY AUTOINCREMENT, order_id TEXT, user_id INTEGER, "
    "items_list TEXT, reason TEXT, coupons_price TEXT, create_time TEXT);"
    "CREATE TABLE IF NOT EXISTS trade_applies (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT, user_name TEXT, "
    "user_mobile TEXT, store_name TEXT, store_address TEXT, create_time TEXT);"
    "CREATE TABLE IF NOT EXISTS gift_cards (id INTEGER PRIMARY KEY, name TEXT, deno_fen INTEGER, value_fen INTEGER, "
    "type INTEGER, validity_days INTEGER, statement TEXT);"
    "CREATE TABLE IF NOT EXISTS gift_card_codes (secret_code TEXT PRIMARY KEY, card_id INTEGER, used_by INTEGER)";

}  // namespace

namespace {

// What a channel asks for the order: a group-deal order's amount less the red packets its payment
// through the channel was asked with (a fault when one of them is no longer usable).
int64_t channelDueFen(Context& ctx, const Payable& p) {
  if (!p.deal || p.channelRedList.empty() || p.paid) return p.dueFen;
  return std::max<int64_t>(
      0, p.dueFen - usableRedPackets(ctx, p.userId, p.storeId, p.orderFen, p.channelRedList, false).fen);
}

}  // namespace

ChannelDue channelDue(Call& call, const std::string& orderId) {
  const Payable p = payableOf(call, orderId);
  return ChannelDue{p.orderId, p.title, channelDueFen(call.ctx, p), p.paid, p.overdue};
}

std::string weChatPrepayId(Context& ctx, const std::string& orderId) {
  return "wx" + signOf(ctx, orderId).substr(0, 24);
}

void markChannelPaid(Call& call, const std::string& orderId, const std::string& party) {
  settle(call.ctx, orderId, call.user(), party, std::nullopt);
}

std::string yuanText(const json& fen) {
  return kit::money::yuanOfFen(fen.is_number_integer() ? fen.get<int64_t>() : 0);
}

int64_t fenOfYuanNumber(const json& yuan) {
  return yuan.is_number() ? static_cast<int64_t>(std::llround(yuan.get<double>() * 100.0)) : 0;
}

json cashierOrder(Context& ctx, const std::string& orderId, const std::string& token) {
  const auto p = payableAtCashier(ctx, orderId, token);
  if (!p || p->paid) return nullptr;
  int64_t due = p->dueFen;
  try {
    due = channelDueFen(ctx, *p);
  } catch (const Fault&) {
    return nullptr;  // a red packet of the payment is no longer usable
  }
  return {{"order_id", p->orderId}, {"title", p->title}, {"due", yuanText(json(due))}};
}

bool payAtCashier(Context& ctx, const std::string& orderId, const std::string& token) {
  const auto p = payableAtCashier(ctx, orderId, token);
  if (!p || p->paid) return false;
  try {
    settle(ctx, orderId, std::nullopt, "baiduweb", std::nullopt);
  } catch (const Fault&) {
    return false;  // paid, cancelled or overdue meanwhile
  }
  return true;
}

int64_t settleOrder(Context& ctx, const std::string& orderId, std::optional<int64_t> userId, const std::string& party,
                    const std::string& redList) {
  return settle(ctx, orderId, userId, party, std::optional<std::string>(redList)).dueFen;
}

std::string newOrderId(Context& ctx, const std::string& prefix) {
  int64_t number = 0;
  ctx.store.transaction([&] {
    // The first number follows the orders made before the counter was kept.
    ctx.store.exec(
        "INSERT INTO counters (name, value) VALUES ('orders', (SELECT COUNT(*) FROM pay_orders) + "
        "(SELECT COUNT(*) FROM deal_orders) + 1) ON CONFLICT (name) DO UPDATE SET value = value + 1",
        {});
    number = ctx.store.integer("SELECT value FROM counters WHERE name = 'orders'");
  });
  return prefix + std::to_string(ctx.now()) + std::to_string(1000 + number);
}

json addPayOrder(Context& ctx, const PayOrder& order) {
  std::string redIds;
  for (const auto& red : order.redIds) redIds += (redIds.empty() ? "" : ",") + red;
  std::string id;
  int64_t subscribeId = 0;
  ctx.store.transaction([&] {
    id = newOrderId(ctx, "LQP");
    if (order.kind == "subscribe")
      subscribeId = std::max<int64_t>(70000, ctx.store.integer("SELECT MAX(subscribe_id) FROM pay_orders")) + 1;
    ctx.store.exec(
        "INSERT INTO pay_orders (order_id, user_id, kind, subscribe_id, goods_id, store_id, card_id, goods_title, "
        "order_fen, red_fen, deadline, create_time, red_ids) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, order.userId, order.kind, subscribeId, order.goodsId, order.storeId, order.cardId, order.goodsTitle,
         order.orderFen, order.redFen, order.deadline, Context::timeText(ctx.now()), redIds});
  });
  json items = json::array();
  if (subscribeId) items.push_back({{"item_id", subscribeId}});
  return {{"order_id", id},
          {"order_title", order.goodsTitle},
          {"order_price", yuanText(json(order.orderFen))},
          {"red_price", yuanText(json(order.redFen))},
          {"pay_time_left", order.deadline > 0 ? order.deadline - ctx.now() : 0},
          {"items_list", items}};
}

void releaseBooking(Context& ctx, const std::string& orderId) {
  ctx.store.transaction([&] {
    const json o = ctx.store.row(
        "SELECT user_id, red_ids FROM pay_orders WHERE order_id = ? AND kind = 'subscribe' AND paid = 0", {orderId});
    if (!o.is_object()) return;
    ctx.store.exec("DELETE FROM booked_slots WHERE order_id = ?", {orderId});
    const std::string ids = o["red_ids"].is_string() ? o["red_ids"].get<std::string>() : std::string();
    std::vector<std::string> taken;
    for (size_t start = 0; start < ids.size();) {
      const size_t end = std::min(ids.find(',', start), ids.size());
      taken.push_back(ids.substr(start, end - start));
      start = end + 1;
    }
    giveBackRedPackets(ctx, fenOf(o["user_id"]), taken);
    ctx.store.exec("UPDATE pay_orders SET red_ids = '' WHERE order_id = ?", {orderId});
  });
}

std::string bookingConsumeSecret(int64_t subscribeId) {
  return std::to_string(10000000 + (subscribeId * 7919) % 90000000);
}

void releaseLapsedBookings(Context& ctx, int64_t userId) {
  constexpr const char* kLapsed =
      "SELECT order_id FROM pay_orders WHERE user_id = ? AND kind = 'subscribe' AND paid = 0 AND deadline > 0 AND "
      "deadline <= ? AND red_ids <> ''";
  // Looked for before a transaction is opened: mostly there is none.
  if (ctx.store.rows(kLapsed, {userId, ctx.now()}).empty()) return;
  ctx.store.transaction([&] {
    for (const auto& o : ctx.store.rows(kLapsed, {userId, ctx.now()}))
      releaseBooking(ctx, o["order_id"].get<std::string>());
  });
}

namespace {

void seed(Context& ctx, const json& data) {
  const json section = data.value("pay_orders", json::object());
  // A booking waits "pay_minutes" for its payment, or was paid by the party "paid"; placed "age"
  // seconds ago. Its form is the orders' part's.
  for (const auto& o : section.value("booking_orders", json::array())) {
    const std::string party = o.value("paid", std::string());
    const int64_t placed = ctx.now() - o.value("age", int64_t{0});
    ctx.store.exec(
        "INSERT OR REPLACE INTO pay_orders (order_id, user_id, kind, subscribe_id, goods_id, store_id, goods_title, "
        "order_fen, red_fen, deadline, paid, pay_party, create_time) "
        "VALUES (?, ?, 'subscribe', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {o.at("order_id").get<std::string>(), o.at("user").get<int64_t>(), o.at("subscribe_id").get<int64_t>(),
         o.at("goods_id").get<int64_t>(), o.at("store_id").get<int64_t>(), o.at("goods_title").get<std::string>(),
         o.at("order_fen").get<int64_t>(), o.value("red_fen", int64_t{0}),
         party.empty() ? placed + o.value("pay_minutes", int64_t{30}) * 60 : int64_t{0}, int64_t{party.empty() ? 0 : 1},
         party.empty() ? Store::Value(nullptr) : Store::Value(party), Context::timeText(placed)});
  }
  for (const auto& p : section.value("pay_passwords", json::array())) {
    const std::string salt = "pay" + std::to_string(p.at("user").get<int64_t>());
    ctx.store.exec("INSERT OR REPLACE INTO pay_passwords (user_id, salt, hash) VALUES (?, ?, ?)",
                   {p.at("user").get<int64_t>(), salt, passwordHash(salt, p.at("password").get<std::string>())});
  }
  for (const auto& c : section.value("gift_cards", json::array())) {
    ctx.store.exec(
        "INSERT OR REPLACE INTO gift_cards (id, name, deno_fen, value_fen, type, validity_days, statement) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {c.at("id").get<int64_t>(), c.at("name").get<std::string>(), c.at("deno_fen").get<int64_t>(),
         c.at("value_fen").get<int64_t>(), c.value("type", int64_t{1}), c.value("validity_days", int64_t{365}),
         c.value("statement", std::string())});
    for (const auto& code : c.value("codes", json::array()))
      ctx.store.exec("INSERT OR REPLACE INTO gift_card_codes (secret_code, card_id) VALUES (?, ?)",
                     {code.get<std::string>(), c.at("id").get<int64_t>()});
  }
}

}  // namespace

const Part& payOrdersPart() {
  static const Part part{"pay_orders", kSchema, seed, [](Context& ctx) {
                           ctx.store.addColumn("pay_passwords", "wrong_tries", "INTEGER DEFAULT 0");
                           ctx.store.addColumn("pay_passwords", "locked_until", "INTEGER DEFAULT 0");
                           ctx.store.addColumn("deal_orders", "channel_red_list", "TEXT DEFAULT ''");
                           ctx.store.addColumn("pay_orders", "red_ids", "TEXT DEFAULT ''");
                           ctx.add("api/pay_order", Access::User, payOrder);
                           ctx.add("api/get_payment_result", Access::User, paymentResult);
                           ctx.add("api/finance/log/user", Access::User, financeLog);
                           ctx.add("api/finance/password/status", Access::User, payPasswordStatus);
                           ctx.add("mapi/add_subscribe_order", Access::User, addSubscribeOrder);
                           ctx.add("mapi/create_trade_apply", Access::Anyone, createTradeApply);
                           ctx.add("mapi/get_subscribe_info", Access::User, subscribeInfo);
                           ctx.add("mapi/get_subscribe_order_by_user_id", Access::User, userBookings);
                           ctx.add("mapi/get_user_subscribe_order_count", Access::User, userBookingCount);
                           ctx.add("mapi/get_gift_card_list", Access::Anyone, giftCards);
                         }};
  return part;
}

}  // namespace devservice
