/*
 * Drives the about page and the feedback page through their screens and checks what the user and
 * the outside services get. A test opens its page by pushing it, taps a row or calls the send
 * action, lets pending work settle, and then reads the tip text, the presented controller or the
 * navigation stack. Feedback posts are read back from the shared UMFeedback instance, which keeps
 * them from one case to the next. Settings overrides are written before the page is opened, so
 * they are in place whenever the page reads them.
 */
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "kit/controls/TextField.h"
#include "kit/lists/TableView.h"
#include "kit/mail/MailComposeViewController.h"
#include "kit/screens/NavigationBar.h"
#include "kit/stores/Bundle.h"
#include "kit/text/Text.h"
#include "kit/views/Input.h"
#include "kit/web/WebView.h"
#include "me/VZAboutUsVC.h"
#include "me/VZRecommendVC.h"
#include "support/ScreenCheck.h"
#include "ui/controls/VZBasetTextView.h"
#include "umeng/UMFeedback.h"

namespace {

using namespace profiletest;

class AboutPage : public MePagesTest {
 protected:
  std::shared_ptr<VZAboutUsVC> open() {
    auto page = kit::make<VZAboutUsVC>();
    page->initWithShowBackButton(true);
    return push(page);
  }
  void tapRow(VZAboutUsVC& page, int64_t row) {
    page.tableView()->tapRowForTests(kit::IndexPath::indexPathForRow(row, 0));
    settle();
  }
};

TEST_F(AboutPage, ShowsTheVersionAndTheProductValuesOfTheSettings) {
  kit::Settings::shared().setForTests("about_hotline", "400 800");
  auto page = open();
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"关于甲漆坊", "甲漆坊 V" + kit::Bundle::main().shortVersion(), "功能介绍", "官方交流群：", "电子邮箱：",
                "咨询电话：", "400 800", *kit::Settings::shared().string("about_company")}));
  // The chat group's row does nothing.
  tapRow(*page, 1);
  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_FALSE(page->presentedViewController());
  EXPECT_EQ(tipText(), "");
}

TEST_F(AboutPage, MailsTheServiceOnlyWhenTheDeviceCanSendMail) {
  auto page = open();
  tapRow(*page, 2);
  // Without a mail account the tap ends in a tip. The same row is tapped again below with only the
  // mail capability changed, so that alone decides between tip and composer.
  EXPECT_EQ(tipText(), "您还没有设置邮箱");
  EXPECT_FALSE(page->presentedViewController());

  kit::MailComposeViewController::setCanSendMailForTests(true);
  tapRow(*page, 2);
  auto mail = std::dynamic_pointer_cast<kit::MailComposeViewController>(page->presentedViewController());
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->subject(), "与甲漆坊客服联系");
  EXPECT_EQ(mail->messageBody(), "与甲漆坊客服联系");
  EXPECT_FALSE(mail->isBodyHTML());
  EXPECT_EQ(mail->toRecipients(), std::vector<std::string>{*kit::Settings::shared().string("about_mailbox")});
  EXPECT_EQ(mail->navigationBar()->tintColor(), (kit::Color{226 / 255.0, 33 / 255.0, 33 / 255.0, 1}));
  mail->finishForTests(kit::MailComposeResult::Cancelled);
  settle();
  EXPECT_FALSE(page->presentedViewController());
}

TEST_F(AboutPage, DialsThroughOneHiddenWebViewWithTheNumberEncoded) {
  kit::Settings::shared().setForTests("about_hotline", "400 800");
  auto page = open();
  tapRow(*page, 3);
  auto web = page->webView();
  ASSERT_TRUE(web);
  EXPECT_TRUE(web->isHidden());
  // The load may still be provisional or already committed, depending on how far it has got, so
  // either request is accepted.
  ASSERT_TRUE(web->provisionalRequest() || web->request());
  const auto request = web->provisionalRequest() ? *web->provisionalRequest() : *web->request();
  // The blank of "400 800" has to be percent-encoded, giving 400%20800.
  EXPECT_EQ(request.url, "tel://400%20800");
  // A second call must reuse the web view of the first instead of creating another.
  tapRow(*page, 3);
  EXPECT_EQ(page->webView(), web);
  EXPECT_TRUE(web->isHidden());
}

class FeedbackPage : public MePagesTest {
 protected:
  std::shared_ptr<VZRecommendVC> open() {
    auto page = kit::make<VZRecommendVC>();
    page->initWithShowBackButton(true);
    return push(page);
  }
  // Repeats the unit n times. n counts units, not bytes: one 意 is three bytes in UTF-8.
  static std::string chars(int n, const std::string& unit = "意") {
    std::string out;
    for (int i = 0; i < n; ++i) out += unit;
    return out;
  }
};

