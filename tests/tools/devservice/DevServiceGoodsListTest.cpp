// The goods list against the development service: goods at the shop in the selected city and the
// goods found for a keyword come back as goods records, sorted and paged as the list asks.
#include <ctime>
#include <set>
#include <tuple>

#include "DevServiceFixture.h"
#include "goods/VZSearchOrderVC.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/FileSystem.h"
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

// Checks the goods lists along two roads: through the list page, pushed onto a navigation
// controller in a test window, and through plain requests whose counts, ids or codes are compared.
// GoodsList prepares the city and the window. AtHomeLists adds a restart on a small seed of its
// own, so its tests can name exact ids, while the request tests on the standard data compare
// counts or ask for non-empty lists. Page tests wait for goods to arrive and for loading to end
// before they read records.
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
    // The window is hidden while the service still runs; the base class then stops the service.
    window->setHidden(true);
    DevServiceTest::TearDown();
  }
  // The tests open mode 1 without a text for the goods at the shop, and mode 3 with a keyword. The
  // members nav and window keep the page's surroundings alive after this returns.
  std::shared_ptr<VZSearchOrderVC> open(int64_t mode, const std::optional<std::string>& text = std::nullopt) {
    auto list = std::dynamic_pointer_cast<VZSearchOrderVC>(VZRoutes::goodsList(mode, text));
    nav->pushViewController(list, false);
    return list;
  }
  static bool settled(const VZSearchOrderVC& list) {
    // Both signs must be clear, the service's loading and the header's refreshing. A list that has
    // not begun to load passes at once, so after a change of sort or area the caller first waits
    // until the page shows the new choice.
    return lqtest::runUntil(
        [&] { return !list.searchService()->isLoading() && !list.feedView()->header()->isRefreshing(); }, 10);
  }
  // Items of another type are dropped without a word, so a caller who needs to know that there
  // were none compares the size with dataArray().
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
    // The lowest bit alone is tested: 1 and 3 pass, 2 would fail.
    EXPECT_NE(g->subcribe_status & 1, 0) << "served at the shop";
  }
  // Sorted by sales, the counts fall.
  for (const auto& item : list->headerV()->items())
    if (item->title() == "销量") item->tapItem(nullptr);
  // The loop above does nothing if no header item bears the title; this wait then fails. It also
  // keeps settled() from passing on the list still idle in its old order.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->styleType() == VZSearchOrderVC::kBySales; }));
  ASSERT_TRUE(settled(*list));
  goods = goodsOf(*list);
  // Without this check an empty list would pass the comparison below, which starts at the second
  // goods.
  ASSERT_FALSE(goods.empty());
  for (size_t i = 1; i < goods.size(); ++i)
    EXPECT_GE(goods[i - 1]->sales_num.value_or(0), goods[i]->sales_num.value_or(0)) << i;

  // A business area of the drop-down narrows to the goods of its shops.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->areaList()->leftDataSourceArray().size() > 1; }, 10));
  // The choice is made by calling the list's own block, with the index and title of each column,
  // once the areas have arrived.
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
  // The list holds goods at this point, so finding it empty afterwards proves that the new search
  // replaced them.
  list->textSearchWithKeyword("没有这种款式");
  ASSERT_TRUE(settled(*list));
  EXPECT_TRUE(list->feedView()->dataArray().empty());
}

TEST_F(GoodsList, PromotionFlagsAndTheAtHomeHalfHourNarrowTheGoods) {
  auto count = [&](const std::string& path, json form) {
    // The result is the size of one page, so the comparisons below mean something as long as a
    // list stays under 100 entries. The form is taken by value because the page size is added to
    // it.
    form["page_size"] = 100;
    auto o = send(path, form);
    EXPECT_EQ(o.successes, 1) << path << " " << form.dump() << ": " << o.response.dump();
    const json& content = o.response["content"];
    const json& list = content.is_object() ? content["store_list"] : content;
    return list.is_array() ? list.size() : size_t{0};
  };
  // In 杭州, where the showcase shop put up goods lately.
  const size_t all = count("mapi/search_goods", {{"geoID", "330100"}});
  const size_t fresh = count("mapi/search_goods", {{"geoID", "330100"}, {"is_new", "1"}});
  EXPECT_GT(all, 0u);
  EXPECT_GT(fresh, 0u);
  EXPECT_LT(fresh, all) << "only the goods put up lately are new";
  EXPECT_EQ(count("mapi/search_goods", {{"geoID", "330100"}, {"is_new", "0"}}), all)
      << "a flag not set filters nothing";

  // Today in China's time, as the booking choice sends it (no leading zeros).
  const std::time_t now = std::time(nullptr) + 8 * 3600;
  // The time is already shifted by eight hours, so reading it as UTC gives China's date whatever
  // the machine's zone: 20:00 UTC on the 5th becomes 04:00 on the 6th.
  std::tm day{};
  gmtime_r(&now, &day);
  const std::string today =
      std::to_string(day.tm_year + 1900) + "-" + std::to_string(day.tm_mon + 1) + "-" + std::to_string(day.tm_mday);
  const size_t atHome = count("mapi/search_home_goods", {{"service_day", today}});
  EXPECT_GT(atHome, 0u);
  // service_time counts half hours from midnight: 2 is 01:00, and the 24 asked for below is 12:00.
  EXPECT_EQ(count("mapi/search_home_goods", {{"service_day", today}, {"service_time", 2}}), 0u)
      << "01:00 lies outside every shop's hours";
  EXPECT_GT(count("mapi/search_home_goods", {{"service_day", today}, {"service_time", 24}}), 0u);
}

