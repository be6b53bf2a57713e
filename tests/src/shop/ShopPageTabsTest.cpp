// The shop page's tabs: lists, requests and paging, late answers, the technician list and taps.
#include "ShopPageFixture.h"
#include "certify/VZApproveNailerVC.h"
#include "deal/VZVoucherController.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/WaterfallGridView.h"
#include "people/VZOtherNewestViewController.h"
#include "post/detail/VZContentViewController.h"
#include "service/records/VZUserInfoItem.h"
#include "tutorial/VZDetailImageTextViewController.h"

namespace shoptest {
namespace {

class Tabs : public ShopPageTest {
 protected:
  // Returns void because ASSERT_TRUE leaves the function without a value.
  void openShop(const json& shop = shopAnswer()) {
    serveShop(shop);
    openById("77");
    ASSERT_TRUE(loaded());
  }
  // Switches as the tab bar reports a tap, and waits for the first page.
  void select(long index) {
    // Only the page is told here; the mark on the bar stays where it was, which does not matter to
    // tests that read lists and requests.
    page->didSelectedItemIndex(index);
    lqtest::runUntil([&] { return !page->feedView()->header()->isRefreshing(); }, 5);
    settle();
  }
  // Gives the list requests in the order received and keeps repeats, while requests for the shop,
  // grades or packets are left out. Comparing with a single path therefore proves that one list
  // was asked for, once.
  std::vector<std::string> listPaths() {
    std::vector<std::string> out;
    for (const auto& r : service.requests())
      for (const char* p :
           {"mapi/get_store_goods", "mapi/get_store_all_coupons", "mapi/get_store_show", "mapi/get_store_manicurists"})
        if (r.path.ends_with(p)) out.push_back(p);
    return out;
  }
};

TEST_F(Tabs, EachTabHasItsListFooterAndColumns) {
  // One step through the tabs: the kind of shop, the tab tapped, and the list type, footer, column
  // count and path that must follow. The same index means different lists in the two kinds of
  // shop: index 1 is deals (type 3) with premises but posts (type 0) in a virtual one.
  struct Row {
    bool virtualShop;
    long index;
    int type;
    bool footer;
    int64_t columns;
    std::string path;
  };
  // Goods come last among the premises rows because opening the page already shows them; going
  // back to index 0 from another tab makes it a real switch.
  const std::vector<Row> rows{
      {false, 1, 3, false, 1, "mapi/get_store_all_coupons"}, {false, 2, 0, true, 2, "mapi/get_store_show"},
      {false, 3, 5, true, 2, "mapi/get_store_manicurists"},  {false, 0, 4, true, 2, "mapi/get_store_goods"},
      {true, 1, 0, true, 2, "mapi/get_store_show"},          {true, 2, 5, true, 2, "mapi/get_store_manicurists"},
  };
  bool shownVirtual = false;
  for (const auto& row : rows) {
    // The page is opened again only when the kind of shop changes, so the rows of one kind also
    // test switching on a living page. With these rows that is twice: at the first row and at the
    // first virtual one.
    if (!page || row.virtualShop != shownVirtual) {
      if (window) window->setHidden(true);
      json shop = shopAnswer();
      shop["store_type"] = row.virtualShop ? 1 : 0;
      openShop(shop);
      shownVirtual = row.virtualShop;
    }
    // Drops the goods request sent by opening, or it would show up in listPaths() below.
    service.clearRequests();
    page->didSelectedItemIndex(row.index);
    const std::string what = (row.virtualShop ? "virtual " : "") + std::to_string(row.index);
    // Read before waiting for the answer: the footer must be right as soon as the tab is switched.
    // Only deals hide it, as they have no further pages.
    EXPECT_EQ(!page->feedView()->footer()->isHidden(), row.footer) << what;
    lqtest::runUntil([&] { return !page->feedView()->header()->isRefreshing(); }, 5);
    settle();
    EXPECT_EQ(page->type(), row.type) << what;
    // The page and its feed each hold the list type, and the two must agree.
    EXPECT_EQ(page->feedView()->viewType(), row.type) << what;
    EXPECT_EQ(page->feedView()->collectionView()->numColsPortrait(), row.columns) << what;
    EXPECT_EQ(listPaths(), std::vector<std::string>{row.path}) << what;
  }
}

TEST_F(Tabs, RequestsCarryTheShopAndTheirPaging) {
  openShop();
  const auto goods = requestsTo("mapi/get_store_goods");
  // One request exactly: opening must not load the first tab twice.
  ASSERT_EQ(goods.size(), 1u);
  EXPECT_EQ(goods[0].field("store_id"), "77");
  EXPECT_EQ(goods[0].field("page_size"), "20");
  EXPECT_EQ(goods[0].field("sort"), "create_time*desc");
  struct Row {
    long index;
    std::string path, pageSize;
  };
  for (const auto& row : std::vector<Row>{{2, "mapi/get_store_show", "12"}, {3, "mapi/get_store_manicurists", "10"}}) {
    select(row.index);
    const auto sent = requestsTo(row.path);
    ASSERT_EQ(sent.size(), 1u) << row.path;
    EXPECT_EQ(sent[0].field("page_size"), row.pageSize) << row.path;
    // Pages are counted from 0, so the first page of a tab is "0" and the next "1".
    EXPECT_EQ(sent[0].field("page_index"), "0") << row.path;
  }
  // Group deals come whole: a pull-up asks for nothing.
  select(1);
  EXPECT_TRUE(requestsTo("mapi/get_store_all_coupons")[0].hasField("store_id"));
  service.clearRequests();
  // Calls the page's load-more callback directly, since the footer is hidden on this tab. The wait
  // that follows gives a wrong request time to reach the service before the log is found empty.
  page->onFeedViewLoadMoreData();
  settle();
  EXPECT_TRUE(listPaths().empty());
}

TEST_F(Tabs, ALateAnswerOfALeftTabIsNotShown) {
  openShop();
  // The lists differ in length, 3 goods against 1 post, so the size of the shown list tells which
  // answer filled it.
  service.onJson("mapi/get_store_goods", answer(json::array({{{"id", 1}}, {{"id", 2}}, {{"id", 3}}})));
  service.onJson("mapi/get_store_show", answer(json::array({{{"id", 9}, {"post_type", "post"}}})));
  service.hold("mapi/get_store_goods");
  page->sendorDeletePost();  // reloads the goods list
  // The goods request must have reached the service before the tab changes; otherwise its answer
  // would not be a late one.
  ASSERT_TRUE(service.waitForHeld("mapi/get_store_goods", 1));
  select(2);
  // By now the posts are on show. Releasing the goods answer must leave both the type and the
  // single post as they are.
  service.release("mapi/get_store_goods", 0);
  settle();
  EXPECT_EQ(page->type(), 0);
  EXPECT_EQ(page->feedView()->dataArray().size(), 1u);
  service.unhold("mapi/get_store_goods");
}

TEST_F(Tabs, APublishedPostReloadsTheShownList) {
  openShop();
  select(2);
  // Cleared after the switch, so the log holds only what the notification causes: one request for
  // posts and none for the goods tab.
  service.clearRequests();
  kit::NotificationCenter::defaultCenter().post("PostSuccessNotificationName");
  settle();
  EXPECT_EQ(listPaths(), std::vector<std::string>{"mapi/get_store_show"});
}

TEST_F(Tabs, TheTechnicianListPutsTheOwnerFirstAndTheJoinCardLast) {
  struct Row {
    bool owner;
    std::optional<std::string> viewer;  // none: signed out
    bool virtualShop;
    std::vector<std::string> entries;  // owner, technicians by nick, "join"
  };
  // The owner is put in front from the shop's own record and is not removed from the service's
  // list, so the name appears twice. The join card needs an owner record, a shop with premises and
  // a viewer who is not the owner; a signed-out viewer gets it too.
  const std::vector<Row> rows{
      {true, "501", false, {"店长小鹿", "阿美", "店长小鹿", "join"}},
      {true, std::nullopt, false, {"店长小鹿", "阿美", "店长小鹿", "join"}},
      {true, "900", false, {"店长小鹿", "阿美", "店长小鹿"}},
      {true, "501", true, {"店长小鹿", "阿美", "店长小鹿"}},
      {false, "501", false, {"阿美", "店长小鹿"}},
  };
  for (const auto& row : rows) {
    // The session outlives the page, so each row starts signed out; otherwise the row without a
    // viewer would keep the login of the row before.
    GlobalDataModel::sharedInstance()->loginOut();
    if (row.viewer) logIn(*row.viewer);
    json shop = shopAnswer();
    shop["store_type"] = row.virtualShop ? 1 : 0;
    if (!row.owner) shop.erase("store_owner_info");
    serveShop(shop);
    // The service lists the owner among its technicians too.
    service.onJson(
        "mapi/get_store_manicurists",
        answer(json::array({{{"user_id", 31}, {"user_nick", "阿美"}}, {{"user_id", 900}, {"user_nick", "店长小鹿"}}})));
    openById("77");
    ASSERT_TRUE(loaded());
    select(row.virtualShop ? 2 : 3);
    std::vector<std::string> shown;
    for (const auto& entry : page->feedView()->dataArray()) {
      // The join card is an entry that holds no person, so the cast gives null and the name "join"
      // stands in. "?" would mark a person without a nick.
      auto person = std::dynamic_pointer_cast<VZUserInfoItem>(entry);
      shown.push_back(person ? person->user_nick().value_or("?") : "join");
    }
    EXPECT_EQ(shown, row.entries) << row.viewer.value_or("out") << (row.virtualShop ? " virtual" : "");
    // Hides the window of this row before the next row opens its own.
    window->setHidden(true);
  }
}

TEST_F(Tabs, TheNextTechnicianPageGoesBeforeTheJoinCard) {
  logIn();
  openShop();
  service.onJson("mapi/get_store_manicurists", answer(json::array({{{"user_id", 31}, {"user_nick", "阿美"}}})));
  select(3);
  // Replaces the answer after the first page has arrived, so the second request brings another
  // person.
  service.onJson("mapi/get_store_manicurists", answer(json::array({{{"user_id", 32}, {"user_nick", "阿青"}}})));
  page->onFeedViewLoadMoreData();
  // Owner, first technician and join card make 3 entries, and the new person makes 4. The new one
  // goes to index 2, and the join card moves from index 2 to 3.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->feedView()->dataArray().size() == 4; }, 5));
  EXPECT_EQ(requestsTo("mapi/get_store_manicurists").back().field("page_index"), "1");
  // The join card is a null entry, and it must still be the last one after paging.
  EXPECT_FALSE(page->feedView()->dataArray().back());
  auto added = std::dynamic_pointer_cast<VZUserInfoItem>(page->feedView()->dataArray()[2]);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->user_nick(), "阿青");
}

TEST_F(Tabs, TapsOpenTheEntrysPage) {
  logIn();
  openShop();
  // Hands the page a tap with an empty cell, so only the index picks the entry. The result is the
  // screen on top afterwards, which is the page itself when nothing opened.
  auto tapAt = [&](int64_t index) {
    lq::WaterfallGridCell cell;
    page->didSelectCell(*feedOf(*page), cell, index);
    return nav->topViewController();
  };
  // Each tap has to start with the page on top, or the next result could be a screen left from the
  // tap before. No animation, so it takes effect at once.
  auto back = [&] { nav->popToViewController(page, false); };

  service.onJson("mapi/get_store_goods", answer(json::array({{{"id", 5}}})));
  // Goods are the shown tab, so this reload fetches the one-entry answer registered just above.
  page->sendorDeletePost();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->feedView()->dataArray().size() == 1; }, 5));
  auto goods = std::dynamic_pointer_cast<VZOrderGoodsDetailVC>(tapAt(0));
  ASSERT_TRUE(goods);
  EXPECT_EQ(goods->goodsID(), "5");
  EXPECT_EQ(goods->storeID(), "77");
  back();

  service.onJson("mapi/get_store_all_coupons", answer({{"coupons_list", json::array({{{"id", 8}}})}}));
  select(1);
  auto deal = std::dynamic_pointer_cast<VZVoucherController>(tapAt(0));
  ASSERT_TRUE(deal);
  EXPECT_EQ(deal->couponsID(), 8);
  // Compares pointers: the deal must get the very record the page holds, not an equal one.
  EXPECT_EQ(deal->store_item(), page->distanceItem()) << "the deal under the page's shop";
  back();

  service.onJson("mapi/get_store_show", answer(json::array({{{"id", 1}, {"post_type", "slide"}},
                                                            {{"id", 2}, {"post_type", "video"}},
                                                            {{"id", 3}, {"post_type", "post"}},
                                                            {{"id", 4}, {"post_type", "album"}},
                                                            {{"id", 5}, {"post_type", "topic"}}})));
  select(2);
  ASSERT_EQ(page->feedView()->dataArray().size(), 5u);
  // A slide and a video both open the tutorial screen. Ids start at 1 and indexes at 0, so index 0
  // must give "1" and index 1 must give "2".
  for (int64_t i : {0, 1}) {
    auto tutorial = std::dynamic_pointer_cast<VZDetailImageTextViewController>(tapAt(i));
    ASSERT_TRUE(tutorial) << i;
    EXPECT_EQ(tutorial->jumpId(), std::to_string(i + 1));
    back();
  }
  EXPECT_EQ(tapAt(3), page) << "a post of another kind opens nothing";
  EXPECT_TRUE(std::dynamic_pointer_cast<VZContentViewController>(tapAt(4)));
  back();

  service.onJson("mapi/get_store_manicurists", answer(json::array({{{"user_id", 31}, {"user_nick", "阿美"}}})));
  select(3);
  ASSERT_EQ(page->feedView()->dataArray().size(), 3u);
  // The 3 entries are the owner at 0, the technician at 1 and the join card at 2, so index 1 is
  // the person with id 31.
  auto person = std::dynamic_pointer_cast<VZOtherNewestViewController>(tapAt(1));
  ASSERT_TRUE(person);
  EXPECT_EQ(person->otherUserInforItem()->user_id, 31);
  back();
  auto join = std::dynamic_pointer_cast<VZApproveNailerVC>(tapAt(2));
  ASSERT_TRUE(join);
  EXPECT_EQ(join->store_id(), "77");
  EXPECT_EQ(join->store_name(), "甲漆坊天河店");
  back();

  // The join card's guards.
  logIn("900");
  // The list was built for viewer 501, so the join card is still there after the change of login.
  // The page must look at the session when tapped, not when the list was made.
  EXPECT_EQ(tapAt(2), page);
  EXPECT_EQ(tipText(), "您已经是这个店铺的店主了");
  // Lets the first tip run out, so the second text read is that of the second tap.
  lqtest::clock().advance(3);
  GlobalDataModel::sharedInstance()->loginOut();
  EXPECT_EQ(tapAt(2), page);
  EXPECT_EQ(tipText(), "您还没登录呢!~");
}

TEST_F(Tabs, EmptyTextsOfAnOwnAndAnothersShop) {
  openShop();
  EXPECT_EQ(feedOf(*page)->emptyText(), "TA的店铺还没有提供预约服务哦!~");
  window->setHidden(true);
  // Signs in as the owner of the shop, with the same shop id in the session, which makes the page
  // count as the viewer's own.
  logIn("900", "77");
  openShop();
  // rfind() from position 0 is a test for a prefix: only the start of the text is compared, not
  // the address after it.
  EXPECT_EQ(feedOf(*page)->emptyText().rfind("没有添加预约服务哦，赶紧去商铺后台申请添加吧（商铺后台网址:", 0), 0u);
}

}  // namespace
}  // namespace shoptest
