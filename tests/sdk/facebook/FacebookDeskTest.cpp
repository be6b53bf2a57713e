// The Facebook stand-in at the desktop: a login and a share show Facebook's development sheet and
// answer the handler or the share delegate with each outcome; the Graph request "me" answers the
// development account's profile for the token of the sheet.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "facebook/FBSDKLoginKit.h"
#include "facebook/FBSDKShareKit.h"
#include "kit/controls/Alert.h"
#include "kit/graphics/ImageCV.h"
#include "support/DeskChannelHost.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

// Writes each delegate call down as one word, in order of arrival, so a test can compare the last
// entry with the outcome it chose.
struct Sharing : FBSDKSharingDelegate {
  std::vector<std::string> heard;
  void sharerDidCompleteWithResults(const std::string&) override { heard.push_back("completed"); }
  void sharerDidFailWithError(const kit::Error&) override { heard.push_back("failed"); }
  void sharerDidCancel() override { heard.push_back("cancelled"); }
};

// Runs each test in a test window with a fake host that the Facebook code reaches through
// devchannel.
class FacebookDesk : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The host is installed once the window is ready, and TearDown withdraws it before the window
    // goes, so no later test meets this one's host.
    devchannel::setHost(host);
  }
  void TearDown() override {
    devchannel::setHost(nullptr);
    WindowTest::TearDown();
  }
  std::shared_ptr<lqtest::deskchannel::FakeHost> host = std::make_shared<lqtest::deskchannel::FakeHost>();
  // Logs in on the sheet with the button; what the handler got: the token, "cancelled" or "error".
  std::string logIn(const std::string& button) {
    // Stays empty until the handler has run, which lets the wait below tell "no answer yet" from
    // an empty token. The handler writes to it by reference, so logIn must wait before it returns.
    std::optional<std::string> got;
    kit::make<FBSDKLoginManager>()->logInWithReadPermissions(
        {"user_about_me"},
        [&](std::shared_ptr<FBSDKLoginManagerLoginResult> result, const std::optional<kit::Error>& e) {
          // Errors and a missing result are sorted out first, so the branches below can use result
          // freely.
          if (e || !result) {
            got = "error";
          } else if (result->isCancelled) {
            got = "cancelled";
          } else {
            got = result->token ? result->token->tokenString : "";
            // Making the token current lets a later Graph request act for this login.
            FBSDKAccessToken::setCurrentAccessToken(result->token);
          }
        });
    // The login sheet is expected as soon as the call returns, so there is no wait here, unlike in
    // the share tests.
    auto sheet = kit::Alert::top();
    EXPECT_TRUE(sheet);
    // With no sheet there is no button to choose; the failure is already recorded, so the wait is
    // skipped.
    if (!sheet) return "";
    EXPECT_EQ(sheet->title(), "Facebook（开发环境）");
    EXPECT_NE(sheet->message().find("开发环境Facebook用户"), std::string::npos);
    EXPECT_TRUE(lqtest::deskchannel::choose(button)) << button;
    EXPECT_TRUE(lqtest::runUntil([&] { return got.has_value(); }));
    return got.value_or("");
  }
};

TEST_F(FacebookDesk, ALoginAnswersEachOutcomeAndTheTokenReadsTheProfile) {
  EXPECT_EQ(logIn("取消"), "cancelled");
  EXPECT_EQ(logIn("登录失败"), "error");
  // The successful login comes last, so its token is the current one when the profile is
  // requested. rfind with position 0 tests that the text starts with the prefix.
  EXPECT_EQ(logIn("继续").rfind("devfb-token-", 0), 0u);

  std::optional<nlohmann::json> profile;
  auto request = kit::make<FBSDKGraphRequest>();
  request->initWithGraphPath("me", nullptr);
  request->startWithCompletionHandler([&](const nlohmann::json& result, const std::optional<kit::Error>& error) {
    // A failure is stored as a value too, so the wait below ends on either answer.
    profile = error ? nlohmann::json("error") : result;
  });
  ASSERT_TRUE(lqtest::runUntil([&] { return profile.has_value(); }));
  EXPECT_EQ((*profile)["id"], "1000000000000001");
  // The family name goes first, as in Chinese, so the two parts join into the name the login sheet
  // shows.
  EXPECT_EQ((*profile)["last_name"].get<std::string>() + (*profile)["first_name"].get<std::string>(),
            "开发环境Facebook用户");
}

