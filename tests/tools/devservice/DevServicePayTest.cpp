// The pay service against the development service: its operations' answers mapped into records,
// the channels' pay fields handed to the pay model, and the sample account's booking paid from
// its balance.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"
#include "alipay/AlipaySDK.h"
#include "common/SDKCallLog.h"
#include "pay/VZPayModel.h"
#include "pay/VZPayService.h"
#include "service/orders/VZBalanceDetailsItem.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/VZRechargebleCardItem.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "service/orders/VZSubscribeOrderInfo.h"
#include "wallet/balance/VZExchangeVC.h"
#include "wechat/WXApi.h"

namespace {

using devtest::DevServiceTest;
using nlohmann::json;

// Each test signs in first, then runs operations through await, which pumps until one of the two
// blocks has run and returns a typed result, or nothing with the failure's response kept in
// `failed`. payOrder folds both outcomes into one json, so a test can read either "content" or an
// error "code" from it. The balance is read by a separate direct request, which checks a payment
// without relying on the pay service's own answer. In the balance test the order of steps matters,
// since each payment and recharge starts from what the one before left.
constexpr const char* kBooking = "LQB20261218001";

class DevServicePay : public DevServiceTest {
 protected:
  // Makes a new service per call, and callers hold it only for the one statement; the answer has
  // to arrive without the test keeping the service.
  std::shared_ptr<VZPayService> pay() {
    auto s = kit::make<VZPayService>();
    s->init();
    return s;
  }
  // Runs one operation and waits for its block; the result, or nothing after a failure (whose
  // response is kept in `failed`).
  template <class Result, class Op>
  std::optional<Result> await(Op op) {
    std::optional<Result> result;
    // Kept apart from `result`, because a failure leaves that empty and waiting on it alone would
    // use up the full ten seconds.
    bool done = false;
    // Cleared first, so a refusal from an earlier operation can't be taken for this one's.
    failed = json();
    op([&](const std::string&, const Result& r) { result = r, done = true; },
       [&](const std::optional<kit::Error>&, const json& response) { failed = response, done = true; });
    // An operation that answers neither way within ten seconds fails here and returns nothing,
    // with `failed` still null.
    EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 10));
    return result;
  }
  json payOrder(const json& form) {
    auto answer = await<json>([&](auto ok, auto fail) { pay()->payByWXparames(form, ok, fail); });
    return answer ? *answer : failed;
  }
  // Gives the order's state as text, "wait" or "done" in these tests, and an empty string after a
  // failure, which matches neither.
  std::string paymentResult(const std::string& orderId) {
    auto answer = await<json>([&](auto ok, auto fail) { pay()->getPayMentResult({{"order_id", orderId}}, ok, fail); });
    return answer ? lq::convert::describe((*answer)["content"]) : "";
  }
  int64_t balance() { return send("api/finance/user/balance").response["content"]["balance"].get<int64_t>(); }

  json failed;
};

