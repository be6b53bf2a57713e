// The shop page: opening by item or id, its three shop requests in any order, the header, strip
// and tab bar placed, red packets checked, listed and taken, and the kinds of shop.
#include <algorithm>

#include "ShopPageFixture.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/screens/NavigationController.h"
#include "lq/views/StarRatingView.h"
#include "lq/views/WaterfallGridView.h"
#include "shop/VZStoreHeader.h"
#include "ui/controls/scoreView.h"
#include "ui/promo/redCard.h"
#include "ui/promo/redPacketView.h"

namespace shoptest {
namespace {

using Page = ShopPageTest;

// Reads the labels from left to right. With gradesAnswer() they come out as image 4.5, punctual
// 5.0, effect 4.0 and server 3.2.
std::vector<std::string> scoreTexts(VZStoreDetailController& page) {
  std::vector<std::string> out;
  for (const auto& label : page.storeHeader()->score_view()->labels()) out.push_back(label->text());
  return out;
}

TEST_F(Page, OpenedByIdAsksForTheShopItsGradesAndPacketsThenFillsTheHeader) {
  serveShop();
  openById("77");
  ASSERT_TRUE(loaded());
  const auto all = service.requests();
  std::vector<std::string> paths;
  for (const auto& r : all) {
    for (const char* path :
         {"mapi/check_store_red_packets_status", "mapi/get_one_store", "mapi/get_evaluation_info_of_a_store"})
      if (r.path.ends_with(path)) paths.push_back(path);
  }
  // Sent together on their own connections, they may arrive in any order.
  std::sort(paths.begin(), paths.end());
  // Comparing the whole sorted list also shows that none of the three requests was sent twice.
  EXPECT_EQ(paths, (std::vector<std::string>{"mapi/check_store_red_packets_status",
                                             "mapi/get_evaluation_info_of_a_store", "mapi/get_one_store"}));
  for (const auto& path : paths) EXPECT_EQ(requestsTo(path)[0].field("store_id"), "77") << path;
  // The page was opened with an id only, so its record here was made from the answer.
  EXPECT_EQ(page->distanceItem()->store_name, "甲漆坊天河店");
  EXPECT_EQ(page->storeHeader()->nameLabel()->text(), "甲漆坊天河店");
  EXPECT_EQ(scoreTexts(*page), (std::vector<std::string>{"4.5", "5.0", "4.0", "3.2"}));
  // The average grade as a share of 5: 4.5 / 5 = 0.9.
  EXPECT_DOUBLE_EQ(page->storeHeader()->starView()->scorePercent(), 0.9);
  // No packets: the container is the header and the tab bar.
  EXPECT_FALSE(page->redPV());
  // A header of 258 with the address and a tab bar of 45 make 303, and the bar begins right where
  // the header ends.
  EXPECT_EQ(page->feedHeaderBG()->frame().size.height, 258 + 45);
  EXPECT_EQ(page->selectView()->frame().y(), 258);
  // The goods tab loads first.
  const auto goods = requestsTo("mapi/get_store_goods");
  ASSERT_EQ(goods.size(), 1u);
  EXPECT_EQ(goods[0].field("page_index"), "0");
}

TEST_F(Page, HeldAnswersReleasedInAnyOrderGiveTheSamePage) {
  // The packet check comes first, last and in the middle, so the strip is decided before there is
  // a shop, after everything else, and between the shop and its grades.
  const std::vector<std::vector<std::string>> orders{
      {"mapi/check_store_red_packets_status", "mapi/get_one_store", "mapi/get_evaluation_info_of_a_store"},
      {"mapi/get_evaluation_info_of_a_store", "mapi/get_one_store", "mapi/check_store_red_packets_status"},
      {"mapi/get_one_store", "mapi/check_store_red_packets_status", "mapi/get_evaluation_info_of_a_store"},
  };
  size_t round = 0;
  for (const auto& order : orders) {
    service.clearRequests();
    serveShop(shopAnswer(), "1");
    // The holds are set before the page opens, because opening sends the requests at once.
    for (const auto& path : order) service.hold(path);
    openById("77");
    // All three have to be waiting before the first is released; otherwise the order of arrival
    // would be left to chance.
    for (const auto& path : order) ASSERT_TRUE(service.waitForHeld(path, 1)) << path;
    for (const auto& path : order) {
      // The index goes up with the round, as each round adds one held request to a path.
      service.release(path, round);
      // Each answer is let through and handled completely before the next one is released, which
      // makes the order certain.
      lqtest::runUntil([&] { return service.heldCount(path) == 0; }, 5);
      settle();
    }
    // The check only says that there are packets; their list is another request, so the strip is
    // waited for separately.
    ASSERT_TRUE(lqtest::runUntil([&] { return page->redPV() != nullptr; }, 5)) << order[0];
    settle();
    EXPECT_EQ(page->storeHeader()->nameLabel()->text(), "甲漆坊天河店") << order[0];
    EXPECT_DOUBLE_EQ(page->storeHeader()->starView()->scorePercent(), 0.9) << order[0];
    // The strip adds 58 between header and tab bar: 58 + 45 = 103, so the container is 361 high
    // and the bar moves from 258 down to 316.
    EXPECT_EQ(page->feedHeaderBG()->frame().size.height, 258 + 103) << order[0];
    EXPECT_EQ(page->redPV()->frame().y(), 258) << order[0];
    EXPECT_EQ(page->selectView()->frame().y(), 258 + 58) << order[0];
    for (const auto& path : order) service.unhold(path);
    window->setHidden(true);
    ++round;
  }
}

TEST_F(Page, ThePacketCheckShowsTheStripOnlyForOne) {
  struct Row {
    json content;
    bool strip;
  };
  // One counts as a string and as a number; 0, 2 and an empty text do not. The null row stands for
  // an answer with no content at all.
  const std::vector<Row> rows{{"1", true}, {1, true}, {0, false}, {2, false}, {"", false}, {nullptr, false}};
  for (const auto& row : rows) {
    // The request log runs on across rows, so it is emptied to count each row alone.
    service.clearRequests();
    serveShop();
    service.onJson("mapi/check_store_red_packets_status",
                   row.content.is_null() ? json{{"code", "1"}}.dump() : answer(row.content));
    openById("77");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(page->redPV() != nullptr, row.strip) << row.content.dump();
    // The list must not even be asked for unless the check says one.
    EXPECT_EQ(service.requestCount("mapi/get_red_packets_list"), row.strip ? 1u : 0u) << row.content.dump();
    EXPECT_EQ(page->feedHeaderBG()->frame().size.height, 258 + (row.strip ? 103 : 45)) << row.content.dump();
    window->setHidden(true);
  }
}

TEST_F(Page, AnEmptyPacketListRemovesTheStrip) {
  serveShop(shopAnswer(), "1");
  // The page opens with two packets, so the strip is really there before the empty list takes it
  // away.
  openById("77");
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(page->redPV());
  const auto list = requestsTo("mapi/get_red_packets_list");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].field("store_id"), "77");
  EXPECT_EQ(list[0].field("red_status"), "0");
  EXPECT_EQ(list[0].field("page"), "0");
  // A card of a packet with none left takes no taps.
  ASSERT_EQ(page->redPV()->cards().size(), 2u);
  // The first card has 3 left and carries one tap recognizer; the second has "0" left and carries
  // none.
  EXPECT_EQ(page->redPV()->cards()[0]->gestureRecognizers().size(), 1u);  // copies left: takes taps
  EXPECT_TRUE(page->redPV()->cards()[1]->gestureRecognizers().empty());

