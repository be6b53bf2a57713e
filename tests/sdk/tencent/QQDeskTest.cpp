// The QQ stand-in at the desktop: an authorization and a news message show QQ's development sheet,
// and the outcome comes back through a link of the application id, as QQ's does, to the login
// object that asked or to the delegate the application hands the link to; the development account's
// profile follows a login.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "kit/controls/Alert.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/system/Application.h"
#include "support/DeskChannelHost.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "tencent/QQApiInterface.h"
#include "tencent/TencentOAuth.h"

namespace {

// The application's link entry and the QQ delegates, recording what they hear.
struct Responses : TencentSessionDelegate,
                   QQApiInterfaceDelegate,
                   kit::ApplicationDelegate,
                   std::enable_shared_from_this<Responses> {
  // links keeps the addresses handed to the application, heard the answers that came out of them.
  std::vector<std::string> links, heard;
  std::optional<bool> openURL(kit::Application&, const std::string& url, const std::string&,
                              const nlohmann::json&) override {
    // Recorded before anyone handles it, so a test can inspect the link whoever takes it.
    links.push_back(url);
    // The message interface is offered the link first and the login gets what it leaves, so one
    // entry serves both kinds of answer. shared_from_this needs the object to be held by a
    // shared_ptr, as the fixture does.
    if (QQApiInterface::handleOpenURL(url, shared_from_this())) return true;
    return TencentOAuth::HandleOpenURL(url);
  }
  void tencentDidLogin() override { heard.push_back("login"); }
  void tencentDidNotLogin(bool cancelled) override { heard.push_back(cancelled ? "cancelled" : "not logged in"); }
  void getUserInfoResponse(const std::string& json) override { heard.push_back("profile " + json); }
  void onResp(const QQBaseResp& resp) override {
    // Responses of other kinds are ignored. The result code is kept as text, so a cancelled share
    // reads "share -4".
    if (dynamic_cast<const SendMessageToQQResp*>(&resp)) heard.push_back("share " + resp.result);
  }
};

class QQDesk : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Outcomes return as links through the application's delegate, so it must be in place before
    // anything is asked. The same object is also the login's session delegate.
    kit::Application::sharedApplication().setDelegate(app);
    devchannel::setHost(host);
    oauth = kit::make<TencentOAuth>();
    oauth->initWithAppId("100000001", app);
  }
  void TearDown() override {
    // Host and delegate are process-wide and are withdrawn here, so a link that comes late does
    // not reach a finished test's object.
    devchannel::setHost(nullptr);
    kit::Application::sharedApplication().setDelegate(nullptr);
    WindowTest::TearDown();
  }
  // Chooses on the sheet in front and waits for what the link brings back.
  std::string choose(const std::string& button) {
    // Counted before the button is chosen, since the answer could arrive during that call and the
    // wait would then miss it.
    const size_t before = app->heard.size();
    EXPECT_TRUE(lqtest::deskchannel::choose(button)) << button;
    EXPECT_TRUE(lqtest::runUntil([&] { return app->heard.size() > before; }));
    // If the wait ran out, an empty text is returned; calling back() on an empty list would be
    // undefined.
    return app->heard.size() > before ? app->heard.back() : "";
  }
  std::shared_ptr<Responses> app = std::make_shared<Responses>();
  std::shared_ptr<lqtest::deskchannel::FakeHost> host = std::make_shared<lqtest::deskchannel::FakeHost>();
  std::shared_ptr<TencentOAuth> oauth;
};

TEST_F(QQDesk, AnAuthorizationAnswersEachOutcomeAndALoginGetsTheProfile) {
  struct Row {
    const char* button;
    // The successful login is the last row, so the session is valid for the profile request after
    // the loop.
    const char* heard;
  } rows[] = {{"取消", "cancelled"}, {"拒绝", "not logged in"}, {"授权并登录", "login"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    oauth->authorize({"get_user_info"});
    auto sheet = kit::Alert::top();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "QQ（开发环境）");
    EXPECT_NE(sheet->message().find("开发环境QQ用户"), std::string::npos);
    EXPECT_EQ(choose(row.button), row.heard);
    // The link's scheme is "tencent" followed by the application id given in SetUp.
    EXPECT_EQ(app->links.back().rfind("tencent100000001://", 0), 0u) << app->links.back();
  }
  EXPECT_TRUE(oauth->isSessionValid());
  EXPECT_FALSE(oauth->openId.empty());
  oauth->getUserInfo();
  // The last entry is "login" until the profile arrives, so the wait looks at how the entry
  // begins.
  ASSERT_TRUE(lqtest::runUntil([&] { return app->heard.back().rfind("profile", 0) == 0; }));
  // Skips the 8 characters of "profile ", the prefix added by getUserInfoResponse, to leave the
  // bare JSON.
  auto profile = nlohmann::json::parse(app->heard.back().substr(8));
  EXPECT_EQ(profile["nickname"], "开发环境QQ用户");
  EXPECT_EQ(profile["ret"], 0);
  // The application already handled this link when it arrived, so offering it again must be
  // refused.
  EXPECT_FALSE(TencentOAuth::HandleOpenURL(app->links.back())) << "an answer is taken once";
}