// Every hour the at-home time sheet offers (8:00 to 20:00) has shops and styles on a day the
// sample shops are free.
TEST_F(GoodsList, AtHomeEveryHourTheSheetOffersHasStylesAndShops) {
  // Gathers the shops behind a list, whether its entries are goods or shops, since both carry
  // store_id. Many goods of one shop count once; the callers ask only whether the set is empty.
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
  // Tomorrow (the plans' day 1), in China's time, as the time sheet writes it.
  const std::time_t tomorrow = std::time(nullptr) + 8 * 3600 + 86400;
  std::tm day{};
  gmtime_r(&tomorrow, &day);
  const std::string date =
      std::to_string(day.tm_year + 1900) + "-" + std::to_string(day.tm_mon + 1) + "-" + std::to_string(day.tm_mday);
  // The hours 8 to 20 become service_time 16 to 40 in steps of 2, so the half hours between are
  // not asked for.
  for (int64_t hour = 8; hour <= 20; ++hour) {
    const json when = {{"service_day", date}, {"service_time", 2 * hour}};
    EXPECT_FALSE(shopsOf("mapi/search_home_goods", when).empty()) << "styles at " << hour << ":00";
    json atShops = when;
    atShops["city"] = "上海";
    EXPECT_FALSE(shopsOf("mapi/search_home_store", atShops).empty()) << "shops at " << hour << ":00";
  }
}

// The at-home lists on a small sample: a shop of each city that serves at home too, and a 杭州 shop
// that serves only at the shop although its goods say both ways.
class AtHomeLists : public GoodsList {
 protected:
  void SetUp() override {
    GoodsList::SetUp();
    const std::string dir = kit::fs::join(lqtest::sandboxRoot(), "at-home-seed");
    const json goods = {{"discount_price", 88}, {"original_price", 100}, {"service_charge", 0}};
    // A kinds of 1 means at the shop only, 3 means both ways. Inside SetUp this name hides the
    // fixture's goodsOf.
    auto goodsOf = [&](int64_t id, int64_t shop, const char* title, int64_t kinds) {
      json g = goods;
      g.update({{"id", id}, {"store_id", shop}, {"title", title}, {"is_subscribe", kinds}});
      return g;
    };
    // Goods 3 is done only at the shop although its shop 2 serves both ways; goods 4 says both
    // ways but its shop 3 does not serve at home. An at-home list must therefore drop both and
    // keep 1 and 2. 北京 is a served city without a shop, which the refusal case needs.
    const json seed = {
        {"users", json::array({{{"id", 1}, {"user_name", "jqf1"}, {"user_nick", "店主"}, {"password", "p"}}})},
        {"home", {{"served_cities", json::array({"上海_310100", "杭州_330100", "北京_110100"})}}},
        {"shops",
         {{"stores",
           json::array(
               {{{"id", 1}, {"store_name", "上海两用店"}, {"city", "上海"}, {"latitude", 31.19}, {"longitude", 121.44}},
                {{"id", 2}, {"store_name", "杭州两用店"}, {"city", "杭州"}, {"latitude", 30.26}, {"longitude", 120.16}},
                {{"id", 3},
                 {"store_name", "杭州到店店"},
                 {"city", "杭州"},
                 {"latitude", 30.27},
                 {"longitude", 120.17}}})},
          {"details", json::array({{{"store_id", 1}, {"owner", 1}, {"is_subscribe", 3}},
                                   {{"store_id", 2}, {"owner", 1}, {"is_subscribe", 3}},
                                   {{"store_id", 3}, {"owner", 1}, {"is_subscribe", 1}}})},
          {"goods", json::array({goodsOf(1, 1, "上海两用款", 3), goodsOf(2, 2, "杭州两用款", 3),
                                 goodsOf(3, 2, "杭州到店款", 1), goodsOf(4, 3, "到店店的两用款", 3)})}}}};
    ASSERT_TRUE(kit::fs::writeFileAtomic(kit::fs::join(dir, "seed.json"), seed.dump()));
    // The base SetUp has already started the service on the same data folder, so the new seed goes
    // together with reset.
    ASSERT_TRUE(restart([&](devservice::Options& o) {
      o.seedDir = dir;
      o.reset = true;
    }));
  }
  // What an at-home list answers: the ids of its goods (styles) or shops, or the refusal's code
  // and message.
  struct Answer {
    std::set<int64_t> ids;
    std::string code, message;
  };
  // Each read has a default, so a refusal without content gives empty ids and keeps its code and
  // message. The ids are goods ids or shop ids, depending on the path.
  Answer ask(const std::string& path, const json& form) {
    auto o = send(path, form);
    Answer a;
    a.code = codeOf(o);
    a.message = o.response.is_object() ? o.response.value("message", "") : "";
    const json& content = o.response.is_object() ? o.response.value("content", json()) : json();
    const json& list = content.is_object() ? content.value("store_list", json()) : content;
    for (const auto& item : list.is_array() ? list : json::array())
      a.ids.insert(lq::convert::integerOf(item["id"]).value_or(0));
    return a;
  }
};