TEST_F(DevServicePay, TheSampleAccountsAnswersMapToRecords) {
  login();
  auto detail = await<std::shared_ptr<VZSubscribeDetailItem>>([&](auto ok, auto fail) {
    pay()->getMyOrderDetail({{"subscribe_id", "70001"}}, ok, fail);
  });
  // Two checks in one: the optional says that the success block ran, the pointer inside it that a
  // record was mapped.
  ASSERT_TRUE(detail && *detail) << failed.dump();
  EXPECT_EQ((*detail)->order_id, kBooking);
  EXPECT_EQ((*detail)->goods_price, 12800);
  EXPECT_EQ((*detail)->save_pay, 500);
  // Only bounded to 1 through 1800, so the test doesn't depend on an exact remaining value.
  EXPECT_GT((*detail)->last_pay_time, 0);
  EXPECT_LE((*detail)->last_pay_time, 1800);

  auto bookings = await<VZPayService::UserOrderList>(
      [&](auto ok, auto fail) { pay()->getUserOrderList(json::object(), false, ok, fail); });
  ASSERT_TRUE(bookings);
  ASSERT_EQ(bookings->size(), 2u) << "the booking to pay and the one served";
  EXPECT_EQ((*bookings)[0]->store_id, 2) << "newest first";
  EXPECT_EQ((*bookings)[1]->store_id, 1);
  EXPECT_TRUE((*bookings)[0]->store_name);

  // Both operations hand back the same record type, so one set of checks serves both: eight rows,
  // each with its title copied into coupons_name.
  for (bool bask : {false, true}) {
    auto orders = await<VZPayService::CouponsList>([&](auto ok, auto fail) {
      if (bask)
        pay()->getUserBaskList({{"goods_type", "1"}}, false, ok, fail);
      else
        pay()->getOrderList({{"order_status", "-1"}}, false, ok, fail);
    });
    ASSERT_TRUE(orders);
    ASSERT_EQ(orders->size(), 8u);
    for (const auto& o : *orders) EXPECT_EQ(o->coupons_name, o->order_title);
  }

  auto cards = await<VZPayService::CardList>([&](auto ok, auto fail) {
    pay()->getCardList({{"page_size", 1}}, false, ok, fail);
  });
  ASSERT_TRUE(cards);
  // Three cards come back although page_size asks for one, so the size does not cap this list.
  ASSERT_EQ(cards->size(), 3u);
  EXPECT_EQ((*cards)[1]->gcard_id, 2);
  EXPECT_EQ((*cards)[1]->gcard_value, 21000);

  auto status = await<bool>([&](auto ok, auto fail) { pay()->checkUserPayPsdStatus(ok, fail); });
  // An empty optional is unequal to true, so this catches a failed request as well as a false
  // status.
  EXPECT_EQ(status, true);

  const std::string userId = *GlobalDataModel::sharedInstance()->userId();
  auto count = await<json>([&](auto ok, auto fail) { pay()->getUserOrderCount({{"user_id", userId}}, ok, fail); });
  ASSERT_TRUE(count);
  EXPECT_EQ((*count)["content"]["count"], 2) << "the sample account's two bookings";

  auto refund = await<json>([&](auto ok, auto fail) {
    pay()->refundOrder(
        {{"order_id", "LQ20261210001"}, {"items_list", "coupons_LQ20261210001_9001"}, {"reason", "不想要了"}}, ok,
        fail);
  });
  ASSERT_TRUE(refund);
  EXPECT_EQ((*refund)["content"], "done");
}

TEST_F(DevServicePay, EachChannelGetsItsPayFieldsAndOnlyTheBalancePaysAtOnce) {
  login();
  class Delegate : public PayModelDelegate {
   public:
    // Records the channel's row index and returns true through the comma operator; an empty list
    // means no channel has reported a payment.
    bool paySucceed(VZPayChannel code) override { return codes.push_back(vzpaychannel::rowIndex(code)), true; }
    std::vector<int64_t> codes;
  };
  auto delegate = std::make_shared<Delegate>();

  const json ali = payOrder({{"order_id", kBooking}, {"third_party", "alipay"}});
  ASSERT_EQ(ali["content"]["pay_party"], "alipay") << ali.dump();
  VZPayModel::shareInstance()->payOrderWithInfo(ali, delegate);
  auto calls = SDKCallLog::shared().callsOf("AlipaySDK");
  // The log is shared, so exactly one call also means that nothing was logged under this name
  // before the hand-off.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].arguments[0].find("out_trade_no=\"LQB20261218001\""), std::string::npos);
  EXPECT_NE(calls[0].arguments[0].find("&sign_type=\"RSA\""), std::string::npos);

  const json wx = payOrder({{"order_id", kBooking}, {"third_party", "weixin"}});
  VZPayModel::shareInstance()->payOrderWithInfo(wx, delegate);
  auto sent = WXApi::sentRequestsForTests();
  ASSERT_EQ(sent.size(), 1u);
  auto req = std::dynamic_pointer_cast<PayReq>(sent[0]);
  ASSERT_TRUE(req);
  EXPECT_EQ(req->prepayId, wx["content"]["prepayid"].get<std::string>());
  // The nonce is the timestamp's digits with two more characters after them, so cutting the last
  // two must give the timestamp back.
  EXPECT_EQ(std::to_string(req->timeStamp), req->nonceStr.substr(0, req->nonceStr.size() - 2));

  EXPECT_TRUE(delegate->codes.empty());
  EXPECT_EQ(paymentResult(kBooking), "wait") << "a channel's hand-off pays nothing by itself";

  const json cashier = payOrder({{"order_id", kBooking}, {"third_party", "baiduweb"}});
  EXPECT_NE(lq::convert::describe(cashier["content"]["pay_url"]).find(kBooking), std::string::npos);
}

