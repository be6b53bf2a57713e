/*
 * Exercises the phone binding screen and the security check screen from the user's side, with a
 * loopback service behind them. The fixtures register answers, present a screen and type into its
 * fields; the tests then trigger an action, wait for the request and check its fields, the tip,
 * the session, the delegate and whether the screen closed. Safety extends Binding and so inherits
 * its answers. Where the state during a request matters, the answer is held and released later,
 * and settle() moves time forward for countdowns and transitions.
 */
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "account/VZAccountParts.h"
#include "account/VZActViewController.h"
#include "account/VZCodeRequestFlow.h"
#include "account/VZGetVerCodeView.h"
#include "account/VZSafetyVerificationVC.h"
#include "common/SDKCallLog.h"
#include "kit/controls/Alert.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZSnsModel.h"
#include "tencent/TencentOAuth.h"

namespace {

using accounttest::json;
using accounttest::loginAnswer;

// Keeps the screen opened last in page, which the helpers read. The fixture's shared pointer also
// keeps that object alive after it is dismissed.
class Binding : public accounttest::AccountFixture {
 protected:
  // These are defaults: a test replaces one by calling onJson() again for the same path, as the
  // failure test does with active_by_vcode.
  void SetUp() override {
    AccountFixture::SetUp();
    service.onJson("mapi/app_config", R"({"code": 1, "content": {"imagecode": {"is_image_code": 0}}})");
    service.onJson("mapi/send_act_code", R"({"code": 1})");
    service.onJson("mapi/send_sms_voice", R"({"code": 1})");
    service.onJson("mapi/active_by_vcode", R"({"code": 1})");
  }
  // The mode is set before the screen is presented. Each call overwrites page, so a test that
  // opens twice first lets the earlier screen close or dismisses it.
  std::shared_ptr<VZActViewController> open(bool binding = true) {
    page = kit::make<VZActViewController>();
    page->initWithShowBackButton(true);
    page->setIsBinding(binding);
    return present(page);
  }
  std::string codeTitle() const { return page->verificationCodeButton()->currentTitle().value_or(""); }
  // Judged from the root controller, so it holds as soon as nothing is presented, whatever page
  // still points to.
  bool closed() const { return !root->presentedViewController(); }
  std::shared_ptr<VZActViewController> page;
};

// Counts callbacks instead of setting flags, so a test can tell one call from two. The comma
// expressions raise the counter and then return true.
class Receiver : public VZActiviteDelegate, public VZSafetyVerificationVCDelegate {
 public:
  bool activeSucceed() override { return ++active, true; }
  bool clickVerifiSuccess() override { return ++verified, true; }
  int active = 0, verified = 0;
};

// The code button depends on the phone field alone and the confirm button on both fields. "138" is
// enough to enable them, so enabling tests for presence and not for a full number. The last row
// empties the phone while a code remains, and both go off again.
TEST_F(Binding, TheTitleFollowsTheModeAndTheButtonsFollowTheFields) {
  open(false);
  EXPECT_EQ(page->title(), "账号激活");
  EXPECT_TRUE(page->phoneText()->isFirstResponder());
  struct Row {
    const char *phone, *code;
    bool getCode, confirm;
  } rows[] = {{"", "", false, false}, {"138", "", true, false}, {"138", "12", true, true}, {"", "12", false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.phone) + "/" + row.code);
    replaceText(page->phoneText(), row.phone);
    replaceText(page->codeText(), row.code);
    EXPECT_EQ(vzaccount::isActionEnabled(*page->verificationCodeButton()), row.getCode);
    EXPECT_EQ(vzaccount::isActionEnabled(*page->loginBtn()), row.confirm);
  }
  root->dismissViewControllerAnimated(false);
  settle();
  open(true);
  EXPECT_EQ(page->title(), "绑定手机号");
}

