/*
 * Checks that API support is reported only for an app that is both installed and supporting it,
 * and that each query is logged.
 */
#include <gtest/gtest.h>

#include "common/SDKCallLog.h"
#include "wechat/WXApi.h"

namespace {

TEST(WXApi, SupportsTheApiOnlyWhenInstalledAndSupported) {
  struct Case {
    bool installed, supports, expected;
  };
  for (const auto& c :
       {Case{false, true, false}, Case{false, false, false}, Case{true, true, true}, Case{true, false, false}}) {
    SCOPED_TRACE(testing::Message() << "installed " << c.installed << ", supports " << c.supports);
    WXApi::setInstalledForTests(c.installed);
    WXApi::setSupportsApiForTests(c.supports);
    EXPECT_EQ(WXApi::isWXAppSupportApi(), c.expected);
  }
  // The log is compared whole: four rows give four entries, and the two setters must add none.
  EXPECT_EQ(SDKCallLog::shared().names(), std::vector<std::string>(4, "WXApi.isWXAppSupportApi"));
}

TEST(WXApi, AnInstalledWeChatSupportsTheApiByDefault) {
  WXApi::setInstalledForTests(true);
  EXPECT_TRUE(WXApi::isWXAppSupportApi());
}

}  // namespace
