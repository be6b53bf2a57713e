// The shop list: the segment bar by the cities, the request's parameters, the area drop-down, the
// search page, the pages and the requests cancelled when the list disappears.
#include <gtest/gtest.h>

#include "ShopListFixture.h"
#include "kit/controls/SearchBar.h"
#include "kit/location/Location.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "search/VZSearchTextController.h"
#include "service/location/VZLocationModel.h"
#include "service/records/VZShopProfileItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZFilterStoreView.h"
#include "shop/VZShopController.h"
#include "shop/VZShopService.h"
#include "shop/VZStoreDetailController.h"
#include "ui/controls/VZExtendItemView.h"
#include "ui/lists/VZBusinessAreas.h"
#include "ui/lists/VZCompoundListView.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/shop/VZShopTableCell.h"

namespace shoptest {
namespace {

// Drives the shop list screen against the loopback service and checks what it asks for and shows.
// A test sets the session's cities, opens the screen through its route, waits with loaded(), acts
// on the screen and then reads the latest request back with lastForm(). The cities and the
// position live in shared singletons, so they are set before open(). loaded() counts requests from
// the last clearRequests(), so a test that opens several lists clears them in between.
const json kAreas = json::array({{{"热门商圈", {"全城", "徐家汇", "陆家嘴"}}},
                                 {{"徐汇区", {"全部", "徐家汇", "衡山路"}}},
                                 {{"浦东新区", {"全部", "陆家嘴"}}}});

class ShopList : public ListScreenTest {
 protected:
  // These are the default answers; a test that registers its own for a path before open() gets
  // that one instead.
  void SetUp() override {
    ListScreenTest::SetUp();
    service.onJson("mapi/get_business_area_list", answer(kAreas));
    service.onJson("mapi/get_store_distance", answer(shopsPage(1, 12)));
  }
  static void cities(std::optional<std::string> selected, std::optional<std::string> located) {
    auto session = GlobalDataModel::sharedInstance();
    session->setUser_selected_city(std::move(selected));
    session->setLast_location_city(std::move(located));
  }
  std::shared_ptr<VZShopController> open(const std::optional<std::string>& searchText = std::nullopt) {
    auto list = std::dynamic_pointer_cast<VZShopController>(VZRoutes::shops(searchText));
    pushOverRoot(list);
    return list;
  }
  // The request count alone is met as soon as the request arrives, even while its answer is held
  // back, so the second wait is for the screen to take the answer in. The count is a running
  // total, not the number of new requests.
  bool loaded(const std::shared_ptr<VZShopController>& list, size_t requests) {
    return waitFor("/mapi/get_store_distance", requests) &&
           lqtest::runUntil([&] { return !list->header()->isRefreshing() && !list->shopService()->isLoading(); });
  }
  // Fields that were not sent are left out of the object, so comparing it as a whole also proves
  // that nothing else from this list of keys went out. Other fields, such as page_index, are not
  // compared.
  json lastForm() const {
    json form = json::object();
    const auto sent = requestsTo("mapi/get_store_distance");
    if (sent.empty()) return form;
    for (const char* key : {"city", "county", "business", "is_subscribe", "is_coupons", "is_red", "star_ac",
                            "recommend_order", "subscribe_order", "latitude", "longitude", "store_name"})
      if (sent.back().hasField(key)) form[key] = sent.back().field(key);
    return form;
  }
  static std::vector<std::string> barTitles(const VZShopController& list) {
    std::vector<std::string> titles;
    for (const auto& item : list.headerV()->items()) titles.push_back(item->title());
    return titles;
  }
};

TEST_F(ShopList, TheDistanceSortIsOfferedOnlyInTheLocatedCity) {
  struct Row {
    std::optional<std::string> selected, located;
    std::vector<std::string> titles;
    const char* areasOf;
    const char* citySent;  // without its suffix (the service strips it); null: no "city"
  } rows[] = {
      {"上海市", "上海市", {"全城", "推荐", "销量", "距离"}, "上海", "上海"},
      {"杭州市", "上海市", {"全城", "推荐", "销量"}, "杭州", "杭州"},
      // Neither: both are the default city; the request names none.
      {std::nullopt, std::nullopt, {"全城", "推荐", "销量", "距离"}, "北京", nullptr},
      // No selected city: the bar and the areas take the default city, the request the located one.
      {std::nullopt, "上海市", {"全城", "推荐", "销量"}, "北京", "上海"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.areasOf);
    cities(row.selected, row.located);
    auto list = open();
    ASSERT_TRUE(loaded(list, 1));
    EXPECT_EQ(barTitles(*list), row.titles);
    EXPECT_EQ(requestsTo("mapi/get_business_area_list").back().field("city"), row.areasOf);
    const json form = lastForm();
    EXPECT_EQ(form.contains("city"), row.citySent != nullptr);
    // A null citySent must not reach the comparison, which would read it as a C string.
    if (row.citySent) {
      EXPECT_EQ(form.value("city", ""), row.citySent);
    }
    nav->popToRootViewControllerAnimated(false);
    service.clearRequests();
  }
}

// Each row opens a fresh list, plays its steps and compares the final parameters, so earlier steps
// count through what they leave behind. In the filter, rows 1 and 2 add up: both give is_subscribe
// 3, row 2 without row 1 gives 2. Row 0 clears the row 3 chosen in an earlier step.
TEST_F(ShopList, EachChoiceGoesIntoTheRequest) {
  using Step = std::function<void(VZShopController&)>;
  auto filter = [](std::vector<int64_t> rows) {
    return Step([rows](VZShopController& list) {
      list.showFilter();
      for (int64_t r : rows) list.filterView()->didSelectRowAtIndexPath(*list.filterView()->tableView(), {0, r});
      list.filterView()->sureClick();
    });
  };
  auto sort = [](long index) {
    return Step([index](VZShopController& list) {
      list.didSelectedSegmentView(*list.headerV(), *list.headerV()->items()[index], index);
    });
  };
  auto area = [](int64_t left, int64_t right) {
    return Step([left, right](VZShopController& list) {
      const auto& lefts = list.areaList()->leftDataSourceArray();
      const auto& rights = list.areaList()->rightDataSourceArray();
      list.areaList()->didSelectedRightItemBlock()(left, lefts[left], right, rights[left][right]);
    });
  };
  struct Row {
    const char* name;
    std::vector<Step> steps;
    json form;
  } rows[] = {
      {"fresh", {}, {{"city", "上海"}, {"recommend_order", "1"}}},
      {"both booking rows", {filter({1, 2})}, {{"city", "上海"}, {"is_subscribe", "3"}, {"recommend_order", "1"}}},
      {"at home, deals, red packets, stars",
       {filter({2, 3, 4, 5})},
       {{"city", "上海"},
        {"is_subscribe", "2"},
        {"is_coupons", "1"},
        {"is_red", "1"},
        {"star_ac", "1"},
        {"recommend_order", "1"}}},
      {"all again", {filter({3}), filter({0})}, {{"city", "上海"}, {"recommend_order", "1"}}},
      {"sales", {sort(2)}, {{"city", "上海"}, {"subscribe_order", "1"}}},
      {"distance", {sort(3)}, {{"city", "上海"}, {"latitude", "31230400.000000"}, {"longitude", "121473700.000000"}}},
      {"a district",
       {area(1, 0)},
       {{"city", "上海"}, {"county", "徐汇区"}, {"business", "全部"}, {"recommend_order", "1"}}},
      {"an area of a district",
       {area(1, 2)},
       {{"city", "上海"}, {"county", "徐汇区"}, {"business", "衡山路"}, {"recommend_order", "1"}}},
      {"a hot area", {area(0, 2)}, {{"city", "上海"}, {"business", "陆家嘴"}, {"recommend_order", "1"}}},
      {"the whole city again", {area(1, 1), area(0, 0)}, {{"city", "上海"}, {"recommend_order", "1"}}},
  };
  // Without the suffix the city reads the same before and after stripping, so one form serves both
  // comparisons below.
  cities("上海", "上海");
  // The distance row needs a position. Degrees go out times a million with six decimals: 121.4737
  // becomes 121473700.000000.
  auto where = kit::make<kit::Location>();
  where->initWithLatitude(31.2304, 121.4737);
  VZLocationModel::shareIntance()->setUserLocation(where);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto list = open();
    ASSERT_TRUE(loaded(list, 1));
    // The areas come by a request of their own, and the area steps index into these columns, so
    // they must be filled first.
    ASSERT_TRUE(lqtest::runUntil([&] { return list->areaList()->leftDataSourceArray().size() == 3; }));
    // Opening already sent requests, so each step has to bring the total one higher than before.
    size_t sent = service.requestCount("/mapi/get_store_distance");
    for (const auto& step : row.steps) {
      step(*list);
      ASSERT_TRUE(loaded(list, ++sent));
    }
    EXPECT_EQ(list->getParames(), row.form);
    EXPECT_EQ(lastForm(), row.form);
    if (list->filterView()) list->filterView()->removeFromSuperview();
    nav->popToRootViewControllerAnimated(false);
    service.clearRequests();
  }
}

// Choosing the distance also drops recommend_order, so without a position the city is the one
// field left among those lastForm() collects.
TEST_F(ShopList, TheDistanceSortWithoutAFixSendsNoPosition) {
  cities("上海", "上海");
  VZLocationModel::shareIntance()->setUserLocation(nullptr);
  auto list = open();
  ASSERT_TRUE(loaded(list, 1));
  list->didSelectedSegmentView(*list->headerV(), *list->headerV()->items()[3], 3);
  ASSERT_TRUE(loaded(list, 2));
  EXPECT_EQ(lastForm(), (json{{"city", "上海"}}));
}

// One list takes the four choices in turn, so each must replace what the former left: the third
// row has to clear the district that the second one set. The hot-area column has no district, and
// its 全城 clears both. The bar shows the area, except that 全部 gives the district's name.
TEST_F(ShopList, AreaChoicesAndTheBarsTitle) {
  struct Row {
    int64_t left, right;
    std::optional<std::string> district, area;
    const char* title;
  } rows[] = {{0, 0, std::nullopt, std::nullopt, "全城"},
              {1, 0, "徐汇区", "全部", "徐汇区"},
              {0, 1, std::nullopt, "徐家汇", "徐家汇"},
              {2, 1, "浦东新区", "陆家嘴", "陆家嘴"}};
  cities("上海", "上海");
  auto list = open();
  ASSERT_TRUE(loaded(list, 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return list->areaList()->leftDataSourceArray().size() == 3; }));
  EXPECT_EQ(list->areaList()->leftDataSourceArray(), (std::vector<std::string>{"热门商圈", "徐汇区", "浦东新区"}));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    list->headerV()->items()[0]->tapItem(nullptr);
    ASSERT_TRUE(list->areaList()->showingInSuperView()) << "the drop-down opens";
    const auto& lefts = list->areaList()->leftDataSourceArray();
    const auto& rights = list->areaList()->rightDataSourceArray();
    list->areaList()->didSelectedRightItemBlock()(row.left, lefts[row.left], row.right, rights[row.left][row.right]);
    // Gives the drop-down half a second of clock time to close, which the last check of the row
    // relies on.
    lqtest::clock().advance(0.5);
    EXPECT_EQ(list->district(), row.district);
    EXPECT_EQ(list->selectedBusinessArea(), row.area);
    EXPECT_EQ(list->headerV()->items()[0]->title(), row.title);
    EXPECT_FALSE(list->areaList()->showingInSuperView());
  }
}

