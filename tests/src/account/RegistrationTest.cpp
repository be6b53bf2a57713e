/*
 * Walks through registration by phone and by e-mail, from the input checks to the automatic login
 * and the profile step. SetUp scripts good answers and goes through the real login page to reach
 * the container, which holds the phone page and the e-mail page side by side. A page sends its
 * registration, a login with the same name and password follows by itself, and the container then
 * opens the profile step on its navigation controller. Tests replace single answers or hold them
 * back to stop the flow at a chosen point. The e-mail page has no view until it is first shown, so
 * tests that use its fields call showMailPage first.
 */
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "account/VZAccountParts.h"
#include "account/VZLoginViewController.h"
#include "account/VZMailRegViewController.h"
#include "account/VZPhoneAndMailRegisterVC.h"
#include "account/VZRegistViewController.h"
#include "account/VZSetPasswordView.h"
#include "app/VZWeiBoViewController.h"
#include "kit/core/Notification.h"
#include "kit/stores/Settings.h"
#include "me/VZPersonialInfoController.h"
#include "ui/lists/VScrollView.h"

namespace {

using accounttest::json;
using accounttest::loginAnswer;

const json kContent = {{"user_id", 9}, {"user_name", "new9"}, {"session_id", "s9"}, {"user_type", "0"}, {"token", ""}};

// The registration flow as the login page opens it: login page, then the container presented
// over it in a plain navigation controller.
class Registration : public accounttest::AccountFixture {
 protected:
  void SetUp() override {
    AccountFixture::SetUp();
    // All three answers are scripted up front because one registration runs through them without
    // another tap: register, login, then the request for a token.
    service.onJson("mapi/register", R"({"code": 1})");
    service.onJson("mapi/login", loginAnswer(kContent));
    service.onJson("mapi/get_user_token", R"({"code": 1, "content": {"token": "fetched"}})");
    login = kit::make<VZLoginViewController>();
    login->initWithShowBackButton(true);
    present(login);
    login->handleRegisterBtnAction();
    // The container is presented with an animation, so the members below are taken only after it
    // has settled.
    settle();
    auto nav = std::dynamic_pointer_cast<kit::NavigationController>(login->presentedViewController());
    container = std::dynamic_pointer_cast<VZPhoneAndMailRegisterVC>(nav->viewControllers().front());
    phone = container->phnRegisterVC();
    mail = container->mailRegisterVC();
    form = phone->setView();
  }
  // Sets the texts directly instead of typing them. Typing stops at twenty characters, and the
  // tests need longer passwords to reach the page's own check.
  void fillPhone(const std::string& number, const std::string& code, const std::string& password) {
    form->NumberField()->setText(number);
    form->codeNumField()->setText(code);
    form->PasswordField()->setText(password);
  }
  // The e-mail page, made when it first comes into view.
  void showMailPage() {
    // The same call that a tap on the second title makes. The helper returns void because ASSERT
    // macros can only be used in such functions.
    container->didSelectedItemIndex(1);
    settle(1);
    ASSERT_TRUE(mail->isViewLoaded());
  }
  // Gives null while another page is on top, so tests use it both to find the profile step and to
  // show that it did not open.
  std::shared_ptr<VZPersonialInfoController> profilePage() const {
    return std::dynamic_pointer_cast<VZPersonialInfoController>(container->navigationController()->topViewController());
  }