TEST_F(DevServicePay, ABookingIsPaidFromTheBalanceWithThePayPassword) {
  login();
  ASSERT_EQ(balance(), 12345);
  // A wrong password has to be refused with its own code and leave the balance as it was.
  const json wrong =
      payOrder({{"order_id", kBooking}, {"third_party", "balance"}, {"user_pwd", "654321"}, {"finance_type", "user"}});
  EXPECT_EQ(lq::convert::describe(wrong["code"]), "91000");
  EXPECT_EQ(balance(), 12345);

  const json paid =
      payOrder({{"order_id", kBooking}, {"third_party", "balance"}, {"user_pwd", "123456"}, {"finance_type", "user"}});
  ASSERT_EQ(paid["content"]["pay_party"], "balance") << paid.dump();
  EXPECT_EQ(paymentResult(kBooking), "done");
  // The booking costs 12800 less the 500 saved, so 12300 is taken and 12345 - 12300 = 45 remains.
  EXPECT_EQ(balance(), 45);
  const json again = payOrder({{"order_id", kBooking}, {"third_party", "balance"}, {"user_pwd", "123456"}});
  // Only 45 is left, too little for this booking, yet the answer is the code for a paid order and
  // not 91001: being paid already is reported ahead of a short balance.
  EXPECT_EQ(lq::convert::describe(again["code"]), "91002");
  const json tooDear = payOrder({{"order_id", "LQ20261210002"}, {"third_party", "balance"}, {"user_pwd", "123456"}});
  EXPECT_EQ(lq::convert::describe(tooDear["code"]), "91001");

  auto log = await<VZPayService::FinanceLog>(
      [&](auto ok, auto fail) { pay()->getUserFinanceLogWith(nullptr, false, ok, fail); });
  ASSERT_TRUE(log);
  ASSERT_EQ(log->size(), 3u) << "the sample account's two seeded movements, then this payment";
  // The newest movement comes first, so row 0 is this payment, with the amount taken and the
  // balance after it.
  EXPECT_EQ((*log)[0]->expenditure, 12300);
  EXPECT_EQ((*log)[0]->balance, 45);

  // A recharge by code adds the card's value, once.
  auto card = await<std::shared_ptr<VZRechargebleCardItem>>(
      [&](auto ok, auto fail) { pay()->rechargeByCardCode(VZExchangeVC::paramsForCode("LQ8888ABCD"), ok, fail); });
  ASSERT_TRUE(card && *card);
  EXPECT_EQ((*card)->gcard_value, 55000);
  // 45 left over plus the card's 55000.
  EXPECT_EQ(balance(), 55045);
  // The unpaid group-deal order: too dear for what was left, paid once the balance was recharged.
  const json deal = {{"order_id", "LQ20261210002"}, {"third_party", "balance"}, {"user_pwd", "123456"}};
  // The refusal for lack of balance must have left this order payable.
  EXPECT_EQ(paymentResult("LQ20261210002"), "wait");
  EXPECT_EQ(lq::convert::describe(payOrder(deal)["content"]["pay_party"]), "balance");
  EXPECT_EQ(paymentResult("LQ20261210002"), "done");
  auto codes =
      await<VZPayService::CouponsList>([&](auto ok, auto fail) { pay()->getMyCouponsGroup(json::object(), ok, fail); });
  ASSERT_TRUE(codes);
  EXPECT_EQ(codes->size(), 6u) << "the paid order's codes join the list";
  // The price isn't pinned down, only that something was taken.
  EXPECT_LT(balance(), 55045);
  // The optional is empty only when the success block didn't run, so this asserts that the second
  // use of the code is refused.
  EXPECT_FALSE((await<std::shared_ptr<VZRechargebleCardItem>>(
      [&](auto ok, auto fail) { pay()->rechargeByCardCode(VZExchangeVC::paramsForCode("LQ8888ABCD"), ok, fail); })));
}

}  // namespace
