// The people and message requests of the user service against the loopback service: what each
// sends, what it refuses to send, how its pages move, and the kind a follow list answer is
// converted as.
#include <nlohmann/json.hpp>

#include "album/VZUserFollowAlbumItem.h"
#include "people/VZUserCommentItem.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/users/VZUserService.h"
#include "support/ServiceFixture.h"

namespace {

using nlohmann::json;
using Fields = std::map<std::string, std::string>;

// One answer serves every list: its single row mixes post, fan and shop fields, so whichever
// record a list converts to, one row comes out. The shop conversion test relies on the 3 in "info"
// as the shop's id.
constexpr const char* kListAnswer =
    R"({"code":"1","msg":"","content":[{"post_type":"post","post_id":1,"info":{"id":3,"user_id":9},"fans_num":2}]})";
constexpr const char* kPlainAnswer = R"({"code":"1","msg":"","content":{"com_status":1}})";

// One operation as a screen calls it: true when it sent. Rows of every kind land in `rows`.
using Call = std::function<bool(VZUserService&, svc::Outcome&, size_t& rows)>;

// Prepares an answer for each path and lets a test run an operation by name, so tables of rows can
// drive very different methods through the same steps.
class PeopleRequests : public svc::ServiceTest {
 protected:
  // List paths answer with an array as content and the others with an object. The base set-up has
  // to come first, because the answers are registered on the service it provides.
  void SetUp() override {
    svc::ServiceTest::SetUp();
    for (const char* path : {"mapi/get_user_like_list", "mapi/get_follow_list", "mapi/get_fans_list",
                             "mapi/pull_comment", "mapi/pull_like_relation", "mapi/pull_private_msg"})
      service.onJson(path, kListAnswer);
    for (const char* path : {"mapi/follow", "mapi/block", "mapi/check_new_msg", "mapi/update_msg",
                             "mapi/send_private_msg", "mapi/send_comment"})
      service.onJson(path, kPlainAnswer);
  }
  // Each call gives a new service object, so page counters, kind and follow target start fresh and
  // nothing leaks from one table row to the next.
  std::shared_ptr<VZUserService> users() {
    auto s = kit::make<VZUserService>();
    s->init();
    return s;
  }
  // Turns the typed list block of an operation into a plain count, whatever the row type. It holds
  // `o` and `n` by reference, so both must stay alive until the answer has come. Successes are
  // counted rather than flagged, so a block called twice would show.
  template <class Rows>
  std::function<void(const std::string&, const Rows&)> rowsTo(svc::Outcome& o, size_t& n) {
    return [&o, &n](const std::string& path, const Rows& rows) {
      ++o.successes;
      o.path = path;
      n = rows.size();
    };
  }

