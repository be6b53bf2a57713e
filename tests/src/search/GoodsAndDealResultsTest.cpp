// The goods-style and group-deal results opened from the search entry page, against the loopback
// service: the parameters of both kinds, paging, blank words, history, taps and the way back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "deal/VZVoucherController.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "kit/controls/SearchBar.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "search/VZBaseSearchVC.h"
#include "search/VZHomeSearchVC.h"
#include "search/history/DBManager.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "ui/feed/VZFeedView.h"
#include "ui/routes/VZSearchRoutes.h"

namespace {

using json = nlohmann::json;
using Words = std::vector<std::string>;
using Text = std::optional<std::string>;

// Ids run on from first and each store id is 500 more than its goods id, so a test can work out a
// row from its index: index 2 of goodsPage(1, 10) is goods 3 of store 503.
std::string goodsPage(int64_t first, int64_t count) {
  // Starts as an array and not as a default json value, which is null, so that a count of 0 still
  // answers with an empty list.
  json list = json::array();
  for (int64_t i = 0; i < count; ++i)
    list.push_back({{"id", first + i}, {"store_id", 500 + first + i}, {"title", "款式" + std::to_string(first + i)}});
  return json{{"code", "1"}, {"content", list}}.dump();
}

// The content type sits beside the list and decides whether the rows count as deals. The default 2
// gives rows on the results page, while the paging test sends 7 with four coupons and expects none
// of them to show.
std::string dealPage(int64_t first, int64_t count, int64_t contentType = 2) {
  json list = json::array();
  for (int64_t i = 0; i < count; ++i)
    list.push_back({{"coupons_id", first + i},
                    {"coupons_name", "团购" + std::to_string(first + i)},
                    {"store_info", {{"store_id", 7}, {"store_name", "甲漆坊"}}}});
  return json{{"code", "1"}, {"content", {{"content_type", contentType}, {"coupons_list", list}}}}.dump();
}

// Where the search entry page searches from.
struct Place {
  // The defaults describe a search in the city where the user is. The cases fill these fields by
  // position, in the order city, located city, district, latitude, longitude, and what they leave
  // out keeps its default: {"杭州", "上海", "西湖区"} still has the position 31.2, 121.4.
  Text city = "上海", locationCity = "上海", district = "徐汇区", lati = "31.2", loti = "121.4";
};

class GoodsAndDealResults : public lqtest::LoopbackScreenTest {
 protected:
  // Both paths have a full page of ten rows before any screen opens, so a test replaces only the
  // answer it cares about. The plain root controller stays at the bottom of the stack and gives
  // popToRootViewControllerAnimated() a place to land between cases.
  void SetUp() override {
    lqtest::LoopbackScreenTest::SetUp();
    service.onJson("mapi/search_goods", goodsPage(1, 10));
    service.onJson("mapi/get_coupons_list", dealPage(1, 10));
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
  }
  void TearDown() override {
    // The reachability object is shared by the whole process, so a status set by one test would
    // carry over into the next without this reset.
    kit::Reachability::shared().resetForTests();
    lqtest::LoopbackScreenTest::TearDown();
  }
  // The predicate is never true, so the first call uses up its whole 0.2 limit and gives the
  // loopback answers time to arrive. The test clock then moves on by 1, the work that became due
  // is run, and the layout comes last so that it sees the final state.
  void settle() {
    lqtest::runUntil([&] { return false; }, 0.2);
    lqtest::clock().advance(1);
    kit::RunLoop::main().runPending();
    window->layoutIfNeeded();
  }
  // An entry page of the style with the place, searching the words.
  std::shared_ptr<VZHomeSearchVC> open(int64_t style, const std::string& words, const Place& place = {}) {
    // The route takes the district before the located city, while Place declares them the other
    // way round, so the fields are passed by name here.
    entry = std::dynamic_pointer_cast<VZBaseSearchVC>(
        VZRoutes::searchEntry(style, {place.city, place.district, place.locationCity, place.lati, place.loti}));
    nav->pushViewController(entry, false);
    settle();
    search(*entry->searchBar(), words);
    // The cast gives null when the search opened some other screen or none, which is why callers
    // assert the result before they use it.
    return std::dynamic_pointer_cast<VZHomeSearchVC>(nav->topViewController());
  }
  // Goes through the delegate of the given bar, so the same helper serves the bar of the entry
  // page and the bar of a results page.
  void search(kit::SearchBar& bar, const std::string& text) {
    bar.setText(text);
    bar.delegate()->searchBarSearchButtonClicked(bar);
    settle();
  }
  // A cast to a reference throws std::bad_cast when the feed is of another class, so a wrong view
  // fails the test at this point.
  static VZFeedView& list(VZHomeSearchVC& results) { return dynamic_cast<VZFeedView&>(*results.feedView()); }
  std::shared_ptr<VZBaseSearchVC> entry;
};

TEST_F(GoodsAndDealResults, ParametersOfBothKinds) {
  // A field in sent must arrive with exactly that value, and a field in absent must not be in the
  // request at all, not even empty.
  struct Case {
    const char* name;
    int64_t style;
    Place place;
    const char* path;
    std::vector<std::pair<const char*, const char*>> sent;
    std::vector<const char*> absent;
  };
  // The three deal cases cover the states of current_city: "1" when the searched city is the
  // located one, "0" when they differ (杭州 against 上海), and no field when the located city is
  // missing. The last case also shows that a district of one space is left out like a missing one.
  const Case cases[] = {
      {"goods",
       4,
       {},
       "mapi/search_goods",
       {{"city", "上海"},
        {"title", "法式"},
        {"latitude", "31.2"},
        {"longitude", "121.4"},
        {"page_index", "0"},
        {"page_size", "10"}},
       {"county_location", "city_location", "current_city", "coupons_name", "order_by", "user_latitude"}},
      {"deals in the located city",
       2,
       {},
       "mapi/get_coupons_list",
       {{"city_location", "上海"},
        {"current_city", "1"},
        {"coupons_name", "法式"},
        {"user_latitude", "31.2"},
        {"user_longitude", "121.4"},
        {"county_location", "徐汇区"},
        {"order_by", "latest"},
        {"page_index", "0"},
        {"page_size", "10"}},
       {"city", "title", "latitude"}},
      {"deals in another city", 2, {"杭州", "上海", "西湖区"}, "mapi/get_coupons_list", {{"current_city", "0"}}, {}},
      {"deals without a location city, position or district",
       2,
       {"上海", std::nullopt, " ", std::nullopt, std::nullopt},
       "mapi/get_coupons_list",
       {{"city_location", "上海"}},
       {"current_city", "user_latitude", "user_longitude", "county_location"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Three of the cases share the deals path and the requests of earlier cases stay recorded, so
    // each case waits for one more than it found.
    const size_t before = service.requestCount(c.path);
    auto results = open(c.style, "法式", c.place);
    ASSERT_TRUE(results);
    EXPECT_EQ(results->type(), c.style == 2 ? 1 : 0);
    ASSERT_TRUE(waitFor(c.path, before + 1));
    const auto request = requestsTo(c.path).back();
    for (const auto& [key, value] : c.sent) EXPECT_EQ(request.field(key), value) << key;
    for (const char* key : c.absent) EXPECT_FALSE(request.hasField(key)) << key;
    // Drops the entry and results pages of this case, so that the next open() starts from the root
    // again.
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
}

TEST_F(GoodsAndDealResults, PagesOfDealsAndTheirEnd) {
  auto results = open(2, "套餐");
  ASSERT_TRUE(results && waitFor("mapi/get_coupons_list", 1));
  settle();
  auto& feed = list(*results);
  EXPECT_EQ(feed.viewType(), 3);
  EXPECT_TRUE(feed.isShowName());
  ASSERT_EQ(feed.dataArray().size(), 10u);

  // A failed next page keeps the rows and asks for the same page again.
  service.onJson("mapi/get_coupons_list", R"({"code":"9505","message":"参数错误"})");
  results->onFeedViewLoadMoreData();
  ASSERT_TRUE(waitFor("mapi/get_coupons_list", 2));
  settle();
  service.onJson("mapi/get_coupons_list", dealPage(11, 3));
  results->onFeedViewLoadMoreData();
  ASSERT_TRUE(waitFor("mapi/get_coupons_list", 3));
  settle();
  auto sent = requestsTo("mapi/get_coupons_list");
  // The first load used index 0. The failed request used 1 and did not move the index on, so the
  // retry uses 1 again, and its three rows join the ten already there to make 13.
  EXPECT_EQ(sent.at(1).field("page_index"), "1");
  EXPECT_EQ(sent.at(2).field("page_index"), "1");
  EXPECT_EQ(feed.dataArray().size(), 13u);

  // An empty next page ends the paging; the rows stay.
  service.onJson("mapi/get_coupons_list", dealPage(14, 0));
  results->onFeedViewLoadMoreData();
  ASSERT_TRUE(waitFor("mapi/get_coupons_list", 4));
  settle();
  EXPECT_EQ(requestsTo("mapi/get_coupons_list").back().field("page_index"), "2");
  EXPECT_EQ(feed.dataArray().size(), 13u);
  EXPECT_TRUE(feed.footer()->state() == lq::RefreshState::NoMoreData);

  // A list of an unknown content type holds no deals: the empty view.
  service.onJson("mapi/get_coupons_list", dealPage(1, 4, 7));
  // loadData() starts over: the request goes back to index 0, and its outcome replaces the 13 rows
  // instead of adding to them.
  feed.loadData();
  ASSERT_TRUE(waitFor("mapi/get_coupons_list", 5));
  settle();
  EXPECT_TRUE(feed.dataArray().empty());
  EXPECT_EQ(requestsTo("mapi/get_coupons_list").back().field("page_index"), "0");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"未搜索到您想要的内容哦!~"}));
}

TEST_F(GoodsAndDealResults, SearchesHereSaveTheirKindAndRefuseBlanks) {
  const struct {
    int64_t style, history;
    const char* path;
    const char* key;
  } kinds[] = {{4, DBManager::kStyles, "mapi/search_goods", "title"},
               {2, DBManager::kGroupDeals, "mapi/get_coupons_list", "coupons_name"}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.path);
    auto results = open(kind.style, "法式");
    ASSERT_TRUE(results && waitFor(kind.path, 1));
    settle();
    // The baseline for the blank search, which must leave the count as it is, and for the next
    // real search, which must raise it by one.
    const size_t sent = service.requestCount(kind.path);
    search(*results->searchBar(), "   ");
    EXPECT_TRUE(lqtest::showsReadably(*window, {"您还什么都没输入呢!~"}));
    EXPECT_EQ(service.requestCount(kind.path), sent);

    // Two rows instead of ten, so that the size check below can tell replaced rows (2) from
    // appended ones (12).
    service.onJson(kind.path, kind.style == 4 ? goodsPage(40, 2) : dealPage(40, 2));
    search(*results->searchBar(), "猫眼");
    ASSERT_TRUE(waitFor(kind.path, sent + 1));
    settle();
    EXPECT_EQ(requestsTo(kind.path).back().field(kind.key), "猫眼");
    EXPECT_EQ(requestsTo(kind.path).back().field("page_index"), "0");
    EXPECT_EQ(list(*results).dataArray().size(), 2u);
    // The history lists the latest word first. The three spaces searched in between left no entry,
    // and a kind without any history would compare as an empty list.
    EXPECT_EQ(DBManager::defaultDBManager()->getHistory(kind.history).value_or(Words{}), (Words{"猫眼", "法式"}));
    EXPECT_FALSE(results->searchBar()->isFirstResponder());
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
}

TEST_F(GoodsAndDealResults, ErrorsShowOnlyWhileTheResultsAreOnTop) {
  // Set before the page opens, so that its very first request already fails.
  service.onJson("mapi/search_goods", R"({"code":"9505","message":"参数错误"})");
  auto results = open(4, "法式");
  ASSERT_TRUE(results && waitFor("mapi/search_goods", 1));
  EXPECT_TRUE(lqtest::runUntil([&] { return lqtest::showsReadably(*window, {"参数错误"}); }, 5));
  EXPECT_FALSE(list(*results).header()->isRefreshing());
  // Gives the first message time to go away. Its text would otherwise still be readable when the
  // second half checks that no message appears.
  lqtest::clock().advance(5);

  auto other = kit::make<kit::ViewController>();
  other->init();
  nav->pushViewController(other, false);
  settle();
  // The covered page can still send requests. This one fails as the first did, but with another
  // screen on top the failure may only end the footer's refreshing and must show no text.
  results->onFeedViewLoadMoreData();
  ASSERT_TRUE(waitFor("mapi/search_goods", 2));
  settle();
  EXPECT_FALSE(lqtest::showsReadably(*window, {"参数错误"}));
  EXPECT_FALSE(list(*results).footer()->isRefreshing());
}

TEST_F(GoodsAndDealResults, NoCityOrNoNetworkSendsNothing) {
  Place nowhere;
  // A city of one space has to be treated as no city: the page sends no request, ends its refresh
  // and shows the empty view.
  nowhere.city = " ";
  auto results = open(4, "法式", nowhere);
  ASSERT_TRUE(results);
  settle();
  EXPECT_EQ(service.requestCount("mapi/search_goods"), 0u);
  EXPECT_FALSE(list(*results).header()->isRefreshing());
  EXPECT_TRUE(lqtest::showsReadably(*window, {"未搜索到您想要的内容哦!~"}));

  nav->popToRootViewControllerAnimated(false);
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  // Moves the clock on by 0.5 at each turn until the page's own check reports that there is no
  // network. The popped page is still usable here because results holds it.
  ASSERT_TRUE(lqtest::runUntil([&] {
    lqtest::clock().advance(0.5);
    return !results->checkNetWork();
  }));
  entry = std::dynamic_pointer_cast<VZBaseSearchVC>(VZRoutes::searchEntry(2, {"上海"}));
  nav->pushViewController(entry, false);
  settle();
  // The search is spelled out instead of going through open(), because open() settles and would
  // move the clock on by 1 before the notice could be looked for.
  entry->searchBar()->setText("法式");
  entry->searchBarSearchButtonClicked(*entry->searchBar());
  kit::RunLoop::main().runPending();
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"您当前没有网络,请检查您的网络"}));
  // From here on results is the new deals page and no longer the goods page used for the network
  // check.
  results = std::dynamic_pointer_cast<VZHomeSearchVC>(nav->topViewController());
  ASSERT_TRUE(results);
  settle();
  EXPECT_EQ(service.requestCount("mapi/get_coupons_list"), 0u);
  EXPECT_FALSE(list(*results).header()->isRefreshing());
}