TEST_F(FacebookDesk, AShareShowsTheLinkWithItsPictureAndEachOutcomeReachesTheDelegate) {
  auto delegate = std::make_shared<Sharing>();
  auto content = std::make_shared<FBSDKShareLinkContent>();
  content->contentURL = "http://127.0.0.1/";
  content->contentTitle = "美甲达人";
  content->imageURL = "http://127.0.0.1/image/getimage/p1";
  // Mat takes rows before columns, so the picture is 120 wide and 90 high.
  auto picture = kit::imageFromMat(cv::Mat(90, 120, CV_8UC4, cv::Scalar(120, 90, 230, 255)));
  // The fake host holds pictures by address; the sheet has to fetch this one by the content's
  // imageURL.
  host->pictures[content->imageURL] = picture;
  for (const auto& [button, heard] : {std::pair{"发送", "completed"}, {"取消", "cancelled"}, {"发送失败", "failed"}}) {
    SCOPED_TRACE(button);
    EXPECT_TRUE(FBSDKShareAPI::shareWithContent(content, delegate));
    // The sheet may appear after the call has returned, so the loop waits for it before reading
    // it.
    ASSERT_TRUE(lqtest::runUntil([] { return kit::Alert::top() != nullptr; }));
    auto sheet = kit::Alert::top();
    EXPECT_EQ(sheet->message(), "分享到Facebook\n美甲达人\nhttp://127.0.0.1/");
    EXPECT_EQ(lqtest::deskchannel::shownPicture(), picture) << "the picture at the link's image address";
    // One delegate serves the three rows and its list keeps growing. Counting before the choice
    // makes the wait end on this row's answer, not on one left from an earlier row.
    const size_t before = delegate->heard.size();
    ASSERT_TRUE(lqtest::deskchannel::choose(button));
    ASSERT_TRUE(lqtest::runUntil([&] { return delegate->heard.size() > before; }));
    EXPECT_EQ(delegate->heard.back(), heard);
  }
}

TEST_F(FacebookDesk, AShareWhosePictureDoesNotLoadShowsTheSheetWithoutIt) {
  auto delegate = std::make_shared<Sharing>();
  auto content = std::make_shared<FBSDKShareLinkContent>();
  content->contentURL = "http://127.0.0.1/";
  // The host was given no picture for this address, so loading fails; the share must still go on
  // and be able to complete.
  content->imageURL = "http://127.0.0.1/image/getimage/missing";
  EXPECT_TRUE(FBSDKShareAPI::shareWithContent(content, delegate));
  ASSERT_TRUE(lqtest::runUntil([] { return kit::Alert::top() != nullptr; }));
  EXPECT_FALSE(lqtest::deskchannel::shownPicture());
  ASSERT_TRUE(lqtest::deskchannel::choose("发送"));
  ASSERT_TRUE(lqtest::runUntil([&] { return !delegate->heard.empty(); }));
  EXPECT_EQ(delegate->heard.back(), "completed");
}

TEST_F(FacebookDesk, AScriptedOutcomeOrNoHostShowsNoSheet) {
  // With the outcome scripted, the login is answered without a sheet, even though a host is
  // installed.
  FBSDKLoginManager::setOutcomeForTests(FBSDKLoginManager::Outcome::Cancelled);
  std::optional<bool> cancelled;
  kit::make<FBSDKLoginManager>()->logInWithReadPermissions(
      {}, [&](std::shared_ptr<FBSDKLoginManagerLoginResult> result, const std::optional<kit::Error>&) {
        // Set even when the result is null, so a wrong answer fails the check below and not the
        // wait.
        cancelled = result && result->isCancelled;
      });
  EXPECT_FALSE(kit::Alert::top());
  ASSERT_TRUE(lqtest::runUntil([&] { return cancelled.has_value(); }));
  EXPECT_TRUE(*cancelled);

  // Without a host the share is still accepted and returns true, but it puts up no sheet. The
  // empty delegate shows that nobody needs to be listening.
  devchannel::setHost(nullptr);
  EXPECT_TRUE(FBSDKShareAPI::shareWithContent(std::make_shared<FBSDKShareLinkContent>(), {}));
  EXPECT_FALSE(kit::Alert::top());
}

}  // namespace
