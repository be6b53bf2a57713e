// The group-deal list page against the loopback service: what it sends for each city, district,
// keyword, sort and position; its tabs; pages that append, end and retry; the shop sections that
// fold and unfold; and its rows, which keep nothing of an earlier deal.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "deal/GetGroupFooterView.h"
#include "deal/GetGroupHeaderView.h"
#include "deal/VZGetGrouponCell.h"
#include "deal/VZGetGrouponController.h"
#include "deal/VZVoucherController.h"
#include "foundation/values/VZStringUtil.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/RunLoop.h"
#include "kit/location/Location.h"
#include "kit/system/Reachability.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "service/location/VZLocationModel.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/couponContentItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZStoreDetailController.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "support/TextMeasuring.h"
#include "ui/search/VZSelectionView.h"

namespace {

using nlohmann::json;

// One deal as the service sends it. Stock is 10, so no row built from it is sold out, and each
// deal has the same prices and coordinates; a test varies only the id, the name and the shop.
json deal(int64_t id, const std::string& name, int64_t store = 1) {
  return {{"id", id},
          {"coupons_name", name},
          {"real_price", 99},
          {"market_price", 198},
          {"coupons_stock", 10},
          {"buy_instance_amount", 12},
          {"store_info",
           {{"store_id", store},
            {"store_name", "甲漆坊" + std::to_string(store)},
            {"store_latitude", 31.2304},
            {"store_longitude", 121.4737}}}};
}

// A page of shops, each with `deals` deals.
std::string byShop(int64_t firstShop, const std::vector<int>& deals) {
  // Starting from an explicit array matters for a page without shops: byShop(9, {}) then sends
  // store_list as [] and not as null, which is the empty page the paging test ends on.
  json shops = json::array();
  for (size_t i = 0; i < deals.size(); ++i) {
    const int64_t store = firstShop + static_cast<int64_t>(i);
    json list = json::array();
    // A deal id is the shop id times 100 plus its position, so byShop(1, {2, 3}) gives deals 100
    // and 101, then 200, 201 and 202. Ids stay distinct across pages while a shop has at most 100
    // deals.
    for (int k = 0; k < deals[i]; ++k) list.push_back(deal(store * 100 + k, "套餐" + std::to_string(k), store));
    shops.push_back({{"store_id", store},
                     {"store_name", "甲漆坊" + std::to_string(store)},
                     {"store_latitude", 31.2304},
                     {"store_longitude", 121.4737},
                     {"coupons_list", list}});
  }
  // Content type 1 goes with store_list, where the deals are nested under their shops; flat() uses
  // coupons_list instead.
  return json{{"code", "1"}, {"content", {{"content_type", 1}, {"store_list", shops}}}}.dump();
}

// A page of deals that are not grouped by shop: flat(1, 3) gives deals 1, 2 and 3, each of shop 1.
// Passing another `type` keeps the same deals under a content type the page does not know.
std::string flat(int64_t first, int64_t count, int64_t type = 2) {
  json list = json::array();
  for (int64_t i = 0; i < count; ++i) list.push_back(deal(first + i, "单品" + std::to_string(first + i)));
  return json{{"code", "1"}, {"content", {{"content_type", type}, {"coupons_list", list}}}}.dump();
}

// Runs the real page inside a window against the loopback service. A test first sets the canned
// answer, then calls open(), then acts on the page and waits for the total number of list requests
// it expects so far. Cities, position and network status live in shared objects, so they are set
// or reset around each test.
class GrouponList : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    lqtest::LoopbackScreenTest::SetUp();
    // Both cities start out equal, which makes the selected city the located one. The distance tab
    // and current_city "1" depend on that; a test of another city changes only the selected one.
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUser_selected_city("上海市");
    gdm->setLast_location_city("上海市");
  }
  void TearDown() override {
    // The network status is shared by the whole process, so a status forced by one test would
    // otherwise still hold for the next.
    kit::Reachability::shared().resetForTests();
    lqtest::LoopbackScreenTest::TearDown();
  }
  // Call this before open() when the first request should carry a position. The latitude 31.2 is
  // sent with six decimals, as "31.200000".
  void located() {
    auto fix = kit::make<kit::Location>();
    fix->initWithLatitude(31.2, 121.4);
    VZLocationModel::shareIntance()->setUserLocation(fix);
  }
  // Opens the page; it asks for its first page at once.
  std::shared_ptr<VZGetGrouponController> open(size_t requests = 1) {
    // `requests` is the total the service should have seen in this test, not the number this page
    // sends. A second page opened after four requests is therefore opened with open(5).
    page = kit::make<VZGetGrouponController>();
    page->initWithShowBackButton(true, true, true);
    show(page);
    // EXPECT and not ASSERT, because an ASSERT can only return from a void function and this one
    // returns the page.
    EXPECT_TRUE(waitFor("mapi/get_coupons_list", requests));
    settle();
    return page;
  }
  void settle() {
    // The condition never holds, so the loop runs for the full 0.2. That lets answers reach the
    // page, and it gives a request that should not be sent the time to show up before a test
    // counts requests. Layout comes last so that it sees the new rows.
    lqtest::runUntil([] { return false; }, 0.2);
    kit::RunLoop::main().runPending();
    window->layoutIfNeeded();
  }
  // Needs at least one request to have arrived, so use it after a successful waitFor().
  lqtest::LoopbackService::Request last() { return requestsTo("mapi/get_coupons_list").back(); }
  // Taps by title and not by index, because the set of tabs changes with the city. A title that is
  // not on the bar taps nothing, which shows only when the following waitFor() fails.
  void tab(const std::string& title) {
    lqtest::clock().advance(1);  // the bar's underline has finished sliding
    for (const auto& b : page->headV()->buttons())
      if (b->titleForState(kit::ControlStateNormal) == title)
        b->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  }
  // Asks the page as the table's data source, so the count is what the page would answer now and
  // does not depend on a table reload.
  int64_t rows(int64_t section) { return page->numberOfRowsInSection(*page->tableView(), section); }

  // Null until open() has run; a second open() replaces it.
  std::shared_ptr<VZGetGrouponController> page;
};

