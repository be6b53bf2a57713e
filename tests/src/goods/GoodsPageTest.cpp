// The goods page against the loopback service: opening, the follow-up requests, the table by
// booking kind, the business districts, the more-goods footer, errors, booking, red packets,
// sharing, the chat and the photo browser.
#include <gtest/gtest.h>

#include <algorithm>

#include "GoodsPageFixture.h"
#include "chat/VZChatViewController.h"
#include "common/SDKCallLog.h"
#include "evaluation/VZEvalutionVC.h"
#include "foundation/views/UIViewController+HUD.h"
#include "goods/VZGoodsDetailBottomView.h"
#include "goods/VZGoodsDetailShopInfoCell.h"
#include "goods/VZGoodsDetailStoreAddressCell.h"
#include "goods/VZGoodsDetailTopView.h"
#include "goods/VZGoodsDetailTradAreaCell.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "kit/controls/Alert.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/lists/TableView.h"
#include "kit/system/Reachability.h"
#include "kit/views/Window.h"
#include "lq/views/PhotoBrowser.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/StarRatingView.h"
#include "order/commit/VZCommitOrderVC.h"
#include "service/orders/VZOrderTypeInfoObject.h"
#include "service/records/VZEvalutionItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZSessionNotifications.h"
#include "support/LoopbackScreen.h"
#include "support/TextMeasuring.h"
#include "ui/VZRoutes.h"
#include "ui/evaluation/VZEvalutionCell.h"
#include "ui/lists/VZFeedList.h"
#include "ui/promo/VZGoodsDetailStoreRedView.h"
#include "ui/share/ButtonView.h"
#include "ui/share/VZActivityView.h"
#include "wechat/WXApi.h"

namespace goodstest {
namespace {

// Heights from text use fixed metrics here.
class GoodsPage : public GoodsPageBase {
 protected:
  // As a member it is constructed before SetUp and destroyed after TearDown, so all layout done by
  // a test uses the same metrics.
  lqtest::FixedTextMeasuring measuring;
};

// Tries six unusable values first as the goods id and then as the store id, twelve pages in all.
// One good id beside a bad one must not be enough to send the request.
TEST_F(GoodsPage, WithoutUsableIdsNothingIsSent) {
  const std::optional<std::string> bad[] = {std::nullopt,        std::string(""),       std::string("(null)"),
                                            std::string("null"), std::string("<null>"), std::string("  ")};
  // The answers are registered all the same, so an unwanted request would succeed and show up in
  // the count instead of failing quietly.
  serve();
  for (const auto& id : bad) {
    open(id, "77");
    open("5", id);
  }
  settle();
  // The request count covers all twelve pages, while the two checks after it look at the last one
  // opened.
  EXPECT_EQ(service.requestCount("mapi/get_goods_info"), 0u);
  EXPECT_EQ(page->customNavView()->alpha(), 0) << "the bar stays invisible";
  EXPECT_FALSE(page->contentTableView());
}

// Follows one plain opening from the first request to the finished layout: the fields sent, the
// follow-ups, the header, the bottom bar and the star rating.
TEST_F(GoodsPage, TheGoodsArrivesThenTheFollowUpsGoOutInOrder) {
  serve();
  open();
  ASSERT_TRUE(loaded());
  const auto goods = requestsTo("mapi/get_goods_info");
  ASSERT_EQ(goods.size(), 1u);
  EXPECT_EQ(goods[0].field("goods_id"), "5");
  EXPECT_EQ(goods[0].field("store_id"), "77");
  // The goods first; the four follow-ups go out together once it is there (their arrival at the
  // service may interleave).
  auto paths = pathsSent();
  // Five, not seven: packet status "0" leaves the packet list out, and more goods are not asked
  // for until the footer is used.
  ASSERT_EQ(paths.size(), 5u);
  EXPECT_EQ(paths[0], "mapi/get_goods_info");
  // Sorting starts at the second entry, so the place of the goods request is still checked while
  // the follow-ups are compared in alphabetical order.
  std::sort(paths.begin() + 1, paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"mapi/get_goods_info", "mapi/check_store_red_packets_status",
                                             "mapi/get_evaluation_info_of_a_goods",
                                             "mapi/get_evaluation_info_of_a_store", "mapi/get_one_goods_evaluation"}));
  EXPECT_EQ(requestsTo("mapi/get_evaluation_info_of_a_store")[0].field("store_id"), "77");
  EXPECT_EQ(requestsTo("mapi/get_evaluation_info_of_a_goods")[0].field("goods_id"), "5");
  EXPECT_EQ(page->customNavView()->alpha(), 1);
  EXPECT_EQ(page->goodsItem()->goods_title, "法式渐变");
  EXPECT_EQ(page->contentTableView()->tableHeaderView(), page->goodsDetailTopView());
  EXPECT_EQ(page->goodsDetailTopView()->frame().size.height, page->goodsDetailTopView()->getSelfHeight());
  // The bar is 53 high at the foot of a 375 by 667 screen, so its top is at 614.
  EXPECT_EQ(page->bottomView()->frame(), (kit::Rect{0, 667 - 53, 375, 53}));
  auto shopRow = std::dynamic_pointer_cast<VZGoodsDetailShopInfoCell>(
      page->cellForRowAtIndexPath(*page->contentTableView(), {2, 0}));
  ASSERT_TRUE(shopRow);
  // An average grade of 4.5 out of 5 stars gives 0.9.
  EXPECT_DOUBLE_EQ(shopRow->starView()->scorePercent(), 0.9);
}

