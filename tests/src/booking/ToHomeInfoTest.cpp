// The at-home booking page against the loopback service: the default address, the chosen time,
// the button's state, the checks before the hand-over and the address notifications.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "booking/VZForOtherPayView.h"
#include "booking/VZGoodsAndStoreVC.h"
#include "booking/VZOrderToHomeInfoVC.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/Switch.h"
#include "kit/controls/TextField.h"
#include "kit/core/Locale.h"
#include "kit/core/Notification.h"
#include "kit/system/Reachability.h"
#include "lq/data/Model.h"
#include "service/orders/AffirExtinfo.h"
#include "service/orders/VZOrderTypeInfoObject.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/HUDText.h"
#include "support/LocalDate.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "ui/booking/VZMyCommonUseAddressCell.h"
#include "ui/controls/VZBasetTextView.h"
#include "ui/lists/VZCustomCellView.h"
#include "ui/order/VZCommitOrderInfoCell.h"
#include "ui/order/VZOrderUserRemarksCell.h"

using json = nlohmann::json;

namespace {

// Builds one address as the service sends it. The coordinates are strings on purpose, while the
// form is expected to hold them as doubles, so the conversion is exercised too. Only the id and
// the contact name vary between tests.
json address(int64_t id, const std::string& name) {
  return {{"id", id},
          {"title", "望京SOHO"},
          {"common_address", "朝阳区望京街10号"},
          {"detail_address", "T1-1201"},
          {"contact_name", name},
          {"contact_mobile", "13900001111"},
          {"profile_latitude", "39.99"},
          {"profile_longitude", "116.48"}};
}

// Wraps content in the envelope of a successful answer. A null content stays in it as "content":
// null, which is how open(nullptr) plays a user without a default address.
std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

class ToHomeInfo : public lqtest::LoopbackScreenTest {
 protected:
  // The user id is set before a page opens, because the default-address request must carry it as
  // user_id.
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId(std::string("501"));
    gdm->setUserSession(std::string("s"));
  }
  // The answer is registered before the page is pushed, so it is ready whenever the opening page
  // asks. The page sits on top of a plain root controller, which gives the navigation stack
  // something underneath it.
  void open(const json& defaultAddress) {
    service.onJson("mapi/get_default_common_address", answer(defaultAddress));
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = kit::make<VZOrderToHomeInfoVC>();
    page->initWithShowBackButton(true);
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
  }
  // Waits in two stages: for the request to reach the service, then for the page to hold the
  // parsed address. The request alone would not prove that the answer has been handled.
  bool defaultAddressArrived() {
    return waitFor("mapi/get_default_common_address", 1) &&
           lqtest::runUntil([&] { return page->addressItem() != nullptr; }, 5);
  }
  std::shared_ptr<VZMyCommonUseAddressCell> addressCell() {
    return std::dynamic_pointer_cast<VZMyCommonUseAddressCell>(
        page->homeInfoTableView()->cellForRowAtIndexPath(kit::IndexPath{0, 0}));
  }
  // Calls the time picker's OK callback directly. The date value and the two texts describe the
  // same moment, 5 March 2016 at 10:00 local time, and must stay in step when one of them is
  // changed.
  void chooseTime() {
    const double date = lqtest::localDate(2016, 3, 5, 10);
    page->clickSelectTimeOkWithDate(date, "2016-3-5", "10:00");
  }
  // Types into the remarks cell, row 2 of the form's section, instead of writing to the form
  // object. The page therefore has to collect the text itself before its length check.
  void typeRemarks(const std::string& text) {
    auto cell = std::dynamic_pointer_cast<VZOrderUserRemarksCell>(
        page->homeInfoTableView()->cellForRowAtIndexPath(kit::IndexPath{0, 2}));
    cell->contentTextView()->setText(text);
  }
  std::string tip() { return lqtest::hudText(*window, kTipViewTag); }
  // Moves the test clock on by 3 so that an earlier tip has gone. Without this, a check that shows
  // nothing could pass on the text left by the previous one.
  static void clearTip() { lqtest::clock().advance(3); }
  // Ready means both enabled and in the strong pink. The disabled button has its own paler colour,
  // 0xFBAEBF, so the flag and the colour have to change together.
  bool buttonReady() const {
    return page->bottomButton()->isEnabled() && page->bottomButton()->backgroundColor() == colorWithHex(0xFF4770);
  }
  std::shared_ptr<VZOrderToHomeInfoVC> page;
};

