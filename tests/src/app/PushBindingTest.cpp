/*
 * Checks which form fields VZUserService sends when a device token is bound to a user or released
 * again. The fake service gets its answer first, then the call is made, and the recorded request
 * is read after wait() has seen the outcome.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "service/users/VZUserService.h"
#include "support/ServiceFixture.h"

namespace {

using nlohmann::json;

class PushBindingTest : public svc::ServiceTest {
 protected:
  std::shared_ptr<VZUserService> makeUserService() {
    auto s = kit::make<VZUserService>();
    s->init();
    return s;
  }
};

TEST_F(PushBindingTest, BindingSendsTheBareTokenWithTheFixedFields) {
  service.onJson("mapi/push_binding", R"({"code":"1"})");
  svc::Outcome o;
  // The token is passed with angle brackets and blanks between its groups; only the hex digits may
  // reach the server.
  makeUserService()->sendBindingDeviceToken({{"user_id", "42"}, {"push_token", "<0a1b2c3d 4e5f6071 8293a4b5>"}},
                                            onSuccess(o), onFailure(o));
  wait(o);
  ASSERT_EQ(service.requestCount(), 1u);
  auto r = service.requests()[0];
  EXPECT_EQ(r.path, "/mapi/push_binding");
  EXPECT_EQ(r.field("device_token"), "0a1b2c3d4e5f60718293a4b5");
  EXPECT_EQ(r.field("user_id"), "42");
  // Neither device_type nor app_id is among the parameters passed, so the service adds both
  // itself.
  EXPECT_EQ(r.field("device_type"), "4");
  EXPECT_EQ(r.field("app_id"), "1");
  EXPECT_FALSE(r.hasField("platform_uid"));
  EXPECT_FALSE(r.hasField("channel_id"));
}

TEST_F(PushBindingTest, BindingCopiesOnlyTheEntriesGiven) {
  service.onJson("mapi/push_binding", R"({"code":"1"})");
  svc::Outcome o;
  // The entry baidu_id travels as platform_uid, while channel_id keeps its name. The absent
  // user_id must give no field at all rather than an empty one.
  makeUserService()->sendBindingDeviceToken({{"push_token", "<ab cd>"}, {"baidu_id", "b1"}, {"channel_id", "c9"}},
                                            onSuccess(o), onFailure(o));
  wait(o);
  auto r = service.requests().at(0);
  EXPECT_FALSE(r.hasField("user_id"));
  EXPECT_EQ(r.field("device_token"), "abcd");
  EXPECT_EQ(r.field("platform_uid"), "b1");
  EXPECT_EQ(r.field("channel_id"), "c9");
}

TEST_F(PushBindingTest, EmptyParametersSendNothing) {
  bool called = false;
  auto s = makeUserService();
  s->sendBindingDeviceToken(
      json::object(), [&](auto&&...) { called = true; }, [&](auto&&...) { called = true; });
  // For unbinding, a push_token alone counts as nothing to send; the request in the next test goes
  // out because it has a user_id.
  s->sendReliverDeviceToken(
      {{"push_token", "x"}}, [&](auto&&...) { called = true; }, [&](auto&&...) { called = true; });
  // Nothing in flight, so nothing can come back.
  EXPECT_FALSE(s->isLoading());
  EXPECT_TRUE(s->query().empty());
  EXPECT_FALSE(called);
}

TEST_F(PushBindingTest, UnbindingPassesTheServiceOutcomeOn) {
  service.onJson("mapi/unbinding_push", R"({"code":"1007","msg":"no"})");
  svc::Outcome o;
  makeUserService()->sendReliverDeviceToken({{"user_id", 7}}, onSuccess(o), onFailure(o));
  wait(o);
  EXPECT_EQ(o.failures, 1);
  ASSERT_TRUE(o.error);
  // The text "1007" in the reply arrives as the number 1007, through the failure callback.
  EXPECT_EQ(o.error->code, 1007);
  auto r = service.requests().at(0);
  EXPECT_EQ(r.path, "/mapi/unbinding_push");
  EXPECT_EQ(r.field("user_id"), "7");
}

}  // namespace
