// The Weibo stand-in at the desktop: a message sent to Weibo shows its development sheet, and the
// outcome comes back through a link, as Weibo's does, to the delegate the application hands it to.
#include <gtest/gtest.h>

#include "kit/controls/Alert.h"
#include "kit/system/Application.h"
#include "support/DeskChannelHost.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "weibo/WeiboSDK.h"

namespace {

struct Responses : WeiboSDKDelegate, kit::ApplicationDelegate, std::enable_shared_from_this<Responses> {
  std::vector<int> codes;
  std::optional<bool> openURL(kit::Application&, const std::string& url, const std::string&,
                              const nlohmann::json&) override {
    return WeiboSDK::handleOpenURL(url, shared_from_this());
  }
  void didReceiveWeiboResponse(const WBBaseResponse& response) override {
    if (dynamic_cast<const WBSendMessageToWeiboResponse*>(&response)) codes.push_back(response.statusCode);
  }
};

class WeiboDesk : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    kit::Application::sharedApplication().setDelegate(app);
    devchannel::setHost(std::make_shared<lqtest::deskchannel::FakeHost>());
  }
  void TearDown() override {
    devchannel::setHost(nullptr);
    kit::Application::sharedApplication().setDelegate(nullptr);
    WindowTest::TearDown();
  }
  std::shared_ptr<Responses> app = std::make_shared<Responses>();
};

TEST_F(WeiboDesk, AShareShowsTheMessageAndEachOutcomeHasItsCode) {
  auto message = WBMessageObject::message();
  message->text = "樱花季美甲 http://127.0.0.1/detail.html?id=1";
  message->imageObject = std::make_shared<WBImageObject>();
  struct Row {
    const char* button;
    int code;
  } rows[] = {{"发送", 0}, {"取消", -1}, {"发送失败", -2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    WeiboSDK::sendRequest(WBSendMessageToWeiboRequest::requestWithMessage(message));
    auto sheet = kit::Alert::top();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "微博（开发环境）");
    for (const char* part : {"樱花季美甲", "detail.html?id=1", "[图片]"})
      EXPECT_NE(sheet->message().find(part), std::string::npos) << part;
    const size_t before = app->codes.size();
    ASSERT_TRUE(lqtest::deskchannel::choose(row.button));
    ASSERT_TRUE(lqtest::runUntil([&] { return app->codes.size() > before; }));
    EXPECT_EQ(app->codes.back(), row.code);
  }
}

TEST_F(WeiboDesk, WithoutAHostNothingIsShown) {
  devchannel::setHost(nullptr);
  WeiboSDK::sendRequest(WBSendMessageToWeiboRequest::requestWithMessage(WBMessageObject::message()));
  EXPECT_FALSE(kit::Alert::top());
}

}  // namespace
