// Recovering and changing the pay password: the image code before a code, the SMS countdown and
// the voice code, the masked number, the reset and change forms, leaving by a swipe; the pay
// management and find pages.
#include "PayPasswordFixture.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/lists/TableView.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "support/TestWindow.h"
#include "ui/popups/VZImageAuthCodeView.h"
#include "wallet/VZWalletForms.h"
#include "wallet/password/VZChangePayPasswordVC.h"
#include "wallet/password/VZCustomPayPasswordView.h"
#include "wallet/password/VZFindPayPasswordByCodeVC.h"
#include "wallet/password/VZFindPayPasswordVC.h"
#include "wallet/password/VZFindPayPasswordView.h"
#include "wallet/password/VZPayManageCell.h"
#include "wallet/password/VZPayManageVC.h"
#include "wallet/password/VZThreeTextFieldAndVerButtonView.h"
#include "wallet/security/VZSecurityVC.h"

namespace wallettest {
namespace {

// Tests the two pages that ask for a code, one to reset and one to change the pay password, and
// the two table pages that lead to them. The code pages share a base class and a form view, so the
// helpers read the code button and its three rows the same way for both. Answers arrive through
// the run loop, while the countdown, tips and transitions follow the test clock, which lets a test
// step through 120 seconds at once. The question flag on the shared data model decides which rows
// the table pages offer.
class Recovery : public WalletPageTest {
 protected:
  void SetUp() override {
    WalletPageTest::SetUp();
    gdm().setUser_moible_phone("13812345678");
    // Without the image code by default, a tap on the code button sends its request straight away;
    // the image code test turns it on.
    imageCodeNeeded(false);
    service.onJson("api/finance/password/vcode", answer());
    service.onJson("api/finance/password/reset", answer());
    service.onJson("api/finance/password/edit", answer());
    service.onJson("api/finance/issue/list", answer(json::array()));
  }
  void imageCodeNeeded(bool needed) {
    service.onJson("mapi/app_config", answer({{"imagecode", {{"is_image_code", needed ? "1" : "0"}}}}));
  }
  // The page pushed over the find page, as the app reaches it.
  template <class Page>
  std::shared_ptr<Page> open() {
    // The find page goes underneath because a finished reset or change returns to it, and the
    // tests compare the top screen with this very object.
    find = kit::make<VZFindPayPasswordVC>();
    find->initWithShowBackButton(true);
    show(find);
    auto page = kit::make<Page>();
    page->initWithShowBackButton(true);
    nav->pushViewController(page, false);
    settle();
    return page;
  }
  static VZThreeTextFieldAndVerButtonView& three(VZPayPasswordCodeVC& page) {
    return *page.findPayPasswordView()->threeView();
  }
  static std::string codeButton(VZPayPasswordCodeVC& page) {
    // A button without a title reads as an empty text, so a missing title fails a comparison
    // instead of crashing.
    return three(page).verificationCodeButton()->titleForState(kit::ControlStateNormal).value_or("");
  }
  static bool codeButtonTappable(VZPayPasswordCodeVC& page) {
    // The countdown blocks the button through its interaction flag, so that is what is read here
    // and not isEnabled().
    return three(page).verificationCodeButton()->isUserInteractionEnabled();
  }
  std::shared_ptr<VZFindPayPasswordVC> find;
};

TEST(PayPasswordMask, ShowsTheFirstThreeAndTheLastFourDigits) {
  // The first three digits stay, the next four at most become stars, and anything after them is
  // shown. With 11 digits that leaves the last four; 1234567 has none left after its four stars,
  // 12345 has only two to hide, and 123 has nothing.
  const std::pair<const char*, const char*> rows[] = {
      {"13812345678", "138****5678"}, {"1234567", "123****"}, {"12345", "123**"}, {"123", "123"}, {"", ""},
  };
  for (const auto& [phone, shown] : rows) EXPECT_EQ(vzwallet::maskedPhone(phone), shown) << phone;
}

TEST(PayPasswordForm, TheFourthRowKeepsItsKeyboardAndTapsWithoutADelegateDoNothing) {
  auto window = lqtest::keyWindow();
  auto form = kit::make<VZFindPayPasswordView>();
  form->initWithFrame({0, 85, 375, 582});
  window->addSubview(form);
  const double okBefore = form->okButton()->frame().minY();
  form->addFourthTextFieldView();
  // The fourth row pushes the confirm button down by its own height of 44.
  EXPECT_DOUBLE_EQ(form->okButton()->frame().minY(), okBefore + 44);
  // Makes the button take taps, so the next line really reaches the handler with no delegate set.
  form->threeView()->setGetVerificationCodeButtonEnable();
  kit::input::tap(form->threeView()->verificationCodeButton());
  kit::input::tap(form->voiceVodeLabel());
  form->okAction();  // nothing to tell, nothing happens

  auto fourth = form->fourthView()->contentTextField();
  fourth->becomeFirstResponder();
  // returnKeyBoard() leaves the focus of the fourth field alone but takes it from the code field,
  // as the second half shows.
  form->returnKeyBoard();
  EXPECT_TRUE(fourth->isFirstResponder());
  auto code = form->threeView()->verCodeView()->contentTextField();
  code->becomeFirstResponder();
  form->returnKeyBoard();
  EXPECT_FALSE(code->isFirstResponder());
  window->setHidden(true);
}

TEST_F(Recovery, TheImageCodeComesFirstWhenTheServiceAsksForIt) {
  imageCodeNeeded(true);
  // Three outcomes in turn: a wrong image code, some other failure, and a success. The first has a
  // code of its own, which the page uses to keep the dialog open.
  service.onSequence("api/finance/password/vcode",
                     {{200, refusal("400001", "图片验证码错误")}, {200, refusal("500", "忙")}, {200, answer()}});
  auto page = open<VZFindPayPasswordByCodeVC>();
  auto phone = three(*page).phoneView()->contentTextField();
  EXPECT_EQ(phone->text(), "138****5678");
  EXPECT_FALSE(phone->isEnabled());

  kit::input::tap(three(*page).verificationCodeButton());
  ASSERT_TRUE(lqtest::runUntil([&] { return page->imageAuthCodeView() != nullptr; }));
  auto dialog = page->imageAuthCodeView();
  // The tap on the code button may only open the dialog; asking for a code has to wait for the
  // typed image code.
  EXPECT_EQ(service.requestCount("api/finance/password/vcode"), 0u);
  typeInto(dialog->inPutTextField(), "ab12");
  kit::input::tap(dialog->okButton());
  ASSERT_TRUE(waitFor("api/finance/password/vcode", 1));
  const auto first = requestsTo("api/finance/password/vcode")[0];
  EXPECT_EQ(first.field("media_type"), "1");
  EXPECT_EQ(first.field("image_vcode"), "ab12");
  // The label for a wrong code is the sign that the refusal has been handled.
  ASSERT_TRUE(lqtest::runUntil([&] { return !dialog->tipOfFailLabel()->isHidden(); }));
  EXPECT_TRUE(dialog->window()) << "a wrong image code keeps the dialog";
  EXPECT_TRUE(dialog->okButton()->isEnabled());
  // A refused request must not start the countdown.
  EXPECT_EQ(codeButton(*page), "获取验证码");

  // Sends the text still in the field again; this time the second scripted answer comes back.
  kit::input::tap(dialog->okButton());
  EXPECT_TRUE(waitForTip("忙"));
  settle();
  EXPECT_FALSE(dialog->window()) << "another failure closes it";
  lqtest::clock().advance(3);  // the tip goes

  kit::input::tap(three(*page).verificationCodeButton());
  // The page still holds the closed dialog, so waiting for a pointer that is not null would pass
  // at once; it has to be a different dialog.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->imageAuthCodeView() != dialog; }));
  typeInto(page->imageAuthCodeView()->inPutTextField(), "CD34");
  kit::input::tap(page->imageAuthCodeView()->okButton());
  EXPECT_TRUE(waitForTip("动态密码已发送"));
  settle();
  EXPECT_FALSE(page->imageAuthCodeView()->window());
  EXPECT_EQ(codeButton(*page), "120秒") << "the countdown shows 120 at once";
}

TEST_F(Recovery, AnSmsCodeCountsDownAndFreesTheButtonOnThe121stTick) {
  auto page = open<VZFindPayPasswordByCodeVC>();
  kit::input::tap(three(*page).verificationCodeButton());
  ASSERT_TRUE(waitFor("api/finance/password/vcode", 1));
  const auto sent = requestsTo("api/finance/password/vcode")[0];
  EXPECT_EQ(sent.field("media_type"), "1");
  // The field is left out altogether, not sent empty, when the service wants no image code.
  EXPECT_FALSE(sent.hasField("image_vcode"));
  ASSERT_TRUE(lqtest::runUntil([&] { return codeButton(*page) == "120秒"; }));
  EXPECT_FALSE(codeButtonTappable(*page));
  // The first tick shows 120 at once, so 119 seconds later it reads 1, and one second more brings
  // the 121st tick, which restores the title and frees the button.
  lqtest::clock().advance(119);
  EXPECT_EQ(codeButton(*page), "1秒");
  EXPECT_FALSE(codeButtonTappable(*page));
  lqtest::clock().advance(1);
  EXPECT_EQ(codeButton(*page), "获取验证码");
  EXPECT_TRUE(codeButtonTappable(*page));
  lqtest::clock().advance(5);
  EXPECT_EQ(codeButton(*page), "获取验证码") << "the countdown rests";

  // A second round shows that the countdown starts from 120 again after it has run out.
  kit::input::tap(three(*page).verificationCodeButton());
  ASSERT_TRUE(waitFor("api/finance/password/vcode", 2));
  ASSERT_TRUE(lqtest::runUntil([&] { return codeButton(*page) == "120秒"; })) << "a new countdown";
}

TEST_F(Recovery, AVoiceCodeStartsNoCountdownAndItsLinkTakesNoMoreTaps) {
  auto page = open<VZFindPayPasswordByCodeVC>();
  auto link = page->findPayPasswordView()->voiceVodeLabel();
  EXPECT_EQ(link->text(), "收不到短信？试一试语音验证码");
  kit::input::tap(link);
  ASSERT_TRUE(waitFor("api/finance/password/vcode", 1));
  EXPECT_EQ(requestsTo("api/finance/password/vcode")[0].field("media_type"), "2");
  ASSERT_TRUE(lqtest::runUntil([&] { return page->findPayPasswordView()->voiceTipsLabel() != nullptr; }));
  EXPECT_EQ(page->findPayPasswordView()->voiceTipsLabel()->text(), "稍后客服将电话通知验证码，请注意接听！");
  // The hint is inserted above the confirm button, which has to move below it and not be covered.
  EXPECT_GT(page->findPayPasswordView()->okButton()->frame().minY(),
            page->findPayPasswordView()->voiceTipsLabel()->frame().maxY());
  // Two seconds would be enough for a running countdown to change the title.
  lqtest::clock().advance(2);
  EXPECT_EQ(codeButton(*page), "获取验证码");
  EXPECT_TRUE(codeButtonTappable(*page));
  kit::input::tap(link);
  // Time for a second request to show up; the count below must stay at one.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(service.requestCount("api/finance/password/vcode"), 1u);
}

TEST_F(Recovery, TheResetByCodeNeedsASixDigitPasswordAndReturnsToTheFindPage) {
  auto page = open<VZFindPayPasswordByCodeVC>();
  auto ok = page->findPayPasswordView()->okButton();
  auto code = three(*page).verCodeView()->contentTextField();
  auto password = three(*page).thirdView()->contentTextField();
  EXPECT_TRUE(password->isSecureTextEntry());
  // Both fields are needed, and the password must have all six digits: five leave the button off.
  // The good pair comes last, so the form is ready to be sent when the loop ends.
  const std::tuple<const char*, const char*, bool> rows[] = {
      {"4321", "", false},
      {"", "123456", false},
      {"4321", "12345", false},
      {"4321", "123456", true},
  };
  for (const auto& [c, p, enabled] : rows) {
    // retype() deletes before it types, so the length check also runs as a field shrinks from the
    // row before.
    retype(code, c);
    retype(password, p);
    EXPECT_EQ(ok->isEnabled(), enabled) << c << " / " << p;
  }
  kit::input::tap(ok);
  ASSERT_TRUE(waitFor("api/finance/password/reset", 1));
  const auto sent = requestsTo("api/finance/password/reset")[0];
  EXPECT_EQ(sent.field("password"), "123456");
  EXPECT_EQ(sent.field("vcode"), "4321");
  EXPECT_TRUE(waitForTip("密码找回成功"));
  settle();
  EXPECT_EQ(nav->topViewController(), find);
  // Leaving after a success has to stop the timer too, not only leaving by a swipe.
  EXPECT_FALSE(page->timer()->isValid());
}

TEST_F(Recovery, TheChangeSendsTheThreeFieldsAndFindsThePasswordFromItsBar) {
  auto page = open<VZChangePayPasswordVC>();
  EXPECT_EQ(page->title(), "修改支付密码");
  auto& form = *page->findPayPasswordView();
  ASSERT_TRUE(form.fourthView());
  // On this page the third row holds the old password and the added fourth row the new one, unlike
  // the reset page, where the third row holds the new one.
  EXPECT_EQ(form.threeView()->thirdView()->contentTextField()->placeholder(), "请输入原密码");
  // The voice link has to move below the added row as well.
  EXPECT_GT(form.voiceVodeLabel()->frame().minY(), form.fourthView()->frame().maxY());
  retype(form.threeView()->verCodeView()->contentTextField(), "8888");
  retype(form.threeView()->thirdView()->contentTextField(), "111111");
  // Only the new password is short here, so the disabled button is owed to the fourth field.
  retype(form.fourthView()->contentTextField(), "22222");
  EXPECT_FALSE(form.okButton()->isEnabled()) << "the new password has five digits";
  retype(form.fourthView()->contentTextField(), "222222");
  EXPECT_TRUE(form.okButton()->isEnabled());
  kit::input::tap(form.okButton());
  ASSERT_TRUE(waitFor("api/finance/password/edit", 1));
  const auto sent = requestsTo("api/finance/password/edit")[0];
  EXPECT_EQ(sent.field("old_password"), "111111");
  EXPECT_EQ(sent.field("new_password"), "222222");
  EXPECT_EQ(sent.field("vcode"), "8888");
  EXPECT_TRUE(waitForTip("修改支付密码成功"));
  settle();
  EXPECT_EQ(nav->topViewController(), find);

  // A fresh pair of pages, because the first change page has been popped.
  auto again = open<VZChangePayPasswordVC>();
  auto item = again->navigationItem()->rightBarButtonItem();
  ASSERT_TRUE(item);
  // The bar item wraps a view of its own, and the tap has to land on that view.
  kit::input::tap(item->customView());
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<VZFindPayPasswordVC>(nav->topViewController()));
}

TEST_F(Recovery, NoTickAfterLeavingByASwipe) {
  auto page = open<VZChangePayPasswordVC>();
  kit::input::tap(three(*page).verificationCodeButton());
  // The timer must be running before the pop, or its being stopped afterwards would show nothing.
  ASSERT_TRUE(lqtest::runUntil([&] { return codeButton(*page) == "120秒"; }));
  nav->popViewControllerAnimated(false);  // what the edge swipe does
  settle();
  EXPECT_FALSE(page->timer()->isValid());
  // The title is frozen at whatever it showed on leaving; ten more seconds must not change it.
  const std::string shown = codeButton(*page);
  lqtest::clock().advance(10);
  EXPECT_EQ(codeButton(*page), shown);
}

TEST_F(Recovery, PayManagementShowsTheSecurityRowUntilAQuestionIsSet) {
  auto page = kit::make<VZPayManageVC>();
  page->initWithShowBackButton(true);
  show(page);
  settle();
  auto table = page->payManageTableView();
  auto title = [&](int64_t section, int64_t row) {
    auto cell = std::dynamic_pointer_cast<VZPayManageCell>(table->cellForRowAtIndexPath({section, row}));
    // A missing cell, or one of another class, gives a text that matches no title, so the check
    // fails cleanly.
    return cell ? cell->titleLabel()->text() : std::string("(none)");
  };
  ASSERT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(title(0, 0), "修改支付密码");
  EXPECT_EQ(title(0, 1), "忘记支付密码");
  EXPECT_EQ(title(1, 0), "设置密保问题");

  kit::input::tap(table->cellForRowAtIndexPath({1, 0}));
  settle();
  auto security = std::dynamic_pointer_cast<VZSecurityVC>(nav->topViewController());
  ASSERT_TRUE(security);
  // Type 1 sets a question; the find page opens the same class with type 0 to verify one.
  EXPECT_EQ(security->securityType(), 1);
  EXPECT_TRUE(security->showPsdView());
  // Stands for a question saved on the security page. The table must notice it when the page
  // appears again, and its second section goes.
  gdm().setUser_finance_issue_status(true);  // the question was saved
  nav->popViewControllerAnimated(false);
  settle();
  EXPECT_EQ(table->numberOfSections(), 1);

  kit::input::tap(table->cellForRowAtIndexPath({0, 0}));
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<VZChangePayPasswordVC>(nav->topViewController()));
  nav->popViewControllerAnimated(false);
  kit::input::tap(table->cellForRowAtIndexPath({0, 1}));
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<VZFindPayPasswordVC>(nav->topViewController()));
}

