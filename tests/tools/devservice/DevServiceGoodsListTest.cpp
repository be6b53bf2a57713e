// The goods list against the development service: goods at the shop in the selected city and the
// goods found for a keyword come back as goods records, sorted and paged as the list asks.
#include <ctime>
#include <set>

#include "DevServiceFixture.h"
#include "goods/VZSearchOrderVC.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Window.h"
#include "lq/views/RefreshHeader.h"
#include "search/VZSearchService.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/TestWindow.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/VZExtendItemView.h"
#include "ui/lists/VZCompoundListView.h"
#include "ui/lists/VZFeedList.h"
#include "ui/routes/VZGoodsRoutes.h"

namespace devtest {
namespace {

class GoodsList : public DevServiceTest {
 protected:
  void SetUp() override {
    DevServiceTest::SetUp();
    GlobalDataModel::sharedInstance()->setUser_selected_city("上海市");
    auto home = kit::make<VZBaseVC>();
    home->initWithShowBackButton(false);
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(home);
    window = lqtest::keyWindow(nav);
  }
  void TearDown() override {
    window->setHidden(true);
    DevServiceTest::TearDown();
  }
  std::shared_ptr<VZSearchOrderVC> open(int64_t mode, const std::optional<std::string>& text = std::nullopt) {
    auto list = std::dynamic_pointer_cast<VZSearchOrderVC>(VZRoutes::goodsList(mode, text));
    nav->pushViewController(list, false);
    return list;
  }
  static bool settled(const VZSearchOrderVC& list) {
    return lqtest::runUntil(
        [&] { return !list.searchService()->isLoading() && !list.feedView()->header()->isRefreshing(); }, 10);
  }
  static std::vector<std::shared_ptr<VZSubscribeListItem>> goodsOf(const VZSearchOrderVC& list) {
    std::vector<std::shared_ptr<VZSubscribeListItem>> out;
    for (const auto& item : list.feedView()->dataArray())
      if (auto g = std::dynamic_pointer_cast<VZSubscribeListItem>(item)) out.push_back(g);
    return out;
  }
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
};

TEST_F(GoodsList, GoodsAtTheShopComeBackAsRecordsInTheAskedOrder) {
  auto list = open(1);
  ASSERT_TRUE(lqtest::runUntil([&] { return !list->feedView()->dataArray().empty(); }, 10));
  ASSERT_TRUE(settled(*list));
  auto goods = goodsOf(*list);
  ASSERT_EQ(goods.size(), list->feedView()->dataArray().size());
  for (const auto& g : goods) {
    EXPECT_TRUE(g->goods_id && g->store_id);
    EXPECT_FALSE(g->goods_title.value_or("").empty());
    EXPECT_FALSE(g->store_name.value_or("").empty());
    EXPECT_GT(g->discount_price.value_or(0), 0);
    EXPECT_NE(g->subcribe_status & 1, 0) << "served at the shop";
  }
  // Sorted by sales, the counts fall.
  for (const auto& item : list->headerV()->items())
    if (item->title() == "销量") item->tapItem(nullptr);
  ASSERT_TRUE(lqtest::runUntil([&] { return list->styleType() == VZSearchOrderVC::kBySales; }));
  ASSERT_TRUE(settled(*list));
  goods = goodsOf(*list);
  ASSERT_FALSE(goods.empty());
  for (size_t i = 1; i < goods.size(); ++i)
    EXPECT_GE(goods[i - 1]->sales_num.value_or(0), goods[i]->sales_num.value_or(0)) << i;

  // A business area of the drop-down narrows to the goods of its shops.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->areaList()->leftDataSourceArray().size() > 1; }, 10));
  list->areaList()->didSelectedRightItemBlock()(0, "热门商圈", 1, "徐家汇");
  ASSERT_TRUE(lqtest::runUntil([&] { return list->selectedBusinessArea() == "徐家汇"; }));
  ASSERT_TRUE(settled(*list));
  goods = goodsOf(*list);
  ASSERT_FALSE(goods.empty());
  for (const auto& g : goods) EXPECT_EQ(g->store_id, 2) << "the shop of 徐家汇";
}

TEST_F(GoodsList, AKeywordFindsItsGoods) {
  auto list = open(3, std::string("法式"));
  ASSERT_TRUE(lqtest::runUntil([&] { return !list->feedView()->dataArray().empty(); }, 10));
  ASSERT_TRUE(settled(*list));
  for (const auto& g : goodsOf(*list)) EXPECT_TRUE(g->goods_id) << "a record with its id";
  list->textSearchWithKeyword("没有这种款式");
  ASSERT_TRUE(settled(*list));
  EXPECT_TRUE(list->feedView()->dataArray().empty());
}

TEST_F(GoodsList, PromotionFlagsAndTheAtHomeHalfHourNarrowTheGoods) {
  auto count = [&](const std::string& path, json form) {
    form["page_size"] = 100;
    auto o = send(path, form);
    EXPECT_EQ(o.successes, 1) << path << " " << form.dump() << ": " << o.response.dump();
    const json& content = o.response["content"];
    const json& list = content.is_object() ? content["store_list"] : content;
    return list.is_array() ? list.size() : size_t{0};
  };
  const size_t all = count("mapi/search_goods", json::object());
  const size_t fresh = count("mapi/search_goods", {{"is_new", "1"}});
  EXPECT_GT(all, 0u);
  EXPECT_GT(fresh, 0u);
  EXPECT_LT(fresh, all) << "only the goods put up lately are new";
  EXPECT_EQ(count("mapi/search_goods", {{"is_new", "0"}}), all) << "a flag not set filters nothing";

  // Today in China's time, as the booking choice sends it (no leading zeros).
  const std::time_t now = std::time(nullptr) + 8 * 3600;
  std::tm day{};
  gmtime_r(&now, &day);
  const std::string today =
      std::to_string(day.tm_year + 1900) + "-" + std::to_string(day.tm_mon + 1) + "-" + std::to_string(day.tm_mday);
  const size_t atHome = count("mapi/search_home_goods", {{"service_day", today}});
  EXPECT_GT(atHome, 0u);
  EXPECT_EQ(count("mapi/search_home_goods", {{"service_day", today}, {"service_time", 2}}), 0u)
      << "01:00 lies outside every shop's hours";
  EXPECT_GT(count("mapi/search_home_goods", {{"service_day", today}, {"service_time", 24}}), 0u);
}

// The at-home styles, like the at-home shops, are those of the chosen city (the request's "geoID"),
// whatever the service address; and every hour the at-home time sheet offers (8:00 to 20:00) has
// shops and styles on a day the shops are free.
TEST_F(GoodsList, AtHomeStylesAreOfTheChosenCitysShopsAtEveryHourTheSheetOffers) {
  auto shopsOf = [&](const std::string& path, const json& extra) {
    json form = {{"page_size", 100}, {"latitude", "31.188000"}, {"longitude", "121.437000"}};
    form.update(extra);
    auto o = send(path, form);
    EXPECT_EQ(o.successes, 1) << path << ": " << o.response.dump();
    const json& content = o.response["content"];
    const json& list = content.is_object() ? content["store_list"] : content;
    std::set<int64_t> shops;
    for (const auto& item : list) shops.insert(lq::convert::integerOf(item["store_id"]).value_or(0));
    return shops;
  };
  // The sample shops 1 to 8 are in 上海, 9 to 12 in 杭州.
  const struct {
    const char* city;
    int64_t first, last;
  } cities[] = {{"上海市", 1, 8}, {"杭州市", 9, 12}};
  for (const auto& c : cities) {
    GlobalDataModel::sharedInstance()->setUser_selected_city(std::string(c.city));
    const auto styles = shopsOf("mapi/search_home_goods", json::object());
    ASSERT_FALSE(styles.empty()) << c.city;
    for (int64_t shop : styles) EXPECT_TRUE(shop >= c.first && shop <= c.last) << c.city << ": shop " << shop;
  }
  GlobalDataModel::sharedInstance()->setUser_selected_city(std::string("上海市"));
  // Tomorrow (the plans' day 1), in China's time, as the time sheet writes it.
  const std::time_t tomorrow = std::time(nullptr) + 8 * 3600 + 86400;
  std::tm day{};
  gmtime_r(&tomorrow, &day);
  const std::string date =
      std::to_string(day.tm_year + 1900) + "-" + std::to_string(day.tm_mon + 1) + "-" + std::to_string(day.tm_mday);
  for (int64_t hour = 8; hour <= 20; ++hour) {
    const json when = {{"service_day", date}, {"service_time", 2 * hour}};
    EXPECT_FALSE(shopsOf("mapi/search_home_goods", when).empty()) << "styles at " << hour << ":00";
    json atShops = when;
    atShops["city"] = "上海";
    EXPECT_FALSE(shopsOf("mapi/search_home_store", atShops).empty()) << "shops at " << hour << ":00";
  }
}

}  // namespace
}  // namespace devtest
