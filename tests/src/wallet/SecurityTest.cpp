// The security-question page: the question list and the picker, the answer's length, saving
// under the sheet's or the session's pay password, and the verification's answers.
#include <cmath>

#include "PayPasswordFixture.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/PickerView.h"
#include "ui/VZRoutes.h"
#include "ui/pay/VZBalancePayPasswordView.h"
#include "ui/routes/VZWalletRoutes.h"
#include "wallet/password/VZSetPayPasswordVC.h"
#include "wallet/security/VZSecurityIssueItem.h"
#include "wallet/security/VZSecurityVC.h"
#include "wallet/security/VZSelectIssueView.h"
#include "wallet/security/VZSetSecurityView.h"
#include "wallet/security/VZVerifySecurityView.h"

namespace wallettest {
namespace {

// Exercises the security-question page in its two modes: type 1 sets a question, type 0 verifies
// the answer to one. SetUp() registers answers for the question list, the user's own question and
// saving, and open() pushes the page over a new root. Setting goes from picker to answer to save,
// then through the pay-password sheet or the session's password, and ends with the page popped or
// dismissed. Verifying shows a tip and the remaining chances, or moves on to the page for a new
// pay password. The question numbers differ from their rows, so mixing the two up is noticed.
const json kQuestions = json::array({{{"issue_no", 4}, {"issue_content", "您最喜欢的颜色是"}},
                                     {{"issue_no", 6}, {"issue_content", "您的第一只宠物叫什么"}}});

class Security : public WalletPageTest {
 protected:
  void SetUp() override {
    WalletPageTest::SetUp();
    service.onJson("api/finance/issue/list", answer(kQuestions));
    service.onJson("api/finance/user/issue", answer({{"issue_content", "您的出生地是"}}));
    service.onJson("api/finance/password/issue/set", answer());
  }
  // The page pushed over a root, as pay management and the find page open it.
  void open(int64_t type, bool showPsdView) {
    // A new root on each call lets one test open the page several times, as the loop over both
    // types does.
    root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = kit::make<VZSecurityVC>();
    page->initWithShowBackButton(true);
    // Type and sheet flag are set before the push, since the type decides which of the two views
    // the page has.
    page->setSecurityType(type);
    page->setShowPsdView(showPsdView);
    nav->pushViewController(page, false);
    settle();
  }
  bool listArrived() {
    // Returns false if the list does not come in time, so callers assert on it before they pick a
    // question.
    return lqtest::runUntil([&] { return !page->issueArray().empty(); });
  }
  std::shared_ptr<kit::TextField> answerField() {
    // Just one of the two views exists: the setting view in type 1, otherwise the verifying view.
    // The page must have been opened before this is called.
    return page->setSecurityView() ? page->setSecurityView()->answerTextField()
                                   : page->verifySecurityView()->answerTextField();
  }
  // Picks the question of the row on the picker and confirms it.
  void choose(long row) {
    kit::input::tap(page->setSecurityView()->issueButton());
    // This ends the helper only; the calling test goes on with its next line.
    ASSERT_TRUE(page->selectIssueView());
    // Row 0 is confirmed without touching the wheel, so choose(0) also covers pressing OK straight
    // away.
    if (row > 0) page->selectIssueView()->selectPickerView()->chooseRow(row, 0);
    kit::input::tap(page->selectIssueView()->okButton());
    settle();
  }
  double arrowTurn() {
    const auto t = page->setSecurityView()->rightArrowImageView()->transform();
    // For a rotation a is the cosine and b the sine of the angle: a quarter turn has a = 0 and b =
    // 1, giving pi/2, and an unturned arrow has a = 1 and b = 0, giving 0.
    return std::atan2(t.b, t.a);
  }

  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<VZSecurityVC> page;
};

// Records what a picker reports when it stands on its own: the confirmed rows in order, and how
// often it announced that it closed.
class PickerOwner : public VZSelectIssueViewDelegate {
 public:
  void clickOkActionWith(int64_t row) override { chosen.push_back(row); }
  void clickBack() override { ++backs; }
  std::vector<int64_t> chosen;
  int backs = 0;
};

TEST_F(Security, TheListIsAskedOnceAndAgainOnlyWhenThePickerFindsItEmpty) {
  // Held before the page opens, so the first request stays unanswered and the tap below meets an
  // empty list.
  service.hold("api/finance/issue/list");
  open(1, true);
  EXPECT_EQ(page->title(), "设置密保");
  ASSERT_TRUE(service.waitForHeld("api/finance/issue/list", 1));
  kit::input::tap(page->setSecurityView()->issueButton());
  ASSERT_TRUE(service.waitForHeld("api/finance/issue/list", 2)) << "tapped before the list arrived";
  EXPECT_FALSE(page->selectIssueView());
  service.unhold("api/finance/issue/list");
  // Both held requests are answered with the same two questions, which makes four entries.
  service.releaseAll("api/finance/issue/list");
  ASSERT_TRUE(lqtest::runUntil([&] { return page->issueArray().size() == 4; })) << "both answers are appended";

  kit::input::tap(page->setSecurityView()->issueButton());
  // The list is filled now, so this tap opens the picker and the count stays at two.
  EXPECT_EQ(service.requestCount("api/finance/issue/list"), 2u);
  ASSERT_TRUE(page->selectIssueView());
  // The service sends its questions without a question mark; the picker adds it, and so does the
  // button's title after a choice.
  EXPECT_EQ(page->selectIssueView()->titleForRow(*page->selectIssueView()->selectPickerView(), 1, 0),
            "您的第一只宠物叫什么?");
  settle();
  EXPECT_NEAR(arrowTurn(), M_PI / 2, 1e-9) << "the arrow points down while the picker is up";
}

TEST_F(Security, OkWithoutTurningPicksTheFirstAndEveryCloseTellsOnce) {
  open(1, true);
  ASSERT_TRUE(listArrived());
  choose(0);
  // Row 0 holds question number 4, so the page keeps the chosen item and not merely its row.
  EXPECT_EQ(page->selectIssueItem()->issue_no, 4);
  EXPECT_EQ(page->setSecurityView()->issueButton()->titleForState(kit::ControlStateNormal), "您最喜欢的颜色是?");
  EXPECT_NEAR(arrowTurn(), 0, 1e-9);
  choose(1);
  EXPECT_EQ(page->selectIssueItem()->issue_no, 6);
  EXPECT_EQ(page->setSecurityView()->issueButton()->titleForState(kit::ControlStateNormal), "您的第一只宠物叫什么?");

  // The picker on its own: OK, cancel and a tap outside each close it with one clickBack.
  auto owner = std::make_shared<PickerOwner>();
  for (const char* way : {"ok", "cancel", "outside"}) {
    auto picker = kit::make<VZSelectIssueView>();
    picker->initWithFrame(window->bounds(), page->issueArray());
    picker->setDelegate(owner);
    picker->show();
    settle();
    const std::string w = way;
    if (w == "ok") {
      kit::input::tap(picker->okButton());
      // There is no settle() between the two taps, so the second arrives while the picker is still
      // closing and must not report again.
      kit::input::tap(picker->okButton());  // a second tap while it slides out
    } else if (w == "cancel") {
      kit::input::tap(picker->cancleButton());
    } else {
      // A point high up in the window, off the picker's sheet.
      kit::input::tap(kit::Point{100, 100}, window);
    }
    settle();
    EXPECT_FALSE(picker->superview()) << way;
  }
  // One for each way of closing. Had the second OK tap counted, this would be 4 and the list below
  // would hold two zeros.
  EXPECT_EQ(owner->backs, 3);
  EXPECT_EQ(owner->chosen, std::vector<int64_t>{0});
}

// The field takes no more than the ten characters its hint names, typed or pasted.
TEST_F(Security, AnswersOfOneToTenCharactersEnableTheButton) {
  for (int64_t type : {1, 0}) {
    open(type, true);
    auto button = type == 1 ? page->setSecurityView()->saveButton() : page->verifySecurityView()->verifyButton();
    EXPECT_FALSE(button->isEnabled());
    struct Row {
      const char* typed;
      bool enabled;
      const char* kept;
    };
    // The limit counts characters, not bytes: ten Chinese characters take 30 bytes in UTF-8 and
    // are kept whole. Eleven of them, or twelve letters, are cut to the first ten, and the button
    // stays enabled.
    const Row rows[] = {
        {"猫", true, "猫"},
        {"一二三四五六七八九十", true, "一二三四五六七八九十"},
        {"一二三四五六七八九十一", true, "一二三四五六七八九十"},
        {"", false, ""},
        {"abcdefghij", true, "abcdefghij"},
        {"abcdefghijkl", true, "abcdefghij"},
    };
    for (const auto& row : rows) {
      // Typing meets the limit at a single character, while a paste brings the whole text at once
      // and has to be cut; both must end with the same text.
      for (bool oneByOne : {true, false}) {
        // Empties the field first, so that text left from the previous round does not use up part
        // of the ten characters.
        retype(answerField(), "");
        if (oneByOne) {
          // For the empty row this types nothing, and the paste below is skipped, so the field is
          // checked just as it was cleared.
          kit::input::type(row.typed);
        } else if (*row.typed) {
          kit::input::paste(row.typed);
        }
        EXPECT_EQ(answerField()->text(), row.kept) << "type " << type << ": " << row.typed;
        EXPECT_EQ(button->isEnabled(), row.enabled) << "type " << type << ": " << row.typed;
      }
    }
    window->setHidden(true);
  }
}

TEST_F(Security, SavingWithTheSheetClearsAWrongPasswordAndLeavesOnSuccess) {
  // The first save is refused and the second accepted, which lets one sheet go through both
  // outcomes.
  service.onSequence("api/finance/password/issue/set", {{200, refusal("91000", "支付密码错误")}, {200, answer()}});
  open(1, true);
  ASSERT_TRUE(listArrived());
  // With no answer typed the button is disabled, so this tap must do nothing; the request count of
  // 0 further down confirms it.
  kit::input::tap(page->setSecurityView()->saveButton());
  retype(answerField(), "小白");
  // An answer without a chosen question gets a tip, and no password is asked for yet.
  kit::input::tap(page->setSecurityView()->saveButton());
  EXPECT_TRUE(waitForTip("请先选择密保问题"));
  lqtest::clock().advance(3);  // the tip goes
  choose(1);
  kit::input::tap(page->setSecurityView()->saveButton());
  auto sheet = page->balancePayPasswordView();
  ASSERT_TRUE(sheet);
  // The sheet is the one used for paying from the balance; here nothing is paid, so its balance
  // line stays empty.
  EXPECT_TRUE(sheet->balanceLabel()->text().empty());
  EXPECT_EQ(service.requestCount("api/finance/password/issue/set"), 0u);

  // The sixth digit sends the request by itself; there is no button to press.
  ASSERT_TRUE(sheet->inputTextField()->insertText("000000"));
  ASSERT_TRUE(waitFor("api/finance/password/issue/set", 1));
  EXPECT_TRUE(waitForTip("支付密码错误"));
  // The refused digits must be gone, or the six digits of the next try would not start from an
  // empty field.
  EXPECT_EQ(sheet->enteredDigits(), 0);
  EXPECT_TRUE(sheet->window()) << "the sheet stays for a new try";
  EXPECT_FALSE(gdm().user_finance_issue_status());

  ASSERT_TRUE(sheet->inputTextField()->insertText("123456"));
  ASSERT_TRUE(waitFor("api/finance/password/issue/set", 2));
  // Index 1 is the second request, the one that was accepted; index 0 carried the wrong password.
  const auto sent = requestsTo("api/finance/password/issue/set")[1];
  EXPECT_EQ(sent.field("password"), "123456");
  // The number of the question in row 1 is sent, not the row.
  EXPECT_EQ(sent.field("issue_no"), "6");
  EXPECT_EQ(sent.field("issue_password"), "小白");
  EXPECT_TRUE(waitForTip("密保设置成功"));
  settle();
  EXPECT_TRUE(gdm().user_finance_issue_status());
  EXPECT_FALSE(sheet->window());
  EXPECT_EQ(nav->topViewController(), root) << "a pushed page pops";
}

TEST_F(Security, RightAfterANewPayPasswordTheSessionsPasswordIsSentAndThePageDismisses) {
  // Set before the page is built; this is the password the save must carry, as no sheet asks for
  // one.
  gdm().setUser_finance_password("246810");
  auto host = kit::make<kit::ViewController>();
  host->init();
  show(host);
  page = std::dynamic_pointer_cast<VZSecurityVC>(VZRoutes::setSecurityQuestion());
  // Presented inside its own navigation controller instead of pushed, so on success the page has
  // to dismiss rather than pop.
  host->presentViewController(VZRoutes::navigationController(page), false);
  settle();
  ASSERT_TRUE(listArrived());
  choose(0);
  retype(answerField(), "红色");
  kit::input::tap(page->setSecurityView()->saveButton());
  ASSERT_TRUE(waitFor("api/finance/password/issue/set", 1));
  // No sheet was created, so the password sent can only come from the session.
  EXPECT_FALSE(page->balancePayPasswordView());
  EXPECT_EQ(requestsTo("api/finance/password/issue/set")[0].field("password"), "246810");
  ASSERT_TRUE(lqtest::runUntil([&] { return gdm().user_finance_issue_status(); }));
  settle();
  EXPECT_FALSE(host->presentedViewController()) << "a presented page dismisses";
}

TEST_F(Security, TheVerificationsAnswers) {
  open(0, true);
  EXPECT_EQ(page->title(), "验证密保");
  // The question shown is the user's own, from a separate request, and not an entry of the
  // question list.
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->verifySecurityView()->securityIssueLabel()->text().empty(); }));
  EXPECT_EQ(page->verifySecurityView()->securityIssueLabel()->text(), "您的出生地是?");
  EXPECT_TRUE(page->verifySecurityView()->chanceLabel()->text().empty());
  retype(answerField(), "杭州");

  // The outer code reports success in each row; the outcome lies in err_code inside the content.
  // Codes and chances come both as numbers and as strings, and the page must read either form. The
  // last row has a code without a tip, so its chance of 5 is ignored and the label keeps the 0
  // from the row before.
  struct Row {
    json content;
    const char* tip;
    const char* chance;
  } rows[] = {
      {{{"err_code", 91005}, {"chance", 2}}, "密保错误", "您今天还有2次验证机会"},
      {{{"err_code", "91006"}, {"chance", "0"}}, "密码输入次数过多", "您今天还有0次验证机会"},
      {{{"err_code", 91009}, {"chance", 5}}, nullptr, "您今天还有0次验证机会"},  // nothing changes
  };
  size_t sentCount = 0;
  for (const auto& row : rows) {
    service.onJson("api/finance/password/issue", answer(row.content));
    lqtest::clock().advance(3);  // the previous tip goes
    kit::input::tap(page->verifySecurityView()->verifyButton());
    // The service counts requests over the whole test, so the number waited for grows with each
    // row.
    ASSERT_TRUE(waitFor("api/finance/password/issue", ++sentCount));
    EXPECT_EQ(requestsTo("api/finance/password/issue").back().field("issue_password"), "杭州");
    if (row.tip) {
      EXPECT_TRUE(waitForTip(row.tip));
    } else {
      // Runs the full 0.2 so that an unwanted tip would have had time to appear before its absence
      // is checked.
      lqtest::runUntil([] { return false; }, 0.2);
      EXPECT_EQ(tip(), "");
    }
    EXPECT_EQ(page->verifySecurityView()->chanceLabel()->text(), row.chance);
    EXPECT_EQ(nav->topViewController(), page);
  }

  service.onJson("api/finance/password/issue", answer({{"err_code", "1"}, {"chance", 2}}));
  kit::input::tap(page->verifySecurityView()->verifyButton());
  EXPECT_TRUE(waitForTip("验证成功"));
  settle();
  auto reset = std::dynamic_pointer_cast<VZSetPayPasswordVC>(nav->topViewController());
  ASSERT_TRUE(reset);
  // Type 1 is the reset after a verified answer, whereas the recharge page opens the same screen
  // with type 0.
  EXPECT_EQ(reset->setPayPasswordType(), 1);
  // Despite its name, this field carries the answer the user typed and not the text of the
  // question.
  EXPECT_EQ(reset->issue_content(), "杭州");
}

}  // namespace
}  // namespace wallettest
