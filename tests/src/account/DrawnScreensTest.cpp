/*
 * Presents account pages and passes the texts expected on them to expectDrawn, which lets the
 * screen come to rest, renders it and checks size and texts. The tests differ mainly in the state
 * a page needs first: a type, a binding flag, session values or a service answer, all put in place
 * before the page is presented. Tab changes and the dialog come afterwards, since they act on a
 * page already on screen.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AccountFixture.h"
#include "account/VZActViewController.h"
#include "account/VZBindingCountVC.h"
#include "account/VZChangeNickVC.h"
#include "account/VZDynamicPasswordVC.h"
#include "account/VZFindPasswordVC.h"
#include "account/VZLoginViewController.h"
#include "account/VZPhoneAndMailRegisterVC.h"
#include "account/VZRegistViewController.h"
#include "account/VZSafetyVerificationVC.h"
#include "account/VZSecFindPasswordVC.h"
#include "kit/graphics/Renderer.h"
#include "support/ScreenCheck.h"
#include "tencent/QQApiInterface.h"
#include "ui/popups/VZImageAuthCodeView.h"
#include "wechat/WXApi.h"

namespace {

// The account screens as a person sees them at 375 × 667: drawn whole by the renderer, with their
// texts shown and none cut off. LACQUER_SHOTS=<folder> keeps the pictures.
class DrawnScreens : public accounttest::AccountFixture {
 protected:
  // Both app checks are set to "installed" before the base fixture runs, so whatever is built from
  // then on sees the same answer on any machine.
  void SetUp() override {
    QQApiInterface::setInstalledForTests(true);
    WXApi::setInstalledForTests(true);
    AccountFixture::SetUp();
  }
  // The picture serves the size checks, while the texts are looked up in the window itself. A null
  // picture ends only this helper, because ASSERT_TRUE returns from the function it stands in; the
  // calling test goes on.
  void expectDrawn(const std::string& name, const std::vector<std::string>& texts) {
    settle();
    auto picture = kit::Renderer::renderScreen();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size().width, 375);
    EXPECT_EQ(picture->size().height, 667);
    EXPECT_TRUE(lqtest::showsReadably(*window, texts)) << name;
    // Reached even after a failed text or size check, as EXPECT does not return, so a broken
    // screen can still be looked at. The name becomes the file name and must differ between calls:
    // folder "shots" and name "login" give shots/login.png.
    if (const char* folder = std::getenv("LACQUER_SHOTS"))
      kit::Renderer::writePNG(*window, 1, std::string(folder) + "/" + name + ".png");
  }
};

TEST_F(DrawnScreens, TheLoginPage) {
  auto page = kit::make<VZLoginViewController>();
  page->initWithShowBackButton(true);
  present(page);
  expectDrawn("login", {"登录", "注册", "甲漆坊账号登录", "输入手机号/邮箱", "输入密码", "登 录", "忘记密码?",
                        "手机快捷登录", "第三方账号快捷登录"});
}

TEST_F(DrawnScreens, TheDynamicLoginPage) {
  auto page = kit::make<VZDynamicPasswordVC>();
  page->initWithShowBackButton(true);
  present(page);
  expectDrawn("dynamic-login",
              {"快捷登录", "请输入手机号", "获取验证码", "请输入验证码", "收不到短信？试一试语音验证码", "确 定",
               "点击-确定,即表示您同意", "《甲漆坊平台用户隐私协议》"});
}

TEST_F(DrawnScreens, BothRegistrationPages) {
  auto container = kit::make<VZPhoneAndMailRegisterVC>();
  container->initWithShowBackButton(true);
  present(container);
  expectDrawn("register-phone",
              {"手机注册", "邮箱注册", "输入中国大陆手机号", "获取验证码", "请输入验证码", "设置密码(6-20位字符)",
               "注 册", "点击-注册,即表示您同意", "《甲漆坊平台用户隐私协议》"});
  // The container starts on the phone form; index 1 switches to the mail form. Both tab titles
  // stay visible, so they are in both lists.
  container->didSelectedItemIndex(1);
  expectDrawn("register-mail", {"手机注册", "邮箱注册", "输入邮箱", "设置密码(6-20位字符)", "注 册",
                                "点击-注册,即表示您同意", "《甲漆坊平台用户隐私协议》"});
}

TEST_F(DrawnScreens, TheImageCodeDialog) {
  auto page = kit::make<VZDynamicPasswordVC>();
  page->initWithShowBackButton(true);
  present(page);
  auto dialog = kit::make<VZImageAuthCodeView>();
  dialog->initWithFrame({0, 0, 375, 667});
  dialog->showImageAuthCodeView();
  // The error line is asked for after the dialog is shown, and settle(3) gives the opening time to
  // end before the picture is taken.
  dialog->showAuthFailTip();
  settle(3);
  expectDrawn("image-code", {"请输入验证码", "输入的验证码错误！", "取消", "确定"});
}

TEST_F(DrawnScreens, TheFindPasswordPage) {
  auto page = kit::make<VZFindPasswordVC>();
  page->initWithShowBackButton(true);
  present(page);
  expectDrawn("find-password", {"找回密码", "请输入手机号", "获取验证码", "请输入验证码", "设置新密码(6-20位字符)",
                                "收不到短信？试一试语音验证码", "确定"});
}

TEST_F(DrawnScreens, BothModesOfThePasswordPage) {
  // Type 0 changes a password and asks for the current one; type 1 adds a first password and asks
  // for it twice.
  for (int64_t type : {0, 1}) {
    auto page = kit::make<VZSecFindPasswordVC>();
    page->initWithShowBackButton(true);
    page->setType(type);
    present(page);
    if (type == 0) {
      expectDrawn("password-change", {"修改密码", "请输入当前密码", "请输入新密码", "保存"});
    } else {
      expectDrawn("password-add", {"添加密码", "请输入密码", "请确认密码", "保存"});
    }
    // Frees root for the next pass, which presents a new page from it; without animation there is
    // nothing to wait for.
    root->dismissViewControllerAnimated(false);
  }
}

TEST_F(DrawnScreens, TheAccountNumberPage) {
  auto page = kit::make<VZChangeNickVC>();
  page->initWithShowBackButton(true);
  present(page);
  expectDrawn("account-number", {"修改甲漆坊号", "请设定您的甲漆坊号", "甲漆坊号是账号的唯一凭证，只能修改一次!",
                                 "甲漆坊号需3-12位", "保存"});
}

TEST_F(DrawnScreens, TheBindingPage) {
  auto page = kit::make<VZActViewController>();
  page->initWithShowBackButton(true);
  page->setIsBinding(true);
  present(page);
  // Takes the focus from the phone field, so that the page is drawn without an active text field.
  page->phoneText()->resignFirstResponder();
  expectDrawn("binding",
              {"绑定手机号", "请输入手机号", "获取验证码", "请输入验证码", "收不到短信？试一试语音验证码", "验 证"});
}

TEST_F(DrawnScreens, TheMyAccountPage) {
  // Registered before the page is presented, as the page asks for it by itself. The missing mail
  // address in the session is what the expected "未绑定" stands for.
  service.onJson("mapi/check_account_info", R"({"code": 1, "is_password": true})");
  session().setUserName(std::string("lacquer_01"));
  session().setUser_moible_phone(std::string("13800000000"));
  session().setUserEmail(std::nullopt);
  auto page = kit::make<VZBindingCountVC>();
  page->initWithShowBackButton(true);
  present(page);
  // Without this wait the screen could be drawn before the page has sent its question.
  waitFor("/mapi/check_account_info");
  expectDrawn("my-account",
              {"我的账号", "甲ID", "lacquer_01", "手机号", "13800000000", "邮箱地址", "未绑定", "修改密码"});
}

TEST_F(DrawnScreens, TheSecurityPage) {
  auto page = kit::make<VZSafetyVerificationVC>();
  page->initWithShowBackButton(true);
  page->setSafetyType(0);
  page->setPhoneNumber("13800000000");
  present(page);
  expectDrawn("security", {"安全验证", "还没绑定手机号，马上验证绑定手机", "13800000000", "获取验证码", "请输入验证码",
                           "收不到短信？试一试语音验证码", "验 证"});
}

}  // namespace