// Walks the booking kinds 0 to 4 and compares the row counts, cell classes and heights of the
// three sections. Section 1 has one row plus one for a newest evaluation. Section 2 has the shop
// row, then an address row for kinds 1 and 3 and a district row for kinds 2 and 3. Kind 3 with an
// evaluation therefore gives 2, 2 and 3 rows.
TEST_F(GoodsPage, SectionsRowsAndHeightsFollowTheBookingKindAndTheNewestEvaluation) {
  struct Row {
    int64_t isSubscribe;
    bool newest;
    int64_t evaluationRows, shopRows;
    const char* row1;  // the cell of section 2, row 1
    const char* row2;
  } rows[] = {
      {0, false, 1, 1, nullptr, nullptr},      {0, true, 2, 1, nullptr, nullptr},
      {1, true, 2, 2, "address", nullptr},     {2, false, 1, 2, "districts", nullptr},
      {3, true, 2, 3, "address", "districts"}, {4, false, 1, 1, nullptr, nullptr},
  };
  for (const auto& row : rows) {
    service.clearRequests();
    json goods = goodsAnswer(row.isSubscribe);
    goods["store_info"]["extinfo"]["store_business_district"] = districts(11);
    serve(goods, row.newest);
    open();
    ASSERT_TRUE(loaded());
    // loaded waits for the evaluation count, but the newest evaluation comes in an answer of its
    // own, and without it section 1 would still be a row short.
    if (row.newest) {
      ASSERT_TRUE(lqtest::runUntil([&] { return page->evaluOfGoodsInfoItem() != nullptr; }, 5));
    }
    auto& table = *page->contentTableView();
    const std::string at = std::to_string(row.isSubscribe) + (row.newest ? " with newest" : "");
    EXPECT_EQ(table.numberOfSections(), 3) << at;
    EXPECT_EQ(table.numberOfRowsInSection(0), 2) << at;
    EXPECT_EQ(table.numberOfRowsInSection(1), row.evaluationRows) << at;
    EXPECT_EQ(table.numberOfRowsInSection(2), row.shopRows) << at;
    EXPECT_EQ(page->heightForRowAtIndexPath(table, {1, 0}), 42) << at;
    EXPECT_EQ(page->heightForRowAtIndexPath(table, {2, 0}), 105) << at;
    EXPECT_EQ(page->heightForRowAtIndexPath(table, {0, 1}), 47) << at;
    if (row.newest) {
      EXPECT_TRUE(std::dynamic_pointer_cast<VZEvalutionCell>(page->cellForRowAtIndexPath(table, {1, 1}))) << at;
    }
    // A null kind means that the row does not exist for this booking kind, so it is skipped and
    // neither its cell nor its height is asked for.
    const char* kinds[] = {row.row1, row.row2};
    for (int64_t r = 1; r <= 2; ++r) {
      const char* kind = kinds[r - 1];
      if (!kind) continue;
      auto cell = page->cellForRowAtIndexPath(table, {2, r});
      const double height = *page->heightForRowAtIndexPath(table, {2, r});
      if (std::string(kind) == "address") {
        EXPECT_TRUE(std::dynamic_pointer_cast<VZGoodsDetailStoreAddressCell>(cell)) << at;
        EXPECT_EQ(height, VZGoodsDetailStoreAddressCell::heightFor(page->goodsItem())) << at;
        EXPECT_LE(height, 25 + 44) << at;
      } else {
        EXPECT_TRUE(std::dynamic_pointer_cast<VZGoodsDetailTradAreaCell>(cell)) << at;
        EXPECT_EQ(height, VZGoodsDetailTradAreaCell::getTradAreaHeightWith(page->goodsItem(), false)) << at;
      }
    }
    // Hides this row's window before open shows a new one for the next.
    window->setHidden(true);
  }
}

