// The pay-password pages as a person sees them at 375 × 667, filled from the loopback service.
#include "PayPasswordFixture.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Renderer.h"
#include "support/ScreenCheck.h"
#include "ui/pay/VZBalancePayPasswordView.h"
#include "wallet/password/VZChangePayPasswordVC.h"
#include "wallet/password/VZFindPayPasswordByCodeVC.h"
#include "wallet/password/VZFindPayPasswordVC.h"
#include "wallet/password/VZFindPayPasswordView.h"
#include "wallet/password/VZPayManageVC.h"
#include "wallet/password/VZSetPayPasswordVC.h"
#include "wallet/security/VZSecurityVC.h"
#include "wallet/security/VZSetSecurityView.h"
#include "wallet/security/VZVerifySecurityView.h"

namespace wallettest {
namespace {

// Opens each pay-password page, lets it fill from scripted answers, writes a picture of it and
// checks that the expected texts can be read. A test runs in rounds of open, drawn and close,
// waiting in between for whatever a page loads, since a check made too early would look at a page
// without its question or hint. The set-up scripts the answers these pages read.
class PayPasswordDrawn : public WalletPageTest {
 protected:
  void SetUp() override {
    WalletPageTest::SetUp();
    // The pages show this number masked, as 138****5678.
    gdm().setUser_moible_phone("13812345678");
    service.onJson("api/finance/issue/list",
                   answer(json::array({{{"issue_no", 1}, {"issue_content", "您母亲的姓名是"}}})));
    service.onJson("api/finance/user/issue", answer({{"issue_content", "您的出生地是"}}));
    service.onJson("mapi/app_config", answer({{"imagecode", {{"is_image_code", "0"}}}}));
    service.onJson("api/finance/password/vcode", answer());
  }
  template <class Page>
  std::shared_ptr<Page> open(const std::function<void(Page&)>& setUp = nullptr) {
    auto page = kit::make<Page>();
    page->initWithShowBackButton(true);
    // Runs between initialising and showing, so the page already has its mode when its view comes
    // up.
    if (setUp) setUp(*page);
    show(page);
    settle();
    return page;
  }
  ::testing::AssertionResult drawn(const std::string& name, const std::vector<std::string>& expected) {
    // Order matters: animations end first, then the layout is brought up to date, and only then is
    // the window drawn and checked.
    lqtest::clock().advance(1);
    // Takes whichever window is key at the moment, so what is checked is what the user would be
    // facing.
    auto shown = kit::Window::keyWindow();
    shown->layoutIfNeeded();
    kit::Renderer::writePNG(*shown, 2, "/tmp/lacquer-wallet-" + name + ".png");
    return lqtest::showsReadably(*shown, expected);
  }
  void close() { window->setHidden(true); }
};

TEST_F(PayPasswordDrawn, TheSetPageAndPayManagement) {
  open<VZSetPayPasswordVC>();
  EXPECT_TRUE(drawn(
      "set", {"设置支付密码", "为了您的账户安全，请设置支付密码！", "请输入6位数字的支付密码", "请再次输入", "保存"}));
  close();
  open<VZPayManageVC>();
  EXPECT_TRUE(drawn("manage", {"支付管理", "修改支付密码", "忘记支付密码", "设置密保问题"}));
  close();
  open<VZFindPayPasswordVC>();
  EXPECT_TRUE(drawn("find", {"找回支付密码", "短信验证"}));
  close();
}

TEST_F(PayPasswordDrawn, TheRecoveryByCodeAndTheChange) {
  auto byCode = open<VZFindPayPasswordByCodeVC>();
  byCode->findPayPasswordView()->voiceAction();
  // The hint about the call is created only after the voice code's answer, so its label is null
  // until then.
  ASSERT_TRUE(lqtest::runUntil([&] { return byCode->findPayPasswordView()->voiceTipsLabel() != nullptr; }));
  EXPECT_TRUE(drawn("bycode", {"找回支付密码", "138****5678", "获取验证码", "请输入验证码", "请输入新密码（6位数）",
                               "收不到短信？试一试语音验证码", "稍后客服将电话通知验证码，请注意接听！", "确 定"}));
  close();
  open<VZChangePayPasswordVC>();
  EXPECT_TRUE(
      drawn("change", {"修改支付密码", "找回密码", "138****5678", "请输入原密码", "请输入新密码（6位数）", "确 定"}));
  close();
}

TEST_F(PayPasswordDrawn, TheSecurityPageInBothModesAndItsSheet) {
  // Type 1 is the mode for choosing a question. The verifying page further down leaves the type
  // alone and gets the other mode.
  auto set = open<VZSecurityVC>([](VZSecurityVC& p) {
    p.setSecurityType(1);
    p.setShowPsdView(true);
  });
  // The picker opened below needs the questions, so the list has to be in first.
  ASSERT_TRUE(lqtest::runUntil([&] { return !set->issueArray().empty(); }));
  EXPECT_TRUE(drawn("security-set", {"设置密保", "请选择密保问题", "请输入密保答案（10个字以内）", "保存",
                                     "密保问题仅在忘记密码时验证。"}));
  kit::input::tap(set->setSecurityView()->issueButton());
  EXPECT_TRUE(drawn("security-picker", {"取消", "确定"}));
  close();

  auto verify = open<VZSecurityVC>([](VZSecurityVC& p) { p.setShowPsdView(true); });
  ASSERT_TRUE(lqtest::runUntil([&] { return !verify->verifySecurityView()->securityIssueLabel()->text().empty(); }));
  // The service sends the question without a question mark; the page adds it.
  EXPECT_TRUE(drawn("security-verify", {"验证密保", "您的出生地是?", "请输入密保答案（10个字以内）", "验证"}));
  close();

  auto sheet = kit::make<VZBalancePayPasswordView>();
  auto host = open<VZSetPayPasswordVC>();
  // The host page is open by now, and its window gives the sheet its size.
  sheet->initWithFrame(window->bounds(), std::nullopt, std::nullopt);
  sheet->showBalancePayPasswordView();
  // Two of the six digits, so the sheet is drawn partly filled and has no complete password to act
  // on.
  ASSERT_TRUE(sheet->inputTextField()->insertText("12"));
  EXPECT_TRUE(drawn("security-sheet", {"请输入支付密码", "取消"}));
  sheet->cancleAction();
  close();
}

}  // namespace
}  // namespace wallettest
