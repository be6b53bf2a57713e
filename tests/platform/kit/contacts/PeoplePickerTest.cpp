// The address-book picker: whose people it shows, and which of the delegate's callbacks it asks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/contacts/PeoplePickerNavigationController.h"
#include "kit/stores/Settings.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

using nlohmann::json;

// Records what the picker asked; `current` says whether the current callback is answered.
struct Heard : kit::PeoplePickerNavigationControllerDelegate {
  explicit Heard(bool current) : current(current) {}
  // The returned flag tells the picker whether this callback counts as answered. The call is
  // recorded either way, so `calls` shows the order in which the picker asked.
  bool didSelectPerson(kit::PeoplePickerNavigationController&, const kit::ContactPerson& person, kit::PersonProperty,
                       int64_t identifier) override {
    calls.push_back("current " + person.firstName + " " + std::to_string(identifier));
    return current;
  }
  // The result decides what happens to the picker: false keeps it on screen, true lets the default
  // action run and the picker leave.
  std::optional<bool> shouldContinueAfterSelectingPerson(kit::PeoplePickerNavigationController&,
                                                         const kit::ContactPerson&, kit::PersonProperty,
                                                         int64_t identifier) override {
    calls.push_back("older " + std::to_string(identifier));
    return defaultAction;
  }
  bool current;
  bool defaultAction = false;
  std::vector<std::string> calls;
};

class PeoplePicker : public ::testing::Test {
 protected:
  void SetUp() override {
    root = kit::make<kit::ViewController>();
    root->init();
    window = lqtest::keyWindow(root);
  }
  // The people are kept in static state, so those a test gives would otherwise outlast it.
  void TearDown() override { kit::PeoplePickerNavigationController::setPeople({}); }
  // Lets a presentation or dismissal run to its end.
  static void settle() {
    lqtest::clock().advance(1);
    // The condition is never met, so the loop runs for its full 0.1 and does not stop early.
    lqtest::runUntil([] { return false; }, 0.1);
  }
  // Presents without animation from the root controller and hands the picker back, so that a test
  // can drive it through its test entry points.
  std::shared_ptr<kit::PeoplePickerNavigationController> present(const std::shared_ptr<Heard>& heard) {
    auto picker = kit::make<kit::PeoplePickerNavigationController>();
    picker->init();
    picker->setPeoplePickerDelegate(heard);
    root->presentViewController(picker, false);
    return picker;
  }
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<kit::ViewController> root;
};

TEST_F(PeoplePicker, ShowsTheSettingsPeopleUntilATestGivesSome) {
  // The data mixes good and malformed entries. Of the phones only the first survives: the second
  // has no value and the third is a bare string. Among the people the string is dropped, but the
  // object whose last name is a number is kept with both names empty, which makes two.
  kit::Settings::shared().setForTests(
      "contacts", json::array({{{"recordID", 3},
                                {"firstName", "安"},
                                {"phones", json::array({{{"identifier", 7}, {"label", "mobile"}, {"value", "139-1"}},
                                                        {{"label", "home"}},  // no number: left out
                                                        "010-2"})},
                                {"emails", json::array({{{"identifier", 9}, {"value", "an@example.com"}}})}},
                               "not a person",
                               {{"lastName", 5}}}));
  const auto& people = kit::PeoplePickerNavigationController::people();
  ASSERT_EQ(people.size(), 2u);
  EXPECT_EQ(people[0].recordID, 3);
  ASSERT_EQ(people[0].phones.size(), 1u);
  EXPECT_EQ(people[0].phones[0].value, "139-1");
  EXPECT_EQ(people[0].indexForIdentifier(kit::PersonProperty::Phone, 7), 0u);
  EXPECT_EQ(people[0].indexForIdentifier(kit::PersonProperty::Email, 9), 0u);
  // Identifiers are looked up within one property: 9 belongs to an email, so it is not found among
  // the phones.
  EXPECT_FALSE(people[0].indexForIdentifier(kit::PersonProperty::Phone, 9));
  EXPECT_TRUE(people[1].firstName.empty() && people[1].lastName.empty());

  kit::ContactPerson given;
  given.firstName = "贝";
  kit::PeoplePickerNavigationController::setPeople({given});
  // Given people replace those from the settings and are not added to them, so one is left, not
  // three.
  ASSERT_EQ(kit::PeoplePickerNavigationController::people().size(), 1u);
  EXPECT_EQ(kit::PeoplePickerNavigationController::people()[0].firstName, "贝");
}

TEST_F(PeoplePicker, AsksTheOlderCallbackOnlyWhenTheCurrentOneIsNotAnswered) {
  kit::ContactPerson an;
  an.firstName = "安";
  an.phones = {{7, "mobile", "139-1"}};
  kit::PeoplePickerNavigationController::setPeople({an});
  // The rows cover a current callback that answers, one that leaves the choice to the older
  // callback, which declines the default action, and one where the older callback allows it. The
  // older callback is never heard in the first row.
  const struct {
    bool current, defaultAction;
    std::vector<std::string> calls;
    bool stays;
  } rows[] = {
      {true, false, {"current 安 7"}, true},
      {false, false, {"current 安 7", "older 7"}, true},
      {false, true, {"current 安 7", "older 7"}, false},  // the default action leaves: the picker goes
  };
  for (const auto& row : rows) {
    auto heard = std::make_shared<Heard>(row.current);
    heard->defaultAction = row.defaultAction;
    auto picker = present(heard);
    // There is one person, so index 1 is out of range. The selection fails without asking the
    // delegate, or the comparison of `calls` below would find an extra entry.
    EXPECT_FALSE(picker->selectPropertyForTests(1, kit::PersonProperty::Phone, 7)) << "no second person";
    EXPECT_TRUE(picker->selectPropertyForTests(0, kit::PersonProperty::Phone, 7));
    EXPECT_EQ(heard->calls, row.calls);
    // A dismissal started by the selection has to finish before the presented controller is
    // compared.
    settle();
    EXPECT_EQ(root->presentedViewController() == picker, row.stays) << row.current << row.defaultAction;
    // A picker that stayed is taken down here, so that the next row presents from a root with
    // nothing on it.
    if (root->presentedViewController()) root->dismissViewControllerAnimated(false);
    settle();
  }
  // A cancel that the delegate does not answer dismisses the picker by itself.
  auto picker = present(std::make_shared<Heard>(false));
  picker->cancelForTests();
  settle();
  EXPECT_FALSE(root->presentedViewController());
}

}  // namespace
