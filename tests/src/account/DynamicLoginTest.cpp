/*
 * Drives the quick login page from asking for a code to being logged in, against canned service
 * answers. The fixture stacks the page over a presented login page, and tests act through the form
 * or call the page directly. Asking for a code first queries app_config, which decides whether an
 * image-code dialog comes before send_gate_code; a successful send starts a 120-second countdown
 * that locks the number. Later tests cover voice codes, refused input, where the user lands after
 * a login, and logout. Answers arrive asynchronously, so the tests wait for a request and then for
 * its visible effect.
 */
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "account/VZAccountParts.h"
#include "account/VZCodeRequestFlow.h"
#include "account/VZDynamicPasswordVC.h"
#include "account/VZGetVerCodeView.h"
#include "account/VZLoginViewController.h"
#include "account/VZProtocolView.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "lq/views/KeyboardManager.h"
#include "me/VZPersonialInfoController.h"
#include "ui/popups/VZImageAuthCodeView.h"

namespace {

using accounttest::json;
using accounttest::loginAnswer;

class DynamicLogin : public accounttest::AccountFixture {
 protected:
  // The answers are registered before a page exists. By default no image code is wanted and
  // sending succeeds, so a test overrides only the answer it is about. The login page has to be
  // first in the stack, because the end of a login depends on which screen the stack starts with.
  void SetUp() override {
    AccountFixture::SetUp();
    service.onJson("mapi/app_config", R"({"code": 1, "content": {"imagecode": {"is_image_code": 0}}})");
    service.onJson("mapi/send_gate_code", R"({"code": 1})");
    service.onJson("mapi/send_sms_voice", R"({"code": 1})");
    login = kit::make<VZLoginViewController>();
    login->initWithShowBackButton(true);
    present(login);
    page = kit::make<VZDynamicPasswordVC>();
    page->initWithShowBackButton(true);
    login->navigationController()->pushViewController(page, false);
    settle();
    form = page->getVerCodeView();
  }
  std::string codeTitle() const { return form->verificationCodeButton()->currentTitle().value_or(""); }
  // Types a number and asks for an SMS code; waits for the send.
  void sendCode(const std::string& phone = "13800000000") {
    // Nothing here waits for the service: control returns after the tap, and callers that need the
    // request follow with waitFor or until.
    replaceText(form->phoneTextField(), phone);
    tap(form->verificationCodeButton());
  }
  std::shared_ptr<VZImageAuthCodeView> dialog() const { return page->imageAuthCodeView(); }
  // A dialog object alone is not enough, since a closed dialog may still be held; being in a
  // window is what counts as shown.
  bool dialogShown() const { return dialog() && dialog()->window() != nullptr; }

  std::shared_ptr<VZLoginViewController> login;
  std::shared_ptr<VZDynamicPasswordVC> page;
  std::shared_ptr<VZGetVerCodeView> form;
};

// The rows without a dialog come first, because their EXPECT_FALSE(dialog()) asks that none has
// been made on this page so far.
TEST_F(DynamicLogin, TheImageCodeQuestionDecidesWhetherTheDialogComesFirst) {
  struct Row {
    const char* name;
    json isImageCode;  // null: the entry is missing
    bool dialog;
  } rows[] = {{"number 0", 0, false}, {"missing", nullptr, false}, {"number 1", 1, true}, {"text 1", "1", true}};
  page->codeFlow()->end();  // no countdown locks the number between the rows
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A null entry leaves content as {}, while "1" gives {"imagecode": {"is_image_code": "1"}}.
    // Number and text must both be understood, and a missing entry counts as no.
    json content =
        row.isImageCode.is_null() ? json::object() : json{{"imagecode", {{"is_image_code", row.isImageCode}}}};
    service.onJson("mapi/app_config", json{{"code", 1}, {"content", content}}.dump());
    // Request counts add up over the rows, so each row notes where it starts and waits for exactly
    // one more.
    const size_t sends = service.requestCount("/mapi/send_gate_code");
    const size_t configs = service.requestCount("/mapi/app_config");
    sendCode();
    waitFor("/mapi/app_config", configs + 1);
    if (row.dialog) {
      until([&] { return dialogShown(); });
      EXPECT_EQ(service.requestCount("/mapi/send_gate_code"), sends) << "nothing goes before the dialog's OK";
      typeInto(dialog()->inPutTextField(), "ab12");
      tap(dialog()->okButton());
      waitFor("/mapi/send_gate_code", sends + 1);
      EXPECT_EQ(last("/mapi/send_gate_code").field("image_vcode"), "ab12");
    } else {
      waitFor("/mapi/send_gate_code", sends + 1);
      EXPECT_FALSE(last("/mapi/send_gate_code").hasField("image_vcode"));
      EXPECT_FALSE(dialog()) << "no dialog is ever made";
    }
    until([&] { return tipText() == "动态密码已发送"; });
    settle(3);
    EXPECT_FALSE(dialogShown());
  }
}