TEST_F(AtHomeLists, AnAtHomeListHoldsOnlyWhatTheShopDoesAtHome) {
  const json hangzhou = {
      {"subscribe_address", "杭州市上城区延安路98号"}, {"latitude", "30.259"}, {"longitude", "120.164"}};
  EXPECT_EQ(ask("mapi/search_home_goods", hangzhou).ids, std::set<int64_t>({2}))
      << "not the goods of the shop that serves only at the shop, nor goods done only at the shop";
  EXPECT_EQ(ask("mapi/search_home_store", hangzhou).ids, std::set<int64_t>({2}));
  // No address is sent here, so both cities count: goods 1 in 上海 and goods 2 in 杭州.
  EXPECT_EQ(ask("tapi/get_common_goods_list", json::object()).ids, std::set<int64_t>({1, 2}));
  // At the shop the same goods are all offered.
  EXPECT_EQ(ask("mapi/search_goods", {{"city", "杭州"}, {"is_subscribe", 1}}).ids, std::set<int64_t>({2, 3, 4}));
}

// Home stands on 上海 (the request's "geoID"); the lists follow the service address.
TEST_F(AtHomeLists, TheAtHomeListsAreOfTheServiceAddresssCityNotHomes) {
  // The rows cover a city named in the text, a city found from the point alone, a served city
  // without a shop, and a place that matches no city. In the refusal rows the empty sets are not
  // compared.
  const struct {
    const char* name;
    json address;
    std::set<int64_t> styles, shops;
    const char* refusal;  // a part of the refusal's message; nullptr: a list
  } rows[] = {
      {"a 杭州 address",
       {{"subscribe_address", "杭州市上城区延安路98号"}, {"latitude", "30.259"}, {"longitude", "120.164"}},
       {2},
       {2},
       nullptr},
      {"a 上海 address",
       {{"subscribe_address", "上海市徐汇区漕溪北路88号"}, {"latitude", "31.188"}, {"longitude", "121.437"}},
       {1},
       {1},
       nullptr},
      {"a 杭州 point, the text naming no city",
       {{"subscribe_address", "西湖区北山街20号"}, {"latitude", "30.259"}, {"longitude", "120.164"}},
       {2},
       {2},
       nullptr},
      {"a 北京 address (no shop there)",
       {{"subscribe_address", "北京市东城区东长安街1号"}, {"latitude", "39.908"}, {"longitude", "116.397"}},
       {},
       {},
       "北京"},
      {"nowhere known",
       {{"subscribe_address", "某某路1号"}, {"latitude", "45.0"}, {"longitude", "90.0"}},
       {},
       {},
       "该服务地址"},
  };
  for (const auto& row : rows) {
    json shops = row.address;
    shops["city"] = "上海";  // as Home names it; the address decides
    // Styles are asked for with the address alone, shops with the added city, which agrees with
    // the address only in the 上海 row. Were that city to decide, the 杭州 rows would return shop 1
    // instead of 2.
    for (const auto& [path, form, want] : {std::tuple{"mapi/search_home_goods", row.address, row.styles},
                                           std::tuple{"mapi/search_home_store", shops, row.shops}}) {
      const Answer a = ask(path, form);
      // Both kinds of refusal share one code, so the message has to tell them apart: it names 北京
      // in one case and speaks of the service address in the other.
      if (row.refusal) {
        EXPECT_EQ(a.code, "700101") << row.name << " " << path;
        EXPECT_NE(a.message.find(row.refusal), std::string::npos) << row.name << " " << path << ": " << a.message;
        EXPECT_NE(a.message.find("上门"), std::string::npos) << row.name << " " << path << ": " << a.message;
      } else {
        EXPECT_EQ(a.code, "1") << row.name << " " << path << ": " << a.message;
        EXPECT_EQ(a.ids, want) << row.name << " " << path;
      }
    }
  }
}

}  // namespace
}  // namespace devtest