// The two actions give different tips for the same bad number "138abc", so each row also says
// which action to trigger. The rows call the actions directly, which reaches the input checks even
// where an empty field would disable the button.
TEST_F(Binding, BadInputShowsItsTipAndSendsNothing) {
  open();
  struct Row {
    const char *phone, *code;
    bool confirm;
    const char* tip;
  } rows[] = {{"", "", false, "请输入手机号"},
              {"138abc", "", false, "没有这个手机号"},
              {"138abc", "1234", true, "请输入正确手机号!"},
              {"13800000000", "", true, "请输入验证码!"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tip);
    replaceText(page->phoneText(), row.phone);
    replaceText(page->codeText(), row.code);
    if (row.confirm) {
      page->actAndloginBtn();
    } else {
      page->messageCodeAction();
    }
    EXPECT_EQ(tipText(), row.tip);
    // Leaves no tip behind, so the next row cannot read the previous one.
    clearTip();
  }
  EXPECT_EQ(service.requestCount(), 0u);
}

// Covers two cases. Without a requested code, the typed number is bound. After a code was
// requested for 13800000001, editing the field to 13900000009 changes nothing: the binding request
// still carries 13800000001 with the newly typed code.
TEST_F(Binding, TheBoundNumberIsTheOneTheCodeWasAskedFor) {
  open();
  replaceText(page->phoneText(), "13800000000");
  replaceText(page->codeText(), "1111");
  page->actAndloginBtn();
  waitFor("/mapi/active_by_vcode");
  EXPECT_EQ(last("/mapi/active_by_vcode").field("mobilephone"), "13800000000") << "no code asked: the typed number";
  // Waits for the answer to be processed, not just for the request to be sent, and then lets the
  // first screen finish closing before the next one is opened.
  until([&] { return session().user_moible_phone() == "13800000000"; });
  settle();

  open();
  replaceText(page->phoneText(), "13800000001");
  page->messageCodeAction();
  waitFor("/mapi/send_act_code");
  const auto asked = last("/mapi/send_act_code");
  EXPECT_EQ(asked.field("mobilephone"), "13800000001");
  EXPECT_EQ(asked.field("ccode"), "86");
  EXPECT_FALSE(asked.field("device_token").empty());
  until([&] { return codeTitle() == "120秒"; });
  EXPECT_FALSE(page->phoneText()->isEnabled());
  // The countdown starts at 120, so 119 seconds leave "1秒", and one more second restores the
  // button title and unlocks the phone field.
  settle(119);
  EXPECT_EQ(codeTitle(), "1秒");
  settle(1);
  EXPECT_EQ(codeTitle(), "获取验证码");
  EXPECT_TRUE(page->phoneText()->isEnabled());
  replaceText(page->phoneText(), "13900000009");
  replaceText(page->codeText(), "2222");
  page->actAndloginBtn();
  // The first half of the test already sent one such request. Waiting for a count of 2 keeps
  // last() from returning that older one.
  waitFor("/mapi/active_by_vcode", 2);
  EXPECT_EQ(last("/mapi/active_by_vcode").field("mobilephone"), "13800000001");
  EXPECT_EQ(last("/mapi/active_by_vcode").field("vcode"), "2222");
}

TEST_F(Binding, AVoiceCodeShowsItsTipOnceAndStartsNoCountdown) {
  open();
  replaceText(page->phoneText(), "13800000000");
  // Taken before the voice request, because the check at the end is relative: the confirm button
  // must have moved down from here.
  const double confirmTop = page->loginBtn()->frame().origin.y;
  page->voiceAction();
  waitFor("/mapi/send_sms_voice");
  EXPECT_EQ(last("/mapi/send_sms_voice").field("telephone"), "13800000000");
  until([&] { return !page->voiceVodeLabel()->isUserInteractionEnabled(); });
  // Two seconds are enough for a running countdown to change the button title, so an unchanged
  // title shows that none was started.
  settle(2);
  EXPECT_EQ(codeTitle(), "获取验证码");
  EXPECT_GT(page->loginBtn()->frame().origin.y, confirmTop);
}