// Taps the "more" button of the district row and checks that the right row grows. Kind 2 has the
// districts in row 1; kind 3 has the address there and the districts in row 2, so reloading a
// fixed row would fail for one of the two.
TEST_F(GoodsPage, MoreAreasReloadsTheRowThatHoldsTheDistricts) {
  for (int64_t kind : {2, 3}) {
    json goods = goodsAnswer(kind);
    goods["store_info"]["extinfo"]["store_business_district"] = districts(11);
    serve(goods, false);
    open();
    ASSERT_TRUE(loaded());
    const int64_t row = kind == 2 ? 1 : 2;
    auto& table = *page->contentTableView();
    // Scrolls to the end of the content so that the last section is laid out and the table itself
    // can hand back the live cell, whose button is then pressed.
    table.setContentOffset({0, table.contentSize().height - table.bounds().size.height});
    table.layoutIfNeeded();
    auto cell =
        std::dynamic_pointer_cast<VZGoodsDetailTradAreaCell>(table.cellForRowAtIndexPath(kit::IndexPath{2, row}));
    ASSERT_TRUE(cell) << kind;
    const double collapsed = *page->heightForRowAtIndexPath(table, {2, row});
    EXPECT_EQ(cell->moreImageName(), "citySelectV");
    cell->moreButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    EXPECT_TRUE(page->isShowMoreArea());
    lqtest::runUntil([] { return false; }, 0.5);
    table.layoutIfNeeded();
    // Fetched again because a reload may put another cell object in the row; the old pointer could
    // still show the collapsed state.
    cell = std::dynamic_pointer_cast<VZGoodsDetailTradAreaCell>(table.cellForRowAtIndexPath(kit::IndexPath{2, row}));
    ASSERT_TRUE(cell) << kind;
    EXPECT_EQ(cell->moreImageName(), "arrowUp") << kind << ": the district row itself was reloaded";
    EXPECT_EQ(cell->areaLabel()->text(), VZGoodsDetailTradAreaCell::joinedAreas(page->goodsItem(), true)) << kind;
    EXPECT_GT(*page->heightForRowAtIndexPath(table, {2, row}), collapsed) << kind;
    window->setHidden(true);
  }
}

