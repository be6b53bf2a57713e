// Setting the pay password: Save only for two six-digit entries, the mismatch, the first setting
// (session, keychain, the offer of a security question) and the reset after the question.
#include "PayPasswordFixture.h"
#include "kit/controls/Button.h"
#include "kit/stores/UserDefaults.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZWalletRoutes.h"
#include "wallet/password/VZCustomPayPasswordView.h"
#include "wallet/password/VZFindPayPasswordVC.h"
#include "wallet/password/VZSetPayPasswordVC.h"
#include "wallet/password/VZSetPayPasswordView.h"
#include "wallet/security/VZSecurityVC.h"

namespace wallettest {
namespace {

// The screen that presents the set page and opens the security page when asked.
class Host : public kit::ViewController, public VZSetPayPasswordVCDelegate {
 public:
  // Counts the call before presenting, so a test can tell "去设置" (1) from "稍后再说" (0). The host does
  // the presenting itself because the set page that asked is on its way out.
  bool clickGotoSetSecurityVC() override {
    ++asked;
    presentViewController(VZRoutes::navigationController(VZRoutes::setSecurityQuestion()), true);
    return true;
  }
  int asked = 0;
};

class PayPasswordSet : public WalletPageTest {
 protected:
  // The base fixture is set up first, then each endpoint gets a succeeding answer. A test that
  // needs a refusal registers its own answer for the same path before it saves.
  void SetUp() override {
    WalletPageTest::SetUp();
    service.onJson("api/finance/password/set", answer());
    service.onJson("api/finance/password/reset", answer());
    service.onJson("api/finance/issue/list", answer(json::array()));
  }
  // The first-setting page presented over a host, as the openers show it.
  void presentSetPage() {
    // The host has to be on screen before it can present, so it is shown first and the set page
    // goes over it.
    host = kit::make<Host>();
    host->init();
    show(host);
    // The host is passed in to receive the page's call for the security question. The page is kept
    // because first(), second() and save() all reach their controls through it and need it set
    // beforehand.
    page = std::dynamic_pointer_cast<VZSetPayPasswordVC>(VZRoutes::setPayPassword(host));
    host->presentViewController(VZRoutes::navigationController(page), false);
    settle();
  }
  std::shared_ptr<kit::TextField> first() { return page->setPayPasswordView()->payPasswordView()->contentTextField(); }
  std::shared_ptr<kit::TextField> second() {
    return page->setPayPasswordView()->againPasswordView()->contentTextField();
  }
  void enter(const std::string& a, const std::string& b) {
    retype(first(), a);
    retype(second(), b);
  }
  void save() { kit::input::tap(page->setPayPasswordView()->saveButton()); }

