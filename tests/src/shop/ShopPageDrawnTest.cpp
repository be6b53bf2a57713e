// The shop page as a person sees it at 375 × 667: a shop with premises and a virtual shop with
// its red packets, on each tab, filled from the loopback service.
#include "ShopPageFixture.h"
#include "kit/graphics/Renderer.h"
#include "support/ScreenCheck.h"

namespace shoptest {
namespace {

class ShopPageDrawn : public ShopPageTest {
 protected:
  // Replaces the empty lists that serveShop() registers for the same paths, so it has to run after
  // serveShop() and before the page opens.
  void serveLists() {
    json goods = json::array(), posts = json::array(), deals = json::array();
    for (int i = 1; i <= 4; ++i) {
      goods.push_back({{"id", i},
                       {"title", "法式渐变" + std::to_string(i)},
                       {"discount_price", 88},
                       {"original_price", 128},
                       {"store_id", 77}});
      posts.push_back({{"id", i},
                       {"post_type", "post"},
                       {"post_content", "店铺秀" + std::to_string(i)},
                       {"image_info", {{"imageid", "p" + std::to_string(i)}, {"width", 600}, {"height", 800}}}});
    }
    deals.push_back({{"id", 8}, {"coupons_name", "双人美甲套餐"}, {"real_price", 99}, {"market_price", 198}});
    service.onJson("mapi/get_store_goods", answer(goods));
    service.onJson("mapi/get_store_show", answer(posts));
    service.onJson("mapi/get_store_all_coupons", answer({{"coupons_list", deals}}));
    service.onJson("mapi/get_store_manicurists",
                   answer(json::array({{{"user_id", 31}, {"user_nick", "阿美"}, {"fans_num", 12000}, {"post_num", 8}},
                                       {{"user_id", 32}, {"user_nick", "阿青"}, {"verify_status", 1}}})));
  }
  // As a tap on the tab does: the bar marks the tab and reports it.
  void select(long index) {
    // Both calls are needed to copy a tap: the first moves the mark on the bar, the second tells
    // the page, which loads the list.
    page->selectView()->setSelectIndex(index);
    page->didSelectedItemIndex(index);
    lqtest::runUntil([&] { return !page->feedView()->header()->isRefreshing(); }, 5);
  }
  ::testing::AssertionResult drawn(const std::string& name, const std::vector<std::string>& expected) {
    settle();
    lqtest::clock().advance(1);
    // Layout comes before the picture and the check, so both see the same finished frames.
    window->layoutIfNeeded();
    // The picture is there for a person to look at; the verdict comes from showsReadably() alone.
    // Each name needs to be different, or a later picture replaces an earlier one.
    kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-shop-" + name + ".png");
    return lqtest::showsReadably(*window, expected);
  }
};

TEST_F(ShopPageDrawn, AShopWithPremisesOnEachTab) {
  serveShop();
  serveLists();
  openById("77");
  ASSERT_TRUE(loaded());
  // "3.2" is the served grade 3.25 cut to one decimal, and "12 粉丝" comes from fans_num 12.
  EXPECT_TRUE(drawn("premises-goods", {"甲漆坊天河店", "星店", "12 粉丝", "形象", "4.5", "服务", "3.2", "关注",
                                       "联系店铺", "广州市天河路1号", "预约", "团购", "店铺秀", "美甲师"}));
  select(1);
  EXPECT_TRUE(drawn("premises-deals", {"团购"}));
  select(2);
  EXPECT_TRUE(drawn("premises-posts", {"店铺秀"}));
  select(3);
  // The owner comes from store_owner_info in the shop answer, not from the technician list. The
  // 12000 fans of the first technician are shown in units of ten thousand: 12000 / 10000 gives
  // "1.20万".
  EXPECT_TRUE(drawn("premises-technicians", {"店长小鹿", "阿美", "1.20万", "我要加入", "我是这里的美甲师"}));
}

TEST_F(ShopPageDrawn, AVirtualShopWithItsRedPacketsOnEachTab) {
  json shop = shopAnswer();
  shop["store_type"] = 1;
  shop["store_name"] = "小鹿美甲工作室";
  // The "1" makes the page ask for the packet list. There r1 has 3 left and r2 has 0, which gives
  // one card to take and one sold out.
  serveShop(shop, "1");
  serveLists();
  openById("77");
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(page->redPV());
  EXPECT_TRUE(drawn("virtual-goods", {"小鹿美甲工作室", "￥", "领取红包", "已抢光", "预约", "晒单", "美甲师"}));
  // A virtual shop has no deals tab, so posts move up to index 1 and technicians to index 2.
  select(1);
  EXPECT_TRUE(drawn("virtual-posts", {"晒单", "领取红包"}));
  select(2);
  EXPECT_TRUE(drawn("virtual-technicians", {"店长小鹿", "阿美"}));
  // The header, strip and tab bar of this shop are 220 + 103 = 323 high, less than the offset of
  // 400. The name and the tab title must still be readable there.
  page->feedView()->collectionView()->setContentOffset({0, 400});
  EXPECT_TRUE(drawn("virtual-scrolled", {"小鹿美甲工作室", "美甲师"}));
}

}  // namespace
}  // namespace shoptest
