/*
 * Runs the packet requests of VZPayService against a loopback server and checks both directions:
 * the path and form fields that go out, and what the success and failure blocks receive. Adapters
 * bring methods with different success blocks to one Call type, so that tables can list them side
 * by side. The fixture then issues a call, waits for its outcome and returns the form fields.
 * Where an answer is expected, it is set for the path before the call goes out. Page counters live
 * in the service object, so the paging test keeps one object across its calls, while the other
 * tables make a new one for each call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "pay/VZPayService.h"
#include "promo/redpackets/VZShareRedListItem.h"
#include "promo/redpackets/VZShareRedPacketStatusItem.h"
#include "service/records/VZRedPacketItem.h"
#include "service/records/VZShopProfileItem.h"
#include "support/ServiceFixture.h"

namespace {

using nlohmann::json;
using Fields = std::map<std::string, std::string>;
using Success = VZBaseNetService::Success;
using Failure = VZBaseNetService::Failure;
using Call = std::function<void(VZPayService&, const json&, Success, Failure)>;
using VZ = VZPayService;

// For methods whose success block already takes a path and JSON. The service is passed in at the
// call and not bound here, so one table entry can run against any instance.
Call plain(void (VZ::*op)(const json&, Success, Failure)) {
  return [op](VZ& s, const json& p, Success ok, Failure fail) { (s.*op)(p, ok, fail); };
}
// For methods that deliver a converted result. Block is deduced from the method pointer, and the
// generic lambda accepts whatever type comes and drops it. A null JSON goes on in its place, so an
// Outcome shows that the call succeeded but not what it delivered; tests of the result call the
// method directly.
template <class Block>
Call converting(void (VZ::*op)(const json&, Block, Failure)) {
  return [op](VZ& s, const json& p, Success ok, Failure fail) {
    (s.*op)(
        p, [ok](const std::string& path, const auto&) { ok(path, json()); }, fail);
  };
}
// Like `converting`, for methods with a load-more flag. The flag is fixed when the Call is built,
// so a table that leaves it out asks for the first page.
template <class Block>
Call paged(void (VZ::*op)(const json&, bool, Block, Failure), bool more = false) {
  return [op, more](VZ& s, const json& p, Success ok, Failure fail) {
    (s.*op)(
        p, more, [ok](const std::string& path, const auto&) { ok(path, json()); }, fail);
  };
}

// Adds a ready service object and a one-request round trip to the shared fixture, which provides
// the server and the outcome helpers.
class RedPacketRequests : public svc::ServiceTest {
 protected:
  // Each call gives a separate service whose page counters start at 0, so a test that depends on
  // paging must hold on to one object.
  std::shared_ptr<VZ> make() {
    auto s = kit::make<VZ>();
    s->init();
    return s;
  }
  // Sends one request, waits for its answer and gives the fields it carried without the common ones.
  Fields send(const Call& call, const json& parameters, const std::shared_ptr<VZ>& pay, std::string* path = nullptr) {
    // Drops what earlier calls recorded, so the count of one and requests[0] below belong to this
    // call.
    service.clearRequests();
    svc::Outcome outcome;
    call(*pay, parameters, onSuccess(outcome), onFailure(outcome));
    wait(outcome);
    auto requests = service.requests();
    // A wrong count is recorded but does not leave the helper: ASSERT needs a void function, and
    // this one returns a map. The check that follows keeps requests[0] from being read when
    // nothing was sent.
    EXPECT_EQ(requests.size(), 1u);
    if (requests.empty()) return {};
    if (path) *path = requests[0].path;
    Fields out(requests[0].form.begin(), requests[0].form.end());
    // Erasing an absent key does nothing, so these three are neither compared nor required here.
    for (const char* key : {"geoID", "api_ver", "lq_dt"}) out.erase(key);
    return out;
  }
};

// All rows get the same fourteen parameters, so whatever is missing from `sent` was filtered out
// by the method. The page 5 given here is replaced by "0" in the lists and the count, whereas the
// recommended request passes it on with every other key.
TEST_F(RedPacketRequests, EachRequestSendsItsPathAndOnlyItsListedKeys) {
  const json everything = {{"store_id", 7},    {"red_status", "1"},  {"red_type", 0},    {"coupons_id", 3},
                           {"goods_id", 4},    {"root_id", "r1"},    {"red_id", "u9"},   {"latitude", 30.2},
                           {"longitude", 120}, {"red_code", " AB "}, {"order_id", "O1"}, {"mobilephone", "138"},
                           {"page", 5},        {"other", "x"}};
  // The five filters that the user list and the count send. The shop list takes only three of them
  // and spells out its own map.
  const Fields lists = {
      {"store_id", "7"}, {"red_status", "1"}, {"red_type", "0"}, {"coupons_id", "3"}, {"goods_id", "4"}};
  // Takes the map by value, so adding a key leaves the shared `lists` unchanged.
  auto with = [](Fields f, const char* key, const char* value) {
    f[key] = value;
    return f;
  };
  const struct Row {
    const char* name;
    Call call;
    const char* path;
    Fields sent;
    Fields sentForNil;
  } rows[] = {
      {"packet", converting(&VZ::getRedPacketsDetail), "/mapi/get_one_red_packet", {{"red_id", "u9"}}, {}},
      {"shop list",
       paged(&VZ::getStoreRedPacketsList),
       "/mapi/get_red_packets_list",
       {{"store_id", "7"}, {"red_status", "1"}, {"red_type", "0"}, {"page", "0"}},
       {{"page", "0"}}},
      {"user list",
       paged(&VZ::getUserRedPacketsList),
       "/mapi/get_user_red_packets",
       with(lists, "page", "0"),
       {{"page", "0"}}},
      {"count",
       converting(&VZ::getUserAvaliableRedPacketCount),
       "/mapi/get_user_red_packets",
       with(lists, "page", "0"),
       {{"page", "0"}}},
      {"take", plain(&VZ::getARedPacket), "/mapi/generate_one_red_packet", {{"root_id", "r1"}}, {}},
      {"shops of a packet",
       converting(&VZ::getRedPacketStoreScopes),
       "/mapi/get_one_user_red_packet",
       {{"latitude", "30.2"}, {"longitude", "120"}, {"red_id", "u9"}},
       {}},
      {"bind", plain(&VZ::bindRedPacketCodeToUser), "/mapi/bind_user_red_packet", {{"red_code", " AB "}}, {}},
      {"shared packet", plain(&VZ::getShareRedPackeg), "/mapi/generate_one_shared_red_packet", {}, {}},
      {"reward packet",
       converting(&VZ::getAwadRedPackeg),
       "/mapi/get_purchase_reward_red_packet",
       {{"order_id", "O1"}},
       {}},
      {"shared list", converting(&VZ::getSharedRedPacketsList), "/mapi/get_shared_red_packets_list", {}, {}},
      {"share source", plain(&VZ::generateShareSourceRedPacket), "/mapi/generate_share_source_red_packet", {}, {}},
      {"statistics", converting(&VZ::getSharedRedPacketStats), "/mapi/get_shared_red_packet_stats", {}, {}},
      {"message", plain(&VZ::sendShareMessage), "/mapi/send_share_msg", {{"mobilephone", "138"}}, {}},
      {"recommended: every key",
       converting(&VZ::getRecommendedRedPacket),
       "/mapi/get_recommended_red_packet",
       {{"store_id", "7"},
        {"red_status", "1"},
        {"red_type", "0"},
        {"coupons_id", "3"},
        {"goods_id", "4"},
        {"root_id", "r1"},
        {"red_id", "u9"},
        {"latitude", "30.2"},
        {"longitude", "120"},
        {"red_code", " AB "},
        {"order_id", "O1"},
        {"mobilephone", "138"},
        {"page", "5"},
        {"other", "x"}},
       {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Answers are set by a path without the leading slash, while a recorded request has it; hence
    // the cut here and the full path in the comparison below.
    service.onJson(std::string(row.path).substr(1), R"({"code": 1, "content": {}})");
    std::string path;
    // This call and the nil call below each get a new service, so a page counter moved by one
    // cannot change the "page" sent by the other.
    EXPECT_EQ(send(row.call, everything, make(), &path), row.sent);
    EXPECT_EQ(path, row.path);
    // The two guarded requests decline a nil dictionary; the others send their common fields.
    if (row.path == std::string("/mapi/generate_one_red_packet") ||
        row.path == std::string("/mapi/get_one_user_red_packet"))
      continue;
    // nullptr becomes a JSON null, the nil dictionary. The paged rows and the count still send
    // page "0" then, and the rest send nothing beyond the common fields.
    EXPECT_EQ(send(row.call, nullptr, make()), row.sentForNil);
  }
}

// An empty object and a null are treated alike: the failure block runs once with an error, and no
// request reaches the server.
TEST_F(RedPacketRequests, AGuardedRequestWithNothingToSendFailsOnceWithoutAnAnswer) {
  const struct {
    const char* name;
    Call call;
    json parameters;
  } rows[] = {
      {"take, empty", plain(&VZ::getARedPacket), json::object()},
      {"take, nil", plain(&VZ::getARedPacket), nullptr},
      {"shops, empty", converting(&VZ::getRedPacketStoreScopes), json::object()},
      {"shops, nil", converting(&VZ::getRedPacketStoreScopes), nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    service.clearRequests();
    svc::Outcome outcome;
    // The test holds this service only for the length of the statement, so the failure has to
    // arrive without the test keeping the service alive.
    row.call(*make(), row.parameters, onSuccess(outcome), onFailure(outcome));
    wait(outcome);
    // Runs what is still queued, so a second failure or a late success would be counted before the
    // checks.
    kit::RunLoop::main().runPending();
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_TRUE(outcome.error);
    // With no server answer there is nothing to pass on, so the response is null although the
    // error is set.
    EXPECT_TRUE(outcome.response.is_null());
    EXPECT_EQ(service.requestCount(), 0u);
  }
}

// A load-more asks for the counter plus one, and the counter takes that value only once the page
// has arrived. A failed page is therefore asked for again instead of being skipped.
TEST_F(RedPacketRequests, BothListsPageFromTheirOwnCounterWhichMovesOnlyWithAnArrivedPage) {
  const struct {
    const char* name;
    // Builds the Call for a given load-more flag, since `paged` fixes the flag inside it.
    std::function<Call(bool)> call;
    const char* path;
    int64_t (VZ::*counter)() const;
    int64_t (VZ::*other)() const;
  } rows[] = {
      {"shop list", [](bool m) { return paged(&VZ::getStoreRedPacketsList, m); }, "mapi/get_red_packets_list",
       &VZ::storeRedPacketIndex, &VZ::userRedPacketIndex},
      {"user list", [](bool m) { return paged(&VZ::getUserRedPacketsList, m); }, "mapi/get_user_red_packets",
       &VZ::userRedPacketIndex, &VZ::storeRedPacketIndex},
  };
  // The page is empty and still counts as arrived: the counter moves on after it.
  const lqtest::LoopbackService::Response ok{200, R"({"code": 1, "content": []})"};
  // The status is 200 here too; the refusal lies in the body's code of 0.
  const lqtest::LoopbackService::Response refused{200, R"({"code": 0, "msg": "忙"})"};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    {
      auto fresh = make();
      service.onJson(row.path, ok.body);
      EXPECT_EQ(send(row.call(true), json::object(), fresh)["page"], "1");  // a new service's load-more
    }
    // One answer for each of the five calls below, in order; the third is the refusal.
    service.onSequence(row.path, {ok, ok, refused, ok, ok});
    auto pay = make();
    std::vector<std::string> pages;
    // The first page sends 0 and the next sends 1, which leaves the counter at 1. The third call
    // sends 2 and is refused, so the counter stays at 1 and the fourth sends 2 again. The last
    // call starts over with 0.
    for (bool more : {false, true, true, true, false})
      pages.push_back(send(row.call(more), json::object(), pay)["page"]);
    EXPECT_EQ(pages, (std::vector<std::string>{"0", "1", "2", "2", "0"}));
    // The final first-page load has put this counter back to 0, and the other list's counter was
    // not touched. The pointer is dereferenced first because shared_ptr has no ->* operator.
    EXPECT_EQ(((*pay).*row.counter)(), 0);
    EXPECT_EQ(((*pay).*row.other)(), 0);
  }
  // The count neither reads nor moves a counter.
  auto pay = make();
  // A value other than 0 is needed to show both halves: the count sends page "0" regardless, and
  // the 4 is still there afterwards.
  pay->setUserRedPacketIndex(4);
  service.onJson("mapi/get_user_red_packets", ok.body);
  EXPECT_EQ(send(converting(&VZ::getUserAvaliableRedPacketCount), json::object(), pay)["page"], "0");
  EXPECT_EQ(pay->userRedPacketIndex(), 4);
}

// Eight requests run at once on one service and may finish in any order, so their arrivals are
// counted instead of being expected in sequence.
TEST_F(RedPacketRequests, AnswersAreReadIntoTheirResults) {
  // Serves both the user list, which takes the one packet in red_list, and the count, which takes
  // total. The two numbers differ, so a count taken from the list's length would show.
  service.onJson("mapi/get_user_red_packets", R"({"code": 1, "content": {"total": 3,
      "red_list": [{"red_id": 11, "red_value": 5, "red_code": "C1"}]}})");
  // Here the content is the array itself, while the user's packets sit under a key of an object.
  service.onJson("mapi/get_red_packets_list", R"({"code": 1, "content": [{"red_id": "r1"}, {"red_id": "r2"}]})");
  service.onJson("mapi/get_one_user_red_packet",
                 R"({"code": 1, "content": {"store_scopes": [{"store_id": 3, "store_name": "乙"}]}})");
  service.onJson("mapi/get_shared_red_packet_stats", R"({"code": 1, "content": {"total": 9.6, "money": 5}})");
  service.onJson("mapi/get_shared_red_packets_list", R"({"code": 1, "content": [{"used": 1, "value": 5}]})");
  service.onJson("mapi/get_one_red_packet", R"({"code": 1, "content": {"red_id": 8, "extra": {"red_remain_num": 2}}})");
  service.onJson("mapi/get_recommended_red_packet", R"({"code": 1, "content": {"red_type": 1, "red_value": 9.6}})");
  auto pay = make();
  int arrived = 0;
  auto done = [&] { ++arrived; };
  // A failed call also leaves `arrived` short of eight, so the wait at the end fails as well.
  auto fail = [](const std::optional<kit::Error>&, const json&) { ADD_FAILURE() << "failed"; };

  pay->getUserRedPacketsList(
      nullptr, false,
      [&](const std::string& path, const VZ::RedPacketList& reds) {
        // The block gets the path without the leading slash that a recorded request has.
        EXPECT_EQ(path, "mapi/get_user_red_packets");
        // Inside a block ASSERT leaves only the block. It skips done(), so the final wait cannot
        // reach eight and the test fails there too.
        ASSERT_EQ(reds.size(), 1u);
        EXPECT_EQ(reds[0]->red_id, "11");
        EXPECT_EQ(reds[0]->red_code, "C1");
        done();
      },
      fail);
  pay->getStoreRedPacketsList(
      nullptr, false,
      [&](const std::string&, const VZ::RedPacketList& reds) {
        ASSERT_EQ(reds.size(), 2u);
        EXPECT_EQ(reds[1]->red_id, "r2");
        done();
      },
      fail);
  pay->getUserAvaliableRedPacketCount(
      nullptr,
      [&](const std::string&, const std::string& count) {
        EXPECT_EQ(count, "3");
        done();
      },
      fail);
  pay->getRedPacketStoreScopes(
      {{"red_id", "r1"}},
      [&](const std::string&, const VZ::ShopList& shops) {
        ASSERT_EQ(shops.size(), 1u);
        EXPECT_EQ(shops[0]->store_name, "乙");
        done();
      },
      fail);
  pay->getSharedRedPacketStats(
      nullptr,
      [&](const std::string&, const std::shared_ptr<VZShareRedPacketStatusItem>& stats) {
        ASSERT_TRUE(stats);
        // Amounts are converted to hundredths on this way as well: 9.6 gives 960.
        EXPECT_EQ(stats->total, 960);
        EXPECT_EQ(stats->money, 500);
        done();
      },
      fail);
  pay->getSharedRedPacketsList(
      nullptr,
      [&](const std::string&, const VZ::SharedList& friends) {
        ASSERT_EQ(friends.size(), 1u);
        EXPECT_EQ(friends[0]->value, 500);
        done();
      },
      fail);
  pay->getRedPacketsDetail(
      {{"red_id", "8"}},
      [&](const std::string&, const std::shared_ptr<VZRedPacketItem>& red) {
        ASSERT_TRUE(red);
        EXPECT_EQ(red->red_id, "8");
        EXPECT_EQ(red->red_remain_num, "2");
        done();
      },
      fail);
  pay->getRecommendedRedPacket(
      {{"store_id", 1}},
      [&](const std::string&, const std::shared_ptr<VZRedPacketItem>& red) {
        ASSERT_TRUE(red);
        EXPECT_EQ(red->red_type, 1);
        EXPECT_EQ(red->red_value, "9.6");
        done();
      },
      fail);
  ASSERT_TRUE(lqtest::runUntil([&] { return arrived == 8; }, 10));
}

// An answer with code 1 is a success even when its content lacks what the method looks for, so the
// success blocks run with empty results and the failure block must not.
TEST_F(RedPacketRequests, AnswersMissingTheirPartsGiveEmptyResults) {
  service.onJson("mapi/get_user_red_packets", R"({"code": 1, "content": {}})");
  service.onJson("mapi/get_shared_red_packet_stats", R"({"code": 1, "content": []})");
  auto pay = make();
  int arrived = 0;
  auto fail = [](const std::optional<kit::Error>&, const json&) { ADD_FAILURE() << "failed"; };
  pay->getUserRedPacketsList(
      nullptr, false,
      [&](const std::string&, const VZ::RedPacketList& reds) {
        EXPECT_TRUE(reds.empty());
        ++arrived;
      },
      fail);
  pay->getUserAvaliableRedPacketCount(
      nullptr,
      [&](const std::string&, const std::string& count) {
        // A missing total turns into this text and not into an empty string, so a check for an
        // empty count would not catch it.
        EXPECT_EQ(count, "(null)");
        ++arrived;
      },
      fail);
  pay->getSharedRedPacketStats(
      nullptr,
      [&](const std::string&, const std::shared_ptr<VZShareRedPacketStatusItem>& stats) {
        // The content is an array where an object is needed, so the block gets a null pointer and
        // has to check it before use.
        EXPECT_FALSE(stats);
        ++arrived;
      },
      fail);
  ASSERT_TRUE(lqtest::runUntil([&] { return arrived == 3; }, 10));
}

// The server's code becomes the code of the error, and the whole answer is passed along, so a
// caller can read the message from it.
TEST_F(RedPacketRequests, ARefusedAnswerReachesTheFailureBlockUnchanged) {
  service.onJson("mapi/bind_user_red_packet", R"({"code": 3001, "msg": "兑换码无效"})");
  svc::Outcome outcome;
  // The service made here is not kept by the test while the request is under way, so the answer
  // has to arrive without that hold.
  make()->bindRedPacketCodeToUser({{"red_code", "X"}}, onSuccess(outcome), onFailure(outcome));
  wait(outcome);
  EXPECT_EQ(outcome.failures, 1);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code, 3001);
  EXPECT_EQ(outcome.response["msg"], "兑换码无效");
}

}  // namespace
