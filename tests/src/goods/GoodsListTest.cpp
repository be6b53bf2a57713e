// The goods list: the first request of each mode, the conditions that go into the request, paging,
// the keyword from the search input and the promotion banner.
#include <gtest/gtest.h>

#include <functional>

#include "GoodsListFixture.h"
#include "common/SDKCallLog.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/SearchBar.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/WaterfallGridView.h"
#include "service/orders/AffirExtinfo.h"
#include "ui/lists/VZCompoundListView.h"
#include "ui/search/VZFilterView.h"
#include "ui/search/VZPopFilterView.h"

namespace goodstest {
namespace {

// Compares the encoded pixels, since two loads of one picture need not share an object. A missing
// picture on either side counts as different.
bool sameImage(const kit::ImagePtr& image, const char* name) {
  auto named = kit::Image::imageNamed(name);
  return image && named && *kit::pngRepresentation(*image) == *kit::pngRepresentation(*named);
}

// Runs the modes through one table and compares the entire form, so a surplus key fails the test
// just as a missing one does.
TEST_F(GoodsListTest, TheFirstRequestOfEachMode) {
  struct Row {
    const char* name;
    int64_t mode;
    bool fix;
    const char* path;
    int cards;
    json form;
  };
  // Form values are text, and positions have six decimals: 31.2304 is expected as "31.230400". The
  // search row has no city although one is selected, and the at-home row takes its position from
  // the booking choice, not from the fix.
  const Row rows[] = {
      {"at the shop, in the own city, located",
       1,
       true,
       "mapi/search_goods",
       7,
       {{"city", "上海"},
        {"is_subscribe", "1"},
        {"latitude", "31.230400"},
        {"longitude", "121.473700"},
        {"order", "recommend*desc"},
        {"page_index", "0"},
        {"page_size", "10"}}},
      {"at the shop without a fix: no position",
       1,
       false,
       "mapi/search_goods",
       7,
       {{"city", "上海"},
        {"is_subscribe", "1"},
        {"order", "recommend*desc"},
        {"page_index", "0"},
        {"page_size", "10"}}},
      {"search results",
       3,
       true,
       "mapi/search_goods",
       4,
       {{"title", "猫眼"},
        {"latitude", "31.230400"},
        {"longitude", "121.473700"},
        {"order", "recommend*desc"},
        {"page_index", "0"},
        {"page_size", "10"}}},
      {"at home",
       2,
       true,
       "mapi/search_home_goods",
       7,
       {{"service_day", "2026-12-20"},
        {"service_time", "21"},
        {"latitude", "30.000000"},
        {"longitude", "120.500000"},
        {"is_subscribe", "2"},
        {"order", "recommend*desc"},
        {"search_content", "猫眼"},
        {"page_index", "0"},
        {"page_size", "10"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The position is shared between rows, so a row without a fix has to clear the one before it.
    fixAt(row.fix ? std::optional(std::pair{31.2304, 121.4737}) : std::nullopt);
    std::shared_ptr<VZSearchOrderVC> list;
    if (row.mode == 2) {
      // As the at-home choice page makes it: a plain page with the booking choice and the keyword.
      list = kit::make<VZSearchOrderVC>();
      list->initWithShowBackButton(false);
      // The choice, the keyword and the mode are all set before the push, because the first
      // request is expected to contain them.
      auto choice = kit::make<AffirExtinfo>();
      choice->subscribe_year = "2026-12-20";
      choice->subscribe_hour = 21;
      choice->locationOfToHome = {30.0, 120.5};
      list->setAffirExtinfo(choice);
      list->setSearchText("猫眼");
      list->setFiltertype(2);
      pushOverRoot(list);
    } else {
      list = open(row.mode, row.mode == 3 ? std::optional<std::string>("猫眼") : std::nullopt);
    }
    ASSERT_TRUE(loaded(list, 1, row.path));
    EXPECT_EQ(lastForm(row.path), row.form);
    EXPECT_EQ(list->feedView()->viewType(), row.cards);
    EXPECT_EQ(list->feedView()->dataArray().size(), 10u);
    // The at-home list has one entry fewer because it lacks the area drop-down, which is the first
    // entry in the other modes.
    EXPECT_EQ(list->headerV()->items().size(), row.mode == 2 ? 4u : 5u);
    if (row.mode == 2) {
      EXPECT_TRUE(list->topView()->isHidden()) << "the host page has its own top bar";
      EXPECT_FALSE(list->areaList()) << "no drop-down at home";
    } else {
      EXPECT_EQ(list->headerV()->items()[0]->title(), "全城");
    }
    nav->popToRootViewControllerAnimated(false);
    // Clearing starts the count afresh, so that loaded(list, 1) in the next row waits for that
    // row's own request.
    service.clearRequests();
  }
}

// Each condition the user sets goes into the next first-page request, and a tap that changes
// nothing sends nothing.
TEST_F(GoodsListTest, EachConditionGoesIntoTheRequest) {
  fixAt(std::pair{31.2304, 121.4737});
  auto list = open(1);
  ASSERT_TRUE(loaded(list, 1));
  // Running total of the requests expected so far. next() raises it by one, so each call stands
  // for exactly one new request, and the checks that nothing was sent compare against it.
  size_t sent = 1;
  // Looks the entry up anew for each tap. The ASSERT leaves just this lambda, so after an unknown
  // title the test goes on and the following next() fails as well.
  auto tap = [&](const std::string& title) {
    auto i = item(*list, title);
    ASSERT_TRUE(i) << title;
    i->tapItem(nullptr);
  };
  auto next = [&](const char* what) {
    ++sent;
    EXPECT_TRUE(loaded(list, sent)) << what;
    return lastForm();
  };

  tap("距离");
  json form = next("distance");
  EXPECT_EQ(form.value("latitude", ""), "31.230400");
  EXPECT_FALSE(form.contains("order")) << "sorting by distance sends the position only";

  // The first tap on the price sorts rising and further taps turn the direction round. Three taps
  // end on rising, which the picture check below relies on.
  for (const char* order : {"discount_price*asc", "discount_price*desc", "discount_price*asc"}) {
    tap("价格");
    EXPECT_EQ(next(order).value("order", ""), order);
    // Choosing the price drops the position that the distance sort had sent.
    EXPECT_FALSE(lastForm().contains("latitude"));
  }
  EXPECT_TRUE(sameImage(item(*list, "价格")->image(), "price_down")) << "rising price";
  tap("销量");
  EXPECT_EQ(next("sales").value("order", ""), "sales_num*desc");
  EXPECT_TRUE(sameImage(item(*list, "价格")->image(), "price_no")) << "the price sort dropped";
  tap("销量");
  // Gives an unwanted request time to reach the service; a check straight after the tap could pass
  // too early.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(service.requestCount("/mapi/search_goods"), sent) << "a tap on the chosen sort sends nothing";

  // A district other than the first, with its first area: the district without suffix and "全部".
  const auto& areas = list->areaList();
  // The areas are fetched separately and must be there before the drop-down is opened.
  ASSERT_TRUE(lqtest::runUntil([&] { return areas->leftDataSourceArray().size() == 2; }));
  list->headerV()->items()[0]->tapItem(nullptr);
  ASSERT_TRUE(areas->showingInSuperView());
  // Calls the block a tap in the right column would lead to, with the district's index and name
  // followed by the area's.
  areas->didSelectedRightItemBlock()(1, "徐汇区", 0, "全部");
  form = next("district");
  EXPECT_EQ(form.value("area", ""), "徐汇");
  EXPECT_EQ(form.value("business", ""), "全部");
  EXPECT_EQ(list->headerV()->items()[0]->title(), "徐汇区");

  // Tags (one with a blank) light the filter button at once and go out at the confirm.
  list->showFilter();
  // Setting the tags changes the panel's choice and lights the button, but the request waits for
  // sureButtonClicked().
  list->filterView()->setSelectArray({"法式", "猫 眼"});
  EXPECT_TRUE(list->filterButton()->isSelected());
  EXPECT_EQ(service.requestCount("/mapi/search_goods"), sent) << "nothing before the confirm";
  list->didSelectPopFilterActivity("is_discount");
  list->filterView()->sureButtonClicked();
  form = next("tags");
  // The tags travel as one field holding a JSON array, so the blank inside a tag survives. If the
  // key is missing, the default "null" parses to a null value and the comparison fails without an
  // exception.
  EXPECT_EQ(json::parse(form.value("goods_tags", "null")), json({"法式", "猫 眼"}));
  EXPECT_EQ(form.value("is_discount", ""), "1");

  // Confirming unchanged still reloads; a dropped flag and emptied tags leave their keys out.
  list->didSelectPopFilterActivity(std::nullopt);
  list->filterView()->setSelectArray({});
  EXPECT_FALSE(list->filterButton()->isSelected());
  list->filterView()->sureButtonClicked();
  form = next("no tags");
  EXPECT_FALSE(form.contains("goods_tags") || form.contains("is_discount")) << form.dump();
}

// In contrast to the at-shop list, a district chosen here sends its business but no area, and the
// service mode comes from the filter panel instead of the list's own mode.
TEST_F(GoodsListTest, SearchResultsSendTheChosenServiceModesAndNoCity) {
  fixAt(std::nullopt);
  auto list = open(3, std::string("猫眼"));
  ASSERT_TRUE(loaded(list, 1));
  list->areaList()->didSelectedRightItemBlock()(1, "徐汇区", 0, "全部");
  ASSERT_TRUE(loaded(list, 2));
  // The same choice sends area "徐汇" in the at-shop test above.
  EXPECT_FALSE(lastForm().contains("area"));
  EXPECT_EQ(lastForm().value("business", ""), "全部");
  list->showFilter();
  // The mode is set on the inner filter view, and the confirm on the panel around it sends it.
  list->filterView()->fView()->setSubscribeMode(3);
  list->filterView()->sureButtonClicked();
  ASSERT_TRUE(loaded(list, 3));
  EXPECT_EQ(lastForm().value("is_subscribe", ""), "3");
  EXPECT_FALSE(lastForm().contains("city"));
}

// Pages follow the answers: a failed page is asked again with the same index, a pull to refresh
// and a new keyword start at page 0, and the keyword the page already had asks nothing.
TEST_F(GoodsListTest, PagingAndTheKeywordFromTheSearchInput) {
  fixAt(std::nullopt);
  auto list = open(3, std::string("猫眼"));
  ASSERT_TRUE(loaded(list, 1));
  // Reads the index from the latest request, so it is meaningful only after loaded() has seen that
  // request.
  auto index = [&] { return requestsTo("mapi/search_goods").back().field("page_index"); };
  // Calls the list's load-more handler directly, without scrolling; the count is again the total
  // of requests, including failed ones.
  auto more = [&](size_t count) {
    list->onFeedViewLoadMoreData();
    return loaded(list, count);
  };
  ASSERT_TRUE(more(2));
  EXPECT_EQ(index(), "1");
  // Replaces the good answer, so the request for page 2 fails. The index must stay at 2 until a
  // page has really arrived.
  service.on("mapi/search_goods", {500, "{}"});
  ASSERT_TRUE(more(3));
  EXPECT_EQ(index(), "2");
  service.onJson("mapi/search_goods", answer(goodsPage(21, 10)));
  ASSERT_TRUE(more(4));
  EXPECT_EQ(index(), "2") << "the failed page again";
  // Ten goods from the first page, ten from the second and ten from the repeated third; the
  // failure adds none. The second page answers with ids 1 to 10 again, so goods with equal ids are
  // kept.
  EXPECT_EQ(list->feedView()->dataArray().size(), 30u);
  // Starts the feed's own loading, as a pull to refresh does, and thereby goes back to page 0.
  list->feedView()->loadData();
  ASSERT_TRUE(loaded(list, 5));
  EXPECT_EQ(index(), "0");

  // The search input: the keyword the page had when it opened the input changes nothing.
  list->searchBarShouldBeginEditing(*list->searchBar());
  EXPECT_EQ(list->last_key(), "猫眼");
  list->textSearchWithKeyword("猫眼");
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(service.requestCount("/mapi/search_goods"), 5u);
  list->textSearchWithKeyword("渐变");
  ASSERT_TRUE(loaded(list, 6));
  EXPECT_EQ(lastForm().value("title", ""), "渐变");
  EXPECT_EQ(index(), "0");
  EXPECT_EQ(list->searchBar()->text(), "渐变");
}

// Opens the list twice, with and without a picture id in the banner's answer. The web address is
// set in both cases, so it serves as the sign that the answer has arrived.
TEST_F(GoodsListTest, TheBannerShowsOnlyWithAPicture) {
  auto list = open(1);
  ASSERT_TRUE(loaded(list, 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return list->webUrlStr().has_value(); }));
  const auto& grid = list->feedView()->collectionView();
  ASSERT_TRUE(grid->headerView());
  EXPECT_EQ(grid->headerView()->tag(), VZSearchOrderVC::kBannerTag);
  // Right under the sort bar, the first row right under the banner, once the list has come to rest.
  lqtest::clock().advance(1);
  const auto banner = list->doNailBannerImageView();
  // A null target view converts to window coordinates. The banner begins at 101 and is 50 high, so
  // the first row is expected near 151.
  EXPECT_EQ(banner->convertRect(banner->bounds(), nullptr), (kit::Rect{0, 101, 375, 50}));
  grid->layoutIfNeeded();
  // The visible cells need not come in order, hence the search for the smallest top edge. With no
  // cells the value stays at 1e9 and the check fails.
  double firstRow = 1e9;
  for (const auto& cell : grid->visibleCells())
    firstRow = std::min(firstRow, cell->convertRect(cell->bounds(), nullptr).minY());
  EXPECT_NEAR(firstRow, 151, 6);
  nav->popToRootViewControllerAnimated(false);

  service.onJson("adj/activity_banner", answer({{"image_id", ""}, {"url", "http://example.invalid/act"}}));
  list = open(1);
  ASSERT_TRUE(loaded(list, 1));
  // This wait gives the check below its meaning: the banner's answer is in, so the missing header
  // is not just a late one.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->webUrlStr().has_value(); }));
  EXPECT_EQ(list->webUrlStr(), "http://example.invalid/act");
  EXPECT_FALSE(list->feedView()->collectionView()->headerView()) << "no picture, no banner";
  EXPECT_FALSE(list->doNailBannerImageView());
}

// Without a network nothing is sent; a failed page speaks only while a goods list is the visible
// screen; leaving and coming back reports the mode's page names in order.
TEST_F(GoodsListTest, FailuresSpeakOnlyOnTopAndPageNamesFollowTheMode) {
  auto list = open(1);
  ASSERT_TRUE(loaded(list, 1));
  // Reads the text of the tip now on the window, or an empty string if there is no tip or no label
  // in it.
  auto tip = [&] {
    auto view = window->viewWithTag(kTipViewTag);
    auto label = view ? std::dynamic_pointer_cast<kit::Label>(view->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : std::string();
  };
  // Moves the test clock on so that a tip still showing runs out, then turns the loop for the work
  // this sets off.
  auto quiet = [&] {
    lqtest::clock().advance(3);
    lqtest::runUntil([] { return false; }, 0.1);
  };
  // The network state is shared by the whole process, so it has to be put back before the next
  // request.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  list->onFeedViewLoadData();
  EXPECT_EQ(tip(), "您当前没有网络,请检查您的网络");
  // The refresh header must come to rest even though no answer will ever end it.
  EXPECT_FALSE(list->feedView()->header()->isRefreshing());
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  quiet();
  EXPECT_EQ(service.requestCount("/mapi/search_goods"), 1u) << "nothing sent without a network";

  service.on("mapi/search_goods", {500, "{}"});
  auto cover = kit::make<VZBaseVC>();
  cover->initWithShowBackButton(true);
  nav->pushViewController(cover, false);
  // Loads the list while another page covers it. The request still goes out, as the count of 2
  // shows; just the tip is held back.
  list->onFeedViewLoadData();
  ASSERT_TRUE(loaded(list, 2));
  quiet();
  EXPECT_EQ(tip(), "") << "a covered list stays silent";
  nav->popViewControllerAnimated(false);
  list->onFeedViewLoadData();
  ASSERT_TRUE(loaded(list, 3));
  EXPECT_NE(tip(), "") << "the visible list shows the failure";

  std::vector<std::string> pages;
  // The log holds other calls too, so it is narrowed to page views, whose first argument is the
  // page name.
  for (const auto& call : SDKCallLog::shared().callsOf("MobClick"))
    if (call.operation.find("LogPageView") != std::string::npos) pages.push_back(call.arguments.at(0));
  // Opening the list, covering it and coming back make enter, leave, enter. The cover page adds no
  // name of its own.
  EXPECT_EQ(pages, (std::vector<std::string>{"进入到店款型页面", "离开到店款型页面", "进入到店款型页面"}));
}

}  // namespace
}  // namespace goodstest
