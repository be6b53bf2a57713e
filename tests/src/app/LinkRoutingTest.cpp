/*
 * Opens links on a launched-style application object and checks which SDK each link is offered to,
 * in what order, and what is returned. The social SDKs are scripted to accept or refuse, and a
 * shared call log records the offers, so each row sets the script and clears the log before
 * opening its link. Payment links are followed one step further, from the scripted Alipay result
 * to the screen registered as the payment delegate. The older entry point is called on the
 * delegate directly, since its order of offers differs.
 */
#include <nlohmann/json.hpp>

#include "AppFixture.h"
#include "alipay/AlipaySDK.h"
#include "facebook/FBSDKCoreKit.h"
#include "pay/VZPayModel.h"
#include "tencent/QQApiInterface.h"
#include "tencent/TencentOAuth.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

namespace apptest {
namespace {

// One bit per SDK, so that a row can let several accept at once: QQ | WeChat is 9.
enum Accepts : unsigned { None = 0, WeChat = 1, Weibo = 2, Facebook = 4, QQ = 8, QQLogin = 16 };

// Sets all five SDKs on each call, so nothing accepted in an earlier row carries over to the next.
void script(unsigned accepts) {
  WXApi::setHandlesURLsForTests(accepts & WeChat);
  WeiboSDK::setHandlesURLsForTests(accepts & Weibo);
  FBSDKApplicationDelegate::sharedInstance()->setHandlesURLsForTests(accepts & Facebook);
  QQApiInterface::setHandlesURLsForTests(accepts & QQ);
  TencentOAuth::setHandlesURLsForTests(accepts & QQLogin);
}

TEST_F(AppTest, LinksGoToTheSdkThatOwnsThem) {
  struct Row {
    const char* url;
    unsigned accepts;
    bool result;
    std::vector<std::string> offeredTo;
  };
  const std::string wx = "WXApi.handleOpenURL", wb = "WeiboSDK.handleOpenURL",
                    fb = "FBSDKApplicationDelegate.application", qq = "QQApiInterface.handleOpenURL",
                    qqLogin = "TencentOAuth.HandleOpenURL";
  // Offers stop at the first SDK that accepts: a link Weibo takes was refused by WeChat before, so
  // two names are logged. The number after "tencent" is compared with the fixture's QQ id,
  // 100200300; a match is offered to the two QQ handlers alone, even if both refuse. The two
  // Alipay links return true with no SDK scripted to accept.
  const Row rows[] = {
      {"wx0123456789abcdef://pay/?ret=0", None, false, {wx, wb, fb}},
      {"wx0123456789abcdef://pay/?ret=0", WeChat, true, {wx}},
      {"wb1234567890://response", Weibo, true, {wx, wb}},
      {"fb42://authorize", Facebook, true, {wx, wb, fb}},
      {"tencent100200300://qzapp", QQLogin, true, {qq, qqLogin}},
      {"tencent100200300://qzapp", QQ | WeChat, true, {qq}},
      {"tencent100200300://qzapp", WeChat, false, {qq, qqLogin}},
      {"tencent999://qzapp", WeChat, true, {wx}},  // another QQ application is not ours
      {"lacquer://safepay/?result=x", None, true, {"AlipaySDK.processOrderWithPaymentResult"}},
      {"lacquer://platformapi/auth", None, true, {"AlipaySDK.processAuthResult"}},
      {"no-scheme", WeChat, false, {}},
      {"null://x", WeChat, false, {}},
  };
  for (const auto& row : rows) {
    script(row.accepts);
    SDKCallLog::shared().clear();
    EXPECT_EQ(app().injectOpenURL(row.url, "com.example.source"), row.result) << row.url;
    // Comparing whole lists checks the order of the offers and also that no further SDK was asked.
    EXPECT_EQ(sdkNames(), row.offeredTo) << row.url;
  }
  // Facebook gets all four arguments.
  script(None);
  SDKCallLog::shared().clear();
  app().injectOpenURL("fb42://x", "com.example.source");
  // With all refusing, Facebook is the last to be offered an fb link, so the final logged call is
  // its own.
  EXPECT_EQ(SDKCallLog::shared().calls().back().arguments.at(1), "com.example.source");
}

// The screen that started a payment, recording what it is told.
struct PayingScreen : PayModelDelegate {
  std::vector<std::string> told;
  bool paySucceed(VZPayChannel payType) override {
    told.push_back("succeed " + std::to_string(vzpaychannel::rowIndex(payType)));
    return true;
  }
  bool payFailed(const std::optional<std::string>& message) override {
    // Writing "nil" keeps a missing message apart from an empty one.
    told.push_back("failed " + message.value_or("nil"));
    return true;
  }
  bool payResultUnknown(VZPayChannel payType) override {
    told.push_back("unknown " + std::to_string(vzpaychannel::rowIndex(payType)));
    return true;
  }
};

TEST_F(AppTest, AlipayResultsReachThePayingScreen) {
  struct Row {
    json result;
    std::vector<std::string> told;
  };
  // The status may be text or a number. 9000 succeeds, 8000 stays open, and 6001 or a missing
  // status ends as a failure with the same message.
  const Row rows[] = {
      {{{"resultStatus", "9000"}, {"memo", ""}}, {"succeed 1"}},
      {{{"resultStatus", 9000}}, {"succeed 1"}},
      {{{"resultStatus", "6001"}}, {"failed 支付失败"}},
      {{{"resultStatus", "8000"}}, {"unknown 1"}},  // still being processed: the service decides
      {{{"memo", "no status"}}, {"failed 支付失败"}},
      {json(), {}},  // no callback at all
  };
  for (const auto& row : rows) {
    // A new screen per row starts with an empty record, and this pointer keeps it alive while the
    // link is handled.
    auto screen = std::make_shared<PayingScreen>();
    VZPayModel::shareInstance()->setDelegate(screen);
    // Set before the link is opened, because the result is delivered while the link is being
    // handled.
    AlipaySDK::defaultService()->setResultForTests(row.result);
    EXPECT_TRUE(app().injectOpenURL("lacquer://safepay/?ResultStatus=x"));
    EXPECT_EQ(screen->told, row.told) << row.result.dump();
  }
  // A paying screen that has gone away is told nothing.
  VZPayModel::shareInstance()->setDelegate(std::weak_ptr<PayModelDelegate>());
  // Even a successful result has no receiver now, yet the link still counts as handled.
  AlipaySDK::defaultService()->setResultForTests({{"resultStatus", "9000"}});
  EXPECT_TRUE(app().injectOpenURL("lacquer://safepay/"));
}

TEST_F(AppTest, OlderLinkEntryOffersTheLinkToEachSocialSdkInTurn) {
  struct Row {
    unsigned accepts;
    bool result;
    size_t offers;
  };
  // Here QQ comes second and Weibo third, and Facebook is not asked. When all refuse, four offers
  // are made and the result is false.
  const Row rows[] = {{None, false, 4}, {WeChat, true, 1}, {QQ, true, 2}, {Weibo, true, 3}, {QQLogin, true, 4}};
  for (const auto& row : rows) {
    script(row.accepts);
    SDKCallLog::shared().clear();
    EXPECT_EQ(delegate->handleOpenURL(app(), "x://y"), std::optional<bool>(row.result)) << row.accepts;
    std::vector<std::string> expected{"WXApi.handleOpenURL", "QQApiInterface.handleOpenURL", "WeiboSDK.handleOpenURL",
                                      "TencentOAuth.HandleOpenURL"};
    // Keeps the first part of the full order: QQ accepting with 2 offers leaves WeChat and QQ.
    expected.resize(row.offers);
    EXPECT_EQ(sdkNames(), expected) << row.accepts;
  }
}

}  // namespace
}  // namespace apptest
