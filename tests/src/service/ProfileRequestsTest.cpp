// The profile requests of the user service: the forms they send, what they refuse to send, the
// posts list's paging, and the profile converter.
#include <nlohmann/json.hpp>

#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"
#include "support/ServiceFixture.h"

namespace {

using nlohmann::json;

class ProfileRequests : public svc::ServiceTest {
 protected:
  // Returns a new, initialised service with each call, so no host id, user id or page counter
  // carries over between rows.
  std::shared_ptr<VZUserService> users() {
    auto s = kit::make<VZUserService>();
    s->init();
    return s;
  }
  // Runs the loop a little and says whether nothing went out and no block ran.
  void expectNothingSent(const svc::Outcome& outcome, size_t before) {
    // The condition is never true, so this always spends the full 0.2 seconds. A request or block
    // that comes late gets time to show itself; checking at once would pass too easily.
    lqtest::runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(outcome.done());
    EXPECT_EQ(service.requestCount(), before);
  }
};

TEST_F(ProfileRequests, HomeSendsTheHostOnlyWhenThereIsOne) {
  service.onJson("mapi/home", R"({"code":"1","msg":"","content":{"user_id":1024,"user_nick":"小甲"}})");
  struct Row {
    const char* name;
    std::function<void(VZUserService&)> set;
    std::optional<std::string> hostId;  // nothing: no "host_id" field
  };
  // A number is sent as its digits and a text as it is. A text of spaces only counts as no host at
  // all.
  const Row rows[] = {
      {"number", [](VZUserService& s) { s.setHostId(1024); }, "1024"},
      {"text", [](VZUserService& s) { s.setHostId(std::string("88")); }, "88"},
      {"unset", [](VZUserService&) {}, std::nullopt},
      {"blank", [](VZUserService& s) { s.setHostId(std::string("  ")); }, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto s = users();
    row.set(*s);
    std::shared_ptr<VZUserInfoItem> user;
    std::string path;
    svc::Outcome outcome;
    s->sendUserHome(
        {{"host_id", "5"}},
        [&](const std::string& p, const std::shared_ptr<VZUserInfoItem>& u) {
          // Counted by hand, because this block receives a user and not the raw answer that the
          // shared onSuccess block takes.
          ++outcome.successes;
          path = p;
          user = u;
        },
        onFailure(outcome));
    wait(outcome);
    // Each row also passes a host_id of 5 in the dictionary. If that were read, the unset and
    // blank rows would show the field, and the others might show 5 instead of their own value.
    const auto sent = service.requests().back();
    EXPECT_EQ(sent.hasField("host_id"), row.hostId.has_value()) << "the dictionary is not read";
    if (row.hostId) {
      EXPECT_EQ(sent.field("host_id"), *row.hostId);
    }
    EXPECT_EQ(path, "mapi/home");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->user_id, 1024);
    EXPECT_EQ(user->user_nick(), "小甲");
  }
}

TEST_F(ProfileRequests, UpdateCopiesOnlyItsNineKeys) {
  service.onJson("mapi/update_user_info", R"({"code":"1","msg":"修改成功","content":{}})");
  auto s = users();
  svc::Outcome outcome;
  // Holds eleven keys; birthday and host_id are the two that must be dropped.
  const json edit = {{"user_id", "7"},     {"nick_name", "小甲"},  {"province", "广东省"},
                     {"city", "广州市"},   {"district", "天河区"}, {"qrcode", "ABC123"},
                     {"signature", ""},    {"user_image", "f1"},   {"sex", 2},
                     {"birthday", "1990"}, {"host_id", "9"}};
  s->getUpdateUserInfo(edit, onSuccess(outcome), onFailure(outcome));
  wait(outcome);
  EXPECT_EQ(outcome.response["msg"], "修改成功") << "the raw answer reaches the block";
  const auto sent = service.requests().back();
  for (const char* key :
       {"user_id", "nick_name", "province", "city", "district", "qrcode", "signature", "user_image"}) {
    // Presence is checked apart from the value because the signature is empty: clearing a text has
    // to send an empty field, not leave it out.
    EXPECT_TRUE(sent.hasField(key)) << key;
    EXPECT_EQ(sent.field(key), edit[key].get<std::string>()) << key;
  }
  // Kept out of the loop above because the value is a number, and reading it as a string there
  // would throw.
  EXPECT_EQ(sent.field("sex"), "2");
  EXPECT_FALSE(sent.hasField("birthday"));
  EXPECT_FALSE(sent.hasField("host_id"));

  service.clearRequests();
  svc::Outcome few;
  // Uses the same service again, so the values of the first update, such as its user_id and
  // qrcode, must not turn up in this request.
  s->getUpdateUserInfo({{"nick_name", "乙"}, {"sex", 1}, {"color", "red"}}, onSuccess(few), onFailure(few));
  wait(few);
  const auto second = service.requests().back();
  EXPECT_EQ(second.field("nick_name"), "乙");
  EXPECT_EQ(second.field("sex"), "1");
  for (const char* absent : {"color", "user_id", "signature", "qrcode"})
    EXPECT_FALSE(second.hasField(absent)) << absent;
}

TEST_F(ProfileRequests, GuardedCallsSendNothingAndRunNoBlock) {
  // Each path has a good answer ready, so a request that slipped through would succeed and be
  // noticed by its block as well as by the count.
  service.onJson("mapi/update_user_info", R"({"code":"1","msg":"","content":{}})");
  service.onJson("mapi/update_user_name", R"({"code":"1","msg":"","content":{}})");
  service.onJson("mapi/get_post_list_by_user_id", R"({"code":"1","msg":"","content":[]})");
  // Taken once for all rows, which works because none of them may add a request.
  const auto before = service.requestCount();
  struct Row {
    const char* name;
    std::function<void(VZUserService&, svc::Outcome&)> call;
  };
  // Builds a success block that takes a list of posts. It keeps a reference to the outcome, so the
  // outcome has to live until the loop has been run.
  auto postsSuccess = [](svc::Outcome& o) {
    return [&o](const std::string&, const VZUserService::PostList&) { ++o.successes; };
  };
  const Row rows[] = {
      {"update, empty",
       [&](VZUserService& s, svc::Outcome& o) { s.getUpdateUserInfo(json::object(), onSuccess(o), onFailure(o)); }},
      {"update, null",
       [&](VZUserService& s, svc::Outcome& o) { s.getUpdateUserInfo(json(), onSuccess(o), onFailure(o)); }},
      {"account number, empty",
       [&](VZUserService& s, svc::Outcome& o) { s.getChangeUserNick(json::object(), onSuccess(o), onFailure(o)); }},
      {"account number, no user_name",
       [&](VZUserService& s, svc::Outcome& o) {
         // A dictionary that is not empty but lacks user_name is refused like an empty one.
         s.getChangeUserNick({{"nick", "a"}}, onSuccess(o), onFailure(o));
       }},
      {"posts, no user",
       [&](VZUserService& s, svc::Outcome& o) { s.sendUserPostList({}, false, postsSuccess(o), onFailure(o)); }},
      {"posts, blank user",
       [&](VZUserService& s, svc::Outcome& o) {
         // An empty user id is refused, and the user_id in the dictionary does not take its place.
         s.setUserId(std::string());
         s.sendUserPostList({{"user_id", "3"}}, true, postsSuccess(o), onFailure(o));
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto s = users();
    svc::Outcome outcome;
    row.call(*s, outcome);
    expectNothingSent(outcome, before);
    // The last row asks for more, which would otherwise go on to page 1, so the counter must stay
    // at 0 there too.
    EXPECT_EQ(s->userPostPage(), 0) << "a refused list request moves no counter";
  }
}

TEST_F(ProfileRequests, PostsListPagesFromItsOwnCounter) {
  // One answer for each step below, in the same order. Only the first has posts, and the third is
  // the transport failure.
  service.onSequence(
      "mapi/get_post_list_by_user_id",
      {{200,
        R"({"code":"1","msg":"","content":[{"post_type":"post","post_id":1},{"post_type":"ad","post_id":2},{"post_type":"video","post_id":3}]})"},
       {200, R"({"code":"1","msg":"","content":[]})"},
       {500, "down"},
       {200, R"({"code":"1","msg":"","content":[]})"},
       {200, R"({"code":"1","msg":"","content":[]})"}});
  auto s = users();
  s->setUserId(501);
  struct Step {
    bool loadMore;
    // The page index the request has to carry, which is not always where the counter ends up.
    int index;
    bool fails;
  };
  // first, more, a load-more that fails, the same load-more asked for again, then first again.
  const Step steps[] = {{false, 0, false}, {true, 1, false}, {true, 2, true}, {true, 2, false}, {false, 0, false}};
  VZUserService::PostList firstPage;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.index);
    svc::Outcome outcome;
    s->sendUserPostList(
        {{"user_id", "9"}}, step.loadMore,
        [&](const std::string&, const VZUserService::PostList& posts) {
          ++outcome.successes;
          // Later pages are empty, so only the first step fills this and its posts can be checked
          // after the loop.
          if (firstPage.empty()) firstPage = posts;
        },
        onFailure(outcome));
    wait(outcome);
    // For the failing step this is 2 - 1 = 1, the page that arrived last.
    EXPECT_EQ(s->userPostPage(), step.fails ? step.index - 1 : step.index) << "moved only by a page that arrived";
    EXPECT_EQ(outcome.failures, step.fails ? 1 : 0);
    const auto sent = service.requests().back();
    // The id set on the service is sent, not the 9 from the dictionary.
    EXPECT_EQ(sent.field("user_id"), "501");
    EXPECT_EQ(sent.field("page_size"), "15");
    EXPECT_EQ(sent.field("page_index"), std::to_string(step.index));
  }
  // Three posts were answered; the one of type "ad" is dropped and the order of the others is
  // kept.
  ASSERT_EQ(firstPage.size(), 2u) << "only the listed post kinds pass";
  EXPECT_EQ(firstPage[0]->post_id, 1);
  EXPECT_EQ(firstPage[1]->post_type, "video");
}

TEST_F(ProfileRequests, BalanceGoesThroughTheSecureBase) {
  service.onJson("secure/api/finance/user/balance", R"({"code":"1","msg":"","content":{"balance":12345}})");
  auto s = users();
  svc::Outcome outcome;
  s->getUserBalanceSuccess(onSuccess(outcome), onFailure(outcome));
  wait(outcome);
  EXPECT_EQ(outcome.response["content"]["balance"], 12345);
  // Counted by its full path, which shows that the request took the secure prefix.
  EXPECT_EQ(service.requestCount("/secure/api/finance/user/balance"), 1u);
}

// A plain test without the service fixture, because the converter is called statically and sends
// nothing.
TEST(ProfileConverter, MapsTheFixtures) {
  struct Row {
    const char* name;
    json content;
    std::function<void(const VZUserInfoItem&)> check;
  };
  // Absent and null fields leave the user's fields empty, except verify_status, which is 0 when
  // extinfo is missing or null, so it cannot tell "not verified" from "not said".
  const Row rows[] = {
      {"nulls become nothing",
       {{"user_nick", nullptr},
        {"city", nullptr},
        {"fans_num", nullptr},
        {"user_store_id", nullptr},
        {"user_type", nullptr}},
       [](const VZUserInfoItem& u) {
         EXPECT_FALSE(u.user_nick());
         EXPECT_FALSE(u.city);
         EXPECT_FALSE(u.fans_num);
         EXPECT_FALSE(u.store_id);
         EXPECT_FALSE(u.user_type());
       }},
      {"store id number as text",
       {{"user_store_id", 77}, {"user_store_name", "甲店"}, {"user_store_latitude", "23.1"}, {"user_store_logo", "l1"}},
       [](const VZUserInfoItem& u) {
         // The store keys lose their "user_" prefix in the record, and the number 77 is turned
         // into text.
         EXPECT_EQ(u.store_id, "77");
         EXPECT_EQ(u.store_name, "甲店");
         EXPECT_EQ(u.store_lati, "23.1");
         EXPECT_EQ(u.store_logo, "l1");
         EXPECT_FALSE(u.store_address);
       }},
      {"no counter",
       {{"user_id", 5}},
       [](const VZUserInfoItem& u) {
         // Without a user_counter object every one of these stays empty rather than 0.
         for (auto n : {u.subscribe_num, u.coupons_num_all, u.coupons_num_willOut, u.msg_num, u.order_num,
                        u.red_num_all, u.red_num_willOut})
           EXPECT_FALSE(n);
       }},
      {"one-element counter arrays",
       {{"user_counter",
         {{"coupons_num", {4}}, {"red_num", {2}}, {"msg_num", 3}, {"order_num", 1}, {"subscribe_num", 6}}}},
       [](const VZUserInfoItem& u) {
         // The first array element goes to the "_all" field and the second to the "_willOut"
         // field. With one element the second field stays empty, and the missing entry must not be
         // read.
         EXPECT_EQ(u.coupons_num_all, 4);
         EXPECT_FALSE(u.coupons_num_willOut);
         EXPECT_EQ(u.red_num_all, 2);
         EXPECT_FALSE(u.red_num_willOut);
         EXPECT_EQ(u.msg_num, 3);
         EXPECT_EQ(u.order_num, 1);
         EXPECT_EQ(u.subscribe_num, 6);
       }},
      {"two-element counter arrays",
       {{"user_counter", {{"coupons_num", {4, 1}}, {"red_num", {9, 8}}}}},
       [](const VZUserInfoItem& u) {
         // From {4, 1} the second element, 1, is taken, and from {9, 8} the 8.
         EXPECT_EQ(u.coupons_num_willOut, 1);
         EXPECT_EQ(u.red_num_willOut, 8);
       }},
      {"no extinfo", json::object(), [](const VZUserInfoItem& u) { EXPECT_EQ(u.verify_status, 0); }},
      {"null extinfo", {{"extinfo", nullptr}}, [](const VZUserInfoItem& u) { EXPECT_EQ(u.verify_status, 0); }},
      {"verified",
       {{"extinfo", {{"manicurist_verify", 1}}}},
       [](const VZUserInfoItem& u) { EXPECT_EQ(u.verify_status, 1); }},
      {"absent finance flags", json::object(),
       [](const VZUserInfoItem& u) {
         EXPECT_FALSE(u.user_finance_password_status);
         EXPECT_FALSE(u.user_finance_issue_status);
       }},
      {"finance flags set",
       {{"user_finance_password_status", true}, {"user_finance_issue_status", 1}},
       [](const VZUserInfoItem& u) {
         // The flags take a JSON true and the number 1 alike.
         EXPECT_TRUE(u.user_finance_password_status);
         EXPECT_TRUE(u.user_finance_issue_status);
       }},
      {"plain fields and the avatar",
       {{"user_nick", "小甲"},
        {"user_name", "lq8"},
        {"user_image", "f9"},
        {"like_num", 12345},
        {"can_share", 1},
        {"user_type", 2},
        {"province", "广东省"},
        {"post_num", 27},
        {"sex", 2}},
       [](const VZUserInfoItem& u) {
         EXPECT_EQ(u.user_nick(), "小甲");
         EXPECT_EQ(u.user_name, "lq8");
         EXPECT_EQ(u.user_image(), "f9");
         // Only the end is compared, because this test sets no image base address of its own.
         EXPECT_TRUE(u.headerUrl && u.headerUrl->ends_with("f9_150_150"));
         EXPECT_EQ(u.like_num, 12345);
         EXPECT_EQ(u.can_share, 1);
         EXPECT_EQ(u.user_type(), 2);
         EXPECT_EQ(u.province, "广东省");
         EXPECT_EQ(u.post_num, 27);
         EXPECT_EQ(u.sex, 2);
       }},
      {"not an object", json::array({1, 2}), [](const VZUserInfoItem& u) { EXPECT_FALSE(u.user_id); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto user = VZUserService::convertUserInfoItem(row.content);
    // Even an array as content gives a user without an id, not a null pointer, so each check may
    // dereference it.
    ASSERT_TRUE(user);
    row.check(*user);
  }
}

TEST(FormValue, KeepsScalarsAndPrintsTheRest) {
  struct Row {
    json given, sent;
  } rows[] = {
      {"小甲", "小甲"},
      {"", ""},
      {2, 2},
      {1.5, 1.5},
      {true, true},
      {nullptr, "(null)"},
      {json::array({1, "a"}), R"([1,"a"])"},
      {json{{"k", 1}}, R"({"k":1})"},
  };
  // Texts, numbers and booleans keep their JSON type, so 2 must not become "2". Null turns into
  // the text "(null)", and arrays and objects into their compact JSON text.
  for (const auto& r : rows) EXPECT_EQ(VZBaseNetService::formValue(r.given), r.sent) << r.given.dump();
}

}  // namespace