TEST_F(ToHomeInfo, DefaultAddressAndATimeFillTheFormAndEnableTheButton) {
  open(address(12, "小美"));
  // At this point the answer has not been waited for, so this is the page's initial state. The
  // button turns off once the address has arrived and the time is found missing.
  EXPECT_TRUE(buttonReady()) << "enabled before any choice";
  ASSERT_TRUE(defaultAddressArrived());
  EXPECT_EQ(requestsTo("mapi/get_default_common_address")[0].field("user_id"), "501");
  // The same form object is read before and after chooseTime(), so the later expectations see what
  // the page wrote into it.
  const auto& form = page->affirExtinfo();
  EXPECT_EQ(form->subscribe_address, "朝阳区望京街10号");
  EXPECT_DOUBLE_EQ(form->locationOfToHome.latitude, 39.99);
  EXPECT_DOUBLE_EQ(form->locationOfToHome.longitude, 116.48);
  EXPECT_FALSE(page->bottomButton()->isEnabled()) << "no time yet";
  EXPECT_EQ(page->bottomButton()->backgroundColor(), colorWithHex(0xFBAEBF));

  chooseTime();
  // 10:00 is stored as 20, twice the clock hour, so this field must not be read as a plain hour.
  EXPECT_EQ(form->subscribe_hour, 20);
  EXPECT_EQ(form->subscribe_year, "2016-3-5");
  // rfind with position 0 is a starts-with test: it returns 0 only if the text begins with this
  // date. Whatever follows the seconds is left open. Month and day are padded here, unlike in
  // subscribe_year.
  EXPECT_EQ(form->subscribe_time.value_or("").rfind("2016-03-05 10:00:00", 0), 0u) << *form->subscribe_time;
  EXPECT_EQ(page->timeText(), "03月05 周六 10点00分");
  EXPECT_TRUE(buttonReady());
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"预约上门", "小美", "13900001111", "选择服务时间", "03月05 周六 10点00分",
                                              "备注信息：", "马上去选款"}));
}

TEST_F(ToHomeInfo, NoNetworkAsksNothingAndAnEmptyDefaultLeavesTheChoiceEmpty) {
  // The network state has to be set before open(), since the page decides on opening whether to
  // ask for the default address.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  open(address(12, "小美"));
  // The predicate never turns true, so this just lets 0.3 seconds pass. A stray request gets time
  // to arrive, and the zero count below means more than that it was read too early.
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_EQ(service.requestCount("mapi/get_default_common_address"), 0u);
  EXPECT_FALSE(page->addressItem());
  page->chooseGoodsAction();
  EXPECT_EQ(tip(), "网络不可用，不可预约");
  // The first screen is hidden before open() shows a second root and page within the same test.
  window->setHidden(true);

  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  clearTip();
  open(nullptr);
  // Waiting for one request is enough, because the offline opening was just shown to have sent
  // none.
  ASSERT_TRUE(waitFor("mapi/get_default_common_address", 1));
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_FALSE(page->addressItem());
  EXPECT_FALSE(page->bottomButton()->isEnabled());
}