  service.onJson("mapi/get_red_packets_list", answer(json::array()));
  // Asks for the list again without a new check, so the strip must go because of the empty list
  // alone.
  page->loadRedPackets();
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->redPV(); }, 5));
  // The container shrinks from 361 back to 303, and the tab bar moves up to the end of the header,
  // leaving no gap.
  EXPECT_EQ(page->feedHeaderBG()->frame().size.height, 258 + 45);
  EXPECT_EQ(page->selectView()->frame().y(), 258);
}

TEST_F(Page, TheOwnShopIsKnownBySessionAtLoadAndByOwnerAfterTheAnswer) {
  struct Row {
    std::string user;
    std::optional<std::string> sessionShop;
    json owner;  // store_owner_info's user_id, or null for none
    std::optional<int64_t> storeOwnerId;
    bool atLoad, afterAnswer;
  };
  // Before the answer the page compares the session's shop id with its own; after it, the user id
  // with the owner's. In the third row the owner record says 900 and store_owner_id says 1, so the
  // record wins. store_owner_id counts only when the record is missing.
  const std::vector<Row> rows{
      {"900", "77", 900, 900, true, true},
      {"501", "77", 900, 900, true, false},  // a shop id of the session, another owner
      {"900", std::nullopt, 900, 1, false, true},
      {"900", std::nullopt, nullptr, 900, false, true},  // no owner record: store_owner_id
      {"501", std::nullopt, nullptr, 900, false, false},
  };
  size_t round = 0;
  for (const auto& row : rows) {
    service.clearRequests();
    // A row without a session shop also clears the one set by the row before.
    logIn(row.user, row.sessionShop);
    json shop = shopAnswer();
    if (row.owner.is_null())
      shop.erase("store_owner_info");
    else
      shop["store_owner_info"]["user_id"] = row.owner;
    shop["store_owner_id"] = *row.storeOwnerId;
    serveShop(shop);
    // Held so that isMyStore() can be read while the page knows only its id and the session.
    service.hold("mapi/get_one_store");
    openById("77");
    EXPECT_EQ(page->isMyStore(), row.atLoad) << row.user;
    ASSERT_TRUE(service.waitForHeld("mapi/get_one_store", 1));
    // The index rises by one for each row, since every row adds one held shop request.
    service.release("mapi/get_one_store", round++);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(page->isMyStore(), row.afterAnswer) << row.user;
    // Nobody follows their own shop, so the button must go by the final result. In the second row
    // the first guess was wrong and the button has to be visible.
    EXPECT_EQ(page->storeHeader()->followBtn()->isHidden(), row.afterAnswer) << row.user;
    service.unhold("mapi/get_one_store");
    window->setHidden(true);
  }
}

