/*
 * Checks the page that edits one profile value: type 0 is the nick, 1 the sex and 2 the
 * introduction. A test pushes an editor onto the fixture's navigation stack, sets or types a
 * value, triggers the save, then compares what the recording delegate heard with the tip on
 * screen. Both outlast a single save, so the loops over nicks and introductions clear the tip and
 * return to the root screen before the next round.
 */
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/TextField.h"
#include "kit/screens/NavigationBar.h"
#include "kit/views/Input.h"
#include "me/VZPersonEditViewController.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZBasetTextView.h"

namespace {

using namespace profiletest;

std::string repeat(int n, const std::string& unit) {
  std::string out;
  for (int i = 0; i < n; ++i) out += unit;
  return out;
}

// Hears what the editor hands back.
struct Hands : VZPersonEditViewControllerDelegate {
  std::vector<std::string> nicks, sexes, introductions;
  // The true result tells the editor that the value was taken; after it the nick test expects the
  // editor to be off the top of the stack.
  bool clickSaveButton(const std::string& nick) override { return nicks.push_back(nick), true; }
  bool clickSexButton(const std::string& sex) override { return sexes.push_back(sex), true; }
  bool clickIntroduct(const std::string& text) override { return introductions.push_back(text), true; }
};

class ProfileEditor : public MePagesTest {
 protected:
  std::shared_ptr<VZPersonEditViewController> open(int64_t type,
                                                   const std::function<void(VZPersonEditViewController&)>& fill = {}) {
    auto editor = kit::make<VZPersonEditViewController>();
    editor->initWithShowBackButton(true);
    editor->setDelegate(hands);
    editor->setType(type);
    // Runs before the push, so the page already has its nick, sex or profile when it comes on
    // screen.
    if (fill) fill(*editor);
    return push(editor);
  }
  std::shared_ptr<Hands> hands = std::make_shared<Hands>();
};

TEST_F(ProfileEditor, ANickIsHandedBackWithinSixteenUnitsAndNotBlank) {
  struct Case {
    std::string nick, tip;
  };
  // Length counts UTF-16 units: 💅 takes two, so eight make 16 and pass, while one more "a" makes
  // 17. Seventeen spaces get the length tip, so length is judged before blankness. " 小美 " comes
  // back with its spaces, untrimmed.
  for (const Case& c :
       {Case{repeat(16, "美"), ""}, Case{repeat(17, "美"), "昵称不能超过16个字"},
        Case{repeat(17, " "), "昵称不能超过16个字"}, Case{"   ", "昵称不能为空"}, Case{"", "昵称不能为空"},
        Case{repeat(8, "💅"), ""}, Case{repeat(8, "💅") + "a", "昵称不能超过16个字"}, Case{" 小美 ", ""}}) {
    SCOPED_TRACE(c.nick);
    auto editor = open(0, [](auto& e) { e.setNickName("旧昵称"); });
    EXPECT_EQ(editor->nickTextField()->text(), "旧昵称");
    editor->nickTextField()->setText(c.nick);
    // The record keeps the nicks of earlier rounds, so a refusal shows as an unchanged size, not
    // as an empty list.
    const size_t before = hands->nicks.size();
    editor->rightButtonAction();
    settle();
    EXPECT_EQ(tipText(), c.tip);
    if (c.tip.empty()) {
      ASSERT_EQ(hands->nicks.size(), before + 1);
      EXPECT_EQ(hands->nicks.back(), c.nick);
      EXPECT_NE(nav->topViewController(), editor);
    } else {
      EXPECT_EQ(hands->nicks.size(), before);
      EXPECT_EQ(nav->topViewController(), editor);
    }
    nav->popToRootViewControllerAnimated(false);
    clearTip();
  }
}

TEST_F(ProfileEditor, AnIntroductionIsHandedBackWithinFortyUnitsAndThePlaceholderAsEmpty) {
  struct Case {
    std::string text, tip;
  };
  for (const Case& c : {Case{repeat(40, "美"), ""}, Case{repeat(41, "美"), "简介最多40个字"}, Case{"a\nb", ""}}) {
    auto editor = open(2, [](auto& e) { e.setUserInfor(kit::make<VZUserInfoItem>()); });
    EXPECT_EQ(editor->introductTextView()->placeholder(), "这家伙太懒，什么也没有留下哦！");
    editor->introductTextView()->setText(c.text);
    editor->introductSave();
    settle();
    EXPECT_EQ(tipText(), c.tip);
    if (c.tip.empty()) {
      EXPECT_EQ(hands->introductions.back(), c.text);
    }
    nav->popToRootViewControllerAnimated(false);
    clearTip();
  }
  // Without a profile (complete mode) the placeholder asks; saving it hands back "".
  auto editor = open(2);
  EXPECT_EQ(editor->introductTextView()->placeholder(), "请填写简介");
  // The last text recorded before this was "a\nb", so the "" can only come from this save.
  editor->introductSave();
  EXPECT_EQ(hands->introductions.back(), "");
}

TEST_F(ProfileEditor, ReturnClosesTheKeyboardWithoutALine) {
  auto editor = open(2);
  editor->introductTextView()->becomeFirstResponder();
  kit::input::type("美甲");
  // Typed as its own input, the line break ends editing and is not inserted, whereas a break set
  // as text, as in "a\nb", is kept.
  kit::input::type("\n");
  EXPECT_EQ(editor->introductTextView()->text(), "美甲");
  EXPECT_FALSE(editor->introductTextView()->isFirstResponder());
}

TEST_F(ProfileEditor, TheSexPageChecksTheCurrentSexAndHandsBackTheTappedOne) {
  struct Case {
    std::string sex;
    bool male, female;
  };
  for (const Case& c : {Case{"女", false, true}, Case{"男", true, false}, Case{"请选择性别", false, false}}) {
    auto editor = open(1, [&](auto& e) { e.setSex(c.sex); });
    // The first image view directly inside a row is its check mark; a row without one counts as
    // unchecked.
    auto check = [](const std::shared_ptr<kit::Button>& row) {
      for (const auto& v : row->subviews())
        if (auto image = std::dynamic_pointer_cast<kit::ImageView>(v)) return !image->isHidden();
      return false;
    };
    EXPECT_EQ(check(editor->maleButton()), c.male) << c.sex;
    EXPECT_EQ(check(editor->womanButton()), c.female) << c.sex;
    // In the first round 女 is already the current sex, and the tap still hands it back.
    tap(editor->womanButton());
    settle();
    EXPECT_EQ(hands->sexes.back(), "女");
  }
}

TEST_F(ProfileEditor, TheSaveButtonsShowOnlyWhileTheEditorIsOnScreenAndADeafDelegateKeepsItOpen) {
  auto editor = open(0, [](auto& e) { e.setNickName("小美"); });
  ASSERT_TRUE(editor->nickRightButton());
  EXPECT_FALSE(editor->nickRightButton()->isHidden());
  // The button lives in the navigation bar, which outlasts the page, so it has to be hidden when
  // the editor leaves.
  EXPECT_EQ(editor->nickRightButton()->superview(), nav->navigationBar());
  // The base delegate's own handlers do not accept the nick, so the editor stays on top after the
  // tap.
  auto deaf = std::make_shared<VZPersonEditViewControllerDelegate>();
  editor->setDelegate(deaf);
  tap(editor->nickRightButton());
  settle();
  EXPECT_EQ(nav->topViewController(), editor);
  nav->popViewControllerAnimated(false);
  settle();
  EXPECT_TRUE(editor->nickRightButton()->isHidden());
}

}  // namespace