  // The operations by name, each called with `p` and `loadMore`.
  Call op(const std::string& name, json p, bool loadMore = false) {
    using S = VZUserService;
    // Name, parameters and `loadMore` are copied into the returned function, which may therefore
    // be kept and called after `op` has returned. The outcome and count are still the caller's
    // own.
    return [this, name, p, loadMore](S& s, svc::Outcome& o, size_t& n) -> bool {
      if (name == "likes") return s.sendUserLikeList(p, loadMore, rowsTo<S::PostList>(o, n), onFailure(o));
      if (name == "follows")
        return s.sendFollowListWithParameters(p, loadMore, rowsTo<S::ObjectList>(o, n), onFailure(o));
      if (name == "fans") return s.sendFansListWithParameters(p, loadMore, rowsTo<S::ObjectList>(o, n), onFailure(o));
      if (name == "comments") return s.getUserComment(p, loadMore, rowsTo<S::CommentList>(o, n), onFailure(o));
      if (name == "liked") return s.getUserLike(p, loadMore, rowsTo<S::CommentList>(o, n), onFailure(o));
      if (name == "messages") return s.getUserMessage(p, loadMore, rowsTo<S::CommentList>(o, n), onFailure(o));
      if (name == "follow") return s.sendFeedFollowWithParameters(p, onSuccess(o), onFailure(o));
      // The comma drops whatever the block operation returns and reports true, so this name cannot
      // be used to check for a refusal. That is why the table of guards has no "block" row.
      if (name == "block") return s.sendBlockFollowWithParameters(p, onSuccess(o), onFailure(o)), true;
      if (name == "check") return s.sendCheckNewMessage(p, onSuccess(o), onFailure(o));
      if (name == "read") return s.sendUpdateMessageStatus(p, onSuccess(o), onFailure(o));
      if (name == "message") return s.sendMessage(p, onSuccess(o), onFailure(o));
      if (name == "comment") return s.sendComment(p, onSuccess(o), onFailure(o));
      // A misspelt name fails the test at once instead of passing as a request that was refused.
      ADD_FAILURE() << "no operation " << name;
      return false;
    };
  }
  // Sends and waits for the answer; the request as it arrived.
  lqtest::LoopbackService::Request sendAndWait(VZUserService& s, const Call& call, size_t* rows = nullptr) {
    svc::Outcome o;
    size_t n = 0;
    // Taken before the call, so the later comparison proves that this operation sent exactly one
    // request, whatever went before it.
    const size_t before = service.requestCount();
    EXPECT_TRUE(call(s, o, n));
    // The locals above are referenced by the blocks, so the wait must end before this method
    // returns. The checks here are EXPECT because a fatal gtest assertion can only stand in a
    // function returning void.
    EXPECT_TRUE(lqtest::runUntil([&] { return o.done(); }, 10));
    EXPECT_EQ(service.requestCount(), before + 1);
    if (rows) *rows = n;
    return service.requests().back();
  }
};

// Runs every row through a new service and compares the whole form that arrived, so both a missing
// field and an extra one fail.
TEST_F(PeopleRequests, EveryOperationSendsItsPathAndForm) {
  struct Row {
    const char* name;
    json parameters;
    std::function<void(VZUserService&)> set;
    std::string path;
    Fields form;  // every field sent besides the common ones
    size_t rows;  // rows handed to the success block (lists)
  };
  // One id is text and the other a number, yet both must arrive as the text "7". The "junk" key is
  // there to prove that unknown parameters are dropped.
  const json user = {{"user_id", "7"}, {"junk", 1}};
  const json host = {{"host_id", 7}, {"junk", 1}};
  const auto kind = [](int64_t k) { return [k](VZUserService& s) { s.setPayaType(k); }; };
  // The block target is not a parameter: it is put together from the source type and the id set on
  // the service beforehand.
  const auto target = [](int64_t source) {
    return [source](VZUserService& s) {
      s.setFollowSourceType(source);
      s.setFollowId(int64_t{9});
    };
  };
  const auto none = [](VZUserService&) {};
  const Fields page0 = {{"page_index", "0"}, {"page_size", "15"}};
  // Adds the first-page fields to a list's own ones. `insert` leaves keys already present alone,
  // and `f` is a copy, so the caller's map does not change.
  auto with = [&](Fields f) {
    f.insert(page0.begin(), page0.end());
    return f;
  };
  // The kind chooses "list_type": 0 asks for "user", 1 for "collect" and 2 for "store". The source
  // type chooses the prefix of the block target, so 1 with id 9 gives "user_9", while 5 has no
  // prefix and sends a bare "9". In the comment row, "comment_source" and "comment_type" are
  // expected though not passed in, because the service adds them itself.
  const Row rows[] = {
      {"likes", user, none, "/mapi/get_user_like_list", with({{"user_id", "7"}}), 1},
      {"follows", host, kind(0), "/mapi/get_follow_list", with({{"host_id", "7"}, {"list_type", "user"}}), 1},
      {"follows", host, kind(1), "/mapi/get_follow_list", with({{"host_id", "7"}, {"list_type", "collect"}}), 1},
      {"follows", host, kind(2), "/mapi/get_follow_list", with({{"host_id", "7"}, {"list_type", "store"}}), 1},
      {"fans", host, none, "/mapi/get_fans_list", with({{"host_id", "7"}}), 1},
      {"comments", user, none, "/mapi/pull_comment", with({{"user_id", "7"}}), 1},
      {"liked", user, none, "/mapi/pull_like_relation", with({{"user_id", "7"}}), 1},
      {"messages", user, none, "/mapi/pull_private_msg", with({{"user_id", "7"}}), 1},
      {"block", user, target(1), "/mapi/block", {{"target_id", "user_9"}}, 0},
      {"block", user, target(2), "/mapi/block", {{"target_id", "collect_9"}}, 0},
      {"block", user, target(3), "/mapi/block", {{"target_id", "store_9"}}, 0},
      {"block", user, target(5), "/mapi/block", {{"target_id", "9"}}, 0},
      {"check", user, none, "/mapi/check_new_msg", {{"user_id", "7"}}, 0},
      {"read",
       {{"user_id", 7}, {"type", "private_msg"}, {"junk", 1}},
       none,
       "/mapi/update_msg",
       {{"user_id", "7"}, {"type", "private_msg"}},
       0},
      {"message",
       {{"to_user_id", 8}, {"from_user_id", 7}, {"msg", "你好"}, {"junk", 1}},
       none,
       "/mapi/send_private_msg",
       {{"to_user_id", "8"}, {"from_user_id", "7"}, {"msg", "你好"}},
       0},
      {"comment",
       {{"to_user_id", 8},
        {"from_user_id", 7},
        {"post_id", 3},
        {"comment_id", 4},
        {"comment_content", "好看"},
        {"post_user_id", 8}},
       none,
       "/mapi/send_comment",
       {{"to_user_id", "8"},
        {"from_user_id", "7"},
        {"post_id", "3"},
        {"comment_id", "4"},
        {"comment_content", "好看"},
        {"post_user_id", "8"},
        {"comment_source", "1"},
        {"comment_type", "2"}},
       0},
  };
  // These fields may accompany any request and are taken out before the forms are compared, so the
  // table lists only what belongs to the operation.
  const std::set<std::string> common = {"geoID", "api_ver", "lq_dt"};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " " + row.path + " " +
                 (row.form.count("list_type") ? row.form.at("list_type") : ""));
    auto s = users();
    // Kind and target are set before the call, because the request is built from them when it is
    // sent.
    row.set(*s);
    size_t n = 0;
    const auto sent = sendAndWait(*s, op(row.name, row.parameters), &n);
    EXPECT_EQ(sent.path, row.path);
    Fields form;
    for (const auto& [k, v] : sent.form) {
      if (!common.count(k)) form[k] = v;
    }
    EXPECT_EQ(form, row.form) << "only the keys the operation names are sent";
    // Only the list blocks write `n`, so it stays 0 for operations that hand over no rows.
    EXPECT_EQ(n, row.rows);
  }
}