// One request is checked field by field, then the sort orders are checked on the parameters alone,
// and last the keyword search, which must add exactly one request.
TEST_F(GrouponList, ParametersFollowCityDistrictKeywordSortAndFix) {
  service.onJson("mapi/get_coupons_list", flat(1, 3));
  located();
  open();
  const auto first = last();
  // The stored city is 上海市; it is sent without its suffix 市.
  EXPECT_EQ(first.field("city_location"), "上海");
  EXPECT_EQ(first.field("current_city"), "1");
  EXPECT_EQ(first.field("order_by"), "recommend");
  EXPECT_EQ(first.field("user_latitude"), "31.200000");
  EXPECT_EQ(first.field("page_index"), "0");
  EXPECT_EQ(first.field("page_size"), "10");
  EXPECT_FALSE(first.hasField("coupons_name") || first.hasField("county_location"));

  // Coordinates only for the distance and recommended sorts, and only with a fix.
  struct Row {
    int32_t sort;
    const char* order;
    bool position;
  } rows[] = {{0, "distance", true},    {1, "latest", false},    {2, "sale_high", false},
              {3, "price_high", false}, {4, "price_low", false}, {5, "recommend", true}};
  for (const auto& row : rows) {
    // Setting the sort and reading the parameters sends nothing, which is why the search below is
    // still only the second request.
    page->setSortType(row.sort);
    const json p = page->getParames();
    // The default "" turns a missing order_by into a failed comparison; reading the key directly
    // would throw or abort.
    EXPECT_EQ(p.value("order_by", ""), row.order) << row.sort;
    EXPECT_EQ(p.contains("user_latitude"), row.position) << row.sort;
    EXPECT_EQ(p.contains("user_longitude"), row.position) << row.sort;
  }
  // 9 lies outside the known sorts 0 to 5, so the order is left out and no fallback order is sent.
  page->setSortType(9);
  EXPECT_FALSE(page->getParames().contains("order_by"));

  page->textSearchWithKeyword("法式");
  ASSERT_TRUE(waitFor("mapi/get_coupons_list", 2));
  EXPECT_EQ(last().field("coupons_name"), "法式");
  // The same keyword again loads nothing.
  settle();
  // Editing is begun again first, so the repeat takes the same path as a user who returns to the
  // search bar and submits an unchanged keyword.
  page->searchBarShouldBeginEditing(*page->searchBar());
  page->textSearchWithKeyword("法式");
  settle();
  EXPECT_EQ(requestsTo("mapi/get_coupons_list").size(), 2u);
}