TEST_F(Recovery, TheFindPageOffersTheQuestionOnlyWhenOneIsSet) {
  find = kit::make<VZFindPayPasswordVC>();
  find->initWithShowBackButton(true);
  show(find);
  settle();
  auto table = find->findPasswordTypeTableview();
  EXPECT_EQ(table->numberOfRowsInSection(0), 1);
  kit::input::tap(table->cellForRowAtIndexPath({0, 0}));
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<VZFindPayPasswordByCodeVC>(nav->topViewController()));
  nav->popViewControllerAnimated(false);
  settle();

  // The route is checked again at the tap.
  find->didSelectRowAtIndexPath(*table, {0, 1});
  EXPECT_TRUE(waitForTip("您还未设置密保问题，请先设置密保问题"));
  lqtest::clock().advance(3);  // the tip goes
  gdm().setUser_finance_issue_status(true);
  // Scripted before the tap, since the security page opened below shows this question.
  service.onJson("api/finance/user/issue", answer({{"issue_content", "您的出生地是"}}));
  // The flag changed while the page was in view, so the table has to be told to count its rows
  // again.
  table->reloadData();
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  kit::input::tap(table->cellForRowAtIndexPath({0, 1}));
  settle();
  auto security = std::dynamic_pointer_cast<VZSecurityVC>(nav->topViewController());
  ASSERT_TRUE(security);
  EXPECT_EQ(security->securityType(), 0);
}

}  // namespace
}  // namespace wallettest
