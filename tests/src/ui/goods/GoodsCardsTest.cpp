// The goods cards of the waterfall feeds, shown through the feed view as the lists show them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/images/VZCustomImageView.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/ImageCV.h"
#include "kit/stores/UserDefaults.h"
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
#include "support/TextMeasuring.h"
#include "ui/feed/VZFeedView.h"
#include "ui/goods/UpdateTimeView.h"
#include "ui/goods/VZHomeGoodsListTimeCell.h"
#include "ui/goods/VZNewStoreGoodsCell.h"
#include "ui/goods/VZStoreGoodsCell.h"
#include "ui/goods/VZToStoreOrHomeGoodsCell.h"

namespace {

using Items = VZFeedView::Items;
constexpr double kW = 178;  // the column of a two-column list 375 points wide

// The latitude north of the fixed point (39.9042, 116.4074) at `metres` from it, as the location
// model measures without a fix.
double latitudeAt(double metres) {
  auto model = VZLocationModel::shareIntance();
  double lo = 39.9042, hi = 41.5;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (model->getUserLocationDistanceWithLa(mid, 116.4074) < metres ? lo : hi) = mid;
  }
  return hi;
}

std::shared_ptr<VZSubscribeListItem> goods(const std::string& title, int64_t status) {
  auto g = kit::make<VZSubscribeListItem>();
  g->goods_id = 1;
  g->store_id = 2;
  g->goods_title = title;
  g->store_name = "丽丽美甲";
  g->discount_price = 8850;
  g->sales_num = 12;
  g->subcribe_status = status;
  g->store_subscribe_conf = kit::make<store_subscribe_conf>();
  g->store_subscribe_conf->subcribe_status = status;
  return g;
}

class GoodsCards : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    lqtest::useEnvironment(lqtest::loopbackBases(service));
  }
  // The card at `index` of a feed of layout `type` showing `items`.
  std::shared_ptr<VZGoodsCardCell> show(int type, const Items& items, int64_t index = 0) {
    feed = kit::make<VZFeedView>();
    feed->initWithFrame({0, 0, 375, 667}, false, false);
    feed->setViewType(type);
    window->addSubview(feed);
    feed->didLoadDataFinish(items, false);
    feed->collectionView()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<VZGoodsCardCell>(feed->collectionView()->cellAtIndexForTests(index));
    if (cell) cell->layoutIfNeeded();
    return cell;
  }

  lqtest::LoopbackService service;
  std::shared_ptr<VZFeedView> feed;
};

// Distance texts at their boundaries, placed at the right edge at their own width (whole points); the shop's name
// takes what remains. Without a shop position the label keeps its (empty) text.
TEST_F(GoodsCards, DistanceSitsAtTheRightAtItsTextWidth) {
  struct Row {
    double metres;  // < 0: no longitude
    const char* text;
  };
  const Row rows[] = {{5, "  5m"},           {999, "999m"},      {1000.01, "1.0km"},
                      {99999.99, "100.0km"}, {100001, ">100km"}, {-1, ""}};
  for (int type : {4, 6, 7}) {
    for (const Row& row : rows) {
      const std::string what = "type " + std::to_string(type) + " at " + std::to_string(row.metres);
      auto g = goods("款", 0);
      if (row.metres >= 0) {
        g->store_latitude = latitudeAt(row.metres);
        g->store_longitude = 116.4074;
      }
      auto cell = show(type, {g});
      ASSERT_TRUE(cell) << what;
      const auto& label = cell->distanceLabel();
      EXPECT_EQ(label->text(), row.text) << what;
      const double dw = row.metres < 0
                            ? (type == 6 ? 40 : 0)
                            : std::ceil(VZStringUtil::getSizeWith(row.text, label->font(), {3e38, 11}).width);
      EXPECT_DOUBLE_EQ(label->frame().origin.x, kW - dw - 8) << what;
      EXPECT_DOUBLE_EQ(label->frame().size.width, dw) << what;
      EXPECT_DOUBLE_EQ(cell->lblName()->frame().size.width, kW - dw - (type == 6 ? 22 : 19)) << what;
    }
  }
}