TEST_F(Page, GradesFailingShowZeroAndNoStars) {
  serveShop();
  // Put after serveShop(), whose good answer for the same path it replaces. The shop itself still
  // loads, so loaded() holds.
  service.on("mapi/get_evaluation_info_of_a_store", {500, "oops"});
  openById("77");
  ASSERT_TRUE(loaded());
  // Missing grades give a plain "0", not the "0.0" that the one-decimal format would give.
  EXPECT_EQ(scoreTexts(*page), (std::vector<std::string>{"0", "0", "0", "0"}));
  EXPECT_DOUBLE_EQ(page->storeHeader()->starView()->scorePercent(), 0);
}

TEST_F(Page, AFailedShopAnswerStillBuildsTheHeaderAndTabs) {
  serveShop();
  service.on("mapi/get_one_store", {500, "oops"});
  openById("77");
  // loaded() would wait in vain here, as it needs a shop record in the header; the tab bar is the
  // sign that the page has gone on without one.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->hasSelectView(); }, 10));
  settle();
  EXPECT_TRUE(page->hasStoreHeader());
  // Without a shop to tell its kind, the page shows the four tabs of a shop with premises.
  EXPECT_EQ(page->selectView()->titlesArray().size(), 4u);
  EXPECT_FALSE(page->distanceItem());
}

TEST_F(Page, FailuresSpeakOnlyWhileAShopPageIsOnTop) {
  serveShop();
  // The answer arrives, but its code is not "1". Its two texts differ, so the tip checked below
  // shows that message is used and not msg.
  const std::string busy = R"({"code": "3", "msg": "忙", "message": "服务忙"})";
  service.onJson("mapi/get_evaluation_info_of_a_store", busy);
  openById("77");
  ASSERT_TRUE(loaded());
  EXPECT_EQ(tipText(), "服务忙");
  // Lets the first tip run out, or it would still be found when the page should be silent.
  lqtest::clock().advance(3);
  auto other = kit::make<kit::ViewController>();
  other->init();
  // Covers the page but keeps it alive, so its requests still go out and their answers still reach
  // it.
  nav->pushViewController(other, false);
  service.onJson("mapi/get_store_goods", busy);
  page->sendorDeletePost();
  // The first goods request came from opening the page, so the failing reload is the second.
  ASSERT_TRUE(waitFor("mapi/get_store_goods", 2));
  settle();
  EXPECT_EQ(tipText(), "");
  // Only the tip is held back; the refresh has to end all the same, or the page would still be
  // loading when the user returns.
  EXPECT_FALSE(page->feedView()->header()->isRefreshing());
}

