/*
 * Builds part of the Home tab by hand in one test window and checks what is drawn: texts through
 * showsReadably, colours through single pixels. The fixture points the environment at the loopback
 * service, and place puts a cell into the window at a given frame before the test fills it. The
 * test registers the picture answers first, then fills the cells, waits for the loads, lays out
 * and renders. That order matters, because the pixel checks see only what has arrived by the time
 * of rendering.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "CellPictures.h"
#include "home/VZGoodsListCell.h"
#include "home/VZHomeFiveEntryCell.h"
#include "home/VZIndexActiveCell.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/stores/UserDefaults.h"
#include "kit/views/Window.h"
#include "lq/images/WebImageManager.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZActivityItem.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZImageItem.h"
#include "support/LoopbackService.h"
#include "support/ScreenCheck.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/goods/VZHomeGoodsListTimeCell.h"
#include "ui/lists/VZPlazaCycleView.h"

namespace {

using homecells::picturesLoaded;
using homecells::solidPng;

// Compares blue, green and red and leaves alpha out. Each channel may be off by up to 12, so an
// expected 200 accepts 188 to 212. The point is cut down to a whole pixel and must lie inside an
// 8-bit, four-channel picture, as at() is no bounds check to rely on.
bool looksLike(const cv::Mat& screen, kit::Point p, cv::Scalar bgra) {
  const auto pixel = screen.at<cv::Vec4b>(static_cast<int>(p.y), static_cast<int>(p.x));
  for (int i = 0; i < 3; ++i)
    if (std::abs(pixel[i] - bgra[i]) > 12) return false;
  return true;
}

// The Home cells as a person sees them at 375 × 667, stacked as the Home tab shows them: the
// carousel, the five entries, the first activity section, the update tile and a goods tile.
// Their pictures come from the loopback service. LACQUER_SHOTS=<folder> keeps the picture.
class DrawnHomeCells : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    // The service addresses must be in place before a cell is filled, because filling is what
    // starts the picture requests.
    lqtest::useEnvironment(lqtest::loopbackBases(service));
    window->setBackgroundColor(kit::Color::whiteColor());
  }
  // T needs to be a view with initWithFrame. The cell is already in the window when it is
  // returned, and the caller fills it afterwards.
  template <class T>
  std::shared_ptr<T> place(const kit::Rect& frame) {
    auto v = kit::make<T>();
    v->initWithFrame(frame);
    window->addSubview(v);
    return v;
  }
  lqtest::LoopbackService service;
};

TEST_F(DrawnHomeCells, ReadWellAtThePhoneWidth) {
  // The channels are in the order blue, green, red, alpha, so bannerBlue has 200 of blue and 40 of
  // red.
  const cv::Scalar bannerBlue(200, 120, 40, 255), activityOrange(40, 140, 250, 255), goodsPink(150, 90, 240, 255);
  // The path is the picture's id, width and height joined by underscores, taken from the records
  // below. The served file is a tenth of that size in the same proportions, and one flat colour
  // survives the scaling.
  service.on("/ban1_750_300", {200, solidPng(75, 30, bannerBlue), "image/png"});
  service.on("/act1_750_720", {200, solidPng(75, 72, activityOrange), "image/png"});
  service.on("/goods1_300_300", {200, solidPng(30, 30, goodsPink), "image/png"});

  std::vector<std::shared_ptr<VZBannerItem>> banners;
  // Both banners use the same picture, so the colour checked later does not depend on which page
  // the carousel shows.
  for (int i = 0; i < 2; ++i) {
    auto picture = kit::make<VZImageItem>();
    picture->setImageid("ban1");
    picture->width = 750;
    picture->height = 300;
    auto banner = kit::make<VZBannerItem>();
    banner->image_list.push_back(picture);
    banners.push_back(banner);
  }
  auto carousel = place<VZPlazaCycleView>({0, 0, 375, 150});
  carousel->fillAscrollData(banners);

  auto entries = place<VZHomeFiveEntryCell>({0, 150, 375, 91});
  entries->configEntryCellWith(nullptr);

  auto activity = kit::make<VZActivityItem>();
  activity->image_list.push_back(kit::make<ImageItem>());
  activity->image_list[0]->imageid = "act1";
  activity->image_list[0]->width = "750";
  activity->image_list[0]->height = "720";
  // The large tile fills the left half, 180 high, and two of 90 stack on the right: 241 + 90 =
  // 331. All end at 421, where the time and goods cells begin.
  const kit::Rect tiles[] = {{0, 241, 187.5, 180}, {187.5, 241, 187.5, 90}, {187.5, 331, 187.5, 90}};
  for (long row = 0; row < 3; ++row) {
    auto tile = place<VZIndexActiveCell>(tiles[row]);
    tile->fillData(activity, kit::IndexPath::indexPathForItem(row, 1), 0, 0);
  }

  // Stored before updateTime runs, since the expected texts come from this moment. The seconds
  // fall on 00:05 UTC, which reads 08:05 at UTC+8.
  kit::UserDefaults::standard().setDouble(VZHomeGoodsListTimeCell::kLastUpdateKey, 1797293100.0);
  auto time = place<VZHomeGoodsListTimeCell>({4, 421, 181, 30});
  time->updateTime();

  auto picture = kit::make<VZMantleImageItem>();
  // Goods pictures carry a whole address instead of an id and a size. The base address has to end
  // in a slash for this to match the path registered above.
  picture->imageUrl = service.baseUrl() + "goods1_300_300";
  auto goods = kit::make<VZSubscribeListItem>();
  goods->goods_info = kit::make<VZGoodsInfoItem>();
  goods->goods_info->image_info_list.push_back(picture);
  goods->goods_title = "法式渐变";
  goods->store_name = "丽丽美甲";
  goods->store_latitude = 39.915;
  goods->store_longitude = 116.4074;
  // The price is in hundredths: 8800 is shown as ￥88.00.
  goods->discount_price = 8800;
  goods->sales_num = 12;
  goods->subcribe_status = 3;
  auto cell = place<VZGoodsListCell>({190, 421, 181, 240});
  cell->configGoodsListCellWith(goods);

  ASSERT_TRUE(picturesLoaded());
  // The condition is never true, so this just runs the loop for the full time and its result is
  // not used.
  lqtest::runUntil([] { return false; }, 0.2);  // pictures set on the main loop
  window->layoutIfNeeded();
  // At scale 1 a point is a pixel, so the checks below can use the frames' own coordinates.
  auto screen = kit::Renderer::renderScreen(1);
  ASSERT_TRUE(screen);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"上门", "到店", "商家", "商城", "开店", "08:05更新", "15/12", "星期二",
                                              "法式渐变", "丽丽美甲", "1.2km", "￥88.00", "12人预约"}));
  if (const char* folder = std::getenv("LACQUER_SHOTS"))
    kit::Renderer::writePNG(*window, 1, std::string(folder) + "/home_cells.png");
  const cv::Mat shot = kit::uprightBGRA(*screen).clone();
  // The middle of the 375 × 150 carousel.
  EXPECT_TRUE(looksLike(shot, {187, 75}, bannerBlue)) << "the first banner fills the carousel";
  // Close to the middle of the large tile, which spans 0 to 187.5 across and 241 to 421 down.
  EXPECT_TRUE(looksLike(shot, {90, 330}, activityOrange)) << "the large activity tile";
  // The card starts at (190, 421) and its picture is a square of 181, so this is near the
  // picture's centre.
  EXPECT_TRUE(looksLike(shot, {280, 510}, goodsPink)) << "the goods picture";
  // The first button is 40 points square at (17.5, 163), so the pixel falls inside it. Only a
  // difference from the white window is asked for, not a particular colour.
  EXPECT_FALSE(looksLike(shot, {28, 193}, cv::Scalar(255, 255, 255, 255))) << "the first entry's icon";
}

}  // namespace