// Follows one binding through its effects: the loading view while the request is under way, then
// the stored number, the notification, the delegate call and the closed screen.
TEST_F(Binding, ASuccessfulBindingStoresTheNumberTellsEveryoneAndCloses) {
  lqtest::NotificationCounter bound("UserBindingMobilePhoneSuccessName");
  auto receiver = std::make_shared<Receiver>();
  // Starts from false so that true at the end can only come from the binding.
  session().setIsShowMessage(false);
  open();
  page->setDelegate(receiver);
  replaceText(page->phoneText(), "13800000000");
  replaceText(page->codeText(), "1234");
  page->actAndloginBtn();
  EXPECT_TRUE(loadingShown());
  waitFor("/mapi/active_by_vcode");
  until([&] { return receiver->active == 1; });
  EXPECT_EQ(tipText(), "手机号绑定成功！");
  settle();
  EXPECT_TRUE(closed());
  EXPECT_EQ(session().user_moible_phone(), "13800000000");
  EXPECT_TRUE(session().isShowMessage());
  // Checked again after settling, since the wait above ends at the first call and would not notice
  // a second one made while closing.
  EXPECT_EQ(receiver->active, 1);
  EXPECT_EQ(bound.count, 1);
  EXPECT_FALSE(page->codeFlow()->timer()->isValid());
}

// The same failing answer is delivered twice, first with the screen in front and then with another
// one pushed over it. Only the first delivery may show a tip, and the screen stays open after it.
TEST_F(Binding, AFailureIsReportedOnlyWhileTheScreenIsVisible) {
  service.onJson("mapi/active_by_vcode", R"({"code": 0, "message": "验证码错误"})");
  open();
  replaceText(page->phoneText(), "13800000000");
  replaceText(page->codeText(), "1234");
  page->actAndloginBtn();
  until([&] { return tipText() == "验证码错误"; });
  EXPECT_FALSE(closed());
  // Needed for the final check: a tip left from the first answer would look like one shown by the
  // second.
  clearTip();

  // Holding the answer makes the order certain: the request is out, the cover is pushed, and only
  // then does the failure arrive.
  service.hold("mapi/active_by_vcode");
  page->actAndloginBtn();
  ASSERT_TRUE(service.waitForHeld("mapi/active_by_vcode", 1));
  auto cover = kit::make<VZBaseVC>();
  cover->initWithShowBackButton(true);
  page->navigationController()->pushViewController(cover, false);
  settle();
  service.releaseAll("mapi/active_by_vcode");
  settle(1);
  EXPECT_EQ(tipText(), "");
}

// The security check presented modally, with the manual clock and the loopback service.
class Safety : public Binding {
 protected:
  void SetUp() override {
    Binding::SetUp();
    service.onJson("mapi/send_gate_code", R"({"code": 1})");
    service.onJson("mapi/logout", R"({"code": 1})");
    service.onJson("mapi/check_user_mobile", R"({"code": 1, "content": {"bind_status": 1}})");
    service.onJson("mapi/login_from_gate",
                   loginAnswer({{"user_id", 77}, {"user_name", "new_user"}, {"session_id", "s77"}, {"token", "t"}}));
  }
  // Type, number and delegate are set before presenting, because the tests expect the hint and the
  // phone field to be filled in once the screen is up. A test may call this repeatedly, and the
  // same receiver is used each time.
  std::shared_ptr<VZSafetyVerificationVC> openCheck(int64_t type, const std::string& phone = "13800000000") {
    check = kit::make<VZSafetyVerificationVC>();
    check->initWithShowBackButton(true);
    check->setSafetyType(type);
    check->setPhoneNumber(phone);
    check->setDelegate(receiver);
    root->presentViewController(check, false);
    settle();
    return check;
  }
  // Puts the code both into the field and into the call, so the two agree whichever one the screen
  // reads.
  void verify(const std::string& code) {
    replaceText(check->getVerCodeView()->verCodeTextField(), code);
    check->clickVerifiButtonWith(code);
  }
  bool checkClosed() const { return !root->presentedViewController(); }
  std::shared_ptr<VZSafetyVerificationVC> check;
  // Lives as long as the fixture, so its counts add up over several checks in one test.
  std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
};