// Takes the footer through three outcomes: a failed request, a page with other goods, and a page
// holding nothing but the goods on show. Just the last two hide it.
TEST_F(GoodsPage, TheMoreGoodsFooterLeavesOutThisGoodsEndsWhenEmptyAndRetriesAFailure) {
  serve();
  open();
  ASSERT_TRUE(loaded());
  // A failed page: the footer stays ready and the next drag asks again.
  service.on("mapi/get_store_goods", lqtest::LoopbackService::Response{500, "down"});
  // Called directly in place of a drag; the retry below goes through the footer's beginRefreshing,
  // so both ways in are covered.
  page->getMoreGoodsStyle();
  ASSERT_TRUE(waitFor("mapi/get_store_goods", 1));
  settle();
  EXPECT_FALSE(page->moreGoodsFooter()->isHidden());
  EXPECT_FALSE(page->feedViewOfTableViewFooter());
  clearTip();
  service.onJson("mapi/get_store_goods",
                 answer(json::array({goodsAnswer(3, 5), goodsAnswer(1, 6), goodsAnswer(2, 7)})));
  page->moreGoodsFooter()->beginRefreshing();
  // The count includes the failed request, so 2 means that the retry really went out, and asks[1]
  // below is that retry.
  ASSERT_TRUE(waitFor("mapi/get_store_goods", 2));
  ASSERT_TRUE(lqtest::runUntil([&] { return page->feedViewOfTableViewFooter() != nullptr; }, 5));
  const auto asks = requestsTo("mapi/get_store_goods");
  EXPECT_EQ(asks[1].field("store_id"), "77");
  EXPECT_EQ(asks[1].field("page_size"), "6");
  // Three goods came back, 5, 6 and 7. The page shows goods 5, so two are left, in the order of
  // the answer.
  ASSERT_EQ(page->feedArray().size(), 2u);
  EXPECT_EQ(page->feedArray()[0]->goods_id, 6);
  EXPECT_EQ(page->feedArray()[1]->goods_id, 7);
  EXPECT_TRUE(page->moreGoodsFooter()->isHidden());
  EXPECT_EQ(page->contentTableView()->tableFooterView(), page->feedViewOfTableViewFooter()->listView());
  window->setHidden(true);

  // Only this goods back: the tip, and the footer is gone for good.
  service.onJson("mapi/get_store_goods", answer(json::array({goodsAnswer(3, 5)})));
  open();
  ASSERT_TRUE(loaded());
  page->getMoreGoodsStyle();
  // After the filter nothing is left of the one goods sent, which counts as the end of the list:
  // the footer is hidden, the tip appears and no feed view is built.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->moreGoodsFooter()->isHidden(); }, 5));
  EXPECT_EQ(tipText(), "该店无更多款式了");
  EXPECT_FALSE(page->feedViewOfTableViewFooter());
}

// Covers two rules for tips. Without a network the page sends nothing, shows its bar and explains
// why; a service error is shown just when a goods page is the one on top.
TEST_F(GoodsPage, OfflineShowsTheNoNetworkTipAndErrorsShowOnlyWhileAGoodsPageIsVisible) {
  serve();
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  open();
  settle();
  EXPECT_EQ(tipText(), "您当前没有网络,请检查您的网络");
  // Unlike a page with unusable ids, whose bar stays at alpha 0, an offline page shows its bar.
  EXPECT_EQ(page->customNavView()->alpha(), 1);
  EXPECT_EQ(service.requestCount("mapi/get_goods_info"), 0u);
  EXPECT_FALSE(page->contentTableView());
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  clearTip();
  window->setHidden(true);

  serve();
  open();
  ASSERT_TRUE(loaded());
  // Code "0" with a message is a refusal by the service, delivered as a normal answer; its message
  // is what the tip should show.
  service.onJson("mapi/get_store_goods", json{{"code", "0"}, {"message", "店铺已关闭"}}.dump());
  auto cover = kit::make<kit::ViewController>();
  cover->init();
  // The covered page stays in the navigation stack, so its request still goes out and is answered;
  // what changes is that the error stays silent.
  nav->pushViewController(cover, false);
  page->getMoreGoodsStyle();
  ASSERT_TRUE(waitFor("mapi/get_store_goods", 1));
  settle();
  EXPECT_EQ(tipText(), "") << "covered by another screen";
  nav->popViewControllerAnimated(false);
  // The same refusal is asked for again with the page back on top, so visibility is the one
  // difference between the two checks.
  page->getMoreGoodsStyle();
  ASSERT_TRUE(waitFor("mapi/get_store_goods", 2));
  settle();
  EXPECT_EQ(tipText(), "店铺已关闭");
}