  std::shared_ptr<Host> host;
  std::shared_ptr<VZSetPayPasswordVC> page;
};

// All rows run on one page, so the button has to follow changes in both directions: it turns on at
// the third row, stays on at the fourth and goes off again at the fifth. "12345a" and "123 56"
// have six characters but not six digits. Equality is not part of this rule; differing entries are
// refused on saving.
TEST_F(PayPasswordSet, SaveNeedsTwoSixDigitEntries) {
  presentSetPage();
  EXPECT_EQ(page->title(), "设置支付密码");
  EXPECT_FALSE(page->setPayPasswordView()->saveButton()->isEnabled());
  struct Row {
    const char *a, *b;
    bool enabled;
  } rows[] = {
      {"12345", "12345", false},   {"123456", "12345", false},  {"123456", "123456", true},
      {"1234567", "123456", true},  // the seventh is cut
      {"12345a", "12345a", false}, {"123 56", "123 56", false}, {"123456", "", false},
  };
  for (const auto& row : rows) {
    enter(row.a, row.b);
    EXPECT_EQ(page->setPayPasswordView()->saveButton()->isEnabled(), row.enabled) << row.a << " / " << row.b;
  }
}

TEST_F(PayPasswordSet, DifferentEntriesSendNothing) {
  presentSetPage();
  enter("123456", "654321");
  save();
  // Waiting for the tip first proves that the tap was handled, so the zero below means the
  // mismatch was stopped before sending.
  EXPECT_TRUE(waitForTip("两次输入的密码不一致"));
  EXPECT_EQ(service.requestCount("api/finance/password/set"), 0u);
  EXPECT_EQ(first()->text(), "123456");
  EXPECT_EQ(second()->text(), "654321");
}

TEST_F(PayPasswordSet, AFirstSettingIsKeptInTheKeychainAndOffersTheSecurityQuestion) {
  presentSetPage();
  enter("246810", "246810");
  save();
  // A fatal check, because the next line takes element 0 of the recorded requests.
  ASSERT_TRUE(waitFor("api/finance/password/set", 1));
  EXPECT_EQ(requestsTo("api/finance/password/set")[0].field("password"), "246810");
  // The request reaching the service does not mean its answer was handled. The alert comes after
  // the answer, so the session is read once it is up.
  ASSERT_TRUE(lqtest::runUntil([] { return kit::Alert::top() != nullptr; }));
  EXPECT_TRUE(gdm().user_finance_password_status());
  EXPECT_EQ(gdm().user_finance_password(), "246810");
  // The password can be read back above, yet no copy may lie under this key in the user defaults.
  EXPECT_FALSE(kit::UserDefaults::standard().hasKey("user_finance_password"));

  auto alert = kit::Alert::top();
  EXPECT_EQ(alert->title(), "设置支付密码成功");
  EXPECT_EQ(alert->message(), "为了提升您的账户等级安全，请设置密保问题");
  ASSERT_EQ(alert->numberOfButtons(), 2);
  EXPECT_EQ(alert->buttonTitleAtIndex(1), "去设置");
  alert->clickButtonAtIndex(1);
  // The set page has to be gone and the security page up before the host's presented controller is
  // read.
  settle();
  EXPECT_EQ(host->asked, 1);
  auto presented = std::dynamic_pointer_cast<kit::NavigationController>(host->presentedViewController());
  ASSERT_TRUE(presented);
  auto security = std::dynamic_pointer_cast<VZSecurityVC>(presented->topViewController());
  ASSERT_TRUE(security) << "the set page is gone and the security page is up";
  EXPECT_EQ(security->securityType(), 1);
  EXPECT_TRUE(security->isPresent());
}

TEST_F(PayPasswordSet, LaterClosesAndKeepsTheStatus) {
  presentSetPage();
  enter("246810", "246810");
  save();
  ASSERT_TRUE(lqtest::runUntil([] { return kit::Alert::top() != nullptr; }));
  EXPECT_EQ(kit::Alert::top()->buttonTitleAtIndex(0), "稍后再说");
  kit::Alert::top()->clickButtonAtIndex(0);
  settle();
  EXPECT_FALSE(host->presentedViewController());
  EXPECT_EQ(host->asked, 0);
  // The status comes from the accepted setting, so declining the security question must not take
  // it back.
  EXPECT_TRUE(gdm().user_finance_password_status());
}

TEST_F(PayPasswordSet, AFailedSettingKeepsTheEntriesAndTheSession) {
  // Replaces the succeeding answer from SetUp; the refusal's message is what the tip must show.
  service.onJson("api/finance/password/set", refusal("91007", "您已设置过支付密码"));
  presentSetPage();
  enter("246810", "246810");
  save();
  EXPECT_TRUE(waitForTip("您已设置过支付密码"));
  EXPECT_FALSE(gdm().user_finance_password_status());
  EXPECT_FALSE(gdm().user_finance_password());
  EXPECT_EQ(first()->text(), "246810");
  EXPECT_FALSE(kit::Alert::top());
}

TEST_F(PayPasswordSet, AResetSendsTheAnswerAndReturnsToTheFindPage) {
  // Builds the stack find page, security page, set page by hand. With the security page in
  // between, a pop of one step would end there and not on the find page, so the last checks can
  // tell the two apart.
  auto find = kit::make<VZFindPayPasswordVC>();
  find->initWithShowBackButton(true);
  show(find);
  auto security = kit::make<VZSecurityVC>();
  security->initWithShowBackButton(true);
  security->setShowPsdView(true);
  service.onJson("api/finance/user/issue", answer({{"issue_content", "您的出生地是"}}));
  nav->pushViewController(security, false);
  page = kit::make<VZSetPayPasswordVC>();
  page->initWithShowBackButton(true);
  // With this type the save goes to the reset endpoint, and the answer given on the next line
  // travels along as "issue_password".
  page->setSetPayPasswordType(1);
  page->setIssue_content("杭州");
  nav->pushViewController(page, false);
  settle();

  enter("135790", "135790");
  save();
  ASSERT_TRUE(waitFor("api/finance/password/reset", 1));
  const auto sent = requestsTo("api/finance/password/reset")[0];
  EXPECT_EQ(sent.field("password"), "135790");
  EXPECT_EQ(sent.field("issue_password"), "杭州");
  EXPECT_TRUE(waitForTip("密码重置成功"));
  settle();
  EXPECT_EQ(nav->topViewController(), find) << "the security page goes with it";
  // Unlike a first setting, a reset leaves both the status and the password unset in the session.
  EXPECT_FALSE(gdm().user_finance_password_status());
  EXPECT_FALSE(gdm().user_finance_password());
}

}  // namespace
}  // namespace wallettest
