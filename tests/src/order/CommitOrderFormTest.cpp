/*
 * Tests the order form page from filling it in to what follows a commit. The page tests open it
 * against a loopback service with an order type and a shop, enter values through rows, choosers or
 * the pending order object, and read back tips, cell texts, sent fields and the navigation stack.
 * Request counts run on through a test, so a later commit waits for the total so far. Answers
 * arrive on their own time, so a test waits for loading, and where needed for the address or red
 * packet, before it acts.
 */
#include <gtest/gtest.h>

#include "CommitOrderFixture.h"
#include "foundation/values/NSDate+Extend.h"
#include "foundation/values/VZTimeParser.h"
#include "kit/controls/Alert.h"
#include "kit/core/Clock.h"
#include "kit/core/Singleton.h"
#include "kit/stores/UserDefaults.h"
#include "kit/views/Input.h"
#include "pay/VZOrderPayMoneyVC.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/records/VZRedPacketItem.h"
#include "ui/pay/payView.h"

namespace ordertest {
namespace {

// Type 1 is the platform's packet and type 0 the shop's. The value is a yuan text such as "10.60",
// while prices are whole cents. Code and id are sent joined, so "P" and "1" become P_1 in
// red_list.
std::shared_ptr<VZRedPacketItem> packet(int64_t type, const std::string& value, const std::string& code = "C",
                                        const std::string& id = "I") {
  auto red = kit::make<VZRedPacketItem>();
  red->red_type = type;
  red->red_value = value;
  red->red_code = code;
  red->red_id = id;
  return red;
}

// Adds the steps a user takes on the form: filling in the contact, choosing packets, picking the
// pay type and committing. They act on the current page, so a test has to open and load one first.
class CommitOrderForm : public CommitOrderBase {
 protected:
  // An at-shop form that passes every check: name, number, a time tomorrow at ten.
  void fillAtShop(const std::string& name = "小美", const std::string& phone = "13900001111") {
    type(0, name);
    type(1, phone);
    // One day plus 10 * 3600 seconds from the start of today is ten o'clock tomorrow. Reckoning
    // from the kit clock keeps the time ahead of the page's idea of now, whatever day the test
    // runs.
    page->selectDate(ymdDate(kit::Clock::current().date()) + 86400 + 10 * 3600);
  }
  void choose(int64_t type, const std::shared_ptr<VZRedPacketItem>& red) {
    // Hands the packet over as the matching chooser would. With a null packet, which takes the
    // earlier choice away, the chooser passed here is the only sign of which of the two choices to
    // clear.
    page->get(type == 1 ? *page->platformRedVC() : *page->storeRedVC(), red);
  }
  // Row 0 pays online and row 1 at the shop, the same numbers orderPayType() gives back.
  void tapPayType(int64_t row) { page->payTypeTableView()->tapRowForTests(kit::IndexPath{0, row}); }
  // Commits and waits for the order request; its form.
  lqtest::LoopbackService::Request commit(size_t count = 1) {
    page->commitOrderAction();
    // The count is the total since the test began, not what this commit adds: the third commit
    // within one test has to pass 3, or the wait would end on an earlier order.
    EXPECT_TRUE(waitFor("api/add_to_order", count));
    auto sent = requestsTo("api/add_to_order");
    // If nothing arrived, a failure is already recorded above. The blank request lets the caller's
    // field checks run on instead of calling back() on an empty list.
    return sent.empty() ? lqtest::LoopbackService::Request{} : sent.back();
  }
};

// Each packet is rounded to whole yuan by itself, and a half goes to the even yuan: 10.50 becomes
// 10, but 11.50 becomes 12. In the first row 88 less 11 and 5 leaves 72.00. A sum below zero shows
// as ￥0.0, as with 3 less 10, while an exact zero shows as ￥0.00.
TEST(CommitOrderAmount, RedPacketsAreDeductedAsWholeYuan) {
  const struct {
    int64_t price;
    const char* platform;
    const char* store;
    const char* platformText;
    const char* storeText;
    const char* pay;
  } rows[] = {
      {8800, "10.60", "5.00", "-￥11", "-￥5", "￥72.00"},    {8800, "10.50", nullptr, "-￥10", "未使用", "￥78.00"},
      {8800, nullptr, "11.50", "未使用", "-￥12", "￥76.00"}, {300, "10", nullptr, "-￥10", "未使用", "￥0.0"},
      {1000, "10", nullptr, "-￥10", "未使用", "￥0.00"},     {8850, nullptr, nullptr, "未使用", "未使用", "￥88.50"},
  };
  for (const auto& row : rows) {
    // payTexts is static, so the sums are checked without opening a page. A missing value becomes
    // a null packet, which has to read as not used.
    const auto texts = VZCommitOrderVC::payTexts(row.price, row.platform ? packet(1, row.platform) : nullptr,
                                                 row.store ? packet(0, row.store) : nullptr);
    const std::string at =
        std::to_string(row.price) + " " + (row.platform ? row.platform : "-") + " " + (row.store ? row.store : "-");
    EXPECT_EQ(texts.platformRed, row.platformText) << at;
    EXPECT_EQ(texts.storeRed, row.storeText) << at;
    EXPECT_EQ(texts.pay, row.pay) << at;
  }
}

TEST_F(CommitOrderForm, RecommendedPacketAndChoosersDriveTheAmountAndTheBar) {
  logIn();
  service.onJson("mapi/get_recommended_red_packet",
                 answer({{"red_type", 1}, {"red_value", "10.60"}, {"red_code", "P"}, {"red_id", "1"}}));
  open(1, {3, 0, 0});
  ASSERT_TRUE(loaded());
  // The recommended packet comes with an answer of its own, so the amounts are read only once the
  // page holds it. Its 10.60 rounds to 11, and 88 less 11 gives the 77.00 below.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->platformRedItem() != nullptr; }));
  EXPECT_EQ(page->strOfRedCell(), "-￥11");
  EXPECT_EQ(page->payBottomView()->totalLabel()->text(), "￥77.00");
  EXPECT_EQ(infoCell(2, 2)->noneRedLabel()->text(), "2张可用");
  EXPECT_EQ(infoCell(2, 4)->contentTextField()->text(), "￥77.00");
  // 88 less 11 and 100 is below zero, so the amount row and the bottom bar both have to stop at
  // zero instead of showing a negative sum.
  choose(0, packet(0, "100"));
  EXPECT_EQ(infoCell(2, 4)->contentTextField()->text(), "￥0.0");
  EXPECT_EQ(page->payBottomView()->totalLabel()->text(), "￥0.0");
  choose(1, nullptr);  // a chooser confirmed with nothing marked
  EXPECT_EQ(page->strOfRedCell(), "未使用");
  EXPECT_EQ(infoCell(2, 2)->contentTextField()->text(), "未使用");
  // The shop's packet of 100 is still chosen at this point. The return to the full 88.00 shows
  // that this call drops it and also works out the bar again.
  page->cleanSubscribeTimeAndRedItem();
  EXPECT_FALSE(page->storeRedItem());
  EXPECT_EQ(page->payBottomView()->totalLabel()->text(), "￥88.00");
}

// The two choices exclude each other whichever comes first, and the refused one changes nothing:
// no chooser opens in the first half, and the pay type stays 0 in the second.
TEST_F(CommitOrderForm, PayingAtTheShopAndRedPacketsRefuseEachOther) {
  logIn();
  open(1, {3, 0, 0});
  ASSERT_TRUE(loaded());
  tapPayType(1);
  EXPECT_EQ(page->orderPayType(), 1);
  page->useRed(2);
  EXPECT_EQ(tipText(), "亲，选择到店付款不能使用红包");
  EXPECT_EQ(nav->topViewController(), page);
  clearTip();

  tapPayType(0);
  EXPECT_EQ(page->orderPayType(), 0);
  choose(0, packet(0, "5"));
  tapPayType(1);
  EXPECT_EQ(tipText(), "选择红包后不能使用到店付款");
  EXPECT_EQ(page->orderPayType(), 0);
}

TEST_F(CommitOrderForm, RedPacketRowAsksALoggedOutUserToLogIn) {
  open(1, {3, 0, 0});
  ASSERT_TRUE(loaded());
  // Without a login the row answers with a tip and leaves the packet unset.
  page->useRed(3);
  EXPECT_EQ(tipText(), "您还未登录,请您登录");
  EXPECT_FALSE(page->storeRedItem());
}

// A row breaks one rule at most, so its tip tells which check stopped it. The two rows that pass
// sit exactly on a limit: fifteen characters in the name and fifty units in the remarks.
TEST_F(CommitOrderForm, CommitCheckShowsTheFirstFailingMessage) {
  logIn();
  open(1, {3, 0, 0});
  ASSERT_TRUE(loaded());
  const std::string fifteen = "一二三四五六七八九十一二三四五";
  const std::string chinese24 = "一二三四五六七八九十一二三四五六七八九十一二三四";
  // Remarks are counted in UTF-16 units, of which this emoji takes two. 24 Chinese characters and
  // 13 emoji make 24 + 26 = 50 and pass; one character more makes 51 and fails, though that is
  // only 38 characters to the eye.
  std::string emoji13;
  for (int i = 0; i < 13; ++i) emoji13 += "😀";
  const struct {
    std::string name, phone;
    bool time;
    std::string remarks;
    const char* message;  // nullptr: passes
  } rows[] = {
      {"", "13900001111", true, "", "亲,请填写一下您的名称,方便我们联系你!~"},
      {fifteen, "13900001111", true, "", nullptr},
      {fifteen + "六", "13900001111", true, "", "亲,姓名最多15个字"},
      {"小美", "", true, "", "亲,没有电话怎么联系你呢!~"},
      {"小美", "139-0000-111a", true, "", "您的手机号码格式不对,请重新填写!~"},
      {"小美", "1390000111", true, "", "您的手机号码格式不对,请重新填写!~"},  // one digit short
      {"小美", "23900001111", true, "", "您的手机号码格式不对,请重新填写!~"},
      {"小美", "13900001111", false, "", "亲,需要选择预约时间哦!~"},
      {"小美", "13900001111", true, chinese24 + emoji13, nullptr},  // 50 units
      {"小美", "13900001111", true, chinese24 + "五" + emoji13, "备注填写最多50个字哦"},
  };
  for (const auto& row : rows) {
    // The rows share one page, so the time left by the row before is taken out of the form, and
    // its text out of the cell below. Otherwise the row without a time would pass on the old one.
    page->affirExtinfoOfStore()->subscribe_time.reset();
    type(0, row.name);
    type(1, row.phone);
    infoCell(1, 2)->contentTextField()->setText("");
    if (row.time) page->selectDate(ymdDate(kit::Clock::current().date()) + 86400 + 10 * 3600);
    remarks(row.remarks);
    clearTip();
    const bool ok = page->checkCanCommitOrder();
    EXPECT_EQ(ok, row.message == nullptr) << row.name << " / " << row.phone;
    EXPECT_EQ(tipText(), row.message ? row.message : "") << row.name << " / " << row.phone;
  }
  // The check only judges the form; sending is left to commitOrderAction().
  EXPECT_EQ(service.requestCount("api/add_to_order"), 0u);
}

// Typed characters are judged one at a time, so the first eleven stay and the rest fall away. A
// paste is judged as a single change, so it goes in whole or not at all.
TEST_F(CommitOrderForm, MobileRowTakesElevenCharactersTypedOrPasted) {
  open(1, {3, 0, 0});
  ASSERT_TRUE(loaded());
  const auto field = infoCell(1, 1)->contentTextField();
  const struct {
    bool pasted;
    std::string text, kept;
  } rows[] = {
      {false, "139000011112222333344445555666677", "13900001111"},
      {true, "139000011112222333344445555666677", ""},  // a paste past the limit is refused whole
      {true, "13900001111", "13900001111"},
      {false, "1390000", "1390000"},
  };
  for (const auto& row : rows) {
    field->setText("");
    // Simulated typing and pasting go to the field that has the focus, so each row takes it first
    // and gives it up at the end.
    ASSERT_TRUE(field->becomeFirstResponder());
    if (row.pasted) {
      kit::input::paste(row.text);
    } else {
      kit::input::type(row.text);
    }
    EXPECT_EQ(field->text(), row.kept) << row.text << (row.pasted ? " pasted" : " typed");
    field->resignFirstResponder();
  }
  // The name row takes any length (its own check counts the characters).
  const auto name = infoCell(1, 0)->contentTextField();
  name->setText("");
  ASSERT_TRUE(name->becomeFirstResponder());
  // Sixteen characters, one more than the commit check lets through: the field keeps them, and the
  // refusal comes only when the form is checked.
  kit::input::type("一二三四五六七八九十一二三四五六");
  EXPECT_EQ(kit::text::length(name->text()), 16);
}

TEST_F(CommitOrderForm, AtHomeWithoutAnAddressAsksForOne) {
  logIn();
  // The page asks for the default address while it loads, so the null answer has to be in place
  // before open().
  service.onJson("mapi/get_default_common_address", answer(nullptr));
  open(2, {2, 0, 0});
  ASSERT_TRUE(loaded());
  EXPECT_FALSE(page->checkCanCommitOrder());
  EXPECT_EQ(tipText(), "需要选择常用地址哦！");
}

// With one delay day the earliest bookable moment is the start of tomorrow, and that very moment
// still passes. One minute less, 23:59 today, is refused with a tip and sets isOrderFailByTime.
TEST_F(CommitOrderForm, FixedAtHomeTimeIsCheckedAgainstTheDelayDays) {
  logIn();
  auto pending = VZOrderTypeInfoObject::defaultOrderObject();
  auto home = kit::make<VZCommonAddressItem>();
  lq::mapInto(*home, address());
  auto form = kit::make<AffirExtinfo>();
  const double tomorrow = ymdDate(kit::Clock::current().date()) + 86400;  // the limit with one delay day
  form->subscribe_time = VZTimeParser::shareInstance()->parserUserSubscribeTime(tomorrow);
  form->user_description = "请带上色卡";
  // A fixed at-home booking takes its form and address from this shared object and not from the
  // page's rows, so it has to be filled before open().
  pending->configureOrderTypeInfo(form, home);
  open(3, {3, 0, 1});
  ASSERT_TRUE(loaded());
  // The delay days come from the configuration answer. The time is judged only after they are
  // known, since the limit depends on them.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->delayDays() == 1; }));
  EXPECT_TRUE(page->checkCanCommitOrder()) << tipText();
  EXPECT_FALSE(page->isOrderFailByTime());

  page->affirExtinfoOfUnenableEdit()->subscribe_time =
      VZTimeParser::shareInstance()->parserUserSubscribeTime(tomorrow - 60);
  EXPECT_FALSE(page->checkCanCommitOrder());
  EXPECT_EQ(tipText(), "当前时间不可约,请选择后一天的可预约时间！");
  EXPECT_TRUE(page->isOrderFailByTime());
}

// The booker's name comes from the address, while the guest's name and number come from the
// pending form. They travel in separate fields, so neither may overwrite the other.
TEST_F(CommitOrderForm, AnAtHomeBookingForAnotherPersonSendsHerNameAndNumber) {
  logIn();
  auto pending = VZOrderTypeInfoObject::defaultOrderObject();
  auto home = kit::make<VZCommonAddressItem>();
  lq::mapInto(*home, address());
  auto form = kit::make<AffirExtinfo>();
  form->subscribe_time =
      VZTimeParser::shareInstance()->parserUserSubscribeTime(ymdDate(kit::Clock::current().date()) + 2 * 86400);
  form->guest_username = "小丽";
  form->guest_mobilephone = "13911112222";
  pending->configureOrderTypeInfo(form, home);
  open(3, {3, 0, 1});
  ASSERT_TRUE(loaded());
  const auto sent = commit();
  EXPECT_EQ(sent.field("mode"), "2");
  EXPECT_EQ(sent.field("username"), "小美") << "the booker";
  EXPECT_EQ(sent.field("guest_username"), "小丽");
  EXPECT_EQ(sent.field("guest_mobilephone"), "13911112222");
}

// Three bookings, one for each mode: 1 at the shop paid online, 0 paid at the shop, 2 at home.
// Paying online leads to the pay page, which gets the very same order object; paying at the shop
// leads straight to the result page.
TEST_F(CommitOrderForm, CommitSendsTheFormAndMovesOn) {
  logIn();
  {
    open(1, {3, 0, 0});
    ASSERT_TRUE(loaded());
    fillAtShop();
    remarks("请带上色卡");
    // The shop's packet is chosen first, yet red_list names the platform's first. order_price
    // stays at the full 88.00, with the 5 and 11 yuan not taken off.
    choose(0, packet(0, "5", "S", "2"));
    choose(1, packet(1, "10.6", "P", "1"));
    const auto sent = commit();
    EXPECT_EQ(sent.field("goods_list"), "subscribe_5_1");
    EXPECT_EQ(sent.field("goods_id"), "5");
    EXPECT_EQ(sent.field("store_id"), "77");
    EXPECT_EQ(sent.field("red_list"), "P_1,S_2");
    EXPECT_EQ(sent.field("order_price"), "88.00");
    EXPECT_EQ(sent.field("mode"), "1");
    EXPECT_EQ(sent.field("username"), "小美");
    EXPECT_EQ(sent.field("mobile_phone"), "13900001111");
    EXPECT_EQ(sent.field("mobilephone"), "13900001111");
    EXPECT_EQ(sent.field("user_description"), "请带上色卡");
    EXPECT_TRUE(sent.hasField("subscribe_time"));
    EXPECT_FALSE(sent.hasField("subscribe_address"));
    EXPECT_FALSE(sent.hasField("id"));
    EXPECT_FALSE(sent.hasField("user_insurance_status"));
    EXPECT_FALSE(sent.hasField("guest_mobilephone")) << "for herself";
    ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != page; }));
    auto pay = std::dynamic_pointer_cast<VZOrderPayMoneyVC>(nav->topViewController());
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->orderItem(), page->orderItem());
    ASSERT_TRUE(page->orderItem());
    EXPECT_EQ(page->orderItem()->order_id, "O1");
  }
  {
    open(1, {3, 0, 0});
    ASSERT_TRUE(loaded());
    fillAtShop();
    tapPayType(1);
    const auto sent = commit(2);
    EXPECT_EQ(sent.field("mode"), "0");
    // Packets and remarks that were not given are left out of the form, not sent as empty fields.
    EXPECT_FALSE(sent.hasField("red_list"));
    EXPECT_FALSE(sent.hasField("user_description"));
    ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != page; }));
    EXPECT_EQ(nav->topViewController()->title(), "预约结果");
  }
  {
    open(2, {2, 0, 0});
    ASSERT_TRUE(loaded());
    // The address arrives after the page and supplies the contact name, place, coordinates and id
    // checked below. Without it the form would not pass its check.
    ASSERT_TRUE(lqtest::runUntil([&] { return page->selectAddressItem() != nullptr; }));
    page->clickSelectTimeOkWithDate(ymdDate(kit::Clock::current().date()) + 86400 + 10 * 3600, "明天", "10:00");
    EXPECT_TRUE(page->affirExtinfoOfEnableEdit()->subscribe_time);
    EXPECT_TRUE(page->payBottomView()->payButton()->isEnabled());
    const auto sent = commit(3);
    EXPECT_EQ(sent.field("mode"), "2");
    EXPECT_EQ(sent.field("username"), "小美");
    EXPECT_EQ(sent.field("subscribe_address"), "朝阳区望京街10号 望京SOHO T1-1201");
    EXPECT_EQ(sent.field("subscribe_point_latitude"), "39.99");
    EXPECT_EQ(sent.field("subscribe_point_longitude"), "116.48");
    EXPECT_EQ(sent.field("id"), "7");
  }
}

