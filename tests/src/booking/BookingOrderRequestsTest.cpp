// The booking-order and service-address requests of the user service, against the loopback service.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "service/records/VZCommonAddressItem.h"
#include "service/users/VZUserService.h"
#include "support/ServiceFixture.h"

namespace {

using nlohmann::json;
using Fields = std::map<std::string, std::string>;
using Op = void (VZUserService::*)(const json&, VZBaseNetService::Success, VZBaseNetService::Failure);

// Fields taken out before a form is compared as a whole. A further field sent with all requests
// has to be added here, or the exact comparisons below fail.
const char* kCommon[] = {"geoID", "api_ver", "lq_dt"};

// The map makes the comparison independent of the order in which the fields were sent. Erasing a
// key that is absent does nothing, so this does not check that the common fields are there.
Fields ownFields(const lqtest::LoopbackService::Request& request) {
  Fields out(request.form.begin(), request.form.end());
  for (const char* key : kCommon) out.erase(key);
  return out;
}

class BookingOrderRequests : public svc::ServiceTest {
 protected:
  // Makes a new service on each call. The paging test therefore keeps one object for all its
  // calls, because the page position lives in the service.
  std::shared_ptr<VZUserService> userService() {
    auto s = kit::make<VZUserService>();
    s->init();
    return s;
  }
};

TEST_F(BookingOrderRequests, EachOperationSendsItsPathAndExactlyItsForm) {
  const json address = {{"id", 0},
                        {"title", "望京SOHO"},
                        {"common_address", "朝阳区望京街10号"},
                        {"detail_address", "T1-1201"},
                        {"contact_name", "小美"},
                        {"contact_mobile", "13900001111"},
                        {"profile_latitude", "39.99000000"},
                        {"profile_longitude", "116.48000000"},
                        {"user_id", "501"}};
  // The form carries text only. Strings are taken as they are, since dump() would put quotes round
  // them; the number 0 becomes "0".
  Fields addressFields;
  for (const auto& [key, value] : address.items())
    addressFields[key] = value.is_string() ? value.get<std::string>() : value.dump();
  // The rows show how differently the operations treat their parameters: the count drops "extra",
  // the cancel sends status 2 whatever the caller gave (9 here), and the address operations pass
  // on all they get.
  const struct {
    Op op;
    const char* path;
    json parameters;
    Fields sent;
  } rows[] = {
      {&VZUserService::getUserOrderCount,
       "mapi/get_user_subscribe_order_count",
       json{{"user_id", "501"}, {"extra", 1}},
       {{"user_id", "501"}}},
      {&VZUserService::userCancelOrderByOrderId,
       "mapi/set_subscribe_order_by_orderid",
       json{{"order_id", 77}, {"status", 9}},
       {{"order_id", "77"}, {"status", "2"}}},
      {&VZUserService::addCommonAddressWith, "mapi/add_common_address", address, addressFields},
      {&VZUserService::updateCommonAddressWith,
       "mapi/update_common_address",
       json{{"id", 7}, {"title", "家"}},
       {{"id", "7"}, {"title", "家"}}},
      {&VZUserService::deleteCommonAddressWith, "mapi/delete_common_address", json{{"id", 7}}, {{"id", "7"}}},
  };
  for (const auto& row : rows) {
    // The path is put into the answer, so each row has an answer of its own and the comparison
    // below cannot pass with that of another row.
    const json answer = {{"code", "1"}, {"content", {{"count", 3}}}, {"path", row.path}};
    service.onJson(row.path, answer.dump());
    // The service made in the next statement is released when that statement ends, so the test
    // holds no reference to it when the answer comes in.
    svc::Outcome outcome;
    ((*userService()).*row.op)(row.parameters, onSuccess(outcome), onFailure(outcome));
    wait(outcome);
    EXPECT_EQ(outcome.successes, 1) << row.path;
    EXPECT_EQ(outcome.path, row.path);
    EXPECT_EQ(outcome.response, answer) << row.path;  // the whole answer, unchanged
    const auto sent = service.requestsTo(row.path);
    ASSERT_EQ(sent.size(), 1u) << row.path;
    EXPECT_EQ(ownFields(sent[0]), row.sent) << row.path;
  }
}

TEST_F(BookingOrderRequests, TheDefaultAddressSendsTheCallersEntriesAndMayHandBackNone) {
  // The second answer is a success without content: the caller is told so with a null address, not
  // through the failure callback.
  const struct {
    json answer;
    bool address;
  } rows[] = {
      {json{{"code", "1"}, {"content", {{"id", 4}, {"contact_name", "小美"}}}}, true},
      {json{{"code", "1"}}, false},
  };
  auto s = userService();
  for (const auto& row : rows) {
    // Both rows use the same path, so the first request must be forgotten for the count of one to
    // hold the second time.
    service.clearRequests();
    service.onJson("mapi/get_default_common_address", row.answer.dump());
    // The outer optional says whether the callback has run, the inner pointer whether it brought
    // an address. A pointer alone could not tell a null address from no answer yet.
    std::optional<std::shared_ptr<VZCommonAddressItem>> got;
    s->getDefaultCommonAddressWith(
        json{{"user_id", "501"}, {"scene", "home"}},
        [&](const std::string&, const std::shared_ptr<VZCommonAddressItem>& item) { got = item; }, nullptr);
    ASSERT_TRUE(lqtest::runUntil([&] { return got.has_value(); }, 10)) << row.answer.dump();
    EXPECT_EQ(*got != nullptr, row.address) << row.answer.dump();
    const auto sent = service.requestsTo("mapi/get_default_common_address");
    ASSERT_EQ(sent.size(), 1u);
    // The extra "scene" entry is sent too, unlike the extra entry in the order count above.
    EXPECT_EQ(ownFields(sent[0]), (Fields{{"user_id", "501"}, {"scene", "home"}}));
  }
}

TEST_F(BookingOrderRequests, CountAndStatusWithoutTheirKeySendNothing) {
  int called = 0;
  auto s = userService();
  // An empty object, a null value and an object whose keys are null all count as lacking the key.
  for (const json& parameters : {json::object(), json(), json{{"user_id", nullptr}, {"order_id", nullptr}}}) {
    s->getUserOrderCount(
        parameters, [&](auto&&...) { ++called; }, [&](auto&&...) { ++called; });
    s->userCancelOrderByOrderId(
        parameters, [&](auto&&...) { ++called; }, [&](auto&&...) { ++called; });
  }
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_EQ(service.requestCount(), 0u);
  // The counter is shared by both callbacks of both methods, so zero means the caller hears
  // nothing at all, not even a failure.
  EXPECT_EQ(called, 0);
}

TEST_F(BookingOrderRequests, TheAddressListPagesFromZeroAndAFailureReachesTheCaller) {
  service.onJson(
      "mapi/get_common_address_list",
      json{{"code", "1"}, {"content", json::array({{{"id", 1}, {"contact_name", "小美"}}})}, {"count", 35}}.dump());
  auto s = userService();
  std::vector<std::string> counts;
  // Waits for each answer before the next call, so the page position has settled by then. The
  // assertion inside the lambda leaves only the lambda, not the test.
  auto page = [&](bool more) {
    size_t before = counts.size();
    s->getCommonAddressListWith(
        json{{"user_id", "501"}}, more,
        [&](const std::string&, const VZUserService::CommonAddressPage& p) { counts.push_back(p.count); }, nullptr);
    ASSERT_TRUE(lqtest::runUntil([&] { return counts.size() > before; }, 10));
  };
  // The caller never names a page: true asks for the one after the last, false starts again, which
  // gives 0, 1, 2 and 0. A page of one row does not stop the paging here.
  page(false);
  page(true);
  page(true);
  page(false);
  const auto sent = service.requestsTo("mapi/get_common_address_list");
  ASSERT_EQ(sent.size(), 4u);
  const char* expected[] = {"0", "1", "2", "0"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sent[i].field("page_index"), expected[i]) << i;
    EXPECT_EQ(sent[i].field("page_size"), "20");
    EXPECT_EQ(sent[i].field("user_id"), "501");
  }
  EXPECT_EQ(counts.front(), "35");
  EXPECT_EQ(ownFields(sent[0]), (Fields{{"user_id", "501"}, {"page_index", "0"}, {"page_size", "20"}}));

  // The answer arrives, but its code "9" makes it a failure, and the failure callback gets the
  // service's own message to show.
  service.onJson("mapi/delete_common_address", json{{"code", "9"}, {"msg", "地址不存在"}}.dump());
  svc::Outcome outcome;
  s->deleteCommonAddressWith(json{{"id", 7}}, onSuccess(outcome), onFailure(outcome));
  wait(outcome);
  EXPECT_EQ(outcome.failures, 1);
  EXPECT_EQ(outcome.response["msg"], "地址不存在");
}

}  // namespace