TEST_F(DynamicLogin, A400001KeepsTheDialogAndAnyOtherFailureClosesIt) {
  // Replacing the answer after SetUp is early enough, as the page asks for it at the tap and not
  // while it is being built.
  service.onJson("mapi/app_config", R"({"code": 1, "content": {"imagecode": {"is_image_code": "1"}}})");
  service.onJson("mapi/send_gate_code", R"({"code": 400001, "msg": "wrong"})");
  sendCode();
  until([&] { return dialogShown(); });
  tap(dialog()->okButton());
  // Checked directly after the tap, before the answer can be handled, because the 400001 answer
  // enables the button again.
  EXPECT_FALSE(vzaccount::isActionEnabled(*dialog()->okButton())) << "OK waits for the answer";
  waitFor("/mapi/send_gate_code");
  until([&] { return !dialog()->tipOfFailLabel()->isHidden(); });
  EXPECT_TRUE(dialogShown());
  EXPECT_TRUE(vzaccount::isActionEnabled(*dialog()->okButton()));
  EXPECT_EQ(dialog()->okButton()->backgroundColor(), colorWithHex(0xFF4770));

  // The dialog is still open, so OK can be tapped again without asking for a new code. The
  // different texts in msg and message show that the tip is taken from message.
  service.onJson("mapi/send_gate_code", R"({"code": 3001, "msg": "x", "message": "发送太频繁"})");
  tap(dialog()->okButton());
  waitFor("/mapi/send_gate_code", 2);
  until([&] { return tipText() == "发送太频繁"; });
  settle(1);
  EXPECT_FALSE(dialogShown());
  EXPECT_TRUE(lq::KeyboardManager::sharedManager()->enable()) << "the keyboard manager is on again";
  EXPECT_EQ(codeTitle(), "获取验证码") << "no countdown after a failure";
}

TEST_F(DynamicLogin, TheCountdownRunsFrom120To1AndResetsOneSecondLaterOnOneTimer) {
  sendCode();
  waitFor("/mapi/send_gate_code");
  until([&] { return codeTitle() == "120秒"; });
  EXPECT_FALSE(form->phoneTextField()->isEnabled()) << "the number is locked while counting";
  EXPECT_FALSE(vzaccount::isActionEnabled(*form->verificationCodeButton()));
  EXPECT_TRUE(form->verCodeTextField()->isFirstResponder());
  // The title starts at 120, so 119 seconds later it reads 1. The next second brings the normal
  // title back and "0秒" is never expected.
  settle(119);
  EXPECT_EQ(codeTitle(), "1秒");
  settle(1);
  EXPECT_EQ(codeTitle(), "获取验证码");
  EXPECT_TRUE(form->phoneTextField()->isEnabled());
  EXPECT_TRUE(vzaccount::isActionEnabled(*form->verificationCodeButton())) << "the number is there";

  // Kept in a local so that the same timer can be compared after the second send and still be
  // asked whether it is valid once the page has been left.
  auto timer = page->timer();
  tap(form->verificationCodeButton());
  waitFor("/mapi/send_gate_code", 2);
  until([&] { return codeTitle() == "120秒"; });
  EXPECT_EQ(page->timer(), timer) << "a new code restarts the same timer";
  settle(60);
  EXPECT_EQ(codeTitle(), "60秒");
  page->goBack();
  settle(5);
  EXPECT_FALSE(timer->isValid()) << "the countdown ends with the page";
}

