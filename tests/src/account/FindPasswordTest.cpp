/*
 * Follows the find-password page from requesting a code to handing the new password back to the
 * login page below it. A request for a code checks the number, asks app_config whether an image
 * code is needed, perhaps opens the dialog, then sends and starts the countdown kept by the page's
 * code flow. The reset checks number, code and password locally before it calls the service;
 * success pops the page and notifies the login page, failure leaves everything as it was. Tests
 * call the page's methods directly and wait for requests and their visible results.
 */
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "account/VZAccountParts.h"
#include "account/VZCodeRequestFlow.h"
#include "account/VZFindPasswordVC.h"
#include "account/VZLoginViewController.h"
#include "account/VZProtocolView.h"
#include "account/VZSetPasswordView.h"
#include "kit/core/Notification.h"
#include "ui/popups/VZImageAuthCodeView.h"

namespace {

using accounttest::json;

// The find-password page pushed over the login page, as its link opens it.
class FindPassword : public accounttest::AccountFixture {
 protected:
  void SetUp() override {
    AccountFixture::SetUp();
    service.onJson("mapi/app_config", R"({"code": 1, "content": {"imagecode": {"is_image_code": 0}}})");
    service.onJson("mapi/send_reset_vcode", R"({"code": 1})");
    service.onJson("mapi/send_sms_voice", R"({"code": 1})");
    service.onJson("mapi/reset_password_by_vcode", R"({"code": 1})");
    // The login page logs in by itself after a reset; answering with code 0 refuses that attempt,
    // so the test needs no complete login answer.
    service.onJson("mapi/login", R"({"code": 0, "message": "x"})");
    login = kit::make<VZLoginViewController>();
    login->initWithShowBackButton(true);
    present(login);
    page = kit::make<VZFindPasswordVC>();
    page->initWithShowBackButton(true);
    login->navigationController()->pushViewController(page, false);
    settle();
    form = page->setView();
  }
  std::string codeTitle() const { return form->verificationCodeButton()->currentTitle().value_or(""); }
  std::shared_ptr<VZImageAuthCodeView> dialog() const { return page->codeFlow()->imageAuthCodeView(); }
  bool dialogShown() const { return dialog() && dialog()->window() != nullptr; }
  bool pageShown() const { return login->navigationController()->topViewController() == page; }
  // Replaces rather than adds to the text, so values from an earlier row do not linger in the
  // fields.
  void fill(const std::string& phone, const std::string& code, const std::string& password) {
    replaceText(form->NumberField(), phone);
    replaceText(form->codeNumField(), code);
    replaceText(form->PasswordField(), password);
  }