// Argument 1 asks for a voice code and 0 for an SMS code. The voice request comes first, so that a
// counter still at 120 shows it left the countdown alone before the SMS request starts it.
TEST_F(Safety, TheNumberIsLockedFromTheStartAndASmsCodeCountsDown) {
  openCheck(0);
  auto phone = check->getVerCodeView()->phoneTextField();
  EXPECT_EQ(check->title(), "安全验证");
  EXPECT_EQ(check->hintLabel()->text(), "还没绑定手机号，马上验证绑定手机");
  EXPECT_EQ(phone->text(), "13800000000");
  EXPECT_FALSE(phone->isEnabled());
  EXPECT_TRUE(vzaccount::isActionEnabled(*check->getVerCodeView()->verificationCodeButton()));

  check->clickGetVerifiCodeWithType(1);
  waitFor("/mapi/send_sms_voice");
  settle(2);
  EXPECT_EQ(check->codeFlow()->timeNumber(), 120) << "a voice code starts no countdown";

  check->clickGetVerifiCodeWithType(0);
  waitFor("/mapi/send_gate_code");
  EXPECT_EQ(last("/mapi/send_gate_code").field("mobilephone"), "13800000000");
  until([&] { return tipText() == "验证码已发送"; });
  EXPECT_TRUE(check->getVerCodeView()->verCodeTextField()->isFirstResponder());
  // One second more than the countdown of 120, so it has certainly ended before the field is
  // checked.
  settle(121);
  EXPECT_TRUE(phone->isEnabled()) << "after the countdown the number can be edited";
}

// This type goes straight to login_from_gate and never sends check_user_mobile. The number given
// at opening is used as the user name, even after the field's text is changed to another one.
TEST_F(Safety, TypeTwoLogsInWithTheGivenNumberAndTheCode) {
  openCheck(2, "13700000000");
  EXPECT_TRUE(check->hintLabel()->isHidden());
  check->getVerCodeView()->phoneTextField()->setText("13900000000");
  verify("");
  EXPECT_EQ(tipText(), "验证码不能为空");
  verify("4321");
  waitFor("/mapi/login_from_gate");
  EXPECT_EQ(last("/mapi/login_from_gate").field("username"), "13700000000");
  EXPECT_EQ(last("/mapi/login_from_gate").field("password"), "4321");
  until([&] { return receiver->verified == 1; });
  settle();
  EXPECT_TRUE(checkClosed());
  EXPECT_EQ(service.requestCount("/mapi/check_user_mobile"), 0u);
  EXPECT_EQ(session().userId(), "77");
  EXPECT_EQ(receiver->verified, 1);
}

// What ends the check depends on type and status together: type 0 finishes on 1 and type 1 on 2,
// and either may come as a number or as text. Status 1 therefore closes a type 0 screen but leaves
// a type 1 screen open. A null status finishes nothing.
TEST_F(Safety, TheCheckAnswerDecidesWhatFollows) {
  struct Row {
    int64_t type;
    json status;
    bool finishes;
  } rows[] = {{0, 1, true}, {0, "1", true}, {1, "2", true}, {1, 1, false}, {0, 2, false}, {0, nullptr, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.type) + " " + row.status.dump());
    service.onJson("mapi/check_user_mobile", json{{"code", 1}, {"content", {{"bind_status", row.status}}}}.dump());
    openCheck(row.type);
    // Requests and receiver calls accumulate over the rows, so both counts are taken before
    // verifying and only the difference is judged.
    const size_t checks = service.requestCount("/mapi/check_user_mobile");
    const int verified = receiver->verified;
    verify("1234");
    waitFor("/mapi/check_user_mobile", checks + 1);
    EXPECT_EQ(last("/mapi/check_user_mobile").field("vcode"), "1234");
    // Waiting makes sense only for rows that should finish. The others get a fixed second, after
    // which the screen must still be open and the count unchanged.
    if (row.finishes) until([&] { return receiver->verified > verified; });
    settle(1);
    EXPECT_EQ(checkClosed(), row.finishes);
    EXPECT_EQ(receiver->verified - verified, row.finishes ? 1 : 0);
    // A row that does not finish leaves its screen up, and it has to go before the next row can
    // present its own.
    if (!checkClosed()) root->dismissViewControllerAnimated(false);
    settle();
  }
  EXPECT_EQ(service.requestCount("/mapi/login_from_gate"), 0u);
}