// A refused request must return false, send nothing, call neither block and leave the page
// counters where they were.
TEST_F(PeopleRequests, GuardsSendNothingAndCallNoBlock) {
  struct Row {
    const char* name;
    json parameters;
  };
  // Everything a comment needs except "post_user_id", so that one missing key alone must stop it.
  const json six = {
      {"to_user_id", 8}, {"from_user_id", 7}, {"post_id", 3}, {"comment_id", 4}, {"comment_content", "x"}};
  // The rows cover a missing key, the wrong id key (a host id where a user id is needed, or the
  // reverse), a null id, and parameters that are no object at all, such as an array or null.
  const Row rows[] = {
      {"likes", json::object()},
      {"likes", {{"host_id", 7}}},
      {"follows", {{"user_id", 7}}},
      {"fans", json::object()},
      {"fans", {{"user_id", 7}}},
      {"fans", json::array({7})},
      {"fans", nullptr},
      {"comments", {{"user_id", nullptr}}},
      {"liked", {{"host_id", 7}}},
      {"messages", json::object()},
      {"check", json::object()},
      {"read", {{"user_id", 7}}},
      {"read", {{"type", "like"}}},
      {"message", {{"to_user_id", 8}, {"msg", "hi"}}},
      {"message", {{"to_user_id", 8}, {"msg", "hi"}, {"junk", 1}}},
      {"comment", six},
      {"follow", {{"user_id", 7}}},  // no follow id set
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " " + row.parameters.dump());
    auto s = users();
    // Source type and follow type are filled in, so the "follow" row can be refused only for its
    // missing id.
    s->setFollowSourceType(1);
    s->setFollowType(1);
    svc::Outcome o;
    size_t n = 0;
    const size_t before = service.requestCount();
    // Called as a load-more, since that is the case in which a counter moved too early would show.
    EXPECT_FALSE(op(row.name, row.parameters, true)(*s, o, n)) << "a request not sent says so";
    // The condition is never true, so this simply lets the loop run for a moment. A late request
    // or block would get its chance to appear before the checks below.
    lqtest::runUntil([] { return false; }, 0.1);
    EXPECT_FALSE(o.done());
    EXPECT_EQ(service.requestCount(), before);
    EXPECT_EQ(s->userLikePage() + s->followIndex() + s->fansIndex() + s->userCenterCommentPage() +
                  s->userCenterLikePage() + s->userCenterMessagePage(),
              0);
  }
}

TEST_F(PeopleRequests, PagesMoveOnlyWhenTheyArrive) {
  const json user = {{"user_id", 7}};
  auto s = users();
  // Sends one page request and gives back the index it asked for.
  auto index = [&](bool more) { return sendAndWait(*s, op("comments", user, more)).field("page_index"); };
  EXPECT_EQ(index(false), "0");
  EXPECT_EQ(index(true), "1");
  EXPECT_EQ(index(true), "2");
  EXPECT_EQ(index(true), "3");
  EXPECT_EQ(index(false), "0") << "a first page starts again";
  EXPECT_EQ(index(true), "1");

  // A failed load-more is asked for again.
  service.onSequence("mapi/pull_comment", {{200, R"({"code":"9","msg":"忙"})"}, {200, kListAnswer}});
  // The request asks for page 2, but the counter stays at 1 because the page failed. The retry
  // therefore asks for 2 again, and only its success moves the counter to 2.
  EXPECT_EQ(index(true), "2");
  EXPECT_EQ(s->userCenterCommentPage(), 1);
  EXPECT_EQ(index(true), "2");
  EXPECT_EQ(s->userCenterCommentPage(), 2);
  EXPECT_EQ(s->userCenterLikePage() + s->userCenterMessagePage(), 0) << "each list has its own counter";
}

