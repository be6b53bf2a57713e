// The Weibo stand-in at the desktop: a message sent to Weibo and an authorization show its
// development sheet, and the outcome comes back through a link, as Weibo's does, to the delegate the
// application hands it to; the open API answers the development account's profile for its token.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "kit/controls/Alert.h"
#include "kit/graphics/ImageCV.h"
#include "kit/system/Application.h"
#include "support/DeskChannelHost.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "weibo/WeiboSDK.h"

namespace {

// Plays three parts: it takes the application's links and passes them to Weibo with itself as
// delegate, receives the responses that follow, and receives the results of open API requests.
struct Responses : WeiboSDKDelegate,
                   WBHttpRequestDelegate,
                   kit::ApplicationDelegate,
                   std::enable_shared_from_this<Responses> {
  std::vector<int> codes;
  std::vector<std::shared_ptr<WBAuthorizeResponse>> authorizations;
  // Empty until a request ends, then the answer or the word "error". A test waits for it to be
  // filled and must reset it before the next request.
  std::optional<std::string> body;
  std::optional<bool> openURL(kit::Application&, const std::string& url, const std::string&,
                              const nlohmann::json&) override {
    return WeiboSDK::handleOpenURL(url, shared_from_this());
  }
  void didReceiveWeiboResponse(const WBBaseResponse& response) override {
    // Message codes and authorizations go to separate lists, so a wait on one list cannot be ended
    // by an answer of the other kind.
    if (dynamic_cast<const WBSendMessageToWeiboResponse*>(&response)) codes.push_back(response.statusCode);
    // The response comes as a reference for this call, so a copy is kept: the test reads its token
    // and user id long after the callback has returned.
    if (auto* auth = dynamic_cast<const WBAuthorizeResponse*>(&response))
      authorizations.push_back(std::make_shared<WBAuthorizeResponse>(*auth));
  }
  void request(WBHttpRequest&, const std::string& dataResult) override { body = dataResult; }
  void request(WBHttpRequest&, const kit::Error&) override { body = "error"; }
};

// Puts in a host once the window is up and removes it before the window goes. The other tests need
// that host for their sheets; the last one takes it away first.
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

TEST_F(WeiboDesk, AShareShowsTheMessageWithItsPictureAndEachOutcomeHasItsCode) {
  auto message = WBMessageObject::message();
  message->text = "樱花季美甲 http://127.0.0.1/detail.html?id=1";
  message->imageObject = std::make_shared<WBImageObject>();
  // The picture is 70 rows by 140 columns. JPEG may alter its colours but keeps its size, so the
  // sheet's picture is recognised by a width of 140.
  message->imageObject->imageData =
      *kit::jpegRepresentation(*kit::imageFromMat(cv::Mat(70, 140, CV_8UC4, cv::Scalar(120, 90, 230, 255))), 0.5);
  struct Row {
    const char* button;
    int code;
  } rows[] = {{"发送", 0}, {"取消", -1}, {"发送失败", -2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    // A fresh request is made for each row around the same message object.
    WeiboSDK::sendRequest(WBSendMessageToWeiboRequest::requestWithMessage(message));
    auto sheet = kit::Alert::top();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "微博（开发环境）");
    EXPECT_EQ(sheet->message(), "分享到微博\n樱花季美甲 http://127.0.0.1/detail.html?id=1");
    ASSERT_TRUE(lqtest::deskchannel::shownPicture());
    EXPECT_EQ(lqtest::deskchannel::shownPicture()->pixelWidth(), 140);
    // Earlier rows' codes are still in the list, so the wait ends when it grows past this count,
    // not when it is merely filled.
    const size_t before = app->codes.size();
    ASSERT_TRUE(lqtest::deskchannel::choose(row.button));
    ASSERT_TRUE(lqtest::runUntil([&] { return app->codes.size() > before; }));
    EXPECT_EQ(app->codes.back(), row.code);
  }
}

TEST_F(WeiboDesk, AnAuthorizationAnswersEachOutcomeAndItsTokenReadsTheProfile) {
  struct Row {
    const char* button;
    int code;
  } rows[] = {{"取消", -1}, {"拒绝", -2}, {"授权", 0}};
  // The consenting row must stay last, because the code after the loop takes the latest
  // authorization as the granted one and uses its token.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    WeiboSDK::sendRequest(std::make_shared<WBAuthorizeRequest>());
    ASSERT_TRUE(kit::Alert::top());
    EXPECT_NE(kit::Alert::top()->message().find("开发环境微博用户"), std::string::npos);
    const size_t before = app->authorizations.size();
    ASSERT_TRUE(lqtest::deskchannel::choose(row.button));
    ASSERT_TRUE(lqtest::runUntil([&] { return app->authorizations.size() > before; }));
    EXPECT_EQ(app->authorizations.back()->statusCode, row.code);
    // A token comes exactly with code 0; cancelling and refusing both leave it empty.
    EXPECT_EQ(app->authorizations.back()->accessToken.empty(), row.code != 0);
  }
  // Refers into the response that the list owns, so that entry has to stay in the list while
  // granted is in use.
  const auto& granted = *app->authorizations.back();
  EXPECT_EQ(granted.userID, "5000000001");
  WBHttpRequest::requestWithAccessToken(granted.accessToken, "https://api.weibo.com/2/users/show.json", "GET",
                                        {{"uid", granted.userID}}, app, "profile");
  ASSERT_TRUE(lqtest::runUntil([&] { return app->body.has_value(); }));
  auto profile = nlohmann::json::parse(*app->body, nullptr, false);
  EXPECT_EQ(profile["name"], "开发环境微博用户");
  EXPECT_EQ(profile["idstr"], "5000000001");

  // The profile from the first request has to go, or the wait below would end at once on the old
  // answer.
  app->body.reset();
  WBHttpRequest::requestWithAccessToken("someone-elses", "https://api.weibo.com/2/users/show.json", "GET", {}, app,
                                        "profile");
  ASSERT_TRUE(lqtest::runUntil([&] { return app->body.has_value(); }));
  EXPECT_EQ(*app->body, "error") << "a token the desk did not hand out reads nothing";
}

TEST_F(WeiboDesk, WithoutAHostNothingIsShown) {
  devchannel::setHost(nullptr);
  WeiboSDK::sendRequest(WBSendMessageToWeiboRequest::requestWithMessage(WBMessageObject::message()));
  // The other tests find their sheet straight after sendRequest, so its absence at the same point
  // is enough.
  EXPECT_FALSE(kit::Alert::top());
}

}  // namespace