// Status "3" starts a chain: the old account's session is cleared, the QQ, IM and clean-up steps
// follow, and then the new login is sent with the same code. Once the login is answered an alert
// appears, and its button closes the screen.
TEST_F(Safety, ANumberOwnedByAnotherAccountSignsOutThenLogsInAndClosesOnlyOnOK) {
  service.onJson("mapi/check_user_mobile", R"({"code": 1, "content": {"bind_status": "3"}})");
  // Held so that the signed-out state between the old and the new account can be examined.
  // Released at once, the login would fill the session again.
  service.hold("mapi/login_from_gate");
  session().setUserId(std::string("12"));
  session().setUserName(std::string("old"));
  session().setUserSession(std::string("s12"));
  session().setThirdSiteType(std::string("8"));
  const std::string orders = kit::Sandbox::documents() + "/userOrderName";
  // The file has to exist beforehand, otherwise its absence after signing out would prove nothing.
  ASSERT_TRUE(kit::fs::writeFileAtomic(orders, "[]"));
  auto sns = VZSnsModel::shareInstance();
  sns->initSnsEngineWithSupportSite(8, false);
  ASSERT_TRUE(sns->tencentOAuth());
  lqtest::NotificationCounter removed("UserNotificationCenterRemoveSuccessName");
  lqtest::NotificationCounter clean("CleanPost");
  lqtest::NotificationCounter loggedIn("UserLoginSuccessNotificationName");
  openCheck(0);
  check->setSnsModel(sns);
  std::vector<std::string> order;
  SDKCallLog::shared().setObserverForTests([&](const SDKCall& call) {
    // Records the session's state along with the step. A plain "QQ" in the expected list shows
    // that the user id was already gone when the QQ logout ran; the CleanPost observer does the
    // same with isLogin().
    if (call.name() == "TencentOAuth.logout") order.push_back(session().userId() ? "QQ signed in" : "QQ");
    if (call.name() == "RCIM.disconnect") order.push_back("IM " + call.arguments.at(0));
  });
  kit::NotificationCenter::defaultCenter().addObserver(this, "CleanPost", [&](const kit::Notification&) {
    order.push_back(session().isLogin() ? "clean signed in" : "clean");
  });
  verify("5555");
  ASSERT_TRUE(service.waitForHeld("mapi/login_from_gate", 1));
  EXPECT_FALSE(session().isLogin()) << "signed out before the new login";
  EXPECT_FALSE(kit::fs::exists(orders));
  EXPECT_FALSE(sns->tencentOAuth()) << "signed out of QQ";
  EXPECT_EQ(removed.count, 1);
  EXPECT_EQ(clean.count, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"QQ", "IM NO", "clean"})) << "the session goes first";
  // Both observers write to the local order list, so they are removed before it goes out of scope.
  // Removing them here also keeps the coming login out of the record.
  SDKCallLog::shared().setObserverForTests(nullptr);
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  waitFor("/mapi/logout");
  EXPECT_EQ(last("/mapi/login_from_gate").field("password"), "5555");
  EXPECT_FALSE(kit::Alert::top()) << "no alert before the new login";

  service.releaseAll("mapi/login_from_gate");
  until([&] { return kit::Alert::top() != nullptr; });
  EXPECT_EQ(kit::Alert::top()->message(), "    该手机号已绑定其他账号，完成\n验证将切换登录到该手机号上。");
  EXPECT_EQ(session().userId(), "77");
  EXPECT_EQ(loggedIn.count, 1);
  // Time alone must not close the screen, although the new account is already signed in. The
  // receiver is told once in total.
  settle(2);
  EXPECT_FALSE(checkClosed()) << "waits for 确定";
  kit::Alert::top()->clickButtonAtIndex(0);
  settle();
  EXPECT_TRUE(checkClosed());
  EXPECT_EQ(receiver->verified, 1);
}

// The second answer arrives after the screen was dismissed. The fixture still holds the controller
// at that point, so the missing tip is not simply the result of the object having been destroyed.
TEST_F(Safety, AFailedCheckIsShownOnlyWhileTheScreenIsVisible) {
  service.onJson("mapi/check_user_mobile", R"({"code": 0, "message": "验证码错误"})");
  openCheck(1);
  verify("1234");
  until([&] { return tipText() == "验证码错误"; });
  clearTip();
  service.hold("mapi/check_user_mobile");
  verify("1234");
  ASSERT_TRUE(service.waitForHeld("mapi/check_user_mobile", 1));
  root->dismissViewControllerAnimated(false);
  settle();
  service.releaseAll("mapi/check_user_mobile");
  settle(1);
  EXPECT_EQ(tipText(), "");
}

}  // namespace