TEST_F(GrouponList, WithoutAFixNoPositionIsSent) {
  service.onJson("mapi/get_coupons_list", flat(1, 3));
  // The location model is shared, so a fix set by an earlier test has to be cleared here and
  // cannot be assumed absent.
  VZLocationModel::shareIntance()->setUserLocation(nullptr);
  open();
  EXPECT_FALSE(last().hasField("user_latitude"));
  EXPECT_FALSE(last().hasField("user_longitude"));
  EXPECT_FALSE(page->latitude().has_value());
}

TEST_F(GrouponList, DistrictsOfTheSelectedCityNarrowTheList) {
  // The city choice stores the name as the city table has it.
  GlobalDataModel::sharedInstance()->setUser_selected_city("上海");
  service.onJson("mapi/get_coupons_list", flat(1, 3));
  open();
  // The city's districts are not there as soon as the page opens, so wait for the city record
  // before reading them.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->hotCityItem() != nullptr; }));
  const auto& districts = page->districtDataArray();
  // More than one entry is required because districts[1] is read below; entry 0 is the whole city.
  ASSERT_GT(districts.size(), 1u);
  EXPECT_EQ(districts[0], "全城");
  // Section 0 of the bar is the district menu, with one row for each entry; section 1 has no menu.
  EXPECT_EQ(page->numberOfRowsInSection(*page->headV(), 0), static_cast<int64_t>(districts.size()));
  EXPECT_EQ(page->numberOfRowsInSection(*page->headV(), 1), 0);
  page->chooseAtSection(*page->headV(), 0, 1);
  ASSERT_TRUE(waitFor("mapi/get_coupons_list", 2));
  // A district is sent without its suffix, as the city is. The expected value goes through the
  // same helper, so the test does not depend on which district comes second.
  EXPECT_EQ(last().field("county_location"), VZStringUtil::getCityNameWithOutSuffix(districts[1]));
  settle();
  // Row 0 is 全城, the whole city. Choosing it must remove the district filter, so the field is
  // absent and not sent as 全城.
  page->chooseAtSection(*page->headV(), 0, 0);
  ASSERT_TRUE(waitFor("mapi/get_coupons_list", 3));
  EXPECT_FALSE(last().hasField("county_location"));
}

TEST_F(GrouponList, WithoutNetworkAFirstPageSendsNothing) {
  service.onJson("mapi/get_coupons_list", flat(1, 3));
  open();
  settle();
  // The network goes away only after the page has loaded once, so the single request counted below
  // is the one from open().
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  page->loadData();
  settle();
  EXPECT_EQ(requestsTo("mapi/get_coupons_list").size(), 1u);
  EXPECT_EQ(lqtest::hudText(*window, kTipViewTag), "您当前没有网络,请检查您的网络");
  // Nothing will answer a request that was not sent, so loadData() itself has to end the header's
  // refreshing state.
  EXPECT_FALSE(page->header()->isRefreshing());
}