TEST_F(GoodsAndDealResults, TapsOpenGoodsAndDealPagesAndBackSkipsEntryPages) {
  auto goods = open(4, "法式");
  ASSERT_TRUE(goods && waitFor("mapi/search_goods", 1));
  settle();
  // Two columns of goods under the navigation bar, the words in the bar.
  EXPECT_EQ(list(*goods).viewType(), 4);
  EXPECT_EQ(list(*goods).frame(), window->bounds());
  EXPECT_EQ(list(*goods).collectionView()->contentInset().top, 64);
  EXPECT_LT(list(*goods).collectionView()->colWidth(), window->bounds().width() / 2);
  EXPECT_EQ(goods->searchBar()->placeholder(), "搜索喜欢的款式");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"法式"}));
  // The index alone has to pick the row, as the cell passed in is a fresh one without content.
  // Index 2 is the third row, goods 3 of store 503.
  goods->didSelectCell(list(*goods), *kit::make<lq::WaterfallGridCell>(), 2);
  settle();
  auto page = std::dynamic_pointer_cast<VZOrderGoodsDetailVC>(nav->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->goodsID(), "3");
  EXPECT_EQ(page->storeID(), "503");
  nav->popViewControllerAnimated(false);
  settle();

  // Two entry pages on the stack: back from the deal results skips both.
  auto deals = open(2, "套餐");
  ASSERT_TRUE(deals && waitFor("mapi/get_coupons_list", 1));
  settle();
  // One column of deal cards.
  EXPECT_GT(list(*deals).collectionView()->colWidth(), window->bounds().width() / 2);
  EXPECT_EQ(deals->searchBar()->placeholder(), "搜索团购");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"套餐"}));
  // Index 1 is the second deal, and ids start at 1, so the voucher page must receive coupon 2.
  deals->didSelectCell(list(*deals), *kit::make<lq::WaterfallGridCell>(), 1);
  settle();
  auto voucher = std::dynamic_pointer_cast<VZVoucherController>(nav->topViewController());
  ASSERT_TRUE(voucher);
  EXPECT_EQ(voucher->couponsID(), 2);
  nav->popViewControllerAnimated(false);
  settle();
  // The five are the root, the goods entry page, the goods results, the deals entry page and the
  // deals results. Going back must leave the root and the goods results, so the older entry page
  // goes too although it lies below the screen being returned to.
  ASSERT_EQ(nav->viewControllers().size(), 5u);
  deals->goBack();
  settle();
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  EXPECT_TRUE(std::dynamic_pointer_cast<VZHomeSearchVC>(nav->topViewController()) == goods);
}

}  // namespace