TEST_F(DynamicLogin, TheResetDisablesTheButtonWhenTheNumberIsBlank) {
  sendCode();
  until([&] { return codeTitle() == "120秒"; });
  // The field is locked during the countdown, so the text is set directly instead of typed. Two
  // spaces count as blank, and the button has to be judged by the text present when the countdown
  // ends, not by the number that was sent.
  form->phoneTextField()->setText("  ");
  settle(120);
  EXPECT_EQ(codeTitle(), "获取验证码");
  EXPECT_FALSE(vzaccount::isActionEnabled(*form->verificationCodeButton()));
}

TEST_F(DynamicLogin, AVoiceCodeShowsTheTipMovesTheButtonsAndStartsNoCountdown) {
  replaceText(form->phoneTextField(), "13800000000");
  const double before = form->verifiButton()->frame().origin.y;
  form->voiceAction();
  waitFor("/mapi/send_sms_voice");
  EXPECT_EQ(last("/mapi/send_sms_voice").field("telephone"), "13800000000");
  // The label stops taking touches once the voice tip is shown, which makes it the sign that the
  // answer was handled; positions read earlier would be the old ones.
  until([&] { return !form->voiceVodeLabel()->isUserInteractionEnabled(); });
  EXPECT_GT(form->verifiButton()->frame().origin.y, before);
  const kit::Rect button = form->verifiButton()->frame();
  const kit::Rect line = form->protocolView()->frame();
  // The protocol line moves along with the button and keeps 5 points below it: a button at y 300
  // with height 40 puts the line at 345.
  EXPECT_DOUBLE_EQ(line.origin.y, button.origin.y + button.size.height + 5);
  // Two seconds are enough for a wrongly started countdown to show in the title.
  settle(2);
  EXPECT_EQ(codeTitle(), "获取验证码");
  EXPECT_TRUE(form->phoneTextField()->isEnabled());
  form->showVoiceMessageTips();
  EXPECT_DOUBLE_EQ(form->verifiButton()->frame().origin.y, button.origin.y) << "a second tip does not move it again";
}

TEST_F(DynamicLogin, NumbersAreCheckedWhereThePageChecksThem) {
  sendCode("   ");
  EXPECT_EQ(tipText(), "请输入手机号");
  clearTip();
  // Only blank input is stopped at the tap. "12a45" still gets as far as the image-code question
  // and is turned down when that answer leads to the send.
  sendCode("12a45");
  waitFor("/mapi/app_config");
  until([&] { return tipText() == "请输入正常的手机号"; });
  EXPECT_EQ(service.requestCount("/mapi/send_gate_code"), 0u) << "a malformed number is refused only at the send";
  // Emptying the tip between the cases keeps an earlier text from satisfying the next check.
  clearTip();
  setOffline();
  sendCode();
  EXPECT_EQ(tipText(), "您当前没有网络,请检查您的网络");
}

