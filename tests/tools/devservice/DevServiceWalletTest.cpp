// The wallet against the development service: a recharge code redeemed under its signature, the
// balance and its log read back after a restart, and the recharge order of a card.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"
#include "devservice/Store.h"
#include "pay/VZPayService.h"
#include "service/orders/VZBalanceDetailsItem.h"
#include "service/orders/VZRechargebleCardItem.h"
#include "wallet/balance/VZExchangeVC.h"

namespace {

using devtest::DevServiceTest;
using nlohmann::json;

class DevServiceWallet : public DevServiceTest {
 protected:
  int64_t balance() { return send("api/finance/user/balance").response["content"]["balance"].get<int64_t>(); }
  VZPayService::FinanceLog financeLog() {
    auto pay = kit::make<VZPayService>();
    pay->init();
    VZPayService::FinanceLog entries;
    bool done = false;
    pay->getUserFinanceLogWith(
        nullptr, false, [&](const std::string&, const VZPayService::FinanceLog& e) { entries = e, done = true; },
        [&](const std::optional<kit::Error>&, const json&) { done = true; });
    EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 10));
    return entries;
  }
};

TEST_F(DevServiceWallet, ARedeemedCodeCreditsTheBalanceOnceAndSurvivesARestart) {
  login();
  EXPECT_EQ(balance(), 12345);
  auto seeded = financeLog();
  ASSERT_EQ(seeded.size(), 2u);
  EXPECT_EQ(seeded[0]->log_source, 5) << "newest first: the payment";
  EXPECT_EQ(seeded[1]->log_source, 4);

  // A signature over another code is refused; the right one redeems.
  json forged = VZExchangeVC::paramsForCode("LQ20261218RESTRT");
  forged["secret_code"] = "LQ20261218WALLET";
  EXPECT_EQ(codeOf(send("mapi/recharge_by_gift_card_code", forged)), "403");
  auto redeemed = send("mapi/recharge_by_gift_card_code", VZExchangeVC::paramsForCode("lq20 2612 18re strt"));
  ASSERT_EQ(redeemed.successes, 1) << redeemed.response.dump();
  EXPECT_EQ(redeemed.response["content"]["gcard_value"], 100.0);
  EXPECT_EQ(balance(), 22345);

  ASSERT_TRUE(restart());
  login();
  EXPECT_EQ(balance(), 22345);
  auto log = financeLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0]->operate_type, 1);
  EXPECT_EQ(log[0]->log_source, 4);
  EXPECT_EQ(log[0]->income, 10000);
  EXPECT_EQ(log[0]->balance, 22345);
  EXPECT_EQ(log[0]->title, "100元充值卡");
  EXPECT_EQ(codeOf(send("mapi/recharge_by_gift_card_code", VZExchangeVC::paramsForCode("LQ20261218RESTRT"))), "9505");
  EXPECT_EQ(balance(), 22345);
}

TEST_F(DevServiceWallet, ARechargeOrderIsTakenAtTheCardsPriceOnly) {
  login();
  auto order = send("api/add_to_order", {{"goods_list", "giftcard_2_1"}, {"order_price", "200.000000"}});
  ASSERT_EQ(order.successes, 1) << order.response.dump();
  const std::string orderId = lq::convert::describe(order.response["content"]["order_id"]);
  EXPECT_FALSE(orderId.empty());
  EXPECT_EQ(lq::convert::describe(send("api/get_payment_result", {{"order_id", orderId}}).response["content"]), "wait");
  EXPECT_EQ(codeOf(send("api/add_to_order", {{"goods_list", "giftcard_2_1"}, {"order_price", "200.00"}})), "9505");
  EXPECT_EQ(codeOf(send("api/add_to_order", {{"goods_list", "giftcard_x_1"}, {"order_price", "1.000000"}})), "9505");
}

// A recharge raises the balance with money from outside: paid from that balance, or as free,
// it would make money. Only the channels pay it; the balance and the order stay as they were.
TEST_F(DevServiceWallet, ARechargeIsPaidThroughAChannelOnly) {
  login();
  devservice::Store books;
  ASSERT_TRUE(books.open(kit::fs::join(server.dataDir(), "devservice.sqlite")));
  books.exec(
      "INSERT INTO gift_cards (id, name, deno_fen, value_fen, type, validity_days, statement) "
      "VALUES (9, '赠送卡', 0, 5000, 1, 365, '')");
  struct Case {
    const char* card;
    const char* price;
  } cases[] = {{"giftcard_3_1", "500.000000"}, {"giftcard_9_1", "0.000000"}};
  for (const auto& c : cases) {
    const int64_t before = balance();
    auto order = send("api/add_to_order", {{"goods_list", c.card}, {"order_price", c.price}});
    ASSERT_EQ(order.successes, 1) << order.response.dump();
    const std::string orderId = lq::convert::describe(order.response["content"]["order_id"]);
    auto paid = send("api/pay_order", {{"order_id", orderId}, {"third_party", "balance"}, {"user_pwd", "123456"}});
    EXPECT_EQ(codeOf(paid), "9505") << c.card << " " << paid.response.dump();
    EXPECT_EQ(paid.response.value("message", ""), "充值不能使用余额支付") << c.card;
    EXPECT_EQ(balance(), before) << c.card;
    EXPECT_EQ(lq::convert::describe(send("api/get_payment_result", {{"order_id", orderId}}).response["content"]),
              "wait")
        << c.card;
    // A channel's notice pays the one with a price and credits its value once.
    if (std::string(c.price) == "0.000000") continue;
    auto notice =
        send("api/dev_channel_settle", {{"third_party", "alipay"}, {"order_id", orderId}, {"total_fee", "500.00"}});
    EXPECT_EQ(codeOf(notice), "1") << notice.response.dump();
    EXPECT_EQ(balance(), before + 55000);
  }
}

}  // namespace
