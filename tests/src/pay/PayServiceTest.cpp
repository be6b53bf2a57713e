/*
 * Sends the pay service's operations to a local test service and checks what arrives there and
 * what comes back to the caller. Adapters bring operations with different callbacks to one call
 * type, so that a single table can drive them through send(), which makes one request, waits for
 * its outcome and returns the path and form fields. Further tests cover the city id, the page
 * counters, two payments in a row on one service, and the conversion of content and password
 * status. Tests that depend on state between requests pass one service to send(); otherwise it
 * makes a new one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "pay/VZPayService.h"
#include "support/ServiceFixture.h"

namespace {

using nlohmann::json;
using Fields = std::map<std::string, std::string>;
using Success = VZBaseNetService::Success;
using Failure = VZBaseNetService::Failure;
using Call = std::function<void(VZPayService&, const json&, Success, Failure)>;

// These fields are taken out before comparing, so the expected fields in the tables name just what
// the operation itself adds. A test about one of them has to read the raw request.
const char* kCommon[] = {"geoID", "api_ver", "lq_dt"};

// Copies the form into a sorted map, so two forms compare equal whatever order their fields were
// sent in.
Fields ownFields(const lqtest::LoopbackService::Request& request) {
  Fields out(request.form.begin(), request.form.end());
  for (const char* key : kCommon) out.erase(key);
  return out;
}

// Wraps an operation that already uses the plain callbacks. The member pointer is captured by
// value and the service comes in at call time, so one wrapped call can serve several instances.
Call plain(void (VZPayService::*op)(const json&, Success, Failure)) {
  return [op](VZPayService& s, const json& p, Success ok, Failure fail) { (s.*op)(p, ok, fail); };
}
// The converting operations with their success block reduced to (path, nothing), so that every
// operation fits one table.
template <class Block>
Call converting(void (VZPayService::*op)(const json&, Block, Failure)) {
  // The generic parameter accepts whatever record type the operation delivers, and Block is
  // deduced from the member pointer. The record is dropped and a null JSON passed on, so this
  // route can show that an answer arrived but not what was in it.
  return [op](VZPayService& s, const json& p, Success ok, Failure fail) {
    (s.*op)(
        p, [ok](const std::string& path, const auto&) { ok(path, json()); }, fail);
  };
}
template <class Block>
Call paged(void (VZPayService::*op)(const json&, bool, Block, Failure), bool more = false) {
  // The page flag is fixed when the call is built: false asks for the first page, true for the
  // next. A test that needs both has to build two calls.
  return [op, more](VZPayService& s, const json& p, Success ok, Failure fail) {
    (s.*op)(
        p, more, [ok](const std::string& path, const auto&) { ok(path, json()); }, fail);
  };
}

class PayService : public svc::ServiceTest {
 protected:
  std::shared_ptr<VZPayService> make() {
    auto s = kit::make<VZPayService>();
    s->init();
    return s;
  }
  // Sends one request and waits for its answer; the path it reached and the fields it carried
  // (without the common ones), or nothing when nothing went.
  std::optional<std::pair<std::string, Fields>> send(const Call& call, const json& parameters,
                                                     std::shared_ptr<VZPayService> pay = nullptr) {
    // Forgets earlier requests, so the count and the first request checked below belong to this
    // call alone.
    service.clearRequests();
    if (!pay) pay = make();
    // The callbacks write into this local variable, so the function has to wait for the answer
    // before it returns.
    svc::Outcome outcome;
    call(*pay, parameters, onSuccess(outcome), onFailure(outcome));
    // Whether something was sent is read right after the call, from the loading state. When
    // nothing was, pending work is run first, to give a block called by mistake the chance to show
    // up before the outcome is checked.
    if (!pay->isLoading()) {
      kit::RunLoop::main().runPending();
      EXPECT_FALSE(outcome.done()) << "a request that was not sent calls no block";
      EXPECT_EQ(service.requestCount(), 0u);
      return std::nullopt;
    }
    wait(outcome);
    auto requests = service.requests();
    // EXPECT lets the function go on after a wrong count, so the check for an empty list on the
    // next line is needed before requests[0] is used.
    EXPECT_EQ(requests.size(), 1u);
    if (requests.empty()) return std::nullopt;
    last = outcome;
    return std::make_pair(requests[0].path, ownFields(requests[0]));
  }
  // Gives the listed paths the same answer. They are written without a leading slash here, while a
  // received request's path begins with one.
  void answerEverything(const std::string& body) {
    for (const char* path : {"secure/api/pay_order",
                             "secure/api/add_to_order",
                             "secure/api/get_one_order",
                             "secure/api/cancel_order",
                             "secure/api/get_order_list",
                             "mapi/get_store_all_coupons",
                             "mapi/get_user_coupons_instance_list",
                             "mapi/get_coupons_list",
                             "mapi/create_trade_apply",
                             "mapi/add_subscribe_order",
                             "mapi/get_subscribe_order_info",
                             "mapi/get_user_subscribe_order_count",
                             "mapi/get_subscribe_order_by_user_id",
                             "secure/api/add_to_refund",
                             "mapi/get_subscribe_info",
                             "secure/api/get_payment_result",
                             "mapi/recharge_by_gift_card_code",
                             "mapi/get_gift_card_list",
                             "secure/api/finance/log/user",
                             "secure/api/show_order_list",
                             "secure/api/finance/password/status",
                             "mapi/get_red_packets_list"})
      service.onJson(path, body);
  }
  // The outcome of the latest request that was really sent. A send() that returns nothing leaves
  // the older outcome in place, so read this only after a sent request.
  svc::Outcome last;
};

using VZ = VZPayService;

TEST_F(PayService, EachOperationSendsItsPathToItsBaseWithItsFormOrNothing) {
  // An empty content object is enough, since the table looks at the requests; the converting
  // operations must still report success with it.
  answerEverything(R"({"code": 1, "content": {}})");
  // Goes with the last row, whose operation takes no parameters, so none of this may turn up in
  // the form.
  const json extra = {{"other", "x"}};
  // The rows show three ways of treating the dictionary. Merging operations send what they are
  // given, so {"x", 1} arrives as the text "1". Selecting ones send known keys and drop "other".
  // Some ignore the dictionary altogether. An unset sent means that no request may go out, as with
  // an empty application or a booking order without order_id. Paged operations add page_index and
  // their own page_size, 10, 12 or 20, and the card list replaces a caller's 50 with 20.
  struct Row {
    const char* name;
    Call call;
    json parameters;
    const char* path;  // as received: the secure base's paths begin "/secure/"
    std::optional<Fields> sent;
  } rows[] = {
      {"pay, merged",
       plain(&VZ::payByWXparames),
       {{"order_id", "9"}, {"third_party", "alipay"}, {"x", 1}},
       "/secure/api/pay_order",
       Fields{{"order_id", "9"}, {"third_party", "alipay"}, {"x", "1"}}},
      {"pay, nil dictionary", plain(&VZ::payByWXparames), nullptr, "/secure/api/pay_order", Fields{}},
      {"group-deal order",
       converting(&VZ::sendOrderInfo),
       {{"mobilephone", "13800000000"},
        {"goods_list", "coupons_31_2"},
        {"order_price", "20.00"},
        {"red_list", ""},
        {"other", 1}},
       "/secure/api/add_to_order",
       Fields{
           {"mobilephone", "13800000000"}, {"goods_list", "coupons_31_2"}, {"order_price", "20.00"}, {"red_list", ""}}},
      {"one order",
       converting(&VZ::getUserOrderInfo),
       {{"order_id", "A1"}, {"other", 1}},
       "/secure/api/get_one_order",
       Fields{{"order_id", "A1"}}},
      {"cancel", plain(&VZ::cancelOrder), {{"order_id", "A1"}}, "/secure/api/cancel_order", Fields{{"order_id", "A1"}}},
      {"order list",
       paged(&VZ::getOrderList),
       {{"order_status", "-1"}, {"other", 1}},
       "/secure/api/get_order_list",
       Fields{{"order_status", "-1"}, {"page_index", "0"}, {"page_size", "10"}}},
      {"shop's deals",
       converting(&VZ::getStoreCoupons),
       {{"store_id", 7}, {"other", 1}},
       "/mapi/get_store_all_coupons",
       Fields{{"store_id", "7"}}},
      {"codes: the dictionary is not read",
       converting(&VZ::getMyCouponsGroup),
       {{"store_id", 7}, {"user_id", 1}},
       "/mapi/get_user_coupons_instance_list",
       Fields{}},
      {"apply: empty", plain(&VZ::userApplyGroup), json::object(), "", std::nullopt},
      {"apply: nil", plain(&VZ::userApplyGroup), nullptr, "", std::nullopt},
      {"apply",
       plain(&VZ::userApplyGroup),
       {{"user_id", 1}, {"store_name", "甲"}, {"other", 1}},
       "/mapi/create_trade_apply",
       Fields{{"user_id", "1"}, {"store_name", "甲"}}},
      {"start order: empty", plain(&VZ::startOrder), json::object(), "", std::nullopt},
      {"start order",
       plain(&VZ::startOrder),
       {{"goods_id", 3}, {"mode", 1}},
       "/mapi/add_subscribe_order",
       Fields{{"goods_id", "3"}, {"mode", "1"}}},
      {"booking order without id", plain(&VZ::getOrderInfo), {{"user_id", 1}}, "", std::nullopt},
      {"booking order",
       plain(&VZ::getOrderInfo),
       {{"order_id", "5"}},
       "/mapi/get_subscribe_order_info",
       Fields{{"order_id", "5"}}},
      {"order count: empty", plain(&VZ::getUserOrderCount), json::object(), "", std::nullopt},
      {"order count",
       plain(&VZ::getUserOrderCount),
       {{"user_id", 1}},
       "/mapi/get_user_subscribe_order_count",
       Fields{{"user_id", "1"}}},
      {"booking orders",
       paged(&VZ::getUserOrderList),
       {{"refund_status", 1}, {"other", 1}},
       "/mapi/get_subscribe_order_by_user_id",
       Fields{{"refund_status", "1"}, {"page_index", "0"}, {"page_size", "10"}}},
      {"review list does nothing", paged(&VZ::getReviewUserOrderList), {{"user_id", 1}}, "", std::nullopt},
      {"refund: only the keys given",
       plain(&VZ::refundOrder),
       {{"order_id", "A1"}, {"reason", "不想要了"}},
       "/secure/api/add_to_refund",
       Fields{{"order_id", "A1"}, {"reason", "不想要了"}}},
      {"booking order created, merged",
       converting(&VZ::addGoodsToOrder),
       {{"goods_list", "subscribe_3_1"}, {"store_id", 7}},
       "/secure/api/add_to_order",
       Fields{{"goods_list", "subscribe_3_1"}, {"store_id", "7"}}},
      {"recharge order, merged",
       plain(&VZ::payRecharge),
       {{"goods_list", "giftcard_2_1"}, {"order_price", "100"}},
       "/secure/api/add_to_order",
       Fields{{"goods_list", "giftcard_2_1"}, {"order_price", "100"}}},
      {"booking detail",
       converting(&VZ::getMyOrderDetail),
       {{"subscribe_id", "77"}, {"other", 1}},
       "/mapi/get_subscribe_info",
       Fields{{"subscribe_id", "77"}}},
      {"payment result",
       plain(&VZ::getPayMentResult),
       {{"order_id", "A1"}, {"other", 1}},
       "/secure/api/get_payment_result",
       Fields{{"order_id", "A1"}}},
      {"card code, merged",
       converting(&VZ::rechargeByCardCode),
       {{"secret_code", "AB12"}, {"ts", "1"}},
       "/mapi/recharge_by_gift_card_code",
       Fields{{"secret_code", "AB12"}, {"ts", "1"}}},
      {"cards: the caller's page size replaced",
       paged(&VZ::getCardList),
       {{"page_size", 50}, {"kind", "a"}},
       "/mapi/get_gift_card_list",
       Fields{{"kind", "a"}, {"page_index", "0"}, {"page_size", "20"}}},
      {"finance log: the dictionary is not read",
       paged(&VZ::getUserFinanceLogWith),
       {{"page_size", 50}, {"x", 1}},
       "/secure/api/finance/log/user",
       Fields{{"page_index", "0"}, {"page_size", "20"}}},
      {"bask list",
       paged(&VZ::getUserBaskList),
       {{"goods_type", "2"}, {"other", 1}},
       "/secure/api/show_order_list",
       Fields{{"goods_type", "2"}, {"page_index", "0"}, {"page_size", "12"}}},
      {"pay-password status",
       [](VZPayService& s, const json&, Success ok, Failure fail) {
         // This operation takes no dictionary and reports a bool, so it fits neither adapter and
         // is wrapped by hand; the flag is dropped here and checked in the last test.
         s.checkUserPayPsdStatus([ok](const std::string& path, bool) { ok(path, json()); }, fail);
       },
       extra, "/secure/api/finance/password/status", Fields{}},
  };
  for (const auto& row : rows) {
    // Adds the row's name to failure messages, which would otherwise all point to the same lines.
    SCOPED_TRACE(row.name);
    auto sent = send(row.call, row.parameters);
    // A mismatch ends the whole test, so the rows after it are not run. It also makes the use of
    // *row.sent below valid, because both sides are then known to be set.
    ASSERT_EQ(sent.has_value(), row.sent.has_value());
    if (!sent) continue;
    EXPECT_EQ(sent->first, row.path);
    EXPECT_EQ(sent->second, *row.sent);
    // Exactly one success is expected, so a block called twice would also be caught.
    EXPECT_EQ(last.successes, 1);
  }
}

TEST_F(PayService, TheDealListSendsTheGeoIdOfTheCityItNames) {
  answerEverything(R"({"code": 1, "content": {}})");
  // Sets the fallback city before any request; its id, 310100, is what the second case expects.
  gdm().setUser_selected_city(std::string("上海"));
  // Calls the operation directly and not through send(), because send() strips geoID from the
  // fields, and that is the field wanted here.
  auto geoOf = [&](const json& parameters) {
    service.clearRequests();
    auto pay = make();
    svc::Outcome o;
    // The success block takes a typed list, so it does not fit onSuccess(). It counts the success
    // itself, which is what wait() needs to see the request as done.
    pay->getCouponsList(
        parameters, false, [&o](const std::string&, const auto&) { ++o.successes; }, onFailure(o));
    wait(o);
    return service.requests().at(0).field("geoID");
  };
  // The named city wins over the selected one: 杭州 gives 330100 although 上海 is selected.
  EXPECT_EQ(geoOf({{"city_location", "杭州"}}), "330100");
  // The number 330100 looks like a city id, but the key is read as a name. A number is not one, so
  // the request carries 310100.
  EXPECT_EQ(geoOf({{"city_location", 330100}}), "310100");  // no city name: the selected city's
}

TEST_F(PayService, CountersMoveOnlyWithAPageThatArrived) {
  struct Row {
    const char* name;
    // Builds the call for a given page flag, because the test asks for both first and further
    // pages of the same list.
    std::function<Call(bool)> call;
    const char* path;
    // The name of the page field differs: the shop's red packets use "page", the other lists
    // "page_index".
    const char* pageKey;
    int64_t (VZPayService::*counter)() const;
  } rows[] = {
      {"orders", [](bool m) { return paged(&VZ::getOrderList, m); }, "secure/api/get_order_list", "page_index",
       &VZ::orderListIndex},
      {"booking orders", [](bool m) { return paged(&VZ::getUserOrderList, m); }, "mapi/get_subscribe_order_by_user_id",
       "page_index", &VZ::userOrderListIndex},
      {"deals", [](bool m) { return paged(&VZ::getCouponsList, m); }, "mapi/get_coupons_list", "page_index",
       &VZ::getCouponsListIndex},
      {"shop red packets", [](bool m) { return paged(&VZ::getStoreRedPacketsList, m); }, "mapi/get_red_packets_list",
       "page", &VZ::storeRedPacketIndex},
      {"bask list", [](bool m) { return paged(&VZ::getUserBaskList, m); }, "secure/api/show_order_list", "page_index",
       &VZ::userBaskListIndex},
      {"cards", [](bool m) { return paged(&VZ::getCardList, m); }, "mapi/get_gift_card_list", "page_index",
       &VZ::cardListIndex},
      {"finance log", [](bool m) { return paged(&VZ::getUserFinanceLogWith, m); }, "secure/api/finance/log/user",
       "page_index", &VZ::financeLogIndex},
  };
  const lqtest::LoopbackService::Response ok{200, R"({"code": 1, "content": []})"};
  const lqtest::LoopbackService::Response refused{200, R"({"code": 0, "msg": "忙"})"};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Six answers, used up in order, with the refusal in fourth place. They line up with the six
    // page flags in the loop below.
    service.onSequence(row.path, {ok, ok, ok, refused, ok, ok});
    // One service for the whole row, since the counter lives in it; a new one per request would
    // start again at the first page.
    auto pay = make();
    std::vector<std::string> pages;
    std::vector<int64_t> counters;
    for (bool more : {false, true, true, true, true, false}) {
      auto sent = send(row.call(more), json::object(), pay);
      ASSERT_TRUE(sent);
      // A missing page field gives an empty string here, so it shows up as a difference in the
      // comparison below.
      pages.push_back(sent->second[row.pageKey]);
      counters.push_back(((*pay).*row.counter)());
    }
    // Pages 0, 1 and 2 arrive. The fourth request asks for 3 and is refused, so the counter stays
    // at 2 and the fifth asks for 3 again. Moving the counter before the answer would skip that
    // page. The last request has the flag off and returns both to 0.
    EXPECT_EQ(pages, (std::vector<std::string>{"0", "1", "2", "3", "3", "0"}));
    EXPECT_EQ(counters, (std::vector<int64_t>{0, 1, 2, 2, 3, 0}));
  }
}

TEST_F(PayService, ARefusedBalancePaymentLeavesNothingForTheNextPayment) {
  service.onSequence("secure/api/pay_order", {{200, R"({"code": 91000, "msg": "支付密码错误"})"},
                                              {200, R"({"code": 1, "content": {"pay_party": "alipay"}})"}});
  // Both payments must go through the same service; with a new one, leftovers of the first could
  // not show.
  auto pay = make();
  // The balance payment carries two fields that the second payment does not, user_pwd and
  // finance_type. They are the ones that would give away a form kept between requests.
  auto first =
      send(plain(&VZ::payByWXparames),
           {{"order_id", "A1"}, {"third_party", "balance"}, {"user_pwd", "123456"}, {"finance_type", "user"}}, pay);
  ASSERT_TRUE(first);
  EXPECT_EQ(last.failures, 1);
  ASSERT_TRUE(last.error);
  // The error takes its code from the body, as the HTTP status was 200.
  EXPECT_EQ(last.error->code, 91000);
  EXPECT_EQ(last.response["msg"], "支付密码错误");  // the raw response, unchanged
  auto second = send(plain(&VZ::payByWXparames), {{"order_id", "A1"}, {"third_party", "alipay"}}, pay);
  ASSERT_TRUE(second);
  // Compares the complete set of fields, so a password left over from the refused payment would
  // fail here.
  EXPECT_EQ(second->second, (Fields{{"order_id", "A1"}, {"third_party", "alipay"}}));
}

TEST_F(PayService, ContentAndStatusAnswersReachTheCaller) {
  service.onJson("secure/api/cancel_order", R"({"code": 1, "content": "done"})");
  auto pay = make();
  svc::Outcome cancelled;
  pay->cancelOrder({{"order_id", "A1"}}, onSuccess(cancelled), onFailure(cancelled));
  wait(cancelled);
  // On success the caller gets the content alone, here a bare string, while a failure hands over
  // the whole response, as the test before shows.
  EXPECT_EQ(cancelled.response, "done");

  // Only a status of 0, as a number or as text, means that no password is set. A missing status
  // and content that is not an object both count as having one, so an unclear answer is taken as
  // true.
  const struct {
    const char* content;
    bool hasPassword;
  } statuses[] = {{R"({"status": 0})", false},
                  {R"({"status": "0"})", false},
                  {R"({"status": 1})", true},
                  {R"({"status": "1"})", true},
                  {R"({})", true},
                  {R"("text")", true}};
  for (const auto& s : statuses) {
    SCOPED_TRACE(s.content);
    // The code is the text "1" here and the number 1 in the other tests; both must pass as
    // success.
    service.onJson("secure/api/finance/password/status", std::string(R"({"code": "1", "content": )") + s.content + "}");
    // Starts unset, so that an answer of false can be told from no answer at all.
    std::optional<bool> flag;
    // No failure block is given, so a refused request would leave the flag unset and be noticed by
    // the wait on the next line.
    make()->checkUserPayPsdStatus([&flag](const std::string&, bool has) { flag = has; }, nullptr);
    ASSERT_TRUE(lqtest::runUntil([&] { return flag.has_value(); }));
    EXPECT_EQ(*flag, s.hasPassword);
  }
}

}  // namespace