TEST_F(Page, WithNeitherItemNorIdNothingIsAskedAndTheRefreshEnds) {
  openById(std::nullopt);
  // loaded() cannot be used, as no header is ever built; the fixed wait gives an unwanted request
  // time to show itself.
  settle();
  EXPECT_TRUE(service.requests().empty());
  EXPECT_FALSE(page->hasStoreHeader());
  EXPECT_FALSE(page->hasSelectView());
  EXPECT_FALSE(page->feedView()->header()->isRefreshing());
}

class Grab : public ShopPageTest {
 protected:
  // Opens with two packets: r1 at index 0 has copies left, r2 at index 1 has none.
  void openWithPackets() {
    serveShop(shopAnswer(), "1");
    openById("77");
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(page->redPV());
  }
};

TEST_F(Grab, SignedOutGivesTheTipAndAsksNothing) {
  openWithPackets();
  // Goes through the strip, so this also covers the way a tap travels from the strip to the page.
  page->redPV()->tapRedAtIndex(0);
  EXPECT_EQ(tipText(), "您还没有登录,请登录.");
  EXPECT_EQ(service.requestCount("mapi/generate_one_red_packet"), 0u);
}

TEST_F(Grab, OneGrabAtATimeThenTheStyledMessage) {
  logIn();
  openWithPackets();
  service.onJson("mapi/generate_one_red_packet", answer({{"red_start_time", "2026-12-01 10:00:00"},
                                                         {"red_end_time", "2027-01-01"},
                                                         {"red_value", 10},
                                                         {"red_min_order_val", "100"}}));
  // Held so that the second tap surely falls while the first request is under way.
  service.hold("mapi/generate_one_red_packet");
  page->redPackeClickAtIndex(0);
  ASSERT_TRUE(service.waitForHeld("mapi/generate_one_red_packet", 1));
  // Refused by the page itself with a tip. The count of 1 after the release confirms that this tap
  // was neither sent nor kept for later.
  page->redPackeClickAtIndex(0);
  EXPECT_EQ(tipText(), "正在获取红包，请稍后");
  // The red_id of the tapped packet travels as root_id.
  EXPECT_EQ(requestsTo("mapi/generate_one_red_packet")[0].field("root_id"), "r1");
  service.release("mapi/generate_one_red_packet", 0);
  // loadingRed() is what blocks further taps, so its end means that the answer has been handled
  // and the alert can be looked for.
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->loadingRed(); }, 5));
  EXPECT_EQ(service.requestCount("mapi/generate_one_red_packet"), 1u);
  auto alerts = kit::Alert::presented();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "领取成功");
  ASSERT_TRUE(alerts[0]->attributedMessage());
  const auto& message = *alerts[0]->attributedMessage();
  // The long start time is converted and cut to the day; the short end time is shown as sent.
  EXPECT_EQ(message.string(),
            "金额：10元（满100元可用）\n有效期：2026.12.01- 2027-01-01\n请在“我”的页面“我的红包”里查看");
  // The three positions pick one character from each style: 0 is the label "金", 3 is the first
  // digit of the amount, and 6 is the bracket that opens the condition.
  EXPECT_EQ(message.attributesAt(0).foregroundColor, colorWithHex(0x333333));
  EXPECT_EQ(message.attributesAt(3).foregroundColor, colorWithHex(0xFF4770));
  EXPECT_EQ(message.attributesAt(6).foregroundColor, colorWithHex(0x999999));
  EXPECT_EQ(message.attributesAt(6).font->pointSize, 13);
  // Presented alerts are kept in a list outside this test, so this one is closed to keep it out of
  // a later count.
  alerts[0]->dismissWithClickedButtonIndex(alerts[0]->cancelButtonIndex(), false);
  service.unhold("mapi/generate_one_red_packet");
}

TEST_F(Grab, AFailedGrabLetsTheUserTryAgain) {
  logIn();
  openWithPackets();
  service.on("mapi/generate_one_red_packet", {500, "oops"});
  page->redPackeClickAtIndex(0);
  ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount("mapi/generate_one_red_packet") == 1; }, 5));
  // The flag has to be cleared after a failure too; if it stayed set, the next tap would be
  // refused and the second request would never come.
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->loadingRed(); }, 5));
  page->redPackeClickAtIndex(0);
  EXPECT_TRUE(lqtest::runUntil([&] { return service.requestCount("mapi/generate_one_red_packet") == 2; }, 5));
}