  std::shared_ptr<VZLoginViewController> login;
  std::shared_ptr<VZFindPasswordVC> page;
  std::shared_ptr<VZSetPasswordView> form;
};

TEST_F(FindPassword, ABadNumberIsRefusedBeforeAnythingIsSent) {
  EXPECT_EQ(page->title(), "找回密码");
  EXPECT_EQ(form->completeBtn()->currentTitle().value_or(""), "确定");
  EXPECT_TRUE(form->protocolView()->isHidden());
  struct Row {
    const char* phone;
    // Blank and malformed numbers have different tips. Spaces inside a number are not stripped:
    // "138 0000 0000" is refused just like one with letters.
    const char* tip;
  } rows[] = {{"", "请输入手机号"}, {"138 0000 0000", "请输入正确的手机号"}, {"138abc00000", "请输入正确的手机号"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.phone);
    replaceText(form->NumberField(), row.phone);
    // The argument picks the kind of code: 0 leads to send_reset_vcode, 1 to send_sms_voice.
    // Calling the page directly also reaches its own check when the button would be disabled for
    // an empty number.
    page->getCodeButtonClickWith(0);
    EXPECT_EQ(tipText(), row.tip);
    clearTip();
  }
  // A request sent late would still be counted, since the count without a path covers all requests
  // so far.
  settle();
  EXPECT_EQ(service.requestCount(), 0u) << "not even the image-code question";
}

TEST_F(FindPassword, TheImageCodeQuestionDecidesWhetherTheDialogComesFirst) {
  struct Row {
    const char* name;
    json isImageCode;  // null: "imagecode" is missing
    bool dialog;
  } rows[] = {{"number 1", 1, true}, {"text 1", "1", true}, {"number 0", 0, false}, {"missing", nullptr, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Ends the countdown started by the row before, which would otherwise keep the number locked.
    page->codeFlow()->end();
    json content =
        row.isImageCode.is_null() ? json::object() : json{{"imagecode", {{"is_image_code", row.isImageCode}}}};
    service.onJson("mapi/app_config", json{{"code", 1}, {"content", content}}.dump());
    // Holds the answer back so that the loading sign can be seen for certain; with an immediate
    // answer it might be gone before the check.
    service.hold("mapi/send_reset_vcode");
    const size_t sends = service.requestCount("/mapi/send_reset_vcode");
    replaceText(form->NumberField(), "13800000000");
    page->getCodeButtonClickWith(0);
    if (row.dialog) {
      until([&] { return dialogShown(); });
      EXPECT_EQ(service.requestCount("/mapi/send_reset_vcode"), sends);
      typeInto(dialog()->inPutTextField(), "k9");
      tap(dialog()->okButton());
    }
    ASSERT_TRUE(service.waitForHeld("mapi/send_reset_vcode", 1));
    EXPECT_TRUE(loadingShown()) << "正在验证 while the request runs";
    const auto sent = last("/mapi/send_reset_vcode");
    EXPECT_EQ(sent.field("user_name"), "13800000000");
    // Without a dialog the field has to be absent altogether, not merely empty.
    EXPECT_EQ(sent.hasField("image_vcode"), row.dialog);
    if (row.dialog) {
      EXPECT_EQ(sent.field("image_vcode"), "k9");
    }
    service.unhold("mapi/send_reset_vcode");
    service.releaseAll("mapi/send_reset_vcode");
    until([&] { return tipText() == "验证码已发送"; });
    EXPECT_FALSE(loadingShown());
    settle(3);
    EXPECT_FALSE(dialogShown());
  }
}

TEST_F(FindPassword, AWrongImageCodeKeepsTheDialogOnlyWhileOneIsShown) {
  service.onJson("mapi/app_config", R"({"code": 1, "content": {"imagecode": {"is_image_code": "1"}}})");
  service.onJson("mapi/send_reset_vcode", R"({"code": 400001, "msg": "wrong"})");
  replaceText(form->NumberField(), "13800000000");
  page->getCodeButtonClickWith(0);
  until([&] { return dialogShown(); });
  tap(dialog()->okButton());
  waitFor("/mapi/send_reset_vcode");
  until([&] { return !dialog()->tipOfFailLabel()->isHidden(); });
  EXPECT_TRUE(dialogShown());
  EXPECT_TRUE(vzaccount::isActionEnabled(*dialog()->okButton()));
  EXPECT_FALSE(loadingShown());

  // From here the same 400001 answer arrives with no dialog open, because app_config now says 0.
  // There is no place to show the error, so neither a tip nor a countdown may appear.
  dialog()->hideImageAuthCodeView();
  settle(3);
  service.onJson("mapi/app_config", R"({"code": 1, "content": {"imagecode": {"is_image_code": 0}}})");
  page->getCodeButtonClickWith(0);
  waitFor("/mapi/send_reset_vcode", 2);
  // Leaves time for the answer to be handled; checking right after the request would pass even if
  // a tip came a moment later.
  settle(1);
  EXPECT_EQ(tipText(), "") << "no dialog on screen: the answer shows nothing";
  EXPECT_FALSE(dialogShown());
  EXPECT_EQ(codeTitle(), "获取验证码");
}

TEST_F(FindPassword, TheCountdownLocksTheNumberFor120SecondsAndAVoiceCodeStartsNone) {
  replaceText(form->NumberField(), "13800000000");
  // The voice code goes first, while no countdown has run, so the unchanged title and unlocked
  // number can only be due to it.
  page->getCodeButtonClickWith(1);
  waitFor("/mapi/send_sms_voice");
  EXPECT_EQ(last("/mapi/send_sms_voice").field("telephone"), "13800000000");
  until([&] { return !form->voiceVodeLabel()->isUserInteractionEnabled(); });
  EXPECT_FALSE(loadingShown());
  settle(1);
  EXPECT_EQ(tipText(), "") << "a voice code shows no tip";
  EXPECT_EQ(codeTitle(), "获取验证码");
  EXPECT_TRUE(form->NumberField()->isEnabled());

  page->getCodeButtonClickWith(0);
  waitFor("/mapi/send_reset_vcode");
  until([&] { return codeTitle() == "120秒"; });
  EXPECT_FALSE(form->NumberField()->isEnabled());
  EXPECT_TRUE(form->codeNumField()->isFirstResponder());
  // The countdown began at 120, so 119 seconds lead to "1秒" and one more resets the title and
  // unlocks the number.
  settle(119);
  EXPECT_EQ(codeTitle(), "1秒");
  settle(1);
  EXPECT_EQ(codeTitle(), "获取验证码");
  EXPECT_TRUE(form->NumberField()->isEnabled());
  EXPECT_TRUE(vzaccount::isActionEnabled(*form->verificationCodeButton())) << "enabled by the number";
}

// Each row spoils one field and leaves the other two acceptable, so the tip names the check that
// stopped the reset. "12345" is one character short: the six of "abc123" are accepted by the reset
// in the next test.
TEST_F(FindPassword, TheResetChecksNumberCodeAndPasswordInOrder) {
  struct Row {
    const char* phone;
    const char* code;
    const char* password;
    const char* tip;
  } rows[] = {{"", "1234", "123456", "请输入手机号"},
              {"1x", "1234", "123456", "请输入正确的手机号"},
              {"13800000000", "  ", "123456", "验证码错误"},
              {"13800000000", "1234", "", "密码不能为空"},
              {"13800000000", "1234", "12345", "密码长度不符"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tip);
    fill(row.phone, row.code, row.password);
    page->registRightNow();
    EXPECT_EQ(tipText(), row.tip);
    clearTip();
  }
  EXPECT_EQ(service.requestCount("/mapi/reset_password_by_vcode"), 0u);
}

TEST_F(FindPassword, AResetPopsThePageAndHandsTheNewPasswordToTheLoginPage) {
  json object;
  // The handler writes to the local object by reference and is registered under this, so it must
  // be removed before the test returns. A notification with another kind of payload leaves object
  // null and fails the comparison below.
  kit::NotificationCenter::defaultCenter().addObserver(this, "UserUpdatePassWordSuccessName",
                                                       [&](const kit::Notification& n) {
                                                         if (auto o = n.objectAs<json>()) object = *o;
                                                       });
  replaceText(form->NumberField(), "13800000000");
  page->getCodeButtonClickWith(0);
  until([&] { return codeTitle() == "120秒"; });
  // Fetched while the page is still on the stack, as the check for a stopped countdown comes after
  // the pop.
  auto timer = page->codeFlow()->timer();
  fill("13800000000", "5678", "abc123");
  page->registRightNow();
  waitFor("/mapi/reset_password_by_vcode");
  const auto sent = last("/mapi/reset_password_by_vcode");
  EXPECT_EQ(sent.field("user_name"), "13800000000");
  EXPECT_EQ(sent.field("password"), "abc123");
  EXPECT_EQ(sent.field("vcode"), "5678");
  until([&] { return !pageShown(); });
  EXPECT_EQ(login->navigationController()->topViewController(), login) << "popped without animation";
  EXPECT_FALSE(timer->isValid());
  EXPECT_EQ(object, (json{{"phoneNumber", "13800000000"}, {"password", "abc123"}}));
  // The request follows from the notification alone, as the test does nothing on the login page.
  // The password in it shows that the payload was used.
  waitFor("/mapi/login");
  EXPECT_EQ(last("/mapi/login").field("password"), "abc123") << "the login page logs in at once";
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(FindPassword, AFailedResetLeavesPageCountdownAndFields) {
  service.onJson("mapi/reset_password_by_vcode", R"({"code": 0, "message": "验证码已过期"})");
  replaceText(form->NumberField(), "13800000000");
  page->getCodeButtonClickWith(0);
  until([&] { return codeTitle() == "120秒"; });
  fill("13800000000", "5678", "abc123");
  page->registRightNow();
  waitFor("/mapi/reset_password_by_vcode");
  until([&] { return tipText() == "验证码已过期"; });
  EXPECT_TRUE(pageShown());
  EXPECT_TRUE(page->codeFlow()->timer()->isValid());
  // One more second would reveal a countdown that was stopped or reset by the failure. The user
  // can then correct the code without typing the password again.
  settle(1);
  EXPECT_NE(codeTitle(), "获取验证码") << "still counting";
  EXPECT_EQ(form->codeNumField()->text(), "5678");
  EXPECT_EQ(form->PasswordField()->text(), "abc123");
}

}  // namespace