// Each step repairs only the fault that was just reported, so the sequence of tips shows the order
// of the checks: address first, then time, then the length of the remarks.
TEST_F(ToHomeInfo, ChecksRunInOrderAndTheHandOverSharesTheOneForm) {
  open(nullptr);
  ASSERT_TRUE(waitFor("mapi/get_default_common_address", 1));
  lqtest::runUntil([] { return false; }, 0.2);
  page->bottomButton()->setEnabled(true);  // pressed while still enabled
  page->chooseGoodsAction();
  EXPECT_EQ(tip(), "需要选择常用地址哦！");
  clearTip();
  // Hands the page a parsed address directly, as if the user had picked it from a list.
  page->selectAddressWith(lq::modelOfClass<VZCommonAddressItem>(address(12, "小美")));
  page->chooseGoodsAction();
  EXPECT_EQ(tip(), "您还没选预约时间呢!~");
  clearTip();
  chooseTime();
  typeRemarks(std::string(50, 'a') + "美");  // 51 UTF-16 units
  page->chooseGoodsAction();
  EXPECT_EQ(tip(), "备注填写最多50个字哦");
  clearTip();
  // A refused check must leave the user on the page. This covers all three refusals above, since
  // none of them may have pushed a screen.
  EXPECT_EQ(nav->topViewController(), page);

  // The limit counts UTF-16 units, not bytes. 49 letters and one Chinese character make 50 units
  // and pass, although they take 49 + 3 = 52 bytes in UTF-8.
  typeRemarks(std::string(49, 'a') + "美");  // 50
  page->chooseGoodsAction();
  lqtest::runUntil([&] { return nav->topViewController() != page; }, 2);
  auto next = std::dynamic_pointer_cast<VZGoodsAndStoreVC>(nav->topViewController());
  ASSERT_TRUE(next);
  const auto& form = page->affirExtinfo();
  // This compares pointers, not contents. The next page, the shared order object and this page all
  // hold one form, so a change made through one of them shows in the others.
  EXPECT_EQ(next->affirExtinfo(), form);
  auto shared = VZOrderTypeInfoObject::defaultOrderObject();
  EXPECT_EQ(shared->affirExtinfo, form);
  EXPECT_TRUE(shared->isOrderToHomeUnableEdit);
  ASSERT_TRUE(shared->addressItemOfToHome);
  EXPECT_EQ(shared->addressItemOfToHome->common_address_id, 12);
  EXPECT_EQ(form->username, "小美");
  EXPECT_EQ(form->mobile_phone, "13900001111");
  EXPECT_EQ(form->user_description, std::string(49, 'a') + "美");
  // The switch for booking on behalf of someone else was never turned on, so the guest name has to
  // stay unset and not become an empty string.
  EXPECT_FALSE(form->guest_username);
}

TEST_F(ToHomeInfo, BookingForAnotherPersonUnfoldsUnderTheFormAndHandsHerOver) {
  open(address(12, "小美"));
  ASSERT_TRUE(defaultAddressArrived());
  chooseTime();
  auto other = page->forOtherPayView();
  ASSERT_TRUE(other);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"为他人预约", "提示：消费密码将发送到Ta的手机上", "马上去选款"}));
  // The button's folded position is the baseline for both later measurements: it must move down by
  // 88 when the block opens and come back to exactly this value when it closes.
  const double folded = page->bottomButton()->frame().y();
  EXPECT_GE(folded, other->frame().maxY()) << "the button under the block";

  other->switchBtn()->setOn(true);
  // Setting the switch and calling its handler are the two halves of a user's tap. The clock then
  // moves on so that the layout has settled before the button is measured.
  other->switchClick();
  lqtest::clock().advance(0.5);
  EXPECT_DOUBLE_EQ(page->bottomButton()->frame().y(), folded + 88) << "the two rows opened above it";
  EXPECT_GE(page->bottomButton()->frame().y(), other->frame().maxY());
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"输入Ta的姓名", "输入Ta的手机号", "马上去选款"}));

  // Inputs that must be refused, each with its tip. A name of two spaces counts as no name, and
  // letters in the number make it invalid. Every case has only one bad field, so the tip points at
  // that field.
  struct Case {
    const char* name;
    const char* mobile;
    const char* tip;
  } refused[] = {{"", "13911112222", "请输入Ta的姓名"},
                 {"  ", "13911112222", "请输入Ta的姓名"},
                 {"小丽", "", "请输入Ta的正确手机号"},
                 {"小丽", "139-abc", "请输入Ta的正确手机号"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.mobile);
    other->otherNameView()->inputTextField()->setText(c.name);
    other->otherPhoneNumberView()->inputTextField()->setText(c.mobile);
    page->chooseGoodsAction();
    EXPECT_EQ(tip(), c.tip);
    EXPECT_EQ(nav->topViewController(), page);
    // The first two cases expect the same tip, so without clearing it the second could pass on the
    // first one's text.
    clearTip();
  }
  other->otherNameView()->inputTextField()->setText("小丽");
  other->otherPhoneNumberView()->inputTextField()->setText("13911112222");
  page->chooseGoodsAction();
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != page; }, 2));
  const auto& form = page->affirExtinfo();
  EXPECT_EQ(form->username, "小美") << "the booker stays who she is";
  EXPECT_EQ(form->guest_username, "小丽");
  EXPECT_EQ(form->guest_mobilephone, "13911112222");

  // Folded away again, the typed texts stay but nobody else is booked for.
  nav->popViewControllerAnimated(false);
  other->switchBtn()->setOn(false);
  other->switchClick();
  lqtest::clock().advance(0.5);
  EXPECT_DOUBLE_EQ(page->bottomButton()->frame().y(), folded);
  EXPECT_EQ(other->otherNameView()->inputTextField()->text(), "小丽");
  page->chooseGoodsAction();
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != page; }, 2));
  // The form is still the object that was handed over with the guest's name in it. The second
  // hand-over therefore has to reset both guest fields, although the text fields keep what was
  // typed.
  EXPECT_FALSE(form->guest_username);
  EXPECT_FALSE(form->guest_mobilephone);
}