TEST_F(ShopList, AnEmptyBusinessAreaAnswerOffersTheWholeCity) {
  service.onJson("mapi/get_business_area_list", answer(json::array()));
  // Checks the fallback by itself before it is seen on the screen: no areas still give one left
  // entry with one choice, so neither column is empty.
  auto [left, right] = vzbusinessarea::columns(json::array());
  EXPECT_EQ(left, (std::vector<std::string>{"热门商圈"}));
  EXPECT_EQ(right, (std::vector<std::vector<std::string>>{{"全城"}}));
  auto list = open();
  ASSERT_TRUE(loaded(list, 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return list->areaList()->leftDataSourceArray().size() == 1; }));
  EXPECT_EQ(list->areaList()->rightDataSourceArray()[0], (std::vector<std::string>{"全城"}));
}

TEST_F(ShopList, TheSearchBarOpensTheSearchPageAndItsKeywordIsSentAsTheName) {
  auto list = open(std::string("指尖"));
  ASSERT_TRUE(loaded(list, 1));
  EXPECT_EQ(list->searchBar()->text(), "指尖");
  EXPECT_EQ(requestsTo("mapi/get_store_distance")[0].field("store_name"), "指尖");

  // Refusing the edit is only half of the call: it also presents the search page, filled with the
  // current word, inside a navigation controller of its own.
  EXPECT_FALSE(list->searchBarShouldBeginEditing(*list->searchBar())) << "no keyboard on the list";
  auto presented = nav->presentedViewController();
  auto wrapper = std::dynamic_pointer_cast<kit::NavigationController>(presented);
  ASSERT_TRUE(wrapper);
  auto page = std::dynamic_pointer_cast<VZSearchTextController>(wrapper->viewControllers().front());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->type(), 1);
  EXPECT_EQ(page->searchText(), "指尖");
  EXPECT_TRUE(page->isPresent());
  EXPECT_TRUE(page->isFromResult());
  nav->dismissViewControllerAnimated(false, nullptr);

  list->textSearchWithKeyword("花园");
  ASSERT_TRUE(loaded(list, 2));
  EXPECT_EQ(list->searchBar()->text(), "花园");
  EXPECT_EQ(lastForm()["store_name"], "花园");
  // A lone blank is treated as no keyword, and the field is left out instead of being sent empty.
  list->textSearchWithKeyword(" ");
  ASSERT_TRUE(loaded(list, 3));
  EXPECT_FALSE(lastForm().contains("store_name")) << "a blank keyword lists every shop";
}

