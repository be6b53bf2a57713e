// The follow request of the user service: its target and method come from the three settings,
// and settings it cannot name send nothing.
#include <nlohmann/json.hpp>

#include "service/VZUserService.h"
#include "support/ServiceFixture.h"

namespace {

using nlohmann::json;

class FollowRequest : public svc::ServiceTest {};

TEST_F(FollowRequest, TargetAndMethodFromTheSettings) {
  struct Row {
    int64_t source, type;
    std::string id;
    std::string target, method;  // empty target: nothing is sent
  };
  const Row rows[] = {
      {1, 1, "500", "user_500", "follow"},
      {2, 2, "31", "collect_31", "unfollow"},
      {3, 1, "8", "store_8", "follow"},
      {0, 1, "8", "", ""},
      {1, 3, "8", "", ""},
      {1, 1, "", "", ""},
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
    users->sendFeedFollowWithParameters({{"target", "user_1"}}, onSuccess(outcome), onFailure(outcome));
    if (row.target.empty()) {
      lqtest::runUntil([] { return false; }, 0.2);
      EXPECT_FALSE(outcome.done());
      EXPECT_EQ(service.requestCount("/mapi/follow"), before);
      continue;
    }
    wait(outcome);
    EXPECT_EQ(outcome.successes, 1);
    const auto sent = service.requests().back();
    EXPECT_EQ(sent.field("target"), row.target) << "the caller's parameters are not read";
    EXPECT_EQ(sent.field("method"), row.method);
  }
}

}  // namespace
