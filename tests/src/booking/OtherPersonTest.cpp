// Booking for another person: the switch folding the two rows, the tip line following the panel,
// the number picked from the address book and the optional switch callback.
#include <gtest/gtest.h>

#include "booking/VZForOtherPayView.h"
#include "kit/contacts/PeoplePickerNavigationController.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/Switch.h"
#include "kit/controls/TextField.h"
#include "kit/views/Window.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "ui/lists/VZCustomCellView.h"

namespace {

// Drives the booking-for-another-person panel through its own controls and reads the outcome from
// frames, text fields and a recording delegate. SetUp places the panel on a loopback screen and
// hands the contact picker one person; flip and openPicker send a control event and then let the
// loop run, because folding and presenting take time. Picker results travel from a selected
// property back to the panel's phone field, which phone() reads. The contact list is set on the
// picker class itself, so TearDown has to empty it again.
struct Listener : VZForOtherPayViewDelegate {
  explicit Listener(bool answers) : answers(answers) {}
  bool answersClickSwitchStates() const override { return answers; }
  void clickSwitchStates(bool isOn) override { heard.push_back(isOn); }
  bool answers;
  std::vector<bool> heard;
};

class OtherPerson : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    block = kit::make<VZForOtherPayView>();
    block->initWithFrame({0, 80, 375, 200});
    root->view()->addSubview(block);
    window->layoutIfNeeded();
    kit::ContactPerson ann;
    ann.firstName = "安";
    // The two numbers differ in id and in format, so a test can tell which one arrived: id 7 ends
    // as "0101234" and id 9 as "+86 13900001111".
    ann.phones = {{7, "home", "010-1234"}, {9, "mobile", "+86 139-0000-1111"}};
    ann.emails = {{11, "work", "ann-li@example.com"}};
    kit::PeoplePickerNavigationController::setPeople({ann});
  }
  void TearDown() override {
    kit::PeoplePickerNavigationController::setPeople({});
    LoopbackScreenTest::TearDown();
  }
  // The new state is set before the event goes out, so a handler that reads isOn() sees the value
  // it is told about. The condition is never true, which makes the call a fixed wait of 0.4.
  void flip(bool on) {
    block->switchBtn()->setOn(on);
    block->switchBtn()->sendActionsForControlEvents(kit::ControlEventValueChanged);
    lqtest::runUntil([] { return false; }, 0.4);
  }
  // Gives null when nothing is presented in time or when the presented screen is not a people
  // picker, so callers assert the result before using it.
  std::shared_ptr<kit::PeoplePickerNavigationController> openPicker() {
    block->addressBookButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    lqtest::runUntil([&] { return nav->presentedViewController() != nullptr; }, 2);
    settle();
    return std::dynamic_pointer_cast<kit::PeoplePickerNavigationController>(nav->presentedViewController());
  }
  // Lets a presentation or dismissal run to its end.
  static void settle() {
    lqtest::clock().advance(1);
    lqtest::runUntil([] { return false; }, 0.2);
  }
  std::string phone() const { return block->otherPhoneNumberView()->inputTextField()->text(); }
  std::shared_ptr<VZForOtherPayView> block;
};

TEST_F(OtherPerson, SwitchUnfoldsAndFoldsTheRowsKeepingWhatWasTyped) {
  EXPECT_FALSE(block->switchBtn()->isOn());
  // The tip keeps a gap of 6 under the panel in both states: 44 + 6 = 50 folded, 132 + 6 = 138
  // unfolded. The open panel is three times the folded height, 3 * 44 = 132.
  EXPECT_EQ(block->whiteBackView()->frame().size.height, 44);
  EXPECT_EQ(block->tipLabel()->frame().origin.y, 50);
  auto listener = std::make_shared<Listener>(true);
  block->setDelegate(listener);

  flip(true);
  EXPECT_EQ(block->whiteBackView()->frame().size.height, 132);
  EXPECT_EQ(block->tipLabel()->frame().origin.y, 138);
  block->otherNameView()->inputTextField()->setText("小红");
  block->otherPhoneNumberView()->inputTextField()->setText("13800002222");
  EXPECT_TRUE(
      lqtest::showsReadably(*window, {"为他人预约", "小红", "13800002222", "提示：消费密码将发送到Ta的手机上"}));

  flip(false);
  EXPECT_EQ(block->whiteBackView()->frame().size.height, 44);
  EXPECT_EQ(block->tipLabel()->frame().origin.y, 50);
  EXPECT_EQ(block->otherNameView()->inputTextField()->text(), "小红");
  EXPECT_EQ(phone(), "13800002222");
  // Comparing the whole list checks order and number together: a flip reported twice would fail as
  // well as one left out.
  EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));

  // This listener also implements clickSwitchStates, but its answer of false must keep the panel
  // from calling it.
  auto silent = std::make_shared<Listener>(false);
  block->setDelegate(silent);
  flip(true);
  EXPECT_TRUE(silent->heard.empty());
}

TEST_F(OtherPerson, PickedNumberArrivesWithoutDashesAndOtherPropertiesChangeNothing) {
  auto picker = openPicker();
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->selectPersonForTests(0)) << "the person's details show";
  picker->selectPropertyForTests(0, kit::PersonProperty::Email, 11);
  // A fixed wait, because the expected result is that nothing changes and there is no condition to
  // wait for.
  lqtest::runUntil([] { return false; }, 0.5);
  EXPECT_EQ(phone(), "");
  EXPECT_TRUE(nav->presentedViewController()) << "an e-mail keeps the picker open";

  picker->selectPropertyForTests(0, kit::PersonProperty::Phone, 9);
  settle();
  lqtest::runUntil([&] { return !phone().empty(); }, 2);
  // The dashes go while the plus sign and the space stay.
  EXPECT_EQ(phone(), "+86 13900001111");
  EXPECT_FALSE(nav->presentedViewController());

  // The older callback does the same and never lets the picker act on its own.
  auto again = openPicker();
  ASSERT_TRUE(again);
  EXPECT_EQ(block->shouldContinueAfterSelectingPerson(*again, kit::PeoplePickerNavigationController::people()[0],
                                                      kit::PersonProperty::Phone, 7),
            false);
  settle();
  // The field still holds the number from the first pick, so the wait is for the exact new text;
  // waiting for a non-empty field would end at once.
  lqtest::runUntil([&] { return phone() == "0101234"; }, 2);
  EXPECT_EQ(phone(), "0101234");

  auto cancelled = openPicker();
  ASSERT_TRUE(cancelled);
  cancelled->cancelForTests();
  settle();
  lqtest::runUntil([&] { return !nav->presentedViewController(); }, 2);
  EXPECT_FALSE(nav->presentedViewController());
  EXPECT_EQ(phone(), "0101234");
}

}  // namespace