TEST_F(CommitOrderForm, AddressOutsideTheServiceAreaIsRefusedWithAnAlert) {
  logIn();
  // Code 700101 makes the page set isOrderFailByAddress and show its own wording in place of the
  // service's text. Closing the alert leaves the user on the form.
  service.onJson("api/add_to_order", refusal(700101, "超出范围"));
  open(2, {2, 0, 0});
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(lqtest::runUntil([&] { return page->selectAddressItem() != nullptr; }));
  page->clickSelectTimeOkWithDate(ymdDate(kit::Clock::current().date()) + 86400 + 10 * 3600, "明天", "10:00");
  commit();
  ASSERT_TRUE(lqtest::runUntil([&] { return !kit::Alert::presented().empty(); }));
  auto alert = kit::Alert::presented().front();
  EXPECT_EQ(alert->message(), "小主您的预约信息超出店铺服务范围啦！请小主修改预约信息或者重新预约吧！");
  ASSERT_EQ(alert->numberOfButtons(), 1);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
  EXPECT_TRUE(page->isOrderFailByAddress());
  alert->clickButtonAtIndex(0);
  EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(CommitOrderForm, NothingIsSentOfflineLoggedOutOrTwice) {
  open(1, {3, 0, 0});
  ASSERT_TRUE(loaded());
  fillAtShop();
  page->commitOrderAction();
  EXPECT_EQ(tipText(), "你还没有登录呢");
  clearTip();

  logIn();
  // The network status is shared, so it is set back before the test goes on; otherwise the commits
  // further down would be held back as well.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  page->commitOrderAction();
  EXPECT_NE(tipText(), "");
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  settle();
  EXPECT_EQ(service.requestCount("api/add_to_order"), 0u);

  // The half-second delay keeps the first order unanswered while the second call is made. Waiting
  // for the page change before counting gives a second order the time to show up.
  service.on("api/add_to_order", {200, answer({{"order_id", "O1"}}), "application/json", {}, 0.5});
  page->commitOrderAction();
  page->commitOrderAction();
  ASSERT_TRUE(waitFor("api/add_to_order", 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != page; }));
  EXPECT_EQ(service.requestCount("api/add_to_order"), 1u);
}

TEST_F(CommitOrderForm, LastAtShopNameAndNumberSurviveARestart) {
  logIn();
  open(1, {3, 0, 0});
  ASSERT_TRUE(loaded());
  fillAtShop("小丽", "13911112222");
  commit();
  // With the defaults reloaded and the shared model thrown away, the name and number can only come
  // from what the commit stored.
  kit::UserDefaults::standard().reloadForTests();
  kit::Singleton<GlobalDataModel>::reset();
  EXPECT_EQ(GlobalDataModel::sharedInstance()->last_orderName(), "小丽");
  EXPECT_EQ(GlobalDataModel::sharedInstance()->last_PayNumber(), "13911112222");
  logIn();
  open(1, {3, 0, 0});
  ASSERT_TRUE(loaded());
  EXPECT_EQ(infoCell(1, 0)->contentTextField()->text(), "小丽");
  EXPECT_EQ(infoCell(1, 1)->contentTextField()->text(), "13911112222");
}

}  // namespace
}  // namespace ordertest