  std::shared_ptr<VZLoginViewController> login;
  std::shared_ptr<VZPhoneAndMailRegisterVC> container;
  std::shared_ptr<VZRegistViewController> phone;
  std::shared_ptr<VZMailRegViewController> mail;
  std::shared_ptr<VZSetPasswordView> form;
};

TEST_F(Registration, ThePhonePageChecksNumberCodeAndPasswordInThatOrder) {
  // Dashes and a leading plus are accepted in the number, but a letter or 21 digits are not.
  // Passwords of 6 and 20 characters pass, 5 and 21 fail. Six blanks pass as a password, while a
  // code of blanks only is refused.
  struct Row {
    const char* number;
    const char* code;
    const char* password;
    const char* tip;  // "" when it registers
  } rows[] = {
      {"", "1", "secret", "手机号不能为空"},
      {"138-0000-0000", "1", "secret", ""},
      {"+8613800000000", "1", "secret", ""},
      {"1380000000a", "1", "secret", "没有这个手机号"},
      {"123456789012345678901", "1", "secret", "没有这个手机号"},
      {"13800000000", "   ", "secret", "验证码错误"},
      {"13800000000", "1", "", "密码不能为空"},
      {"13800000000", "1", "12345", "密码长度不符"},
      {"13800000000", "1", "123456", ""},
      {"13800000000", "1", "12345678901234567890", ""},
      {"13800000000", "1", "123456789012345678901", "密码长度不符"},
      {"13800000000", "1", "      ", ""},
  };
  // Counts the rows that got through the checks. A refused row must leave the service's own count
  // equal to it.
  size_t registrations = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.number) + " / " + row.password);
    // Held so that the request can be read before the page gets its answer.
    service.hold("mapi/register");
    fillPhone(row.number, row.code, row.password);
    phone->registRightNow();
    // Looks at the first character: a row with an empty tip is expected to register.
    if (*row.tip) {
      EXPECT_EQ(tipText(), row.tip);
      EXPECT_EQ(service.requestCount("/mapi/register"), registrations);
      clearTip();
      continue;
    }
    ASSERT_TRUE(service.waitForHeld("mapi/register", 1));
    ++registrations;
    auto sent = last("/mapi/register");
    EXPECT_EQ(sent.field("username"), row.number) << "sent exactly as typed";
    EXPECT_EQ(sent.field("password1"), row.password);
    EXPECT_EQ(sent.field("vcode"), row.code);
    EXPECT_TRUE(sent.hasField("device_token"));
    // The index counts from zero over the whole test, so the first row that sends releases 0 and
    // the second 1. The answer is an error code, which keeps the row from going on to the login.
    service.release("mapi/register", registrations - 1, lqtest::LoopbackService::Response{200, R"({"code": 9})"});
    service.unhold("mapi/register");
    // The error brings up a tip of its own. It has to come and be cleared here, or it would be
    // taken for the next row's.
    until([&] { return !tipText().empty(); });
    clearTip();
  }
}

TEST_F(Registration, RegisteringByPhoneLogsInAndOpensTheProfileStepAndItsEndClosesEverything) {
  fillPhone("13800000000", "1234", "secret1");
  lqtest::NotificationCounter firstUpdate("UserFirstUpdateInfomationSuccessName");
  phone->registRightNow();
  // Nothing is tapped for this request: the good registration answer starts the login.
  waitFor("/mapi/login");
  EXPECT_EQ(last("/mapi/login").field("username"), "13800000000");
  EXPECT_EQ(last("/mapi/login").field("password"), "secret1");
  until([&] { return session().userSession() == "s9"; });
  EXPECT_EQ(session().userLoginName(), "13800000000");
  EXPECT_EQ(session().userName(), "new9");
  waitFor("/mapi/get_user_token");
  settle();
  auto profile = profilePage();
  ASSERT_TRUE(profile) << "the container opens the profile step";
  EXPECT_EQ(profile->type(), 0);
  // The bar with the switch must not stay visible above the profile page.
  EXPECT_TRUE(container->barHeaderView()->isHidden()) << "the switch leaves the bar with the container";

  profile->goBack();
  // Leaving the profile step closes the registration flow and the login page below it, so there is
  // more than one animation to wait for.
  settle(3);
  EXPECT_EQ(root->presentedViewController(), nullptr) << "the whole flow is gone";
}

TEST_F(Registration, AFailedAutomaticLoginShowsItsErrorThroughTheContainerAndLeavesTheSession) {
  // Replaces the good answer from SetUp, so registration works and only the login after it fails.
  service.onJson("mapi/login", R"({"code": 2001, "msg": "x", "message": "登录失败了"})");
  fillPhone("13800000000", "1234", "secret1");
  phone->registRightNow();
  waitFor("/mapi/login");
  until([&] { return tipText() == "登录失败了"; });
  EXPECT_FALSE(session().userSession().has_value());
  EXPECT_FALSE(profilePage());
}

TEST_F(Registration, TheEmailPageChecksTrimsAndRegisters) {
  showMailPage();
  struct Row {
    const char* address;
    const char* password;
    const char* tip;
  } rows[] = {
      {"   ", "secret", "邮箱不能为空哦"}, {"ab.cn", "secret", "邮箱格式错误"},
      {"a@b.c", "secret", "邮箱格式错误"}, {"a@b.abcde", "secret", "邮箱格式错误"},
      {"a@b.cn", "12345", "密码长度不符"}, {"a@b.cn", "123456789012345678901", "密码长度不符"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.address);
    mail->mailText()->setText(row.address);
    mail->psdText1()->setText(row.password);
    mail->registButton();
    EXPECT_EQ(tipText(), row.tip);
    clearTip();
  }
  EXPECT_EQ(service.requestCount("/mapi/register"), 0u);

  mail->mailText()->setText("  Ann.Lee@mail.example.com ");
  // Six blanks satisfy the length rule, so the password is not trimmed, unlike the address above.
  mail->psdText1()->setText("      ");
  mail->registButton();
  EXPECT_TRUE(loadingShown());
  waitFor("/mapi/login");
  // Registration comes before the login, so its request is already recorded once the login has
  // arrived.
  auto sent = last("/mapi/register");
  EXPECT_EQ(sent.field("username"), "Ann.Lee@mail.example.com");
  EXPECT_FALSE(sent.hasField("vcode"));
  until([&] { return session().userSession() == "s9"; });
  EXPECT_EQ(session().userLoginName(), "Ann.Lee@mail.example.com");
  EXPECT_FALSE(loadingShown());
  settle();
  EXPECT_TRUE(profilePage());
}