TEST_F(QQDesk, ANewsMessageShowsItsContentAndPictureAndEachOutcomeHasItsResult) {
  auto news = std::make_shared<QQApiNewsObject>();
  news->title = "樱花季美甲";
  news->description = "甲漆坊里的美甲款式太有爱了！";
  news->url = "http://127.0.0.1/detail.html?id=1";
  news->previewImageURL = "http://127.0.0.1/image/getimage/p1_300_300";
  auto preview = kit::imageFromMat(cv::Mat(60, 60, CV_8UC4, cv::Scalar(120, 90, 230, 255)));
  host->pictures[news->previewImageURL] = preview;
  struct Row {
    const char* button;
    const char* heard;
    // Chooses between the two send calls; the sheet's first line has to change with it.
    bool zone;
  } rows[] = {{"发送", "share 0", false}, {"取消", "share -4", true}, {"发送失败", "share -1", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    auto req = SendMessageToQQReq::reqWithContent(news);
    // The returned code says just that the request was sent; what the user chose comes later
    // through the link.
    EXPECT_EQ(row.zone ? QQApiInterface::SendReqToQZone(req) : QQApiInterface::sendReq(req), EQQAPISENDSUCESS);
    ASSERT_TRUE(lqtest::runUntil([] { return kit::Alert::top() != nullptr; }));
    auto sheet = kit::Alert::top();
    EXPECT_EQ(sheet->message(), std::string(row.zone ? "分享到QQ空间" : "发送给QQ好友") +
                                    "\n樱花季美甲\n甲漆坊里的美甲款式太有爱了！\nhttp://127.0.0.1/detail.html?id=1");
    EXPECT_EQ(lqtest::deskchannel::shownPicture(), preview);
    EXPECT_EQ(choose(row.button), row.heard);
  }
  // A preview sent as bytes is shown as it is.
  news->previewImageURL.clear();
  // The address was cleared, so the picture can come only from these PNG bytes.
  news->previewImageData = *kit::pngRepresentation(*preview);
  QQApiInterface::sendReq(SendMessageToQQReq::reqWithContent(news));
  // With the bytes at hand the sheet is expected at once, without the wait used for a picture
  // fetched by address.
  ASSERT_TRUE(kit::Alert::top());
  ASSERT_TRUE(lqtest::deskchannel::shownPicture());
  // The picture is decoded from the PNG and is a new object, so its width is compared and not its
  // identity.
  EXPECT_EQ(lqtest::deskchannel::shownPicture()->pixelWidth(), 60);
  EXPECT_EQ(choose("取消"), "share -4");
}

TEST_F(QQDesk, AScriptedLoginOrNoHostShowsNoSheet) {
  TencentOAuth::setAuthorizationForTests(TencentOAuth::Authorization::Cancelled);
  oauth->authorize({"get_user_info"});
  EXPECT_FALSE(kit::Alert::top());
  ASSERT_TRUE(lqtest::runUntil([&] { return !app->heard.empty(); }));
  EXPECT_EQ(app->heard.back(), "cancelled");

  devchannel::setHost(nullptr);
  QQApiInterface::sendReq(SendMessageToQQReq::reqWithContent(std::make_shared<QQApiNewsObject>()));
  EXPECT_FALSE(kit::Alert::top());
  // A token is put in by hand because the login above was cancelled; the missing profile is then
  // due to the missing host.
  oauth->accessToken = "devqq-token-1";
  oauth->getUserInfo();
  // Lets any queued answer arrive, so that a profile sent late would be counted. The single entry
  // is the "cancelled" from the login.
  kit::RunLoop::main().runPending();
  EXPECT_EQ(app->heard.size(), 1u) << "no profile without a host";
}

}  // namespace
