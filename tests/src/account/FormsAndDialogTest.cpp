/*
 * Drives the account forms, the picture-code dialog, the social button row and the agreement line
 * by simulated typing, taps and return keys. Each fixture puts one view on screen with a recording
 * owner as its delegate, so a test acts on the view and then compares what the owner collected
 * with what it should have been told. Some buttons react only to edits of certain fields, which
 * makes the order of the typing steps part of those tests. The last two tests build their views
 * without a fixture and look mainly at layout.
 */
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "account/VZAccountParts.h"
#include "account/VZGetVerCodeView.h"
#include "account/VZProtocolView.h"
#include "account/VZSetPasswordView.h"
#include "account/VZShortcutVC.h"
#include "kit/system/Device.h"
#include "lq/views/KeyboardManager.h"
#include "tencent/QQApiInterface.h"
#include "ui/popups/VZImageAuthCodeView.h"
#include "wechat/WXApi.h"

namespace {

// One owner serves both the form and the dialog. The vectors keep every call in order, so
// comparing a whole vector also catches a missing or doubled report.
struct RecordingOwner : registViewDelegate, VZImageAuthCodeViewDelegate {
  std::vector<int64_t> kinds;
  int registers = 0;
  std::vector<std::string> codes;
  void getCodeButtonClickWith(int64_t kind) override { kinds.push_back(kind); }
  void registRightNow() override { ++registers; }
  void clickAuthCodeViewOkButtonWithCode(const std::string& code) override { codes.push_back(code); }
};

class Forms : public accounttest::AccountFixture {
 protected:
  void SetUp() override {
    AccountFixture::SetUp();
    form = kit::make<VZSetPasswordView>();
    form->initWithFrame({0, 10, 375, 300});
    form->setDelegate(owner);
    window->addSubview(form);
  }
  // Made by the member initialiser, before SetUp runs, so setDelegate already gets a real object
  // there.
  std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
  std::shared_ptr<VZSetPasswordView> form;
};

TEST_F(Forms, TheGetCodeButtonFollowsThePhoneAndTheCompleteButtonFollowsEditsOfCodeOrPassword) {
  auto code = form->verificationCodeButton();
  auto complete = form->completeBtn();
  EXPECT_FALSE(vzaccount::isActionEnabled(*code));
  typeInto(form->NumberField(), "1");
  EXPECT_TRUE(vzaccount::isActionEnabled(*code));
  // The delete goes to the field that typeInto used last, here the phone, which empties it and
  // turns the code button off again.
  kit::input::deleteBackward();
  EXPECT_FALSE(vzaccount::isActionEnabled(*code));

  // The phone comes last on purpose: while the code and the password were edited there was no
  // phone yet, so neither edit could enable the button.
  typeInto(form->codeNumField(), "1234");
  typeInto(form->PasswordField(), "secret");
  typeInto(form->NumberField(), "138");
  EXPECT_FALSE(vzaccount::isActionEnabled(*complete)) << "the phone filled last does not enable it";
  // typeInto adds to the text, so the password is now "secretx". This edit finds all three fields
  // filled and enables the button.
  typeInto(form->PasswordField(), "x");
  EXPECT_TRUE(vzaccount::isActionEnabled(*complete));
  tap(complete);
  EXPECT_EQ(owner->registers, 1);
  tap(code);
  form->voiceAction();
  // The button reports kind 0 and the voice line kind 1, in the order they were used.
  EXPECT_EQ(owner->kinds, (std::vector<int64_t>{0, 1}));
}

TEST_F(Forms, ThePasswordTakesAtMostTwentyCharacters) {
  // Typed one character at a time, "b" becomes the 20th and stays, while "c" would be the 21st.
  typeInto(form->PasswordField(), std::string(19, 'a') + "bc");
  EXPECT_EQ(form->PasswordField()->text(), std::string(19, 'a') + "b") << "a 21st character is refused";
  replaceText(form->PasswordField(), std::string(18, 'a'));
  // 18 + 3 = 21 is over the limit, and none of the pasted text is taken, not even the two
  // characters that would fit.
  kit::input::paste("xyz");
  EXPECT_EQ(form->PasswordField()->text(), std::string(18, 'a')) << "a paste past 20 is refused whole";
  // 18 + 2 = 20 just fits. The limit counts characters, not bytes: these two take six bytes in
  // UTF-8.
  kit::input::paste("密码");
  EXPECT_EQ(kit::text::length(form->PasswordField()->text()), 20);
}

TEST_F(Forms, TheReturnKeyWalksPhoneCodePassword) {
  form->NumberField()->becomeFirstResponder();
  kit::input::pressReturn();
  EXPECT_TRUE(form->codeNumField()->isFirstResponder());
  kit::input::pressReturn();
  EXPECT_TRUE(form->PasswordField()->isFirstResponder());
  kit::input::pressReturn();
  EXPECT_FALSE(form->PasswordField()->isFirstResponder());
}

struct CodeOwner : VZGetVerCodeViewDelegate {
  std::vector<int64_t> kinds;
  std::vector<std::string> codes;
  void clickGetVerifiCodeWithType(int64_t kind) override { kinds.push_back(kind); }
  void clickVerifiButtonWith(const std::string& code) override { codes.push_back(code); }
};

TEST_F(Forms, ThePhoneAndCodeFormEnablesConfirmOnlyByCodeEditsWhileAPhoneIsThere) {
  // Hides the fixture's owner of the same name, because this form reports through a different
  // delegate type.
  auto owner = std::make_shared<CodeOwner>();
  auto codeForm = kit::make<VZGetVerCodeView>();
  codeForm->initWithFrame({0, 20, 375, 250});
  codeForm->setDelegate(owner);
  window->addSubview(codeForm);
  auto confirm = codeForm->verifiButton();
  typeInto(codeForm->verCodeTextField(), "1");
  typeInto(codeForm->phoneTextField(), "138");
  EXPECT_FALSE(vzaccount::isActionEnabled(*confirm)) << "the phone typed after the code does not enable it";
  // The code becomes "12" and this time a phone is present, so the edit turns the button on.
  typeInto(codeForm->verCodeTextField(), "2");
  EXPECT_TRUE(vzaccount::isActionEnabled(*confirm));
  // The two buttons part here: emptying the phone turns the get-code button off but does not touch
  // confirm.
  replaceText(codeForm->phoneTextField(), "");
  EXPECT_TRUE(vzaccount::isActionEnabled(*confirm)) << "emptying the phone leaves it";
  EXPECT_FALSE(vzaccount::isActionEnabled(*codeForm->verificationCodeButton()));
  codeForm->voiceAction();
  tap(confirm);
  EXPECT_EQ(owner->kinds, (std::vector<int64_t>{1})) << "the voice line reports even with the button off";
  EXPECT_EQ(owner->codes, (std::vector<std::string>{"12"}));
  EXPECT_FALSE(codeForm->verCodeTextField()->isFirstResponder());
}

class Dialog : public accounttest::AccountFixture {
 protected:
  void SetUp() override {
    AccountFixture::SetUp();
    // The manager is a shared object, so it is switched on first. Only then does finding it off
    // prove that showing the dialog did it.
    lq::KeyboardManager::sharedManager()->setEnable(true);
    dialog = kit::make<VZImageAuthCodeView>();
    dialog->initWithFrame({0, 0, 375, 667});
    dialog->setDelegate(owner);
    dialog->showImageAuthCodeView();
  }
  // The dialog attaches itself to a window when shown, and leaves it once the closing animation is
  // over.
  bool shown() const { return dialog->window() != nullptr; }
  std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
  std::shared_ptr<VZImageAuthCodeView> dialog;
};

TEST_F(Dialog, ShowingTurnsTheKeyboardManagerOffAndSlidesTheCardUp) {
  EXPECT_TRUE(shown());
  EXPECT_FALSE(lq::KeyboardManager::sharedManager()->enable());
  EXPECT_TRUE(dialog->inPutTextField()->isFirstResponder());
  settle(3);
  // After the spring has come to rest the card sits 70 above the middle of the 667 high screen:
  // 333.5 - 70 = 263.5.
  EXPECT_DOUBLE_EQ(dialog->backView()->center().y, 667 / 2.0 - 70);
  EXPECT_DOUBLE_EQ(dialog->blackView()->alpha(), 1);
  // Position 0 means the address starts with this text. What follows the last "=" is left open.
  EXPECT_EQ(VZImageAuthCodeView::imageCodeURL().find(service.baseUrl() + "mapi/imagecode?lq_dt="), 0u);
}

TEST_F(Dialog, OkWithAnEmptyFieldAsksTheOwnerAndWaits) {
  tap(dialog->okButton());
  EXPECT_EQ(owner->codes, (std::vector<std::string>{""}));
  EXPECT_FALSE(vzaccount::isActionEnabled(*dialog->okButton()));
  // The button is off by now, so this tap must not add a second code. Only setOkButtonEnable turns
  // it on again.
  kit::input::tap(dialog->okButton());
  EXPECT_EQ(owner->codes.size(), 1u) << "it waits for the owner's answer";
  dialog->setOkButtonEnable();
  EXPECT_TRUE(vzaccount::isActionEnabled(*dialog->okButton()));
}

TEST_F(Dialog, EveryCloseRemovesItAndTurnsTheKeyboardManagerOnAgain) {
  struct Row {
    const char* name;
    std::function<void(VZImageAuthCodeView&)> close;
  } rows[] = {
      {"cancel", [](VZImageAuthCodeView& d) { tap(d.cancelButton()); }},
      {"dim area",
       [](VZImageAuthCodeView& d) {
         // A point near the left edge, beside the card, so the touch lands on the dim area.
         kit::input::tap(kit::Point{5, 300}, d.window());
       }},
      {"owner", [](VZImageAuthCodeView& d) { d.hideImageAuthCodeView(); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The first row closes the dialog from SetUp. Each later row finds it gone and needs a new
    // one.
    if (!shown()) {
      dialog = kit::make<VZImageAuthCodeView>();
      dialog->initWithFrame({0, 0, 375, 667});
      dialog->setDelegate(owner);
      dialog->showImageAuthCodeView();
    }
    settle(1);  // the spring is still running: hiding stops it
    row.close(*dialog);
    // Checked before the next settle: the manager comes back as soon as closing starts, not when
    // the animation ends.
    EXPECT_TRUE(lq::KeyboardManager::sharedManager()->enable());
    settle(1);
    EXPECT_FALSE(shown());
    // The card has left through the bottom edge of the 667 high screen.
    EXPECT_GT(dialog->backView()->frame().origin.y, 667);
  }
  EXPECT_TRUE(owner->codes.empty()) << "closing confirms nothing";
}

TEST_F(Dialog, TheTipShowsUntilEditingAndThePictureTapEmptiesTheField) {
  typeInto(dialog->inPutTextField(), "abcd");
  dialog->showAuthFailTip();
  // Editing has to end first, so that taking the focus again below counts as a new start of
  // editing, which is what hides the tip.
  dialog->inPutTextField()->resignFirstResponder();
  dialog->imageTapAction();
  EXPECT_EQ(dialog->inPutTextField()->text(), "");
  EXPECT_FALSE(dialog->tipOfFailLabel()->isHidden()) << "a new picture keeps the tip";
  dialog->inPutTextField()->becomeFirstResponder();
  EXPECT_TRUE(dialog->tipOfFailLabel()->isHidden());
  kit::input::pressReturn();
  EXPECT_FALSE(dialog->inPutTextField()->isFirstResponder());
  EXPECT_TRUE(owner->codes.empty()) << "the return key does not confirm";
}

TEST(SocialRow, ThreeOrFourButtonsCentredAsAGroupAndAnEmptyWeChatPlace) {
  struct Row {
    const char* name;
    bool qq, wechat;
    // Without QQ the group is 70 narrower. Without WeChat it keeps its width, since that button is
    // hidden but its place remains.
    double groupWidth;
  } rows[] = {
      {"all apps", true, true, 260},
      {"no QQ", false, true, 190},
      {"neither", false, false, 190},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QQApiInterface::setInstalledForTests(row.qq);
    WXApi::setInstalledForTests(row.wechat);
    auto view = kit::make<VZShortcutVC>();
    view->initWithFrame({0, 0, 375, 80});
    EXPECT_EQ(view->qqBtn() != nullptr, row.qq);
    EXPECT_EQ(view->wxBtn()->isHidden(), !row.wechat);
    // The group is centred in 375: 260 wide starts at 57.5, and 190 wide starts at 92.5.
    EXPECT_DOUBLE_EQ(view->wxBtn()->frame().origin.x, (375 - row.groupWidth) / 2);
    const kit::Rect fb = view->fbBtn()->frame();
    // Measured from the left edge of the WeChat button to the right edge of the Facebook one, the
    // two ends of the group.
    EXPECT_DOUBLE_EQ(fb.origin.x + fb.size.width - view->wxBtn()->frame().origin.x, row.groupWidth);
    EXPECT_TRUE(view->wbBtn()->currentBackgroundImage()) << "the Weibo picture is there";
  }
}

TEST(AgreementLine, IsThirtyHighWhateverItIsGiven) {
  auto line = kit::make<VZProtocolView>();
  line->initWithFrame({0, 0, 375, 80});
  // The frame asks for a height of 80 and the view cuts it to 30.
  EXPECT_DOUBLE_EQ(line->frame().size.height, 30);
  const double linkX = line->linkButton()->frame().origin.x;
  line->agreeLabel()->setText("点击-注册,即表示您同意");
  // The link keeps the place it got at the start and does not move with the label's text.
  EXPECT_DOUBLE_EQ(line->linkButton()->frame().origin.x, linkX);
}

}  // namespace
