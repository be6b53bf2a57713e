// "适用店铺": the shops of a platform deal, ten a page, and a row opening the shop's page.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "DealPageFixture.h"
#include "deal/VZApplyStoresController.h"
#include "kit/lists/TableView.h"
#include "kit/location/Location.h"
#include "service/location/VZLocationModel.h"
#include "service/records/VZShopProfileItem.h"
#include "shop/VZStoreDetailController.h"

namespace dealtest {
namespace {

// Ids run on from first and the names carry them, so a test can tell by a shop which answer it
// came from.
json shops(int first, int count) {
  json list = json::array();
  for (int i = first; i < first + count; ++i)
    list.push_back({{"store_id", i}, {"store_name", "分店" + std::to_string(i)}, {"store_address", "天河路"}});
  return list;
}

class ApplyStores : public DealPageTest {
 protected:
  // The deal is set before the push, since opening the list sends the first request and that
  // request carries the deal's id, 31. The plain root gives the list a page to sit on.
  std::shared_ptr<VZApplyStoresController> openList() {
    auto list = kit::make<VZApplyStoresController>();
    list->initWithShowBackButton(true, true, true);
    list->setItem(VZCouponsItem::listDeal({{"id", 31}, {"coupons_type", 0}}));
    root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    nav->pushViewController(list, false);
    window->layoutIfNeeded();
    return list;
  }
};

TEST_F(ApplyStores, PagesOfTenAppendAndARefreshStartsAgain) {
  // The location model is shared, so it is cleared to make sure the first request has no
  // coordinates to send.
  VZLocationModel::shareIntance()->setUserLocation(nullptr);
  // One answer per request, in order: a full page of ten, a short page of three, then the two
  // shops of the refresh.
  service.onSequence("mapi/get_platform_coupons_store",
                     {{200, answer(shops(1, 10))}, {200, answer(shops(11, 3))}, {200, answer(shops(101, 2))}});
  auto list = openList();
  ASSERT_TRUE(waitFor("mapi/get_platform_coupons_store", 1));
  // The request's arrival does not mean that its answer has been read, so the list is waited for
  // separately.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->storeArray().size() == 10; }));
  EXPECT_EQ(list->title(), "适用店铺");
  auto first = requestsTo("mapi/get_platform_coupons_store").back();
  EXPECT_EQ(first.field("coupons_id"), "31");
  EXPECT_FALSE(first.hasField("user_latitude")) << "no location, no coordinates";
  EXPECT_EQ(first.field("page_index"), "0");
  EXPECT_EQ(first.field("page_size"), "10");

  list->loadMoreData();
  // Pages count from zero, so loading more asks for page 1 and appends: 10 + 3 = 13.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->storeArray().size() == 13; }));
  EXPECT_EQ(requestsTo("mapi/get_platform_coupons_store").back().field("page_index"), "1");
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 13);

  list->loadData();
  // The refresh asks for page 0 and replaces the rows. Appending would give 15.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->storeArray().size() == 2; }));
  EXPECT_EQ(requestsTo("mapi/get_platform_coupons_store").back().field("page_index"), "0");
  EXPECT_EQ(list->storeArray()[0]->store_name, "分店101");

  // The path is section 0, row 1, so the shop page must receive the very record at index 1.
  list->didSelectRowAtIndexPath(*list->tableView(), kit::IndexPath{0, 1});
  auto shop = std::dynamic_pointer_cast<VZStoreDetailController>(nav->topViewController());
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->distanceItem(), list->storeArray()[1]);
}

TEST_F(ApplyStores, AKnownLocationIsSentWithSixDecimals) {
  auto fix = kit::make<kit::Location>();
  fix->initWithLatitude(23.125, 113.3);
  VZLocationModel::shareIntance()->setUserLocation(fix);
  // An empty list is enough, as only the request is examined.
  service.onJson("mapi/get_platform_coupons_store", answer(json::array()));
  openList();
  ASSERT_TRUE(waitFor("mapi/get_platform_coupons_store", 1));
  auto request = requestsTo("mapi/get_platform_coupons_store").back();
  EXPECT_EQ(request.field("user_latitude"), "23.125000");
  EXPECT_EQ(request.field("user_longitude"), "113.300000");
  // Cleared again so that the shared model does not pass these coordinates on to later tests.
  VZLocationModel::shareIntance()->setUserLocation(nullptr);
}

}  // namespace
}  // namespace dealtest
