// The Home tab's list: the refresh with its gates and four requests, the goods pages, the activity
// split, the page style and the layout of the four sections.
#include <gtest/gtest.h>

#include "HomeScreenFixture.h"
#include "kit/location/Location.h"
#include "kit/screens/ViewController.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Device.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "service/location/VZLocationModel.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZActivityItem.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZImageItem.h"
#include "service/session/VZThemeManager.h"
#include "ui/location/VZStoreLeftView.h"

namespace {

using hometest::json;
using hometest::ok;

// Adds nothing to the shared fixture; each test sets the answers it needs and then opens Home,
// which starts the first refresh.
class HomeLoading : public hometest::HomeScreenTest {};

TEST_F(HomeLoading, RefreshSendsFourRequestsAndFillsTheGoods) {
  auto location = kit::make<kit::Location>();
  location->initWithLatitude(31.2304, 121.4737);
  // The position has to be known before opening, because the first goods request already carries
  // it.
  VZLocationModel::shareIntance()->setUserLocation(location);
  // Lower bound for the refresh time that Home stores, checked at the end of this test.
  const double before = kit::Clock::current().date();
  open();
  answered("mapi/get_one_homepage_style", 1);

  auto goods = formOf("mapi/search_goods");
  EXPECT_EQ(goods["city"], "北京") << "the chosen city travels as geoID";
  EXPECT_EQ(goods["fromid"], "index");
  EXPECT_EQ(goods["order"], "recommend*desc");
  EXPECT_EQ(goods["latitude"], "31.230400");
  EXPECT_EQ(goods["longitude"], "121.473700");
  // Pages count from 0, and a refresh asks for the first one.
  EXPECT_EQ(goods["page_index"], "0");
  auto banners = formOf("mapi/get_banners");
  EXPECT_EQ(banners["channel"], "index");
  EXPECT_EQ(banners["banner_type"], "banner");
  EXPECT_EQ(banners["page_size"], "5");
  EXPECT_EQ(service.requestCount("mapi/get_activity_banners"), 1u);
  EXPECT_EQ(formOf("mapi/get_one_homepage_style")["screen_width"], "375");

  ASSERT_EQ(home->dataOfGoodsListArray().size(), 3u);
  // The section has one item more than the list: three goods and the time cell in front.
  EXPECT_EQ(items(3), 4) << "the time cell, then the goods";
  const auto& picture = home->dataOfGoodsListArray()[0]->goods_info->image_info_list[0];
  ASSERT_TRUE(picture->imageUrl);
  // The address is built from the picture's id, width and height in the answer.
  EXPECT_NE(picture->imageUrl->find("g1_600_600"), std::string::npos) << *picture->imageUrl;
  // The stored time must lie between the moment before opening and now, so it was written by this
  // refresh.
  const json stored = kit::UserDefaults::standard().objectForKey("homeupdata");
  ASSERT_TRUE(stored.is_number());
  EXPECT_GE(stored.get<double>(), before);
  EXPECT_LE(stored.get<double>(), kit::Clock::current().date());
  EXPECT_FALSE(home->refreshHeader()->isRefreshing());
}

TEST_F(HomeLoading, WithoutAFixTheGoodsRequestHasNoPosition) {
  VZLocationModel::shareIntance()->setUserLocation(nullptr);
  open();
  auto goods = formOf("mapi/search_goods");
  // The keys are absent, not sent as empty texts or zeros.
  EXPECT_EQ(goods.count("latitude"), 0u);
  EXPECT_EQ(goods.count("longitude"), 0u);
}

// Each gate has to end the header's refreshing state by itself, since no answer will come to do
// it.
TEST_F(HomeLoading, NoCityOrNoNetworkEndsTheRefreshWithoutRequests) {
  // Cleared before opening, so that the first refresh also meets the missing city and the counts
  // stay at 0.
  session()->setUser_selected_city(std::nullopt);
  open();
  home->refreshHeader()->beginRefreshing();
  settle();
  EXPECT_FALSE(home->refreshHeader()->isRefreshing());
  EXPECT_EQ(service.requestCount("mapi/search_goods"), 0u);
  EXPECT_EQ(service.requestCount("mapi/get_banners"), 0u);

  // The city shown in the left view is enough to pass the first gate even though the session still
  // has none. The refresh then stops at the network gate, which shows its tip.
  home->leftView()->setCityName("上海");
  setReachable(false);
  home->refreshHeader()->beginRefreshing();
  EXPECT_EQ(tipText(), "您当前没有网络,请检查您的网络");
  settle();
  EXPECT_FALSE(home->refreshHeader()->isRefreshing());
  EXPECT_EQ(service.requestCount("mapi/search_goods"), 0u);
}

// The opening loads goods 1 to 3 as page 0; what follows appends a page, meets the end and starts
// over.
TEST_F(HomeLoading, PagesAppendAnEmptyPageEndsTheListUntilTheNextRefresh) {
  open();
  // Changed only after opening, so the first page keeps the fixture's goods and the second brings
  // 4 and 5.
  service.onJson("mapi/search_goods", ok(hometest::goodsPage(4, 2)));
  home->loadGoodsDataWith(true);
  answered("mapi/search_goods", 2);
  // Requests are indexed from 0, so 1 is the second request, and it asks for the second page.
  EXPECT_EQ(formOf("mapi/search_goods", 1)["page_index"], "1");
  // The request being answered does not mean the list has taken it in, so this waits for the list
  // itself.
  handled([&] { return home->dataOfGoodsListArray().size() >= 5; });
  // An assertion, because the next line reads an element that would not exist in a shorter list.
  ASSERT_EQ(home->dataOfGoodsListArray().size(), 5u);
  EXPECT_EQ(home->dataOfGoodsListArray()[3]->goods_id, 4);

  service.onJson("mapi/search_goods", ok(json::array()));
  home->loadGoodsDataWith(true);
  answered("mapi/search_goods", 3);
  // The empty page adds nothing, so the footer's state is the only sign that it has been handled.
  handled([&] { return home->refreshFooter()->state() == lq::RefreshState::NoMoreData; });
  EXPECT_EQ(home->refreshFooter()->state(), lq::RefreshState::NoMoreData);
  EXPECT_EQ(home->dataOfGoodsListArray().size(), 5u);

  // A refresh with an empty page empties the list and its time cell, and resets the footer.
  home->refreshData();
  answered("mapi/search_goods", 4);
  handled([&] { return home->dataOfGoodsListArray().empty(); });
  EXPECT_EQ(formOf("mapi/search_goods", 3)["page_index"], "0");
  EXPECT_NE(home->refreshFooter()->state(), lq::RefreshState::NoMoreData);
  EXPECT_TRUE(home->dataOfGoodsListArray().empty());
  EXPECT_EQ(items(3), 0) << "no time cell without goods";
}

// A failure never removes goods that were loaded. Whether it shows a tip depends on Home being the
// top screen when it arrives.
TEST_F(HomeLoading, GoodsFailureIsShownOnlyWhileHomeIsOnTop) {
  open();
  service.on("mapi/search_goods", {500, "oops"});
  home->loadGoodsDataWith(true);
  answered("mapi/search_goods", 2);
  EXPECT_FALSE(tipText().empty()) << "Home on top: the failure is shown";
  EXPECT_EQ(home->dataOfGoodsListArray().size(), 3u) << "what was loaded stays";

  // Another screen over Home: the failure only ends the controls.
  window->viewWithTag(kTipViewTag)->removeFromSuperview();
  auto other = kit::make<kit::ViewController>();
  other->init();
  // Pushed without animation and settled, so Home is already covered when the refresh is sent.
  nav->pushViewController(other, false);
  settle();
  home->refreshData();
  answered("mapi/search_goods", 3);
  EXPECT_EQ(tipText(), "");
  EXPECT_FALSE(home->refreshHeader()->isRefreshing());
}

// The first section takes up to three activities and the second the remainder: 4 gives 3 and 1, 7
// gives 3 and 4.
TEST_F(HomeLoading, ActivitiesSplitThreeIntoTheFirstSectionTheRestIntoTheSecond) {
  open();
  const struct {
    int count;
    int64_t first, second;
  } rows[] = {{0, 0, 0}, {3, 3, 0}, {4, 3, 1}, {7, 3, 4}};
  // Opening has already sent one activity request, so the first row waits for the second answer.
  size_t asked = 1;
  for (const auto& row : rows) {
    service.onJson("mapi/get_activity_banners", ok(hometest::activities(row.count)));
    home->loadHomeActivityData();
    answered("mapi/get_activity_banners", ++asked);
    // Waits for the counts without failing by itself; the two checks below report the numbers if
    // they never match.
    handled([&] { return items(1) == row.first && items(2) == row.second; });
    EXPECT_EQ(items(1), row.first) << row.count << " activities";
    EXPECT_EQ(items(2), row.second) << row.count << " activities";
  }
  // Looks at the last row, seven activities: the final one must still be at the end of the second
  // section.
  EXPECT_EQ(home->dataOfactivityThreeArray().back()->title, "活动7") << "the rest keep their order";
}

TEST_F(HomeLoading, PageStyleReachesTheThemeManager) {
  // Set before opening, because the style is asked for with the first refresh. Only three keys are
  // given, to see what happens to the others.
  service.onJson("mapi/get_one_homepage_style", ok({{"index_action_bg", {"bg1"}},
                                                    {"index_action_array", {"e1", "e2", "e3", "e4", "e5"}},
                                                    {"tab_hit_array", {"h1", "h2", "h3", "h4", "h5"}}}));
  open();
  answered("mapi/get_one_homepage_style", 1);
  auto theme = VZThemeManager::shareInstance();
  ASSERT_TRUE(theme->index_action_array());
  EXPECT_EQ(theme->index_action_array()->size(), 5u);
  EXPECT_EQ(theme->index_action_bg()->front(), "bg1");
  EXPECT_TRUE(theme->tab_hit_array());
  EXPECT_FALSE(theme->tab_nor_array()) << "a missing key stores nothing";
  EXPECT_FALSE(theme->tab_bg());

  // A failed style leaves the theme as it was.
  service.on("mapi/get_one_homepage_style", {500, "oops"});
  home->loadConfigFile();
  answered("mapi/get_one_homepage_style", 2);
  // The answer with status 500 must not clear or shorten the icons stored by the first one.
  EXPECT_EQ(theme->index_action_array()->size(), 5u);
}

// The four sections at the three phone sizes: the carousel header, the entries, the tiles and the
// goods after the time cell, each goods card in the shorter column.
TEST_F(HomeLoading, SectionsAreLaidOutForEachScreen) {
  // The heights expected on one screen. The last three are for the large tile and small tiles of
  // the first section and a tile of the second.
  struct Row {
    kit::Size screen;
    double header, tallTile, smallTile, gridTile;
  };
  // 480 keeps the plain heights, and the taller screens multiply them by height / 568. At 667 the
  // header of 133 becomes about 156.2.
  const Row rows[] = {{{320, 480}, 133, 160, 80, 76},
                      {{375, 667}, 133 * 667 / 568.0, 160 * 667 / 568.0, 80 * 667 / 568.0, 76 * 667 / 568.0},
                      {{414, 736}, 133 * 736 / 568.0, 160 * 736 / 568.0, 80 * 736 / 568.0, 76 * 736 / 568.0}};
  // Five activities give three tiles and a second section of two, so both items read from that
  // section exist.
  service.onJson("mapi/get_activity_banners", ok(hometest::activities(5)));
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.screen.width));
    // The screen is set and the old requests forgotten before opening, so the sizes and the
    // awaited answer belong to this round.
    kit::Screen::main().setForTests(row.screen, 2);
    service.clearRequests();
    open();
    answered("mapi/get_activity_banners", 1);
    auto cv = home->homeCollectionView();
    cv->layoutIfNeeded();
    auto& layout = *home->doubleLayout();
    // Prepared directly so that the frames read below come from the list as it is now.
    layout.prepareLayout();
    const double w = row.screen.width;
    auto header = layout.layoutAttributesForSupplementaryViewOfKind(kit::kCollectionElementKindSectionHeader, {0, 0});
    ASSERT_TRUE(header);
    EXPECT_NEAR(header->frame.size.height, row.header, 0.01);
    auto frame = [&](int64_t section, int64_t item) {
      // Uses the attributes without a check, so it may only be asked for items that exist.
      return layout.layoutAttributesForItemAtIndexPath({section, item})->frame;
    };
    EXPECT_NEAR(frame(0, 0).origin.y, row.header, 0.01);
    EXPECT_EQ(frame(0, 0).size, (kit::Size{w, 91}));
    // The first section starts below the header, the entries of 91 and a gap of 10.
    const double top1 = row.header + 91 + 10;
    EXPECT_NEAR(frame(1, 0).origin.y, top1, 0.01);
    EXPECT_NEAR(frame(1, 0).size.height, row.tallTile, 0.01);
    EXPECT_NEAR(frame(1, 1).origin.x, w / 2, 0.01) << "the small tiles stack on the right";
    EXPECT_NEAR(frame(1, 2).origin.y, top1 + row.smallTile, 0.01);
    EXPECT_NEAR(frame(2, 0).size.height, row.gridTile, 0.01);
    EXPECT_NEAR(frame(2, 1).origin.x, w / 2, 0.01);
    // Three gaps of 6 are taken off the width: left, middle and right. At 375 a column is 178.5
    // wide.
    const double column = (w - 18) / 2;
    const kit::Rect time = frame(3, 0);
    EXPECT_NEAR(time.origin.x, 6, 0.01);
    EXPECT_NEAR(time.size.width, column, 0.01);
    EXPECT_NEAR(time.size.height, 45, 0.01);
    EXPECT_NEAR(frame(3, 1).origin.x, 6 + column + 6, 0.01) << "the first goods goes to the empty right column";
    // A goods card is a square picture of the column's width and 65 points of text: 243.5 at 375.
    EXPECT_NEAR(frame(3, 1).size.height, column + 65, 0.01);
    EXPECT_NEAR(frame(3, 2).origin.x, 6, 0.01) << "then under the time cell, the shorter column";
    // The time cell is only 45 high while the first card fills the right column, so the second
    // goods goes to the left, 6 below it.
    EXPECT_NEAR(frame(3, 2).origin.y, time.maxY() + 6, 0.01);
    window->setHidden(true);
  }
  // The tall tile at 375 × 667 as a number, to confirm the formula used in the table.
  EXPECT_NEAR(160 * 667 / 568.0, 187.9, 0.05);
}

}  // namespace
