// Wallet: redeeming a recharge card's code, signed with the redeem constant ("lq_sign"), the
// recharge orders of the cards on sale, and the sample account's balance log. The cards, the codes
// and the payments themselves are the pay parts'.
#include "devservice/Service.h"
#include "devservice/Signature.h"
#include "kit/stores/Settings.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

// The balance log's kinds: 1 money in, 2 money out; the sources 4 recharge, 5 spending.
constexpr int64_t kIncome = 1;
constexpr int64_t kRecharge = 4;

int64_t integerOf(const json& v) {
  return lq::convert::integerOf(v).value_or(0);
}

json cardOf(const json& c) {
  return {{"id", c["id"]},
          {"gcard_name", c["name"]},
          {"gcard_deno", integerOf(c["deno_fen"]) / 100.0},
          {"gcard_value", integerOf(c["value_fen"]) / 100.0},
          {"gcard_type", c["type"]},
          {"gcard_status", 1},
          {"gcard_validity_period", c["validity_days"]},
          {"gcard_statement", c["statement"]}};
}

// The signature the application puts under "lq_sign": the MD5 of the API version, the code, the
// time stamp, the user, the device and the shared redeem constant, each but the last after its key.
bool redeemSignatureMatches(const Call& call) {
  const std::string key = kit::Settings::shared().string("redeem_signing_key").value_or("");
  if (key.empty()) throw Fault{code::kServerFault, "no redeem_signing_key setting", "暂时无法兑换，请稍后再试"};
  const std::string text = "api_ver" + call.textOr("api_ver", "") + "secret_code" + call.textOr("secret_code", "") +
                           "ts" + call.textOr("ts", "") + "user_id" + call.textOr("user_id", "") + "lq_dt" +
                           call.textOr("lq_dt", "") + key;
  return signature::md5(text) == call.textOr("lq_sign", "");
}

// "mapi/recharge_by_gift_card_code": an unused code ("secret_code") of the signed-in user
// ("user_id") under a good signature adds its card's value to her balance, once, and logs it.
json rechargeByCode(Call& call) {
  if (!redeemSignatureMatches(call)) throw Fault{code::kBadSignature, "lq_sign does not match", "兑换码校验失败"};
  if (call.integer("user_id") != call.user())
    throw Fault{code::kBadRequest, "user_id is not the signed-in user", "参数错误"};
  const std::string secret = call.text("secret_code");
  json code = call.ctx.store.row("SELECT * FROM gift_card_codes WHERE secret_code = ?", {secret});
  if (!code.is_object()) throw Fault{code::kNotFound, "no such code", "兑换码不存在"};
  if (!code["used_by"].is_null()) throw Fault{code::kBadRequest, "the code is used", "兑换码已使用"};
  json card = call.ctx.store.row("SELECT * FROM gift_cards WHERE id = ?", {integerOf(code["card_id"])});
  if (!card.is_object()) throw Fault{code::kNotFound, "no such card", "兑换码不存在"};
  const int64_t value = integerOf(card["value_fen"]);
  call.ctx.store.transaction([&] {
    // Used by whoever's UPDATE finds it unused: the balance grows once, however many ask at once.
    if (call.ctx.store.change("UPDATE gift_card_codes SET used_by = ? WHERE secret_code = ? AND used_by IS NULL",
                              {call.user(), secret}) != 1)
      throw Fault{code::kBadRequest, "the code is used", "兑换码已使用"};
    call.ctx.store.exec("INSERT OR IGNORE INTO profiles (user_id) VALUES (?)", {call.user()});
    call.ctx.store.exec("UPDATE profiles SET balance = balance + ? WHERE user_id = ?", {value, call.user()});
    const int64_t balance =
        call.ctx.store.integer("SELECT COALESCE(MAX(balance), 0) FROM profiles WHERE user_id = ?", {call.user()});
    call.ctx.store.exec(
        "INSERT INTO finance_log (user_id, operate_type, income_fen, expenditure_fen, balance_fen, title, "
        "create_time) VALUES (?, ?, ?, 0, ?, ?, ?)",
        {call.user(), kIncome, value, balance, lq::convert::describe(card["name"]), Context::timeText(call.ctx.now())});
  });
  return ok(cardOf(card));
}

// "%f" of a price in fen: "30.000000".
std::string sixDecimals(int64_t fen) {
  return yuanText(json(fen)) + "0000";
}

void seed(Context& ctx, const json& data) {
  const json section = data.value("wallet", json::object());
  for (const auto& e : section.value("finance_log", json::array())) {
    const int64_t type = e.at("operate_type").get<int64_t>();
    const int64_t fen = e.at("fen").get<int64_t>();
    ctx.store.exec(
        "INSERT INTO finance_log (user_id, operate_type, income_fen, expenditure_fen, balance_fen, title, "
        "create_time) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {e.at("user").get<int64_t>(), type, type == kIncome ? fen : int64_t{0}, type == kIncome ? int64_t{0} : fen,
         e.at("balance_fen").get<int64_t>(), e.at("title").get<std::string>(),
         Context::timeText(ctx.now() - e.value("age", int64_t{0}))});
  }
  for (const auto& c : section.value("redeem_codes", json::array()))
    ctx.store.exec("INSERT OR REPLACE INTO gift_card_codes (secret_code, card_id) VALUES (?, ?)",
                   {c.at("code").get<std::string>(), c.at("card_id").get<int64_t>()});
}

}  // namespace

int64_t balanceLogSource(int64_t operateType) {
  return operateType == kIncome ? kRecharge : 5;
}

json addRechargeOrder(Call& call) {
  const std::string goods = call.text("goods_list");
  const std::string prefix = "giftcard_", suffix = "_1";
  const bool framed = goods.size() > prefix.size() + suffix.size() && goods.rfind(prefix, 0) == 0 &&
                      goods.compare(goods.size() - suffix.size(), suffix.size(), suffix) == 0;
  const auto cardId =
      framed ? lq::convert::integerFromText(goods.substr(prefix.size(), goods.size() - prefix.size() - suffix.size()))
             : std::nullopt;
  if (!cardId) throw Fault{code::kBadRequest, "goods_list is not one recharge card", "参数错误"};
  json card = call.ctx.store.row("SELECT * FROM gift_cards WHERE id = ?", {*cardId});
  if (!card.is_object()) throw Fault{code::kNotFound, "no such card", "充值卡不存在"};
  const int64_t deno = integerOf(card["deno_fen"]);
  if (call.text("order_price") != sixDecimals(deno))
    throw Fault{code::kBadRequest, "order_price is not the card's price", "充值卡价格已变动"};
  PayOrder order;
  order.userId = call.user();
  order.kind = "giftcard";
  order.cardId = *cardId;
  order.goodsTitle = lq::convert::describe(card["name"]);
  order.orderFen = deno;
  return ok(addPayOrder(call.ctx, order));
}

const Part& walletPart() {
  static const Part part{"wallet", "", seed, [](Context& ctx) {
                           ctx.add("mapi/recharge_by_gift_card_code", Access::User, rechargeByCode);
                         }};
  return part;
}

}  // namespace devservice
