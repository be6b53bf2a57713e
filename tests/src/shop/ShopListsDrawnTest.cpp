// The followers list, the shop list with its filter panel open, and the merchant block in both
// forms, filled from the loopback service and drawn at 375 × 667 as a person sees them.
// LACQUER_SHOTS=<folder> keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ShopListFixture.h"
#include "kit/graphics/Renderer.h"
#include "kit/location/Location.h"
#include "lq/images/WebImageManager.h"
#include "lq/views/RefreshHeader.h"
#include "lq/views/StarRatingView.h"
#include "service/location/VZLocationModel.h"
#include "service/orders/VZSubscribeOrderInfo.h"
#include "service/records/VZShopProfileItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZFilterStoreView.h"
#include "shop/VZShopController.h"
#include "shop/VZShopService.h"
#include "shop/VZStoreFollowListVC.h"
#include "support/ScreenCheck.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/shop/VZShopInfoView.h"

namespace shoptest {
namespace {

// Draws whole shop screens from canned data and checks that given texts can be read in the
// picture. Each test fills its screen, waits for answers where it needs them, and hands over to
// expectDrawn, which lets the images finish, moves the clock on by a second, lays the window out
// and renders it. The order matters: an image or animation still under way would leave the picture
// unfinished. The texts name what must be readable; they do not say where it stands.
class DrawnShopLists : public ListScreenTest {
 protected:
  void expectDrawn(const std::string& name, const std::vector<std::string>& texts) {
    lqtest::runUntil([] { return !lq::WebImageManager::sharedManager()->isRunning(); }, 10);
    lqtest::clock().advance(1);
    window->layoutIfNeeded();
    auto picture = kit::Renderer::renderScreen(1);
    // This leaves only expectDrawn, not the test that called it; a test goes on to its next step
    // after a missing picture.
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (kit::Size{375, 667})) << name;
    EXPECT_TRUE(lqtest::showsReadably(*window, texts)) << name;
    // Without the variable no file is written, and the checks are the same.
    if (const char* folder = std::getenv("LACQUER_SHOTS"))
      kit::Renderer::writePNG(*window, 2, std::string(folder) + "/" + name + ".png");
  }
};

TEST_F(DrawnShopLists, TheFollowersList) {
  service.onJson("mapi/get_fans_list", answer(fansPage(1, 8)));
  auto shop = kit::make<VZShopProfileItem>();
  shop->store_id = 5;
  auto list = std::dynamic_pointer_cast<VZStoreFollowListVC>(VZRoutes::storeFollowers(shop));
  pushOverRoot(list);
  // Eight rows alone are not enough: the refresh must have ended too, or it would be in the
  // picture.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 8 && !list->header()->isRefreshing(); }));
  expectDrawn("shop-followers", {"关注", "粉丝1", "粉丝6"});
}

TEST_F(DrawnShopLists, TheShopListAndItsFilterPanel) {
  // About 3.6 km from where the fixture puts its shops, so the distances are not zero.
  auto where = kit::make<kit::Location>();
  where->initWithLatitude(31.2204, 121.4437);
  VZLocationModel::shareIntance()->setUserLocation(where);
  // The selected and the located city must match, or the bar would lack the distance title
  // expected below.
  GlobalDataModel::sharedInstance()->setUser_selected_city(std::string("上海"));
  GlobalDataModel::sharedInstance()->setLast_location_city(std::string("上海"));
  service.onJson("mapi/get_business_area_list", answer(json::array({{{"热门商圈", {"全城", "徐家汇"}}}})));
  service.onJson("mapi/get_store_distance", answer(shopsPage(1, 8)));
  auto list = std::dynamic_pointer_cast<VZShopController>(VZRoutes::shops(std::nullopt));
  pushOverRoot(list);
  ASSERT_TRUE(
      lqtest::runUntil([&] { return list->storeDataArray().size() == 8 && !list->shopService()->isLoading(); }));
  expectDrawn("shop-list", {"全城", "推荐", "销量", "距离", "筛选", "甲漆小店1", "订单", "发帖", "徐汇区"});

  list->showFilter();
  expectDrawn("shop-list-filter",
              {"筛选", "全部店铺", "可预约到店", "可预约上门", "支持团购", "支持红包", "星店", "确定"});
  list->filterView()->removeFromSuperview();
}

TEST_F(DrawnShopLists, TheMerchantBlockInBothForms) {
  auto screen = kit::make<VZBaseVC>();
  screen->initWithShowBackButton(true);
  pushOverRoot(screen);
  auto profile = kit::make<VZShopProfileItem>();
  profile->store_name = "指尖花园美甲";
  profile->store_verify = 1;
  profile->store_type = 0;
  profile->store_address = "徐汇区衡山路10号";
  profile->store_phone_first = "021-61234567";
  auto shopForm = kit::make<VZShopInfoView>();
  shopForm->initWithFrame({0, 74, 375, VZShopInfoView::kShopFormHeight}, nullptr, profile);
  shopForm->setBackgroundColor(kit::Color::whiteColor());
  shopForm->starView()->setScorePercent(0.9);
  screen->view()->addSubview(shopForm);

  auto order = kit::make<VZSubscribeOrderInfo>();
  order->store_name = "指尖花园美甲";
  order->store_phone_first = "021-61234567";
  auto refundForm = kit::make<VZShopInfoView>();
  // The same view takes an order in place of a profile, and a title given from outside. Its top
  // works out at 262, further down than the first block's 74, so both forms are in one picture.
  refundForm->initWithFrame({0, 74 + 178 + 10, 375, VZShopInfoView::kRefundFormHeight}, "退款中", order);
  refundForm->setBackgroundColor(kit::Color::whiteColor());
  screen->view()->addSubview(refundForm);
  expectDrawn("merchant-block",
              {"商家信息", "指尖花园美甲", "店铺电话", "联系客服", "徐汇区衡山路10号", "退款中", "进入店铺"});
}

}  // namespace
}  // namespace shoptest