// The booking marks stand behind the title, which shrinks to its text; the shop-or-home card has no
// marks and only widens its title for a known status.
TEST_F(GoodsCards, MarksAndTitleWidthFollowTheBookingStatus) {
  lqtest::FixedTextMeasuring fixed;               // 13-point text: 6.5 points a Latin letter, 13 a CJK one
  const std::string shortTitle = "ABCDEFGHIJKL";  // 78 points: text width at 13 points
  const double tw = VZStringUtil::getLabelLength(shortTitle, vzfont::appFont(13), 16);
  const std::string longTitle(40, 'W');  // wider than the card
  struct Row {
    int64_t status;
    bool longText;
    double title;             // title width
    bool shop, home;          // marks shown
    double shopGap, homeGap;  // from the title's (shop) or the previous mark's (home) end; -1 none set
  };
  for (int type : {4, 6}) {
    const double gap1 = type == 4 ? 1 : 2;
    const Row rows[] = {
        {0, false, kW - 4, false, false, -1, -1},
        {1, false, tw + 1, true, false, gap1, -1},
        {1, true, kW - 36, true, false, gap1, -1},
        {2, false, tw + 1, false, true, -1, 2},
        {3, false, tw + 1, true, true, 2, 3},
        {3, true, kW - 56, true, true, 2, 3},
        {7, false, type == 4 ? kW - 54 : kW - 24, false, false, -1, -1},
    };
    for (const Row& row : rows) {
      const std::string what = "type " + std::to_string(type) + " status " + std::to_string(row.status) +
                               (row.longText ? " long" : " short");
      auto cell = show(type, {goods(row.longText ? longTitle : shortTitle, row.status)});
      ASSERT_TRUE(cell) << what;
      const auto title = cell->lblTitle()->frame();
      EXPECT_DOUBLE_EQ(title.size.width, row.title) << what;
      EXPECT_EQ(!cell->goodsOrderStore()->isHidden(), row.shop) << what;
      EXPECT_EQ(!cell->goodsOrderHome()->isHidden(), row.home) << what;
      if (row.shop) {
        EXPECT_EQ(cell->goodsOrderStore()->frame(), (kit::Rect{title.maxX() + row.shopGap, title.origin.y, 18, 12}))
            << what;
      }
      if (row.home) {
        const double from = row.shop ? cell->goodsOrderStore()->frame().maxX() : title.maxX();
        EXPECT_EQ(cell->goodsOrderHome()->frame(), (kit::Rect{from + row.homeGap, title.origin.y, 18, 12})) << what;
      }
    }
  }
  for (int64_t status : {0, 1, 2, 3, 4}) {
    auto cell = show(7, {goods(longTitle, status)});
    EXPECT_FALSE(cell->goodsOrderStore()) << "no marks on this card";
    EXPECT_DOUBLE_EQ(cell->lblTitle()->frame().size.width, status <= 3 ? kW - 4 : kW - 54) << status;
  }
}