TEST_F(Registration, TheEmailButtonFollowsBothFields) {
  showMailPage();
  auto button = mail->registerButton();
  ASSERT_TRUE(button);
  typeInto(mail->mailText(), "a");
  EXPECT_FALSE(vzaccount::isActionEnabled(*button));
  typeInto(mail->psdText1(), "b");
  EXPECT_TRUE(vzaccount::isActionEnabled(*button));
  // Acts on the password, which was typed last, and empties it.
  kit::input::deleteBackward();
  EXPECT_FALSE(vzaccount::isActionEnabled(*button));
  mail->mailText()->becomeFirstResponder();
  kit::input::pressReturn();
  EXPECT_TRUE(mail->psdText1()->isFirstResponder());
}

TEST_F(Registration, TheSwitchFollowsSwipesAndTitleTapsScrollOverAThirdOfASecond) {
  EXPECT_EQ(container->barHeaderView()->selectIndex(), 0);
  EXPECT_FALSE(container->barHeaderView()->isHidden());
  auto pages = container->swipeView();
  EXPECT_FALSE(mail->isViewLoaded()) << "the e-mail page is made when it first comes into view";
  // Sideways across the phone page, over its own vertically scrolling form.
  const double top = phone->loginScroll()->contentOffset().y;
  // The finger drifts 20 down while moving 280 to the left, which a vertical scroll view could
  // take for itself.
  kit::input::drag({340, 500}, {60, 520});
  settle(1);
  EXPECT_EQ(pages->currentItemIndex(), 1);
  EXPECT_EQ(container->barHeaderView()->selectIndex(), 1);
  EXPECT_EQ(phone->loginScroll()->contentOffset().y, top) << "the form did not scroll";
  EXPECT_TRUE(mail->isViewLoaded());
  kit::input::drag({40, 500}, {320, 500});
  settle(1);
  EXPECT_EQ(pages->currentItemIndex(), 0);
  EXPECT_EQ(container->barHeaderView()->selectIndex(), 0);

  container->didSelectedItemIndex(1);
  // Stops in the middle of the scroll, where the offset must lie strictly between the two pages.
  settle(0.1);
  EXPECT_GT(pages->scrollView()->contentOffset().x, 0);
  EXPECT_LT(pages->scrollView()->contentOffset().x, 375);
  // 0.1 + 0.25 = 0.35 seconds in all, just past a third of a second, so the scroll must have
  // ended.
  settle(0.25);
  EXPECT_DOUBLE_EQ(pages->scrollView()->contentOffset().x, 375);
  EXPECT_EQ(container->barHeaderView()->selectIndex(), 1);
}

TEST_F(Registration, BothPagesOpenTheAgreementOverTheContainer) {
  showMailPage();
  kit::Settings::shared().setForTests("web_site", "http://www.lacquer.example");
  struct Row {
    const char* name;
    std::function<void()> open;
  } rows[] = {{"phone", [&] { phone->clickProtocol(); }}, {"mail", [&] { mail->showProtocols(); }}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.open();
    settle();
    auto presented = std::dynamic_pointer_cast<kit::NavigationController>(
        container->navigationController()->presentedViewController());
    ASSERT_TRUE(presented);
    auto agreement = std::dynamic_pointer_cast<VZWeiBoViewController>(presented->viewControllers().front());
    ASSERT_TRUE(agreement);
    // The page address is the "web_site" setting with "/agreement.html" added to it.
    EXPECT_EQ(agreement->url(), "http://www.lacquer.example/agreement.html");
    EXPECT_EQ(agreement->title(), "隐私协议");
    // Also clears the way for the next row, which presents the agreement again.
    agreement->goBack();
    settle();
    EXPECT_FALSE(container->navigationController()->presentedViewController()) << "its back button dismisses it";
  }
}

TEST_F(Registration, AnyReportedLoginDismissesTheFlow) {
  // Posted by hand, without any login on these pages: the flow closes for a login made elsewhere
  // too.
  kit::NotificationCenter::defaultCenter().post("UserLoginSuccessNotificationName");
  settle(3);
  EXPECT_EQ(login->presentedViewController(), nullptr) << "the registration flow is gone";
  EXPECT_FALSE(phone->timer()->isValid()) << "the countdown ends with the flow";
}

}  // namespace