// Runs the booking checks one by one, each stopping the flow at a different point: goods off sale,
// nobody signed in, no phone bound. With all three passed, the bind status is requested and the
// order page opens with a type picked from the booking kind and the fixed-form flag.
TEST_F(GoodsPage, BookingChecksRunInOrderAndTheOrderTypeFollowsTheKindAndTheFixedForm) {
  // Off sale, signed out, no phone: each ends before any request.
  json off = goodsAnswer();
  off["status"] = 0;
  serve(off);
  // Signed in with a phone, so the off-sale state is the one thing left that can stop the booking.
  logIn();
  open();
  ASSERT_TRUE(loaded());
  page->bottomView()->orderAction();
  EXPECT_EQ(tipText(), "该款式已下架");
  clearTip();
  window->setHidden(true);

  serve();
  GlobalDataModel::sharedInstance()->loginOut();
  open();
  ASSERT_TRUE(loaded());
  page->clickGoOrder();
  EXPECT_EQ(service.requestCount("mapi/mobile_bind_status"), 0u);
  // A signed-out tap leaves the goods page on top of the stack and sends no bind request.
  EXPECT_EQ(nav->topViewController(), page);
  window->setHidden(true);

  logIn(std::nullopt);
  open();
  ASSERT_TRUE(loaded());
  page->clickGoOrder();
  EXPECT_EQ(tipText(), "请先绑定手机号");
  // The binding screen is presented over the navigation controller, not pushed, so it is not
  // looked for as the top controller.
  EXPECT_TRUE(nav->presentedViewController()) << "the binding screen";
  EXPECT_EQ(service.requestCount("mapi/mobile_bind_status"), 0u);
  clearTip();
  window->setHidden(true);

  // Kind 1 gives type 1 with or without the fixed form. Kind 2 gives 2 and kind 3 gives 1, but
  // both turn into 3 when the form is fixed. Kinds 0 and 5 open no order page, whatever the flag.
  struct Row {
    int64_t isSubscribe;
    bool fixedForm;
    int64_t orderType;  // 0: no order page, the tip instead
  } rows[] = {{1, false, 1}, {1, true, 1}, {2, false, 2}, {2, true, 3},
              {3, false, 1}, {3, true, 3}, {0, false, 0}, {5, true, 0}};
  logIn();
  service.onJson("mapi/mobile_bind_status", answer(nullptr));
  for (const auto& row : rows) {
    serve(goodsAnswer(row.isSubscribe));
    // The is_login value of 0 in this answer is what the isLogin check at the end of the row
    // relies on, although a user is signed in locally.
    service.onJson("mapi/mobile_bind_status", json{{"code", "1"}, {"is_login", 0}}.dump());
    open();
    ASSERT_TRUE(loaded());
    // The order info is shared and keeps its value from one row to the next, so the flag is
    // written for each row, false included.
    VZOrderTypeInfoObject::defaultOrderObject()->isOrderToHomeUnableEdit = row.fixedForm;
    // Requests are not cleared between rows, so the wait is for one more than the number seen so
    // far.
    const size_t before = service.requestCount("mapi/mobile_bind_status");
    page->clickGoOrder();
    ASSERT_TRUE(waitFor("mapi/mobile_bind_status", before + 1));
    // The result is ignored on purpose: rows without an order page run to the 2 s limit, and the
    // checks below decide by the top controller.
    lqtest::runUntil([&] { return nav->topViewController() != page; }, 2);
    auto order = std::dynamic_pointer_cast<VZCommitOrderVC>(nav->topViewController());
    const std::string at = std::to_string(row.isSubscribe) + (row.fixedForm ? " fixed" : "");
    if (row.orderType == 0) {
      EXPECT_FALSE(order) << at;
      EXPECT_EQ(tipText(), "该店暂未开放预约") << at;
      clearTip();
    } else {
      ASSERT_TRUE(order) << at;
      EXPECT_EQ(order->orderType(), row.orderType) << at;
      EXPECT_EQ(order->goodsItem(), page->goodsItem()) << at;
    }
    EXPECT_FALSE(page->isLogin()) << at;
    window->setHidden(true);
  }
}