// What the card reads of a goods, and that a reused card shows nothing of the goods before.
TEST_F(GoodsCards, FillShowsItsOwnGoodsOnly) {
  service.on("/cover_200_200",
             {200, *kit::pngRepresentation(*kit::imageFromMat(cv::Mat(20, 20, CV_8UC4, cv::Scalar(0, 0, 255, 255)))),
              "image/png"});
  for (int type : {4, 6, 7}) {
    const std::string what = "type " + std::to_string(type);
    auto full = goods("法式渐变", 3);
    full->starstore_flag = "1";
    full->store_latitude = latitudeAt(1500);
    full->store_longitude = 116.4074;
    auto picture = kit::make<VZMantleImageItem>();
    picture->imageid = "cover";
    picture->width = picture->height = 200;
    picture->imageUrl = service.baseUrl() + "cover_200_200";
    full->goods_info = kit::make<VZGoodsInfoItem>();
    full->goods_info->image_info_list.push_back(picture);
    auto bare = kit::make<VZSubscribeListItem>();
    bare->sales_num = 0;
    bare->starstore_flag = "0";

    auto cell = show(type, {full});
    ASSERT_TRUE(cell) << what;
    ASSERT_TRUE(lqtest::runUntil([&] { return cell->goodsImage()->image() != nullptr; }, 10)) << what;
    EXPECT_EQ(cell->lblTitle()->text(), "法式渐变") << what;
    EXPECT_EQ(cell->lblName()->text(), "丽丽美甲") << what;
    EXPECT_EQ(cell->lblPrice()->text(), "88.50") << what << ": the icon stands for the currency";
    EXPECT_EQ(cell->distanceLabel()->text(), "1.5km") << what;
    EXPECT_FALSE(cell->lblNum()->isHidden()) << what;
    EXPECT_EQ(cell->lblNum()->text(), "12人预约") << what;
    const double nw = std::ceil(
        VZStringUtil::getLabelLength("12人预约", cell->lblNum()->font(), cell->lblNum()->frame().size.height));
    EXPECT_DOUBLE_EQ(cell->lblNum()->frame().maxX(), kW - 8) << what << ": right-aligned 8 points in";
    EXPECT_DOUBLE_EQ(cell->lblNum()->frame().size.width, nw) << what;
    if (type != 6) {
      EXPECT_FALSE(cell->activityImageView()->isHidden()) << what;
    }

    // The same card, reused for a goods with nothing to show.
    feed->didLoadDataFinish({bare}, false);
    feed->collectionView()->layoutIfNeeded();
    auto reused = std::dynamic_pointer_cast<VZGoodsCardCell>(feed->collectionView()->cellAtIndexForTests(0));
    ASSERT_EQ(reused, cell) << what;
    reused->layoutIfNeeded();
    EXPECT_EQ(reused->goodsImage()->image(), nullptr) << what;
    for (const auto& l : {reused->lblTitle(), reused->lblName(), reused->lblPrice(), reused->distanceLabel()})
      EXPECT_TRUE(l->text().empty() || l == reused->lblPrice()) << what << ": " << l->text();
    EXPECT_EQ(reused->lblPrice()->text(), "0.00") << what;
    EXPECT_TRUE(reused->lblNum()->isHidden()) << what << ": no bookings";
    if (type != 4) continue;
    EXPECT_TRUE(reused->activityImageView()->isHidden()) << what;
    EXPECT_TRUE(reused->goodsOrderStore()->isHidden() && reused->goodsOrderHome()->isHidden()) << what;
  }
  // The ribbon shows for "1" only, and never on an empty entry.
  for (const auto& [flag, shown] : std::vector<std::pair<std::optional<std::string>, bool>>{
           {"1", true}, {"0", false}, {"", false}, {std::nullopt, false}}) {
    auto g = goods("款", 0);
    g->starstore_flag = flag;
    EXPECT_EQ(!show(4, {g})->activityImageView()->isHidden(), shown) << flag.value_or("nil");
  }
  EXPECT_TRUE(show(7, {nullptr})->activityImageView()->isHidden());
}

// Layout 6: the first card is taller and carries the update-time badge above its panel.
TEST_F(GoodsCards, TheFirstShopGoodsCardCarriesTheUpdateBadge) {
  // 2026-12-16 01:05 UTC is Wednesday 09:05 in Shanghai.
  kit::UserDefaults::standard().setDouble(VZHomeGoodsListTimeCell::kLastUpdateKey, 1797383100.0);
  const Items items = {goods("一", 1), goods("二", 2)};
  auto first = std::dynamic_pointer_cast<VZNewStoreGoodsCell>(show(6, items, 0));
  auto second = std::dynamic_pointer_cast<VZNewStoreGoodsCell>(feed->collectionView()->cellAtIndexForTests(1));
  ASSERT_TRUE(first && second);
  second->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(first->frame().size.height - second->frame().size.height, 45);
  EXPECT_FALSE(first->timeView()->isHidden());
  EXPECT_EQ(first->timeView()->frame(), (kit::Rect{0, 10, kW, 40}));
  EXPECT_EQ(first->timeView()->superview().get(), first.get()) << "on the card, not in its panel";
  EXPECT_DOUBLE_EQ(first->panel()->frame().origin.y, 59);
  EXPECT_EQ(first->timeView()->timeLabel()->text(), "09:05更新");
  EXPECT_EQ(first->timeView()->dateLabel()->text(), "16/12");
  EXPECT_EQ(first->timeView()->weekDayLabel()->text(), "星期三");
  EXPECT_TRUE(second->timeView()->isHidden());
  EXPECT_DOUBLE_EQ(second->panel()->frame().origin.y, 9);
}

}  // namespace