// The service answers in this order: 12 shops, 3 more, then two empty pages. The footer adds a
// page, 12 + 3 = 15, and an empty one ends the paging but keeps the rows; the header starts anew,
// so its empty answer clears the list and brings up the empty text.
TEST_F(ShopList, PagesRowsAndTheEmptyText) {
  service.onSequence("mapi/get_store_distance", {{200, answer(shopsPage(1, 12))},
                                                 {200, answer(shopsPage(13, 3))},
                                                 {200, answer(json::array())},
                                                 {200, answer(json::array())}});
  auto list = open();
  ASSERT_TRUE(loaded(list, 1));
  ASSERT_EQ(list->storeDataArray().size(), 12u);
  list->footer()->beginRefreshing();
  ASSERT_TRUE(loaded(list, 2));
  EXPECT_EQ(list->storeDataArray().size(), 15u);
  // Pages count from 0, so the second request asks for 1.
  EXPECT_EQ(requestsTo("mapi/get_store_distance")[1].field("page_index"), "1");
  list->footer()->beginRefreshing();
  ASSERT_TRUE(loaded(list, 3));
  EXPECT_EQ(list->footer()->state(), lq::RefreshState::NoMoreData);
  EXPECT_EQ(list->storeDataArray().size(), 15u);

  // Row 1 is the second shop, and the ids start at 1, so id 2 is expected in the cell and on the
  // opened page.
  auto cell = std::dynamic_pointer_cast<VZShopTableCell>(list->cellForRowAtIndexPath(*list->tableView(), {0, 1}));
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->isRecommend());
  EXPECT_EQ(cell->lblStoreName()->text(), "甲漆小店2");
  list->didSelectRowAtIndexPath(*list->tableView(), {0, 1});
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != list; }));
  auto page = std::dynamic_pointer_cast<VZStoreDetailController>(nav->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->distanceItem()->store_id, 2);
  nav->popViewControllerAnimated(false);
  lqtest::runUntil([] { return false; }, 0.1);

  list->header()->beginRefreshing();
  ASSERT_TRUE(loaded(list, 4));
  EXPECT_TRUE(list->storeDataArray().empty());
  EXPECT_FALSE(list->emptyLabel()->isHidden());
  EXPECT_EQ(list->emptyLabel()->text(), VZShopController::kEmptyText);
}

