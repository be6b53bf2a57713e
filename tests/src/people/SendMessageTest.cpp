// The private-message composer: the typing rule, the counter and button, the checks before
// sending in their order, and what a sent or failed message leaves.
#include "MessagesFixture.h"
#include "kit/controls/Button.h"
#include "kit/core/Notification.h"
#include "kit/text/Text.h"
#include "people/VZSendMessageVC.h"
#include "support/NotificationCounter.h"
#include "support/ScreenCheck.h"

namespace peopletest {
namespace {

class SendMessage : public PeopleListTest {
 protected:
  std::shared_ptr<VZSendMessageVC> open(std::optional<int64_t> to = 9) {
    // The qualified name is needed: the local `user` is already in scope in its own initialiser
    // and would hide the function.
    auto user = peopletest::user(to);
    user->setUser_nick("小九");
    composer = kit::make<VZSendMessageVC>();
    composer->initWithUserInfo(user, true);
    push(composer);
    // Moves the test clock on, so timed work started by opening the page is over before a test
    // acts.
    lqtest::clock().advance(0.5);
    return composer;
  }
  // Sets the text and then runs the change handler, as typing would. The tests read the cut text,
  // the counter and the button after this step.
  void type(const std::string& text) {
    composer->textView()->setText(text);
    composer->textViewDidChange(*composer->textView());
  }
  // Finds the tip by its tags. An empty result also stands for no tip on screen, which is how the
  // row without an addressee expects silence.
  std::string tipText() const {
    auto tip = window->viewWithTag(kTipViewTag);
    auto label = tip ? std::dynamic_pointer_cast<kit::Label>(tip->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }
  std::shared_ptr<VZSendMessageVC> composer;
};

TEST_F(SendMessage, TypingStopsAtTheLimitAndTheButtonFollowsTheText) {
  open();
  EXPECT_EQ(composer->title(), "@小九");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"@小九", "发送", "0/128"}));
  EXPECT_FALSE(composer->rightBtn()->isEnabled());
  auto& box = *composer->textView();
  // One more character after 127 makes 128 and fits, while after 128 it would make 129 and is
  // refused. A paste of 140 is let through here, because the change handler cuts it afterwards.
  EXPECT_TRUE(composer->shouldChangeTextInRange(box, {127, 0}, "a"));
  EXPECT_FALSE(composer->shouldChangeTextInRange(box, {128, 0}, "a"));
  EXPECT_TRUE(composer->shouldChangeTextInRange(box, {0, 0}, std::string(140, 'a')));
  type("周六见");
  EXPECT_EQ(composer->wordLabel()->text(), "3/128");
  EXPECT_TRUE(composer->rightBtn()->isEnabled());
  type("");
  EXPECT_FALSE(composer->rightBtn()->isEnabled());

  // A paste past the limit is cut to it, never inside a pair of UTF-16 units.
  type(std::string(140, 'a'));
  EXPECT_EQ(box.text(), std::string(128, 'a'));
  EXPECT_EQ(composer->wordLabel()->text(), "128/128");
  // The emoji takes units 128 and 129. Cutting at 128 would leave half of it, so the text ends at
  // 127.
  type(std::string(127, 'a') + "😀" + "bbb");
  EXPECT_EQ(box.text(), std::string(127, 'a'));
  EXPECT_EQ(composer->wordLabel()->text(), "127/128");
}

TEST_F(SendMessage, ChecksRunInOrderBeforeAnythingIsSent) {
  struct Row {
    std::string name;
    std::string text;
    bool online = true, signedIn = true;
    std::optional<int64_t> to = 9;
    std::string tip;
  };
  // Each row breaks one condition and names the tip it should bring. Blank text includes line
  // breaks and the words "null" and "(null)", even with spaces around them. A missing addressee
  // stops the message without a tip.
  const Row rows[] = {
      {"offline", "你好", false, true, 9, "您当前网络有问题,请检查您的网络"},
      {"blanks", " \t ", true, true, 9, "您还什么都没写呢!~"},
      {"line breaks", "\n\n", true, true, 9, "您还什么都没写呢!~"},
      {"null", "null", true, true, 9, "您还什么都没写呢!~"},
      {"(null)", " (null) ", true, true, 9, "您还什么都没写呢!~"},
      {"no addressee", "你好", true, true, std::nullopt, ""},
      {"signed out", "你好", true, false, 9, "您还没登录呢,请登录再发私信!~"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Sign-in and network status are set again for every row, because both are shared and would
    // otherwise carry over.
    GlobalDataModel::sharedInstance()->setUserId(row.signedIn ? std::optional<std::string>("501") : std::nullopt);
    kit::Reachability::shared().setStatusForTests(row.online ? kit::Reachability::Status::ReachableViaWiFi
                                                             : kit::Reachability::Status::NotReachable);
    open(row.to);
    type(row.text);
    composer->sendMessage();
    lqtest::clock().advance(0.1);
    EXPECT_EQ(tipText(), row.tip);
    // Clears the shared login flag, so the signed-out case leaves nothing behind.
    GlobalDataModel::sharedInstance()->setIsShowingLogin(false);
    EXPECT_EQ(composer->textView()->text(), row.text);
    // Gives the tip time to go before the window is put away.
    lqtest::clock().advance(3);
    window->setHidden(true);
  }
  EXPECT_EQ(service.requestCount("mapi/send_private_msg"), 0u);
}

TEST_F(SendMessage, ASentMessageIsAnnouncedAndClosesOnceAFailedOneKeepsItsText) {
  service.on("mapi/send_private_msg", {500, "{}"});
  open();
  type("  周六见\n");
  composer->sendMessage();
  ASSERT_TRUE(waitFor("mapi/send_private_msg", 1));
  // The button coming back on marks the end of the failed attempt. Only then can the page and its
  // text be checked.
  ASSERT_TRUE(lqtest::runUntil([&] { return composer->rightBtn()->isEnabled(); }));
  EXPECT_EQ(nav->topViewController(), composer);
  EXPECT_EQ(composer->textView()->text(), "  周六见\n");

  lqtest::NotificationCounter created("CreatePrivateMessageNorificationName");
  service.onJson("mapi/send_private_msg", listAnswer(json::object()));
  // Holding the answer keeps the first send unfinished while the second tap comes, which is the
  // case the disabled button guards against.
  service.hold("mapi/send_private_msg");
  composer->sendMessage();
  composer->sendMessage();
  EXPECT_FALSE(composer->rightBtn()->isEnabled());
  ASSERT_TRUE(service.waitForHeld("mapi/send_private_msg", 1));
  service.unhold("mapi/send_private_msg");
  service.releaseAll("mapi/send_private_msg");
  ASSERT_TRUE(lqtest::runUntil([&] { return created.count == 1; }));
  lqtest::clock().advance(1);
  EXPECT_EQ(tipText(), "私信发送成功");
  EXPECT_NE(nav->topViewController(), composer);
  const auto sent = requestsTo("mapi/send_private_msg");
  // One of the two requests is the earlier failure, so the double tap accounts for just one.
  ASSERT_EQ(sent.size(), 2u) << "a double tap sends once";
  // The leading spaces are gone but the final line break stays: "  周六见\n" is sent as "周六见\n".
  EXPECT_EQ(sent[1].field("msg"), "周六见\n");
  EXPECT_EQ(sent[1].field("to_user_id"), "9");
  EXPECT_EQ(sent[1].field("from_user_id"), "501");
}

}  // namespace
}  // namespace peopletest
