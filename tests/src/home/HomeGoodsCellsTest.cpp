/*
 * Fills one goods cell again and again and checks what it shows and where, as a list does when it
 * reuses a cell. The fixture puts a single cell in the window, fullGoods builds a record with
 * every shown field set, and fill configures and lays out at once so that frames can be read
 * straight after. The picture alone comes later, from the loopback service, so checks on it must
 * wait for the load.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "CellPictures.h"
#include "foundation/values/VZStringUtil.h"
#include "home/VZGoodsListCell.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/ImageCV.h"
#include "kit/views/Window.h"
#include "lq/images/WebImageManager.h"
#include "service/location/VZLocationModel.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZImageItem.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

using homecells::picturesLoaded;
using homecells::solidPng;

constexpr double kW = 181;  // a column of the Home goods at 375 points

class HomeGoodsCell : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    lqtest::useEnvironment(lqtest::loopbackBases(service));
    cell = kit::make<VZGoodsListCell>();
    // A square picture of 181 with 60 points of text below it, which is why the text frames are
    // given from kW downwards.
    cell->initWithFrame({0, 0, kW, kW + 60});
    window->addSubview(cell);
  }
  // A goods with a served picture, a price of 88 yuan, 12 bookings, a shop near the user, booked
  // at both places.
  std::shared_ptr<VZSubscribeListItem> fullGoods() {
    // Registered here and not in SetUp, so only a test that uses the full goods has this picture
    // to load.
    service.on("/cover_200_200", {200, solidPng(20, 20, cv::Scalar(0, 0, 255, 255)), "image/png"});
    auto picture = kit::make<VZMantleImageItem>();
    picture->imageUrl = service.baseUrl() + "cover_200_200";
    auto g = kit::make<VZSubscribeListItem>();
    g->goods_info = kit::make<VZGoodsInfoItem>();
    g->goods_info->image_info_list.push_back(picture);
    g->goods_title = "法式渐变";
    g->store_name = "丽丽美甲";
    g->store_latitude = 39.915;
    g->store_longitude = 116.4074;
    g->discount_price = 8800;
    g->sales_num = 12;
    g->subcribe_status = 3;
    return g;
  }
  void fill(const std::shared_ptr<VZSubscribeListItem>& g) {
    cell->configGoodsListCellWith(g);
    // Frames are only settled by a layout pass; without it the checks would read those of the fill
    // before.
    cell->layoutIfNeeded();
  }

  lqtest::LoopbackService service;
  std::shared_ptr<VZGoodsListCell> cell;
};

// Only 1 and 3 show the shop mark, and only 2 and 3 the home mark. The value is no set of bits: 7
// has both low bits set and shows neither.
TEST_F(HomeGoodsCell, MarksAndTitleInsetFollowEveryFill) {
  struct Row {
    int64_t status;
    bool shop, home;
    // The points kept free to the right of the title. A mark is 19 wide and 5 from the edge, so
    // one needs 24 + 5 = 29, and two need 24 + 3 + 19 + 5 = 51. Without marks only the margin of 5
    // is left.
    double inset;
  };
  // In this order on one cell, so that each row starts from the marks of the one before.
  const Row rows[] = {{3, true, true, 51},   {7, false, false, 5}, {1, true, false, 29}, {3, true, true, 51},
                      {-1, false, false, 5}, {2, false, true, 29}, {0, false, false, 5}};
  auto g = fullGoods();
  for (const Row& row : rows) {
    // The same record is changed and filled again, so a mark can only go away if the cell hides it
    // itself.
    g->subcribe_status = row.status;
    fill(g);
    EXPECT_EQ(cell->storeIcon()->isHidden(), !row.shop) << row.status;
    EXPECT_EQ(cell->homeIcon()->isHidden(), !row.home) << row.status;
    EXPECT_EQ(cell->goodsNameLabel()->frame(), (kit::Rect{5, kW + 5, kW - 5 - row.inset, 13})) << row.status;
    // The home mark's place does not depend on the status, so it is checked even while the mark is
    // hidden.
    EXPECT_EQ(cell->homeIcon()->frame(), (kit::Rect{kW - 24, kW + 5, 19, 12})) << row.status;
    if (row.shop) {
      // Alone at the right edge, or 3 points left of the home mark.
      const double x = row.home ? kW - 24 - 3 - 19 : kW - 24;
      EXPECT_EQ(cell->storeIcon()->frame(), (kit::Rect{x, kW + 5, 19, 12})) << row.status;
      // With both marks the title ends at 5 + 125 = 130 and the shop mark starts at 135.
      EXPECT_LE(cell->goodsNameLabel()->frame().maxX() + 5, x) << "the title ends before the marks";
    }
  }
}

TEST_F(HomeGoodsCell, ShowsItsOwnGoodsOnly) {
  fill(fullGoods());
  // The texts are there at once, but the picture needs its request to finish.
  ASSERT_TRUE(lqtest::runUntil([&] { return cell->goodsImageView()->image() != nullptr; }));
  EXPECT_EQ(cell->goodsNameLabel()->text(), "法式渐变");
  EXPECT_EQ(cell->storeNameLabel()->text(), "丽丽美甲");
  EXPECT_EQ(cell->priceLabel()->text(), "￥88.00");
  EXPECT_FALSE(cell->numberOfOrderLabel()->isHidden());
  EXPECT_EQ(cell->numberOfOrderLabel()->text(), "12人预约");
  // The distance through the one distance text of the goods lists, its label as wide as the text + 3.
  auto location = VZLocationModel::shareIntance();
  // Worked out by the same functions the app offers, so the test holds wherever the user's
  // position is.
  const std::string distance = VZLocationModel::distanceText(location->getUserLocationDistanceWithLa(39.915, 116.4074));
  EXPECT_EQ(cell->distanceLabel()->text(), distance);
  // The width limit is huge so that the text is measured on one line.
  const double width = VZStringUtil::getSizeWith(distance, cell->distanceLabel()->font(), {1e9, 11}).width + 3;
  EXPECT_EQ(cell->distanceLabel()->frame(), (kit::Rect{kW - 5 - width, kW + 22, width, 11}));
  EXPECT_DOUBLE_EQ(cell->storeNameLabel()->frame().maxX(), kW - width) << "runs 5 points under the distance";
  // Two halves with margins of 5 and a gap of 3: (181 - 13) / 2 = 84. The price covers 5 to 89 and
  // the count 92 to 176.
  const double half = (kW - 13) / 2;
  EXPECT_EQ(cell->priceLabel()->frame(), (kit::Rect{5, kW + 39, half, 13}));
  EXPECT_EQ(cell->numberOfOrderLabel()->frame(), (kit::Rect{8 + half, kW + 40, half, 11}));

  // A bare goods next: nothing of the one before stays.
  auto bare = kit::make<VZSubscribeListItem>();
  bare->store_latitude = 30.27;  // a latitude without a longitude is no position
  bare->subcribe_status = 9;
  fill(bare);
  // Waits for every load to end, so that a late picture of the goods before would be caught here.
  ASSERT_TRUE(picturesLoaded());
  EXPECT_EQ(cell->goodsImageView()->image(), nullptr) << "no picture: the view is cleared";
  EXPECT_EQ(cell->goodsNameLabel()->text(), "");
  EXPECT_EQ(cell->storeNameLabel()->text(), "");
  EXPECT_EQ(cell->distanceLabel()->text(), "");
  EXPECT_EQ(cell->distanceLabel()->frame().size.width, 0);
  EXPECT_EQ(cell->storeNameLabel()->frame().maxX(), kW) << "the shop's name gets the full width";
  EXPECT_TRUE(cell->numberOfOrderLabel()->isHidden()) << "a missing count shows no booking count";
  EXPECT_TRUE(cell->storeIcon()->isHidden());
  EXPECT_TRUE(cell->homeIcon()->isHidden());

  // A count of zero is treated like a missing one: the label is hidden and no 0 is shown.
  bare->sales_num = 0;
  fill(bare);
  EXPECT_TRUE(cell->numberOfOrderLabel()->isHidden());
  // Filling with null must work too; the price then reads as zero.
  fill(nullptr);  // no goods at all
  EXPECT_EQ(cell->priceLabel()->text(), "￥0.00");
}

}  // namespace
