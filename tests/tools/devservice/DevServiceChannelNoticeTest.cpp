// The development stand-in of a pay channel's server notice: the order a WeChat Pay prepay id names,
// a notice that pays each kind of order once (a booking, a group deal with and without a red packet,
// a recharge, which credits the balance), and the notices it refuses (another user's order, a wrong
// amount, a paid order, no channel).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"

namespace {

using devtest::DevServiceTest;
using nlohmann::json;

// Plays the part of a pay channel telling the service that an order was paid. A test asks for
// payment with api/pay_order, reads the amount the channel was given, posts it to
// api/dev_channel_settle and checks the order's state afterwards. The notice carries just the
// channel, the order and the fee, so a red packet named in pay_order has to be remembered by the
// service until the notice comes. Amounts are compared as text with two decimals.
constexpr const char* kBooking = "LQB20261218001";  // 128.00 less a 5.00 packet
constexpr const char* kDeal = "LQ20261210002";

class DevServiceChannelNotice : public DevServiceTest {
 protected:
  std::string paymentResult(const std::string& orderId) {
    return lq::convert::describe(send("api/get_payment_result", {{"order_id", orderId}}).response["content"]);
  }
  svc::Outcome notice(const std::string& orderId, const std::string& fee, const std::string& channel = "alipay") {
    return send("api/dev_channel_settle", {{"third_party", channel}, {"order_id", orderId}, {"total_fee", fee}});
  }
  // The amount the channel asks for, from the signed Alipay order text.
  std::string alipayFee(const std::string& orderId, const json& more = json::object()) {
    // Fields in the second argument are merged over the basic form, which is how a red packet gets
    // into the request.
    json form = {{"order_id", orderId}, {"third_party", "alipay"}};
    form.update(more);
    auto o = send("api/pay_order", form);
    const std::string info = lq::convert::describe(o.response["content"]["order_info"]);
    const size_t at = info.find("total_fee=\"");
    // Without this return, npos + 11 would wrap round to 10 and text from the wrong place would be
    // taken for the fee.
    if (at == std::string::npos) return "";
    // The marker total_fee=" is 11 characters long, so this is the first digit; the text up to the
    // next quote is the amount, such as 123.00.
    const size_t from = at + 11;
    return info.substr(from, info.find('"', from) - from);
  }
  // The WeChat Pay order's amount as the channel's page shows it.
  std::string weChatFee(const std::string& orderId, const json& more = json::object()) {
    json form = {{"order_id", orderId}, {"third_party", "weixin"}};
    form.update(more);
    // Takes two requests: pay_order gives a prepay id, and the order looked up by that id gives
    // the amount.
    auto pay = send("api/pay_order", form);
    auto order = send("api/dev_channel_order", {{"prepayid", pay.response["content"]["prepayid"]}});
    return lq::convert::describe(order.response["content"]["total_fee"]);
  }
  // get throws when the balance is missing or no number, so a failed request cannot pass for a
  // balance of 0.
  int64_t balance() { return send("api/finance/user/balance").response["content"]["balance"].get<int64_t>(); }
  std::string newDealOrder() {
    auto o = send(
        "api/add_to_order",
        {{"goods_list", "coupons_7_1"}, {"order_price", "99.00"}, {"mobilephone", devservice::Server::kSampleAccount}});
    EXPECT_EQ(o.successes, 1) << o.response.dump();
    return lq::convert::describe(o.response["content"]["order_id"]);
  }
  int64_t voucherCount(const std::string& orderId) {
    auto o = send("api/get_one_order", {{"order_id", orderId}});
    // A missing items_list reads as null here, which is not an array and counts as no vouchers.
    const json& items = o.response["content"]["items_list"];
    return items.is_array() ? static_cast<int64_t>(items.size()) : 0;
  }
};

TEST_F(DevServiceChannelNotice, PaysTheOrderOnceAtItsAmount) {
  login();
  const std::string fee = alipayFee(kBooking);
  ASSERT_EQ(fee, "123.00");
  // The steps build on each other: four refusals leave the booking at "wait", the fifth step pays
  // it, and the sixth finds it already paid. A step moved behind the paying one would meet a paid
  // order.
  struct Step {
    const char* name;
    std::string orderId, fee, channel, code, result;
  } steps[] = {
      {"not the order's amount", kBooking, "128.00", "alipay", "91005", "wait"},
      {"an amount that is no amount", kBooking, "12.3.4", "alipay", "9505", "wait"},
      {"no pay channel", kBooking, fee, "balance", "9505", "wait"},
      {"no such order", "LQB0", fee, "alipay", "9404", ""},
      {"paid", kBooking, fee, "alipay", "1", "done"},
      {"paid twice", kBooking, fee, "weixin", "91002", "done"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(codeOf(notice(s.orderId, s.fee, s.channel)), s.code);
    // The unknown order has no payment state to compare.
    if (!s.result.empty()) {
      EXPECT_EQ(paymentResult(s.orderId), s.result);
    }
  }
  auto booking = send("mapi/get_subscribe_info", {{"subscribe_id", "70001"}});
  // Still Alipay: the refused second notice, which named weixin, did not change how the booking
  // was paid.
  EXPECT_EQ(lq::convert::describe(booking.response["content"]["pay_party_str"]), "支付宝支付");
}

TEST_F(DevServiceChannelNotice, AGroupDealPaidThroughWeChatGetsItsVouchers) {
  login();
  auto pay = send("api/pay_order", {{"order_id", kDeal}, {"third_party", "weixin"}});
  ASSERT_EQ(pay.successes, 1) << pay.response.dump();
  auto order = send("api/dev_channel_order", {{"prepayid", pay.response["content"]["prepayid"]}});
  ASSERT_EQ(order.successes, 1) << order.response.dump();
  EXPECT_EQ(order.response["content"]["order_id"], kDeal);
  const std::string fee = lq::convert::describe(order.response["content"]["total_fee"]);
  // Counted before the notice too, so that the vouchers found later are known to come from the
  // payment.
  EXPECT_EQ(voucherCount(kDeal), 0);
  EXPECT_EQ(codeOf(notice(kDeal, fee, "weixin")), "1");
  EXPECT_EQ(paymentResult(kDeal), "done");
  EXPECT_GT(voucherCount(kDeal), 0) << "a paid order has its consumption codes";
  EXPECT_EQ(codeOf(send("api/dev_channel_order", {{"prepayid", pay.response["content"]["prepayid"]}})), "9404")
      << "a paid order is no longer offered";
}

TEST_F(DevServiceChannelNotice, AnotherUsersOrderIsRefusedAndStaysUnpaid) {
  login();
  // Asked as the owner, so the amount sent later is the right one and the refusal can only be
  // about who sends it.
  const std::string fee = alipayFee(kBooking);
  const std::string mobile = "13912345670";
  ASSERT_EQ(send("mapi/send_reg_code", {{"ccode", "86"}, {"mobilephone", mobile}, {"device_token", "dev"}}).successes,
            1);
  ASSERT_EQ(send("mapi/register", {{"username", mobile}, {"password1", "pw1"}, {"vcode", "246810"}}).successes, 1);
  auto other = send("mapi/login", {{"username", mobile}, {"password", "pw1"}, {"app_id", 1}});
  ASSERT_EQ(other.successes, 1) << other.response.dump();
  // Swaps just the session: the requests that follow belong to the new account. Its notice gets
  // 9404, the same code as an order number that does not exist.
  GlobalDataModel::sharedInstance()->setUserSession(other.response["content"].value("session_id", ""));
  EXPECT_EQ(codeOf(notice(kBooking, fee)), "9404");
  // Back to the owner, whose order's state is to be read.
  login();
  EXPECT_EQ(paymentResult(kBooking), "wait");
}

TEST_F(DevServiceChannelNotice, AGroupDealPaidWithARedPacketIsAskedAndSettledAfterThePacket) {
  login();
  // One order for each way of paying, as a paid order cannot be settled again.
  const std::string viaAlipay = newDealOrder(), viaWeChat = newDealOrder(), plain = newDealOrder();
  const json packet = {{"red_list", "SH0800_u1s1"}};
  // 99.00 less 8.00 for the packet.
  EXPECT_EQ(alipayFee(viaAlipay, packet), "91.00");
  EXPECT_EQ(codeOf(notice(viaAlipay, "99.00")), "91005") << "the amount before the packet is not what was asked";
  // The refused notice before this left the order open, so the right amount still settles it.
  EXPECT_EQ(codeOf(notice(viaAlipay, "91.00")), "1");
  EXPECT_EQ(paymentResult(viaAlipay), "done");
  EXPECT_EQ(send("api/get_one_order", {{"order_id", viaAlipay}}).response["content"]["pay_price"], "91.00");
  // The packet is used: a second order asked with it is refused before the channel is.
  EXPECT_EQ(
      send("api/pay_order", {{"order_id", viaWeChat}, {"third_party", "weixin"}, {"red_list", "SH0800_u1s1"}}).failures,
      1);
  // This asks again without the packet: the refused request left the order unpaid and at its full
  // 99.00.
  EXPECT_EQ(weChatFee(viaWeChat), "99.00");
  EXPECT_EQ(codeOf(notice(viaWeChat, "99.00", "weixin")), "1");
  // Asked again without the packet, a channel is paid the whole amount.
  EXPECT_EQ(alipayFee(plain), "99.00");
  EXPECT_EQ(codeOf(notice(plain, "99.00")), "1");
}

TEST_F(DevServiceChannelNotice, ARechargePaidThroughAChannelCreditsTheCardsValueOnce) {
  login();
  // The credit is checked as a difference, so the test does not depend on the sample account's
  // starting balance.
  const int64_t before = balance();
  // The price goes in with six decimals and is asked of the channel as 200.00.
  auto order = send("api/add_to_order", {{"goods_list", "giftcard_2_1"}, {"order_price", "200.000000"}});
  ASSERT_EQ(order.successes, 1) << order.response.dump();
  const std::string orderId = lq::convert::describe(order.response["content"]["order_id"]);
  const std::string fee = weChatFee(orderId);
  EXPECT_EQ(fee, "200.00");
  EXPECT_EQ(codeOf(notice(orderId, fee, "weixin")), "1");
  EXPECT_EQ(paymentResult(orderId), "done");
  EXPECT_EQ(balance(), before + 21000) << "the card's value, not its price";
  // The other channel with the right amount is refused as well: what counts is that the order is
  // paid, not who reported it. The balance below shows no second credit.
  EXPECT_EQ(codeOf(notice(orderId, fee, "alipay")), "91002");
  EXPECT_EQ(balance(), before + 21000);
  auto log = send("api/finance/log/user").response["content"]["listdata"];
  ASSERT_FALSE(log.empty());
  // The recharge is expected at the head of the log, with the same 21000 as the balance gained.
  EXPECT_EQ(log[0]["income"], 21000);
  EXPECT_EQ(log[0]["title"], "200元充值卡");
}

}  // namespace