// Shows which answers to the status request lead to the packet list, then takes a packet and reads
// the alert about it. The number 1 and the string "1" both count as yes; 0, "2" and an answer
// without content do not.
TEST_F(GoodsPage, ThePacketListStartsOnlyForOneAndATakenPacketIsShown) {
  struct Row {
    json content;
    bool list;
  } rows[] = {{"1", true}, {1, true}, {0, false}, {"2", false}, {nullptr, false}};
  for (const auto& row : rows) {
    // Cleared for each row so that the expected count is simply 1 or 0.
    service.clearRequests();
    serve();
    // A null row sends the code alone, with no content at all, instead of a content that is null.
    service.onJson("mapi/check_store_red_packets_status",
                   row.content.is_null() ? json{{"code", "1"}}.dump() : answer(row.content));
    open();
    ASSERT_TRUE(loaded());
    // The list request goes out after the status answer has come in, so it gets some extra time
    // before it is counted.
    settle();
    EXPECT_EQ(service.requestCount("mapi/get_red_packets_list"), row.list ? 1u : 0u) << row.content.dump();
    EXPECT_EQ(page->goodsDetailTopView()->hasStoreRed(), row.list) << row.content.dump();
    window->setHidden(true);
  }
  service.clearRequests();
  serve();
  service.onJson("mapi/check_store_red_packets_status", answer(1));
  open();
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(lqtest::runUntil([&] { return page->goodsDetailTopView()->hasStoreRed(); }, 5));
  const auto list = requestsTo("mapi/get_red_packets_list");
  EXPECT_EQ(list[0].field("store_id"), "77");
  EXPECT_EQ(list[0].field("red_status"), "0");
  EXPECT_EQ(list[0].field("red_type"), "0");
  // The packet strip adds to the header height; the sum is 590.
  EXPECT_EQ(page->goodsDetailTopView()->frame().size.height, 375 + 115 + 38 + 62);

  service.onJson("mapi/generate_one_red_packet", answer({{"red_value", 10.5},
                                                         {"red_min_order_val", "100"},
                                                         {"red_start_time", "2026-12-01"},
                                                         {"red_end_time", "2026-12-31"}}));
  page->clickStoreRed();
  // Index 0 is the one packet in the list, whose red_id "r1" is sent back as root_id.
  page->clickGetRedWith(0);
  ASSERT_TRUE(waitFor("mapi/generate_one_red_packet", 1));
  EXPECT_EQ(requestsTo("mapi/generate_one_red_packet")[0].field("root_id"), "r1");
  std::shared_ptr<kit::AlertView> alert;
  lqtest::runUntil(
      [&] {
        // Alerts of other kinds may be presented too, so the loop keeps the one that really is an
        // AlertView.
        for (const auto& a : kit::Alert::presented())
          if (auto v = std::dynamic_pointer_cast<kit::AlertView>(a)) alert = v;
        return alert != nullptr;
      },
      5);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "领取成功");
  ASSERT_TRUE(alert->attributedMessage());
  // The amount came as the number 10.5 and the minimum as the string "100"; both are printed
  // without added decimals.
  EXPECT_EQ(alert->attributedMessage()->string(),
            "金额：10.5元（满100元可用）\n有效期：2026-12-01- 2026-12-31\n请在“我”的页面“我的红包”里查看");
  // The alert and the packet view do not belong to the page, so they are taken down here;
  // otherwise they could still be present in a later test.
  alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
  for (const auto& v : VZRoutes::mainWindow()->subviews())
    if (std::dynamic_pointer_cast<VZGoodsDetailStoreRedView>(v)) v->removeFromSuperview();
}