TEST_F(Grab, APacketWithoutAnIdSendsNothingAndLaterTakesStillGo) {
  logIn();
  serveShop(shopAnswer(), "1");
  // Two ways to have no id: the key left out, and the key present with null. Both stand before a
  // good packet, so the same page can then be tried with a valid one.
  json missing = redPacket("x"), null = redPacket("x");
  missing.erase("red_id");
  null["red_id"] = nullptr;
  service.onJson("mapi/get_red_packets_list", answer(json::array({missing, null, redPacket("r1")})));
  openById("77");
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(page->redPV());
  service.onJson("mapi/generate_one_red_packet", answer({{"red_value", 10}, {"red_min_order_val", "100"}}));
  for (long index : {0, 1}) {
    page->redPackeClickAtIndex(index);
    // With no request there is no answer to clear the flag, so the page must not stay busy after
    // such a tap.
    ASSERT_TRUE(lqtest::runUntil([&] { return !page->loadingRed(); }, 5)) << index;
  }
  EXPECT_EQ(service.requestCount("mapi/generate_one_red_packet"), 0u);
  page->redPackeClickAtIndex(2);
  // The busy tip would show that one of the two taps before had left the page blocked.
  EXPECT_NE(tipText(), "正在获取红包，请稍后");
  ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount("mapi/generate_one_red_packet") == 1; }, 5));
  EXPECT_EQ(requestsTo("mapi/generate_one_red_packet")[0].field("root_id"), "r1");
  // Waits for the answer so that its alert is already up and gets closed below.
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->loadingRed(); }, 5));
  for (const auto& alert : kit::Alert::presented())
    alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
}

// What the kind of shop decides, over one fixture shop.
TEST_F(Page, TheKindOfShopDecidesHeaderTabsAndPageName) {
  struct Row {
    json storeType;
    double headerHeight;
    bool addressShown;
    std::vector<std::string> tabs;
    std::string pageName;
  };
  // Type 0 and a missing type give the same page; only type 1 is virtual, with a lower header, no
  // address or call button, and no deals tab.
  const std::vector<Row> rows{
      {0, 258, true, {"预约", "团购", "店铺秀", "美甲师"}, "进入实体店铺详情页"},
      {1, 220, false, {"预约", "晒单", "美甲师"}, "进入虚拟店铺详情页"},
      {nullptr, 258, true, {"预约", "团购", "店铺秀", "美甲师"}, "进入实体店铺详情页"},
  };
  for (const auto& row : rows) {
    // The log is shared by all pages, so it is emptied to leave only the page view of this row.
    SDKCallLog::shared().clear();
    service.clearRequests();
    json shop = shopAnswer();
    if (row.storeType.is_null())
      shop.erase("store_type");
    else
      shop["store_type"] = row.storeType;
    serveShop(shop);
    auto item = kit::make<VZShopProfileItem>();
    item->store_id = 77;
    // The item carries the same kind as the answer, and is left without one in the null row, so
    // what the page knows at opening and what it learns later agree.
    if (!row.storeType.is_null()) item->store_type = row.storeType.get<int64_t>();
    openWithItem(item);
    ASSERT_TRUE(loaded());
    const auto& header = page->storeHeader();
    EXPECT_EQ(header->frame().size.height, row.headerHeight) << row.storeType.dump();
    // The background stays 220 in both kinds; the 258 - 220 = 38 more with premises lie below it.
    EXPECT_EQ(header->bgView()->frame().size.height, 220) << row.storeType.dump();
    EXPECT_EQ(!header->addressLabel()->isHidden(), row.addressShown) << row.storeType.dump();
    EXPECT_EQ(!header->callBtn()->isHidden(), row.addressShown) << row.storeType.dump();
    EXPECT_EQ(page->selectView()->titlesArray(), row.tabs) << row.storeType.dump();
    // No packets here, so the container is header and tab bar only: 303 with premises and 265 for
    // a virtual shop.
    EXPECT_EQ(page->feedHeaderBG()->frame().size.height, row.headerHeight + 45) << row.storeType.dump();
    // Comparing the whole list also demands a single page view, so the name must be right the
    // first time and not be sent again after the answer.
    EXPECT_EQ(sdkCalls("MobClick", "beginLogPageView"), std::vector<std::string>{row.pageName}) << row.storeType.dump();
    window->setHidden(true);
  }
}

}  // namespace
}  // namespace shoptest