TEST_F(DynamicLogin, LoggingInFillsTheSessionAndClosesTheLoginFlow) {
  // A different number is stored beforehand, so the later check can tell that the typed number
  // replaced it and that the null in the answer neither cleared it nor left the old one.
  session().setUser_moible_phone(std::string("old"));
  service.onJson("mapi/login_from_gate", loginAnswer({{"user_id", 5},
                                                      {"user_name", "u5"},
                                                      {"session_id", "s5"},
                                                      {"user_type", "0"},
                                                      {"my_mobile_phone", nullptr},
                                                      {"token", "tk"},
                                                      {"is_first", 0}}));
  // Has to exist before the login starts, or the notification could pass uncounted.
  lqtest::NotificationCounter success("UserLoginSuccessNotificationName");
  replaceText(form->phoneTextField(), "13800000000");
  page->clickVerifiButtonWith("");
  EXPECT_EQ(service.requestCount("/mapi/login_from_gate"), 0u) << "an empty code does nothing";
  EXPECT_EQ(tipText(), "");
  page->clickVerifiButtonWith("123456");
  waitFor("/mapi/login_from_gate");
  EXPECT_EQ(last("/mapi/login_from_gate").field("password"), "123456");
  // waitFor only tells that the request was made; the notification tells that the answer was
  // handled, so the session is read after it.
  until([&] { return success.count == 1; });
  EXPECT_TRUE(session().isQuickLogin());
  EXPECT_EQ(session().userId(), "5");
  EXPECT_EQ(session().user_moible_phone(), "13800000000") << "a null number keeps the typed one";
  EXPECT_EQ(tipText(), "登录成功");
  settle();
  EXPECT_EQ(root->presentedViewController(), nullptr) << "the flow started with the login page is dismissed";
}

TEST_F(DynamicLogin, AFirstLoginOpensTheProfilePageWithoutANotification) {
  service.onJson("mapi/login_from_gate", loginAnswer({{"user_id", 5}, {"session_id", "s5"}, {"is_first", "true"}}));
  lqtest::NotificationCounter success("UserLoginSuccessNotificationName");
  replaceText(form->phoneTextField(), "13800000000");
  page->clickVerifiButtonWith("1");
  waitFor("/mapi/login_from_gate");
  // No notification is expected on this path, so the session id from the answer serves as the sign
  // that the login went through.
  until([&] { return session().userSession() == "s5"; });
  settle();
  auto profile =
      std::dynamic_pointer_cast<VZPersonialInfoController>(page->navigationController()->topViewController());
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->type(), 0);
  EXPECT_EQ(success.count, 0);
  EXPECT_NE(root->presentedViewController(), nullptr);
}

TEST_F(DynamicLogin, AStackStartingWithAnotherScreenPopsToItsRoot) {
  // Drops the login flow built in SetUp, so that the new page sits on a tab's stack whose first
  // screen is not the login page. After the login that stack is popped to its root and one
  // controller remains.
  root->dismissViewControllerAnimated(false);
  settle();
  auto quick = kit::make<VZDynamicPasswordVC>();
  quick->initWithShowBackButton(true);
  tabNav->pushViewController(quick, false);
  settle();
  service.onJson("mapi/login_from_gate", loginAnswer({{"user_id", 5}, {"session_id", "s5"}}));
  replaceText(quick->getVerCodeView()->phoneTextField(), "13800000000");
  quick->clickVerifiButtonWith("1");
  waitFor("/mapi/login_from_gate");
  until([&] { return session().userSession() == "s5"; });
  settle();
  EXPECT_EQ(tabNav->viewControllers().size(), 1u);
}

TEST_F(DynamicLogin, ALogoutEndsTheCountdownAndEmptiesTheForm) {
  sendCode();
  until([&] { return codeTitle() == "120秒"; });
  // Gives the code field some content, as an empty field could not show that the logout clears it.
  typeInto(form->verCodeTextField(), "1");
  // The checks follow without a settle, so the page has to react inside the post call itself.
  kit::NotificationCenter::defaultCenter().post("UserLogOutSuccessNotificationName");
  EXPECT_FALSE(page->timer()->isValid());
  EXPECT_EQ(form->phoneTextField()->text(), "");
  EXPECT_EQ(form->verCodeTextField()->text(), "");
  EXPECT_FALSE(form->verifiButton()->isEnabled());
}

}  // namespace