// The messages are told apart by operation number and address id. "2" with the chosen id clears
// the address and 3 with the chosen id replaces it, while "1", or an id other than 12, changes
// nothing.
TEST_F(ToHomeInfo, AddressNotificationsClearOrRefreshOnlyTheChosenAddress) {
  open(address(12, "小美"));
  ASSERT_TRUE(defaultAddressArrived());
  chooseTime();
  ASSERT_TRUE(buttonReady());
  auto post = [](const json& info) {
    kit::NotificationCenter::defaultCenter().post("OperationCommonAddressSuccessNotification", json(info));
  };
  // Two messages that must be ignored: the clearing operation for address 13, which is not the
  // chosen one, and operation "1" for address 12, which is.
  post({{"operationNumber", "2"}, {"common_address_id", 13}});
  post({{"operationNumber", "1"}, {"common_address_id", 12}});
  EXPECT_EQ(page->addressItem()->common_address_id, 12);
  EXPECT_TRUE(buttonReady());

  auto edited = address(12, "小红");
  edited["common_address"] = "海淀区中关村1号";
  edited["profile_latitude"] = "40.01";
  // The types are swapped on purpose: here the operation is a number and the id a string, while
  // the other messages send a string operation and a numeric id. The page must match both forms.
  post({{"operationNumber", 3}, {"common_address_id", "12"}, {"content", edited}});
  EXPECT_EQ(page->addressItem()->contact_name, "小红");
  EXPECT_EQ(page->affirExtinfo()->subscribe_address, "海淀区中关村1号");
  EXPECT_DOUBLE_EQ(page->affirExtinfo()->locationOfToHome.latitude, 40.01);

  // Clearing must reset everything derived from the address: the form's address text, both
  // coordinates and the button. The chosen time remains, so the missing address alone disables the
  // button.
  post({{"operationNumber", "2"}, {"common_address_id", 12}});
  EXPECT_FALSE(page->addressItem());
  EXPECT_FALSE(page->affirExtinfo()->subscribe_address);
  EXPECT_EQ(page->affirExtinfo()->locationOfToHome.latitude, 0);
  EXPECT_EQ(page->affirExtinfo()->locationOfToHome.longitude, 0);
  EXPECT_FALSE(page->bottomButton()->isEnabled());
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"添加常用地址"}));
}

}  // namespace