TEST_F(FeedbackPage, SendsUpToEightyCharactersCountingTheBlanksAndPopsAtOnce) {
  signIn();
  struct Case {
    std::string text;
    bool sent;
  };
  // The limit is 80, counted before trimming. 81 characters fail, and so do 78 plus 3 blanks. 41
  // emoji fail because each takes two UTF-16 units, making 82. The last text has 2 blanks, 76
  // characters, a tab and a blank, exactly 80, and is sent.
  for (const Case& c : {Case{chars(81), false}, Case{chars(78) + "   ", false}, Case{chars(41, "😀"), false},
                        Case{"  " + chars(80 - 4) + "\t ", true}}) {
    SCOPED_TRACE(c.text);
    auto page = open();
    page->phoneTextField()->setText("13800000000");
    page->inputTextView()->setText(c.text);
    // Posts pile up in the shared instance, so each case compares with the count just before it.
    const size_t before = UMFeedback::sharedInstance()->postsForTests().size();
    page->sendFeedback();
    settle();
    EXPECT_EQ(UMFeedback::sharedInstance()->postsForTests().size(), before + (c.sent ? 1 : 0));
    EXPECT_EQ(nav->topViewController() == page, !c.sent);
    if (!c.sent) {
      EXPECT_EQ(tipText(), "意见反馈最多80个字哦！");
    }
    // A refused page is still on the stack and its tip still showing. Both are removed so the next
    // case starts from the root without an old message.
    nav->popToRootViewControllerAnimated(false);
    clearTip();
  }
  // Only the last case was sent, so the newest post is its record. The content holds 76
  // characters, because the blanks that counted towards the limit are trimmed off before sending.
  const json record = json::parse(UMFeedback::sharedInstance()->postsForTests().back());
  EXPECT_EQ(record["content"], "联系方式：13800000000," + chars(76));
  EXPECT_EQ(record["contact"], (json{{"userID", "42"}, {"userName", "lq42"}}));
  EXPECT_EQ(record["age_group"], "3");
  EXPECT_EQ(record["gender"], "1");
  EXPECT_EQ(UMFeedback::sharedInstance()->appKey(), kit::Settings::shared().string("umeng_app_key").value_or(""));
}

TEST_F(FeedbackPage, AnEmptyTextOfASignedOutUserGoesWithTheContactAlone) {
  auto page = open();
  page->phoneTextField()->setText("me@example.com");
  page->sendFeedback();
  // Read without settling first: the post has to be recorded by the time sendFeedback returns.
  const json record = json::parse(UMFeedback::sharedInstance()->postsForTests().back());
  EXPECT_EQ(record["content"], "联系方式：me@example.com,");
  EXPECT_EQ(record["contact"], json::object());
}

TEST_F(FeedbackPage, ReturnEndsEditingWithoutALineBreak) {
  auto page = open();
  page->inputTextView()->becomeFirstResponder();
  kit::input::type("好用");
  // The line break goes through the same typing path as the text, so the page has to catch it
  // before it reaches the text view.
  kit::input::type("\n");
  EXPECT_EQ(page->inputTextView()->text(), "好用");
  EXPECT_FALSE(page->inputTextView()->isFirstResponder());
}

TEST_F(FeedbackPage, TheOutcomeShowsWhileThePageExistsAndIsDroppedOnceItHasGone) {
  // An empty optional stands for success, an error for a failed post.
  for (const auto& [outcome, tip] :
       {std::pair<std::optional<kit::Error>, std::string>{std::nullopt, "发送成功,谢谢你的反馈!"},
        {kit::Error{"UMFeedback", 1}, "发送失败,请重试!"}}) {
    UMFeedback::sharedInstance()->setOutcomeForTests(outcome);
    auto page = open();
    page->inputTextView()->setText("好");
    page->sendFeedback();
    // Sending pops the page at once, but the local pointer keeps it alive, so the outcome still
    // has a page to report to.
    until([&] { return tipText() == tip; });
    clearTip();
  }
  {
    // This inner scope holds the test's only reference. Once it ends and the pop has settled, the
    // delegate must read as empty, which shows that the feedback service does not keep the page
    // alive.
    auto page = open();
    EXPECT_EQ(UMFeedback::sharedInstance()->delegate(), std::dynamic_pointer_cast<UMFeedbackDataDelegate>(page));
    page->sendFeedback();
  }
  settle();
  EXPECT_FALSE(UMFeedback::sharedInstance()->delegate());
}

}  // namespace
