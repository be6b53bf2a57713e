// Deals: a bought group-deal order of the signed-in user with its codes and shop, and cancelling an
// unpaid one. The orders and their codes are the pay part's tables; amounts are kept in fen and
// sent as decimal texts.
#include <cstdio>

#include "devservice/Service.h"

namespace devservice {

namespace {

// The order states of "mix_status": 0 cancelled, 1 paid, 2 unpaid, 3 completed, 4 and 5 refund.
constexpr int64_t kCancelled = 0;
constexpr int64_t kUnpaid = 2;

json ownOrder(Call& call) {
  json o = call.ctx.store.row("SELECT * FROM deal_orders WHERE order_id = ? AND user_id = ?",
                              {call.text("order_id"), call.user()});
  if (!o.is_object()) throw Fault{code::kNotFound, "no such order of the user", "订单不存在"};
  return o;
}

// A validity bound as the application reads server times: the stored UTC time with its zone.
json zoned(const json& time) {
  return time.is_string() && !time.get<std::string>().empty() ? json(time.get<std::string>() + "+0000") : time;
}

// "api/get_one_order": the order's amounts, its count of codes and its validity, its summary, its
// codes and its deal's shop.
json oneOrder(Call& call) {
  const json o = ownOrder(call);
  json codes = json::array();
  for (const auto& c : call.ctx.store.rows("SELECT * FROM deal_order_codes WHERE order_id = ? ORDER BY item_id",
                                           {o["order_id"].get<std::string>()}))
    codes.push_back({{"item_id", c["item_id"]},
                     {"consume_secret", c["consume_secret"]},
                     {"item_status", c["item_status"]},
                     {"item_type", "coupons"},
                     {"item_root_id", o["order_id"]},
                     {"item_time_end", c["item_time_end"]}});
  json content = {{"order_id", o["order_id"]},
                  {"order_title", o["order_title"]},
                  {"order_image", o["order_image"]},
                  {"order_price", yuanText(o["order_fen"])},
                  {"pay_price", yuanText(o["pay_fen"])},
                  {"paying_price", o["mix_status"] == kUnpaid ? yuanText(o["order_fen"]) : "0.00"},
                  {"total_items_num", o["total_items_num"]},
                  {"mix_status", o["mix_status"]},
                  {"create_time", o["create_time"]},
                  {"valid_period_begin", zoned(o["valid_begin"])},
                  {"valid_period_end", zoned(o["valid_end"])},
                  {"extinfo",
                   {{"order_title", o["order_title"]},
                    {"order_image", o["order_image"]},
                    {"valid_period_begin", zoned(o["valid_begin"])},
                    {"valid_period_end", zoned(o["valid_end"])},
                    {"item_root_id", o["coupons_id"]},
                    {"items_support_type", 1}}},
                  {"items_list", codes}};
  json deal = call.ctx.store.row("SELECT * FROM deals WHERE id = ?", {o["coupons_id"].get<int64_t>()});
  if (deal.is_object()) content["store_info"] = dealForList(call.ctx, deal)["store_info"];
  return ok(content);
}

// "api/cancel_order": an unpaid order becomes cancelled ("done"); any other state stays and the
// answer says so.
json cancelOrder(Call& call) {
  const json o = ownOrder(call);
  // Cancelled by an UPDATE that finds it unpaid: a payment at the same time is either before or after.
  if (call.ctx.store.change("UPDATE deal_orders SET mix_status = ? WHERE order_id = ? AND mix_status = ?",
                            {kCancelled, o["order_id"].get<std::string>(), kUnpaid}) != 1)
    return ok("not_cancelable");
  return ok("done");
}

}  // namespace

const Part& dealsPart() {
  static const Part part{"deals", "", [](Context&, const json&) {},
                         [](Context& ctx) {
                           ctx.add("api/get_one_order", Access::User, oneOrder);
                           ctx.add("api/cancel_order", Access::User, cancelOrder);
                         }};
  return part;
}

}  // namespace devservice
