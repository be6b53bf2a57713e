// The goods page against the development service: a goods of the showcase shop read back as the
// page's record, its districts collapsed behind the arrow, the shop's other goods under it, the
// shop's goods paging three times and the goods list's promotion banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"
#include "goods/VZGoodsDetailTopView.h"
#include "goods/VZGoodsDetailTradAreaCell.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "kit/controls/Label.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "kit/views/Window.h"
#include "lq/views/RefreshFooter.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "support/TestWindow.h"

namespace {

using nlohmann::json;

class DevServiceGoods : public devtest::DevServiceTest {
 protected:
  void SetUp() override {
    DevServiceTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  }
  void TearDown() override {
    if (window) window->setHidden(true);
    DevServiceTest::TearDown();
  }
  std::shared_ptr<VZOrderGoodsDetailVC> open(const std::string& goodsId, const std::string& storeId) {
    auto page = kit::make<VZOrderGoodsDetailVC>();
    page->initWithShowBackButton(true);
    page->setGoodsID(goodsId);
    page->setStoreID(storeId);
    auto root = kit::make<kit::ViewController>();
    root->init();
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(root);
    window = lqtest::keyWindow(nav);
    nav->pushViewController(page, false);
    // The page builds half a second after the goods arrived, on the manual clock.
    bool built = false;
    for (int i = 0; i < 200 && !built; ++i) {
      built = lqtest::runUntil([&] { return page->contentTableView() && page->evaluOfGoodsCountItem(); }, 0.05);
      if (!built) lqtest::clock().advance(0.1);
    }
    EXPECT_TRUE(built);
    return page;
  }
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
};

TEST_F(DevServiceGoods, AGoodsOfTheShowcaseShopIsReadBackWithItsShopDistrictsAndOtherGoods) {
  auto page = open("29", "10");
  const auto& goods = page->goodsItem();
  ASSERT_TRUE(goods);
  EXPECT_EQ(goods->goods_id, 29);
  EXPECT_EQ(goods->goods_title, "藏青波点款式");
  EXPECT_EQ(goods->discount_price, 8800);
  ASSERT_TRUE(goods->goods_info);
  EXPECT_EQ(goods->goods_info->image_info_list.size(), 2u);
  EXPECT_EQ(goods->goods_info->sort_list.size(), 2u);
  ASSERT_TRUE(goods->store_info);
  EXPECT_EQ(goods->store_info->is_subscribe, 3);
  ASSERT_TRUE(goods->store_info->extinfo);
  EXPECT_EQ(goods->store_info->extinfo->store_business_district.size(), 11u);
  EXPECT_EQ(goods->store_info->extinfo->c_services.size(), 4u);
  EXPECT_TRUE(page->goodsDetailTopView()->birghtSpotBackView());
  ASSERT_TRUE(page->evaluOfGoodsCountItem()->evaluation_count);

  auto& table = *page->contentTableView();
  EXPECT_EQ(table.numberOfRowsInSection(2), 3);
  auto districts =
      std::dynamic_pointer_cast<VZGoodsDetailTradAreaCell>(page->cellForRowAtIndexPath(table, kit::IndexPath{2, 2}));
  ASSERT_TRUE(districts);
  EXPECT_EQ(districts->moreImageName(), "citySelectV");
  EXPECT_EQ(districts->areaLabel()->text(), VZGoodsDetailTradAreaCell::joinedAreas(goods, false));

  // The shop's six best sellers, this goods left out.
  std::vector<int64_t> expected;
  const auto best = send("mapi/get_store_goods", {{"store_id", 10}, {"page_size", 6}, {"sort", "sales_num*desc"}});
  for (const auto& g : best.response["content"])
    if (g["id"] != 29) expected.push_back(g["id"].get<int64_t>());
  page->getMoreGoodsStyle();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->moreGoodsFooter()->isHidden(); }, 10));
  std::vector<int64_t> shown;
  for (const auto& other : page->feedArray()) {
    shown.push_back(other->goods_id.value_or(0));
    EXPECT_EQ(other->store_info->store_id, 10);
  }
  EXPECT_EQ(shown, expected);
  EXPECT_GE(shown.size(), 5u);
}

TEST_F(DevServiceGoods, TheShowcaseShopsGoodsPageThreeTimesAndTheBannerIsServed) {
  std::vector<size_t> sizes;
  for (int page = 0; page < 4; ++page)
    sizes.push_back(send("mapi/get_store_goods", {{"store_id", 10}, {"page_index", page}, {"page_size", 20}})
                        .response["content"]
                        .size());
  EXPECT_EQ(sizes, (std::vector<size_t>{20, 20, 4, 0})) << "its 44 goods on the shelf";
  const auto banner = send("adj/activity_banner").response["content"];
  EXPECT_TRUE(banner["image_id"].is_string());
  EXPECT_NE(banner["url"].get<std::string>().find("detail.html?id=1"), std::string::npos);
}

// A shop's goods list holds the goods on its shelf only, newest first or best sellers first, and
// its page counts those; a goods off the shelf opened by its id (an old link, a past order) is
// still served, marked off the shelf.
TEST_F(DevServiceGoods, AShopListsOnlyItsGoodsOnTheShelf) {
  // 甲漆坊旗舰店 (shop 1) has goods 1 to 3 on the shelf and 4 off it.
  for (const json& sort : {json::object(), json{{"sort", "sales_num*desc"}}}) {
    json form = {{"store_id", 1}, {"page_size", 20}};
    form.update(sort);
    const auto listed = send("mapi/get_store_goods", form);
    std::vector<int64_t> ids;
    for (const auto& g : listed.response["content"]) ids.push_back(g.value("id", 0));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 3})) << sort.dump();
  }
  EXPECT_EQ(send("mapi/get_one_store", {{"store_id", 1}}).response["content"]["store_counters"]["goods_num"], 3);
  const auto off = send("mapi/get_goods_info", {{"goods_id", 4}, {"store_id", 1}});
  ASSERT_EQ(codeOf(off), "1") << off.response.dump();
  EXPECT_EQ(off.response["content"]["status"], 0);
}

}  // namespace
