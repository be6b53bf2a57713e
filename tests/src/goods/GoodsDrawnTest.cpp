// The goods list and the goods cards as a person sees them at 375 × 667, filled from the loopback
// service.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "GoodsListFixture.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/UserDefaults.h"
#include "lq/images/WebImageManager.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZFlagItem.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZImageItem.h"
#include "support/ScreenCheck.h"
#include "ui/feed/VZFeedView.h"
#include "ui/goods/VZHomeGoodsListTimeCell.h"
#include "ui/lists/VZCompoundListView.h"
#include "ui/search/VZPopFilterView.h"

namespace goodstest {
namespace {

// Fixture that builds on the goods list's own, with goods that have a picture and a known
// distance. A test brings the screen into a state and then calls drawn(), which lets pictures and
// animations finish before it looks for the expected texts.
class GoodsDrawn : public GoodsListTest {
 protected:
  void SetUp() override {
    GoodsListTest::SetUp();
    fixAt(std::pair{31.2304, 121.4737});
    const std::string png =
        *kit::pngRepresentation(*kit::imageFromMat(cv::Mat(40, 40, CV_8UC4, cv::Scalar(200, 170, 250, 255))));
    // The paths carry the picture's id and its size, as in "cover" with 400 × 400, so a change to
    // the width or height below needs a matching path here. The answer itself is the same 40 × 40
    // PNG for both.
    for (const char* path : {"/cover_400_400", "/banner1_640_100"}) service.on(path, {200, png, "image/png"});
    json goods = goodsPage(1, 6);
    for (auto& g : goods) {
      g["goods_info"] = {{"image_info_list", json::array({{{"imageid", "cover"}, {"width", 400}, {"height", 400}}})}};
      // The shop lies 0.01° of latitude north of the fix on the same longitude. A degree is about
      // 111 km, which gives the "1.1km" the tests look for.
      g["store_latitude"] = 31.2404;
      g["store_longitude"] = 121.4737;
    }
    // Comes after the base SetUp so that these six goods take the place of the ten registered
    // there.
    service.onJson("mapi/search_goods", answer(goods));
  }
  ::testing::AssertionResult drawn(const std::string& name, const std::vector<std::string>& expected) {
    // Pictures load in the background, so the drawing waits until the image manager is idle, for
    // 10 seconds at the longest.
    lqtest::runUntil([] { return !lq::WebImageManager::sharedManager()->isRunning(); }, 10);
    lqtest::clock().advance(1);
    window->layoutIfNeeded();
    // The PNG is written for a person to look at; the result comes from the window itself.
    kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-goods-" + name + ".png");
    return lqtest::showsReadably(*window, expected);
  }
};

TEST_F(GoodsDrawn, TheListWithItsDropDownAndFilterPanel) {
  auto list = open(1);
  ASSERT_TRUE(loaded(list, 1));
  // The districts come from a request of their own, so loaded() says nothing about them.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->areaList()->leftDataSourceArray().size() == 2; }));
  EXPECT_TRUE(drawn("list", {"全城", "推荐", "销量", "距离", "价格", "筛选", "法式渐变1", "甲漆小店1", "88.50",
                             "12人预约", "1.1km"}));
  list->headerV()->items()[0]->tapItem(nullptr);
  EXPECT_TRUE(drawn("list-areas", {"热门商圈", "徐汇区", "全城", "徐家汇"}));
  // The drop-down has to be closed again, or it would still be open when the filter panel is
  // drawn.
  list->headerV()->closeCurrentExtendViewAfterDataSourceChange();
  ASSERT_TRUE(kit::fs::copy(lqtest::fixturePath("search/catalogue.json"), VZFlagItem::catalogueFilePath(), true));
  list->showFilter();
  EXPECT_TRUE(drawn("list-filter", {"筛选", "颜色", "粉色", "活动", "重置", "确定"}));
}

TEST_F(GoodsDrawn, TheThreeCardClassesInAFeed) {
  // As seconds since 1970 this is 01:05 UTC on a Wednesday, which is 09:05 in China's time zone.
  // The type-6 cards below must show that hour and weekday.
  kit::UserDefaults::standard().setDouble(VZHomeGoodsListTimeCell::kLastUpdateKey, 1797383100.0);
  auto root = kit::make<VZBaseVC>();
  root->initWithShowBackButton(false);
  show(root);
  auto items = VZSearchService::GoodsList{};
  auto search = kit::make<VZSearchService>();
  search->init();
  // The callback fills items by reference, and the wait below ends once the list is no longer
  // empty.
  search->getSearchStyle(
      json{{"title", "款"}}, false, [&](const std::string&, const VZSearchService::GoodsList& goods) { items = goods; },
      nullptr);
  ASSERT_TRUE(lqtest::runUntil([&] { return !items.empty(); }, 10));
  for (int type : {4, 6, 7}) {
    // Pictures by address for the type-6 cards, as the Home tab's loader sets them.
    for (const auto& g : items) g->goods_info->image_info_list.front()->imageUrl = service.baseUrl() + "cover_400_400";
    auto feed = kit::make<VZFeedView>();
    // The feed starts at 64 and is 603 high, so it ends exactly at the screen's lower edge of 667.
    feed->initWithFrame({0, 64, 375, 603}, false, false);
    feed->setViewType(type);
    root->view()->addSubview(feed);
    feed->didLoadDataFinish(VZFeedView::Items(items.begin(), items.end()), false);
    // The title is from the first goods and the shop from the second, so two cards have to be
    // readable at once.
    std::vector<std::string> expected = {"法式渐变1", "甲漆小店2", "88.50", "12人预约", "1.1km"};
    if (type == 6) expected.insert(expected.end(), {"09:05更新", "16/12", "星期三"});
    EXPECT_TRUE(drawn("cards-" + std::to_string(type), expected)) << type;
    // Without this the next card type would be drawn over a feed that is still in the root view.
    feed->removeFromSuperview();
  }
}

}  // namespace
}  // namespace goodstest
