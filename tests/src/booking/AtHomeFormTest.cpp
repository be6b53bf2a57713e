// The at-home form's time and address rows: the home time sheet and the address chooser they open
// and what the form keeps of the choice.
#include <gtest/gtest.h>

#include "booking/VZOrderToHomeInfoVC.h"
#include "booking/VZSelectCommonAddressVC.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/RunLoop.h"
#include "kit/views/Window.h"
#include "service/orders/AffirExtinfo.h"
#include "service/records/VZCommonAddressItem.h"
#include "support/LoopbackScreen.h"
#include "ui/booking/VZSelectTimeOfHomeView.h"

namespace {

class AtHomeForm : public lqtest::LoopbackScreenTest {
 protected:
  // The base class runs first because show(), nav and window are used right after it. The root
  // below the form gives the navigation stack a bottom screen.
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    form = kit::make<VZOrderToHomeInfoVC>();
    form->initWithShowBackButton(true);
    nav->pushViewController(form, false);
    window->layoutIfNeeded();
  }
  // Searches the window's direct subviews, since the sheet is laid over the whole window and is
  // not part of the form's view. Gives null while no sheet is open.
  std::shared_ptr<VZSelectTimeOfHomeView> sheet() const {
    for (const auto& v : window->subviews())
      if (auto s = std::dynamic_pointer_cast<VZSelectTimeOfHomeView>(v)) return s;
    return nullptr;
  }
  std::shared_ptr<VZOrderToHomeInfoVC> form;
};

TEST_F(AtHomeForm, TimeRowKeepsTheDayUnpaddedAndTheHourAsHalfHours) {
  form->openTimeSheet();  // 2016-06-15 20:00 in Shanghai: today offers nothing more
  auto times = sheet();
  ASSERT_TRUE(times);
  EXPECT_EQ(times->dataOfFirstArray().size(), 7u);
  // Only the second and third columns are chosen; the day column stays where the sheet put it,
  // which gives the 16th.
  times->selectPickerView()->chooseRow(1, 0);
  times->selectPickerView()->chooseRow(2, 1);
  times->okButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(form->subscribeYear(), "2016-6-16");
  // Hours are counted in halves from midnight: 10:00 is 10 * 2 = 20.
  EXPECT_EQ(form->subscribeHour(), 20);
  // rfind with position 0 tests for a prefix, so text after the seconds is allowed. Here the month
  // and day are padded, unlike in subscribeYear.
  EXPECT_EQ(form->subscribeTime().rfind("2016-06-16 10:00:00", 0), 0u) << form->subscribeTime();
  EXPECT_FALSE(form->timeText().empty());
}

TEST_F(AtHomeForm, AddressRowOpensTheChooserWithItsAddressAndShowsThePick) {
  form->openAddressChooser();
  lqtest::runUntil([&] { return nav->topViewController() != form; }, 2);
  auto chooser = std::dynamic_pointer_cast<VZSelectCommonAddressVC>(nav->topViewController());
  ASSERT_TRUE(chooser);
  // The form has no address yet, so it hands over null instead of an empty record.
  EXPECT_FALSE(chooser->currentAddressItem());
  auto picked = std::make_shared<VZCommonAddressItem>();
  picked->common_address_id = 9;
  picked->contact_name = "小美";
  picked->common_address = "路";
  picked->common_title = "家";
  // Calls the delegate method directly, as the chooser does on a pick, so no list has to be
  // loaded.
  form->selectAddressWith(picked);
  EXPECT_EQ(form->affirExtinfo()->subscribe_address, "路");
  picked->contact_name = "别人";  // the form keeps its own copy
  EXPECT_EQ(form->addressItem()->contact_name, "小美");
}

}  // namespace