TEST_F(GrouponList, TabsFollowWhetherTheSelectedCityIsTheLocatedOne) {
  service.onJson("mapi/get_coupons_list", flat(1, 3));
  open();
  EXPECT_EQ(page->headV()->titlesArray(), (std::vector<std::string>{"全城", "推荐", "销量", "距离", "价格"}));
  // This tab is on the bar only while the selected city is the located one.
  tab("距离");
  ASSERT_TRUE(waitFor("mapi/get_coupons_list", 2));
  EXPECT_EQ(last().field("order_by"), "distance");
  // The price order is the bar's: its first tap leaves the arrow at rest, each further tap turns it.
  tab("价格");
  ASSERT_TRUE(waitFor("mapi/get_coupons_list", 3));
  EXPECT_EQ(last().field("order_by"), "price_high");
  tab("价格");
  ASSERT_TRUE(waitFor("mapi/get_coupons_list", 4));
  EXPECT_EQ(last().field("order_by"), "price_low");
  EXPECT_FALSE(last().hasField("user_latitude"));

  GlobalDataModel::sharedInstance()->setUser_selected_city("杭州市");
  // Drops the navigation stack with the first page before a second page is opened under the new
  // city.
  nav.reset();
  // Four requests came from the first page: its opening load, the distance tab and two price taps.
  // The new page's first load is the fifth.
  open(5);
  EXPECT_EQ(page->headV()->titlesArray(), (std::vector<std::string>{"全城", "推荐", "销量", "价格"}));
  EXPECT_EQ(last().field("current_city"), "0");
  tab("价格");
  ASSERT_TRUE(waitFor("mapi/get_coupons_list", 6));
  // A new page starts with a new bar, so its first price tap asks for the highest price first
  // again, although the old page had ended on the lowest.
  EXPECT_EQ(last().field("order_by"), "price_high");
  // Flat rows show no distance in another city.
  auto cell = std::dynamic_pointer_cast<VZGetGrouponCell>(
      page->cellForRowAtIndexPath(*page->tableView(), kit::IndexPath{0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->isShowName());
  EXPECT_FALSE(cell->isShowDis());
}

// Each step changes the canned answer before it loads again. The page index moves on only after a
// page that arrived, and the sections already shown survive both a failure and the empty page.
TEST_F(GrouponList, PagesAppendSectionsEndOnAnEmptyPageAndRetryAFailedOne) {
  service.onJson("mapi/get_coupons_list", byShop(1, {2, 3}));
  open();
  ASSERT_EQ(page->numberOfSectionsInTableView(*page->tableView()), 2);
  // Shop 3 follows shops 1 and 2, so the two sections grow to three.
  service.onJson("mapi/get_coupons_list", byShop(3, {1}));
  page->loadMoreData();
  ASSERT_TRUE(waitFor("mapi/get_coupons_list", 2));
  settle();
  EXPECT_EQ(last().field("page_index"), "1");
  EXPECT_EQ(page->numberOfSectionsInTableView(*page->tableView()), 3);

  // A failed next page keeps the rows and is asked for again with the same index.
  service.on("mapi/get_coupons_list", {500, "{}"});
  page->loadMoreData();
  ASSERT_TRUE(waitFor("mapi/get_coupons_list", 3));
  settle();
  EXPECT_EQ(last().field("page_index"), "2");
  EXPECT_EQ(page->numberOfSectionsInTableView(*page->tableView()), 3);
  // A failure must not look like the end of the list, or the footer would stop the user from
  // trying again.
  EXPECT_NE(page->footer()->state(), lq::RefreshState::NoMoreData);
  // The same page index 2 is now answered with an empty shop list, and that is what ends the
  // paging.
  service.onJson("mapi/get_coupons_list", byShop(9, {}));
  page->loadMoreData();
  ASSERT_TRUE(waitFor("mapi/get_coupons_list", 4));
  settle();
  EXPECT_EQ(last().field("page_index"), "2");
  EXPECT_EQ(page->footer()->state(), lq::RefreshState::NoMoreData);
  EXPECT_EQ(page->numberOfSectionsInTableView(*page->tableView()), 3);

  // An empty first page shows the empty text; an unknown content type an empty table.
  service.onJson("mapi/get_coupons_list", flat(1, 2, 7));
  page->loadData();
  ASSERT_TRUE(waitFor("mapi/get_coupons_list", 5));
  settle();
  EXPECT_EQ(page->numberOfSectionsInTableView(*page->tableView()), 1);
  EXPECT_EQ(rows(0), 0);
  ASSERT_TRUE(page->emptyLabel());
  EXPECT_EQ(page->emptyLabel()->text(), "未搜索到您想要的内容哦!~");
  EXPECT_FALSE(page->emptyLabel()->isHidden());
}

TEST_F(GrouponList, ShopSectionsFoldTheirDealsBeyondTwo) {
  // Declared first so that it is in place for all the layout below and lives until the test ends.
  lqtest::FixedTextMeasuring measuring;
  service.onJson("mapi/get_coupons_list", byShop(1, {2, 3}));
  open();
  auto& table = *page->tableView();
  // Shop 1 has exactly two deals: nothing is folded, so its footer has no height.
  EXPECT_EQ(rows(0), 2);
  EXPECT_EQ(page->heightForFooterInSection(table, 0), 0.0);
  // The first header is 34 high and the second 44. The difference of 10 is the gap above a shop,
  // which is why the background starts at 0 in section 0 and at 10 in section 1.
  EXPECT_EQ(page->heightForHeaderInSection(table, 0), 34.0);
  EXPECT_EQ(page->heightForHeaderInSection(table, 1), 44.0);
  // Shop 2 has three deals, of which two are shown until its footer is tapped; the footer then
  // takes up 35.
  EXPECT_EQ(rows(1), 2);
  EXPECT_EQ(page->heightForFooterInSection(table, 1), 35.0);
  auto footer = std::dynamic_pointer_cast<GetGroupFooterView>(page->viewForFooterInSection(table, 1));
  ASSERT_TRUE(footer);
  EXPECT_FALSE(footer->button()->isSelected());
  EXPECT_EQ(footer->button()->currentTitle(), "全部团购");
  footer->button()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(rows(1), 3);
  // The footer is asked for again, as the table would do, so the title is that of the unfolded
  // section.
  footer = std::dynamic_pointer_cast<GetGroupFooterView>(page->viewForFooterInSection(table, 1));
  EXPECT_EQ(footer->button()->currentTitle(), "收起全部");
  footer->button()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(rows(1), 2);

  // The header shows the shop and its distance; section 0 has no grey gap.
  auto header = std::dynamic_pointer_cast<GetGroupHeaderView>(page->viewForHeaderInSection(table, 1));
  ASSERT_TRUE(header);
  // The header was taken straight from the page and not placed by the table, so its frame and
  // layout pass are given by hand.
  header->setFrame({0, 0, 375, 44});
  header->layoutSubviews();
  EXPECT_EQ(header->titleLabel()->text(), "甲漆坊2");
  EXPECT_FALSE(header->distanceLabel()->text().empty());
  EXPECT_DOUBLE_EQ(header->bg()->frame().origin.y, 10);
  EXPECT_DOUBLE_EQ(header->headerCtl()->tag(), 901);
  auto first = std::dynamic_pointer_cast<GetGroupHeaderView>(page->viewForHeaderInSection(table, 0));
  first->setFrame({0, 0, 375, 34});
  first->layoutSubviews();
  EXPECT_DOUBLE_EQ(first->bg()->frame().origin.y, 0);

  // A row opens its deal under the section's shop; a header opens the shop.
  const auto shop = page->groupItem()->coupons[1];
  page->didSelectRowAtIndexPath(table, kit::IndexPath{1, 1});
  settle();
  auto dealPage = std::dynamic_pointer_cast<VZVoucherController>(nav->topViewController());
  ASSERT_TRUE(dealPage);
  EXPECT_EQ(dealPage->item(), shop->coupons_list[1]);
  EXPECT_EQ(dealPage->store_item(), shop->store_info);
  // Going back without animation makes the list the top page at once, so the page on top after the
  // header tap can only be the one that tap opened.
  nav->popToRootViewControllerAnimated(false);
  header->headerCtl()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  settle();
  auto shopPage = std::dynamic_pointer_cast<VZStoreDetailController>(nav->topViewController());
  ASSERT_TRUE(shopPage);
  EXPECT_EQ(shopPage->distanceItem(), shop->store_info);
}

TEST(GrouponShopDistance, IsMeasuredOnlyForAShopWithBothCoordinates) {
  auto fix = kit::make<kit::Location>();
  // The fix has the shop's latitude, and the shop of the first row lies 0.02 degrees further east.
  // At latitude 31.23 a degree of longitude is about 95 km, so the distance is about 1.9 km.
  fix->initWithLatitude(31.2304, 121.4737);
  VZLocationModel::shareIntance()->setUserLocation(fix);
  struct Row {
    std::optional<double> latitude, longitude;
    const char* shown;
  } rows[] = {{31.2304, 121.4937, "1.9km"},
              {31.2304, std::nullopt, ""},
              {std::nullopt, 121.4737, ""},
              {std::nullopt, std::nullopt, ""}};
  for (const auto& row : rows) {
    // A new shop for each row, so no coordinate is carried over. If either one is missing the text
    // is empty, and no distance from a coordinate of 0 is shown.
    VZShopProfileItem shop;
    shop.store_latitude = row.latitude;
    shop.store_longitude = row.longitude;
    EXPECT_EQ(VZGetGrouponController::getStoreDistance(shop), row.shown)
        << row.latitude.value_or(0) << "," << row.longitude.value_or(0);
  }
  // Takes the fix back out of the shared model, so that later tests do not send or measure from
  // it.
  VZLocationModel::shareIntance()->setUserLocation(nullptr);
}

// Fills one cell twice, as the table does when it reuses a row: first with a sold-out deal that
// has a shop and a distance, then with one that has neither. Whatever the second deal does not set
// must be cleared.
TEST(GrouponRow, FilledTwiceShowsNothingOfItsFirstDeal) {
  lqtest::FixedTextMeasuring measuring;
  auto cell = kit::make<VZGetGrouponCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "cell");
  cell->setFrame({0, 0, 375, 102});
  auto sold = lq::modelByName<VZCouponsItem>(json{{"coupons_name", "旧"},
                                                  {"coupons_stock", 0},
                                                  {"buy_instance_amount", 30},
                                                  {"store_info", {{"store_name", "旧店"}, {"distance", "1.2km"}}}});
  cell->setIsShowName(true);
  cell->fillObject(sold, 0);
  cell->layoutSubviews();
  EXPECT_EQ(cell->lblName()->text(), "旧店");
  // The number of buyers is hidden because the deal is sold out, although 30 were bought.
  EXPECT_TRUE(cell->lblBuyNum()->isHidden());
  // The image is checked for existence before it is used; the second deal in the same cell must
  // then hide it.
  ASSERT_TRUE(cell->hasSoldOutImage());
  EXPECT_FALSE(cell->soldOutImage()->isHidden());

  cell->prepareForReuse();
  // There is no coupons_stock here, and a missing stock does not count as sold out, unlike the 0
  // above.
  auto plain = lq::modelByName<VZCouponsItem>(json{{"coupons_name", "新"}, {"buy_instance_amount", 12}});
  cell->setIsShowName(false);
  cell->fillObject(plain, 1);
  cell->layoutSubviews();
  EXPECT_EQ(cell->lblInfo()->text(), "新");
  // The text is cleared as well as hidden, so the old shop name cannot come back if the label is
  // shown again.
  EXPECT_EQ(cell->lblName()->text(), "");
  EXPECT_TRUE(cell->lblName()->isHidden());
  EXPECT_EQ(cell->lblDistance()->text(), "");
  EXPECT_TRUE(cell->soldOutImage()->isHidden());
  EXPECT_EQ(cell->lblBuyNum()->text(), "12人抢购");
  // The label ends 5 before the right edge of the 375 wide cell, at 370.
  EXPECT_DOUBLE_EQ(cell->lblBuyNum()->frame().maxX(), 375 - 5);
  // A short name: the price row starts at 77.
  EXPECT_DOUBLE_EQ(cell->priceImage()->frame().origin.y, 77);
}

}  // namespace