// People, collects and shops share one request but keep separate counters, so switching tabs must
// not lose a tab's place.
TEST_F(PeopleRequests, TheFollowListPagesTheCounterOfItsKind) {
  const json host = {{"host_id", 7}};
  auto s = users();
  s->setPayaType(1);
  sendAndWait(*s, op("follows", host));
  sendAndWait(*s, op("follows", host, true));
  // The first page and two load-mores ask for 0, 1 and 2.
  const auto third = sendAndWait(*s, op("follows", host, true));
  EXPECT_EQ(third.field("page_index"), "2");
  EXPECT_EQ(s->collectIndex(), 2);
  EXPECT_EQ(s->followIndex(), 0);
  EXPECT_EQ(s->storeIndex(), 0);
  s->setPayaType(2);
  // Two is the collects' place. The shops' counter is still 0, so their load-more asks for 1.
  EXPECT_EQ(sendAndWait(*s, op("follows", host, true)).field("page_index"), "1") << "the shops' own counter";
  EXPECT_EQ(s->storeIndex(), 1);
  EXPECT_EQ(s->collectIndex(), 2);
}

// The kind can change while an answer is on its way. Both the conversion and the counter must
// follow the kind at the time of sending, or shops would be read as people and the wrong list
// would move.
TEST_F(PeopleRequests, AnAnswerIsConvertedAsTheKindItWasAskedFor) {
  auto s = users();
  s->setPayaType(2);
  // Loads the shops' first page, which leaves their counter at 0, so the held load-more is the one
  // that takes it to 1.
  sendAndWait(*s, op("follows", {{"host_id", 7}}));
  service.hold("mapi/get_follow_list");
  VZUserService::ObjectList rows;
  svc::Outcome o;
  ASSERT_TRUE(s->sendFollowListWithParameters(
      {{"host_id", 7}}, true,
      [&](const std::string&, const VZUserService::ObjectList& r) {
        ++o.successes;
        rows = r;
      },
      onFailure(o)));
  // The switch below must happen after the request has reached the service, or the test would not
  // show that the earlier kind was kept.
  ASSERT_TRUE(service.waitForHeld("mapi/get_follow_list", 1));
  s->setPayaType(0);  // the screen switched to the people tab while the shops were on their way
  service.release("mapi/get_follow_list", 0);
  wait(o);
  // Stops here if the list is empty, since the next line reads the first row.
  ASSERT_EQ(rows.size(), 1u);
  auto shop = std::dynamic_pointer_cast<VZShopProfileItem>(rows[0]);
  ASSERT_TRUE(shop) << "shops, as asked";
  EXPECT_EQ(shop->store_id, 3);
  EXPECT_EQ(s->storeIndex(), 1) << "the page counts for the shops";
  EXPECT_EQ(s->followIndex(), 0);
}

TEST_F(PeopleRequests, OfflineListsAnswerFromWhatWasStoredAndWritesFail) {
  // One set of parameters satisfies every operation below, as each takes the keys it knows and
  // ignores the rest.
  const json user = {{"user_id", 7}, {"type", "like"},  {"to_user_id", 8},        {"from_user_id", 7}, {"msg", "x"},
                     {"post_id", 3}, {"comment_id", 4}, {"comment_content", "x"}, {"post_user_id", 8}};
  const char* const names[] = {"messages", "follow", "block", "read", "message", "comment", "check"};
  for (const char* name : names) {
    // The online round gives each operation an answer that could be stored. The offline round uses
    // new service objects, so an answer that still comes was kept outside the object that fetched
    // it.
    auto s = users();
    s->setFollowSourceType(1);
    s->setFollowType(1);
    s->setFollowId(int64_t{9});
    sendAndWait(*s, op(name, user));
  }
  setOffline();
  const size_t before = service.requestCount();
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // Only these two merely ask for data. The others change something on the server, so they must
    // fail offline rather than repeat an old success.
    const bool read = std::string(name) == "messages" || std::string(name) == "check";
    auto s = users();
    s->setFollowSourceType(1);
    s->setFollowType(1);
    s->setFollowId(int64_t{9});
    svc::Outcome o;
    size_t n = 0;
    // Being offline is no refusal: the call still returns true, and the result comes through a
    // block.
    ASSERT_TRUE(op(name, user)(*s, o, n));
    wait(o);
    EXPECT_EQ(o.successes, read ? 1 : 0);
    if (read) continue;
    // With no error at all, the default one is compared instead, so the check fails cleanly rather
    // than reading an empty optional.
    EXPECT_EQ(o.error.value_or(kit::Error{}).code, kit::url_error::kNotConnectedToInternet)
        << "a write is never stored";
  }
  EXPECT_EQ(service.requestCount(), before);
}

}  // namespace