// A chat needs a signed-in user and an owner with an id. If either is missing, the tap leaves the
// goods page on top.
TEST_F(GoodsPage, ChatGoesToTheOwnerAfterLoginAndNeverWithoutAnOwner) {
  serve();
  open();
  ASSERT_TRUE(loaded());
  page->clickContactService();
  EXPECT_EQ(nav->topViewController(), page) << "signed out";
  window->setHidden(true);

  logIn();
  open();
  ASSERT_TRUE(loaded());
  page->bottomView()->contactServiceAction();
  auto chat = std::dynamic_pointer_cast<VZChatViewController>(nav->topViewController());
  ASSERT_TRUE(chat);
  // The chat target is the owner's user id 900 with a "b" in front.
  EXPECT_EQ(chat->targetId(), "b900");
  EXPECT_EQ(chat->title(), "店长小鹿");
  window->setHidden(true);

  // Two ways to have no usable owner: no record at all, and a record with a name but no id.
  for (const json& owner : {json(nullptr), json{{"user_nick", "店长"}}}) {
    json goods = goodsAnswer();
    goods["store_info"]["store_owner_info"] = owner;
    serve(goods);
    open();
    ASSERT_TRUE(loaded());
    page->clickContactService();
    EXPECT_EQ(nav->topViewController(), page) << owner.dump();
    window->setHidden(true);
  }
}

// The shop's own owner is offered no chat with herself, and the button follows the login.
TEST_F(GoodsPage, TheOwnerHasNoChatWithHerself) {
  serve();
  open();
  ASSERT_TRUE(loaded());
  // Held by reference to the open page's button, so the checks below see it change without the
  // page being opened again.
  const auto& button = page->bottomView()->contactServiceButton();
  EXPECT_FALSE(button->isHidden()) << "signed out";
  auto gdm = GlobalDataModel::sharedInstance();
  auto& center = kit::NotificationCenter::defaultCenter();
  logIn();
  // The user id is changed before the notification is posted, because the page reacts to the post
  // and must find the new user by then. The logout below keeps the same order.
  gdm->setUserId(std::string("900"));
  center.post(vzsession::kLoginSuccess);
  EXPECT_TRUE(button->isHidden()) << "her own shop";
  page->clickContactService();
  EXPECT_EQ(nav->topViewController(), page) << "no chat with herself";
  gdm->loginOut();
  center.post(vzsession::kLogOut);
  EXPECT_FALSE(button->isHidden()) << "signed out again";
  window->setHidden(true);

  // The second half signs the owner in first and posts nothing, so the button has to be right from
  // the page's own setup.
  logIn();
  gdm->setUserId(std::string("900"));
  open();
  ASSERT_TRUE(loaded());
  EXPECT_TRUE(page->bottomView()->contactServiceButton()->isHidden()) << "opened by the owner";
}