TEST_F(ShopList, LeavingTheListCancelsItsRequestAndStopsTheRefresh) {
  auto list = open();
  ASSERT_TRUE(loaded(list, 1));
  // Keeps the answer back, so the list is still refreshing when it is left. That is why the wait
  // below is waitFor and not loaded(), which would not come true.
  service.hold("mapi/get_store_distance");
  list->header()->beginRefreshing();
  ASSERT_TRUE(waitFor("/mapi/get_store_distance", 2));
  ASSERT_TRUE(list->header()->isRefreshing());
  auto other = kit::make<VZBaseVC>();
  other->initWithShowBackButton(true);
  nav->pushViewController(other, false);
  lqtest::runUntil([] { return false; }, 0.1);
  EXPECT_FALSE(list->header()->isRefreshing());
  EXPECT_FALSE(list->shopService()->isLoading());
  EXPECT_TRUE(list->topView()->isHidden());
  // The late answer carries 3 shops and not 12, so a list that took it in would show a different
  // count.
  service.release("mapi/get_store_distance", 0, lqtest::LoopbackService::Response{200, answer(shopsPage(1, 3))});
  // A dropped answer leaves nothing to wait for, so the test waits a fixed time.
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_EQ(list->storeDataArray().size(), 12u) << "the cancelled answer is dropped";
}

}  // namespace
}  // namespace shoptest
