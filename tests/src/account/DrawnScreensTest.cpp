#include <gtest/gtest.h>

#include <cstdlib>

#include "AccountFixture.h"
#include "account/VZDynamicPasswordVC.h"
#include "account/VZImageAuthCodeView.h"
#include "account/VZLoginViewController.h"
#include "account/VZPhoneAndMailRegisterVC.h"
#include "account/VZRegistViewController.h"
#include "kit/graphics/Renderer.h"
#include "support/ScreenCheck.h"
#include "tencent/QQApiInterface.h"
#include "wechat/WXApi.h"

namespace {

// The account screens as a person sees them at 375 × 667: drawn whole by the renderer, with their
// texts shown and none cut off. LACQUER_SHOTS=<folder> keeps the pictures.
class DrawnScreens : public accounttest::AccountFixture {
 protected:
  void SetUp() override {
    QQApiInterface::setInstalledForTests(true);
    WXApi::setInstalledForTests(true);
    AccountFixture::SetUp();
  }
  void expectDrawn(const std::string& name, const std::vector<std::string>& texts) {
    settle();
    auto picture = kit::Renderer::renderScreen();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size().width, 375);
    EXPECT_EQ(picture->size().height, 667);
    EXPECT_TRUE(lqtest::showsReadably(*window, texts)) << name;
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
  dialog->showAuthFailTip();
  settle(3);
  expectDrawn("image-code", {"请输入验证码", "输入的验证码错误！", "取消", "确定"});
}

}  // namespace
