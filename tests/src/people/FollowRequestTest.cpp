// The follow request of the user service: its target and method come from the three settings;
// without an id nothing is sent.
#include <nlohmann/json.hpp>

#include "service/users/VZUserService.h"
#include "support/ServiceFixture.h"

namespace {

using nlohmann::json;

class FollowRequest : public svc::ServiceTest {};

TEST_F(FollowRequest, TargetAndMethodFromTheSettings) {
  struct Row {
    int64_t source, type;
    std::string id;
    std::string target, method;  // empty target: nothing is sent; empty method: none sent
  };
  // Source types 1, 2 and 3 put user_, collect_ or store_ before the id, while 0 and 5 leave it
  // bare: source 5 with id 8 gives 8. Follow types 1 and 2 give follow and unfollow; with 0 or 3
  // the request still goes out, only without a method.
  const Row rows[] = {
      {1, 1, "500", "user_500", "follow"}, {2, 2, "31", "collect_31", "unfollow"},
      {3, 1, "8", "store_8", "follow"},    {5, 1, "8", "8", "follow"},
      {0, 2, "8", "8", "unfollow"},        {1, 0, "8", "user_8", ""},
      {1, 3, "8", "user_8", ""},           {1, 1, "", "", ""},
  };
  service.onJson("mapi/follow", R"({"code":"1","msg":"","content":{}})");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.target.empty() ? "refused " + row.id : row.target);
    auto users = kit::make<VZUserService>();
    users->init();
    users->setFollowSourceType(row.source);
    users->setFollowType(row.type);
    users->setFollowId(row.id);
    svc::Outcome outcome;
    const auto before = service.requestCount("/mapi/follow");
    // The target passed here, user_1, is no row's expected target, so a request built from it
    // fails the check below.
    const bool sent =
        users->sendFeedFollowWithParameters({{"target", "user_1"}}, onSuccess(outcome), onFailure(outcome));
    EXPECT_EQ(sent, !row.target.empty());
    if (row.target.empty()) {
      // The condition is never true, so this waits out the full 0.2 and gives a stray request or
      // callback time to show up.
      lqtest::runUntil([] { return false; }, 0.2);
      EXPECT_FALSE(outcome.done());
      EXPECT_EQ(service.requestCount("/mapi/follow"), before);
      continue;
    }
    wait(outcome);
    EXPECT_EQ(outcome.successes, 1);
    const auto request = service.requests().back();
    EXPECT_EQ(request.field("target"), row.target) << "the caller's parameters are not read";
    EXPECT_EQ(request.field("method"), row.method);
    // Checked apart from the value, because a field sent empty is not the same as one left out.
    EXPECT_EQ(request.hasField("method"), !row.method.empty());
  }
}

}  // namespace