// Sharing passes two gates. The network is checked when the share button is tapped, and WeChat
// when a target in the panel is tapped, so the panel opens even without the app.
TEST_F(GoodsPage, SharingNeedsTheNetworkAndWeChat) {
  serve();
  open();
  ASSERT_TRUE(loaded());
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  page->clickShareButton();
  EXPECT_EQ(tipText(), "您当前没有网络,请检查您的网络!~");
  clearTip();
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  WXApi::setInstalledForTests(false);
  page->clickShareButton();
  ASSERT_EQ(page->activityView()->buttonViews().size(), 2u);
  page->activityView()->buttonViews()[0]->buttonTapped();
  EXPECT_EQ(tipText(), "您当前没有安装微信!~");
  clearTip();
  WXApi::setInstalledForTests(true);
  // Drops the calls logged while the page was opening, so the one event expected below comes from
  // the second button.
  SDKCallLog::shared().clear();
  page->activityView()->buttonViews()[1]->buttonTapped();
  std::vector<std::string> events;
  for (const auto& call : SDKCallLog::shared().callsOf("MobClick"))
    if (call.operation == "event" && !call.arguments.empty()) events.push_back(call.arguments[0]);
  EXPECT_EQ(events, std::vector<std::string>{"weixin share"});
  // The installed flag is shared state that TearDown does not reset, so it is set back here.
  WXApi::setInstalledForTests(false);
  page->activityView()->hide();
}

// The toolbar alpha is y / 150, capped at 1, and the mask alpha is 0.8 less that, not below 0. At
// 75 this gives 0.5 and 0.3, at 105 it gives 0.7 and 0.1, and at 150 the mask would be -0.2 and is
// held at 0. A negative offset changes nothing, so the last row expects the values left by the 400
// row and depends on coming after it.
TEST_F(GoodsPage, TheTopBarFadesInOverTheFirst150Points) {
  serve();
  open();
  ASSERT_TRUE(loaded());
  struct Row {
    double y, toolbar, mask;
  } rows[] = {{0, 0, 0.8}, {75, 0.5, 0.3}, {105, 0.7, 0.1}, {150, 1, 0}, {400, 1, 0}, {-20, 1, 0}};  // -20: unchanged
  const auto bar = page->customNavView();
  for (const auto& row : rows) {
    page->contentOffsetChanged(row.y);
    EXPECT_NEAR(bar->toolbarView()->alpha(), row.toolbar, 1e-6) << row.y;
    EXPECT_NEAR(bar->maskImageView()->alpha(), row.mask, 1e-6) << row.y;
    EXPECT_TRUE(bar->backButton()->imageForState(kit::ControlStateNormal)) << row.y;
  }
}

// The header block looks up the view hierarchy for its goods page before it opens the photo
// browser, so the same tap is tried both inside such a page and outside one.
TEST_F(GoodsPage, APictureTapOpensTheBrowserOnlyUnderAGoodsPage) {
  serve();
  open();
  ASSERT_TRUE(loaded());
  auto top = page->goodsDetailTopView();
  EXPECT_EQ(VZGoodsDetailTopView::viewControllerOfSuperView(*top), page);
  top->swipeView()->tapItemForTests(0);
  std::shared_ptr<lq::PhotoBrowser> browser;
  // The browser is reached through its view: it is the next responder of one of the window's
  // subviews.
  for (const auto& v : window->subviews())
    if (!browser) browser = std::dynamic_pointer_cast<lq::PhotoBrowser>(v->nextResponder());
  EXPECT_TRUE(browser) << "the browser lies over the window";
  if (browser) browser->close();
  // Closing runs on the manual clock, so it is moved on before the second part starts.
  lqtest::clock().advance(1);
  settle();

  // The same block outside a goods page: nothing opens.
  auto loose = kit::make<VZGoodsDetailTopView>();
  loose->initWithFrame({0, 0, 375, 480}, page->goodsItem());
  root->view()->addSubview(loose);
  // The block is in a real view hierarchy here, but the controller above it is a plain one, so the
  // lookup gives an empty pointer.
  EXPECT_FALSE(VZGoodsDetailTopView::viewControllerOfSuperView(*loose));
  loose->swipeView()->tapItemForTests(0);
}

}  // namespace
}  // namespace goodstest
