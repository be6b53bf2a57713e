// The Home tab as a person sees it, drawn from the loopback service at the three phone sizes:
// the navigation bar's city, search header and service button, the carousel, the five entries, the
// activities and a page of goods after the time cell. LACQUER_SHOTS=<folder> keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <opencv2/core.hpp>

#include "CellPictures.h"
#include "HomeScreenFixture.h"
#include "kit/controls/Button.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/system/Device.h"
#include "support/ScreenCheck.h"

namespace {

using homecells::picturesLoaded;
using homecells::solidPng;
using hometest::json;
using hometest::ok;

// Serves a full Home of flat-coloured pictures, so that a single pixel tells which picture was
// drawn where. The answers are set in SetUp and stay the same for every size; openAt does the
// opening and waiting.
class HomeDrawn : public hometest::HomeScreenTest {
 protected:
  void SetUp() override {
    hometest::HomeScreenTest::SetUp();
    // The three banners share one picture, so the colour under the bar is the same on whichever
    // page the carousel stands.
    json banners = json::array();
    for (int i = 0; i < 3; ++i)
      banners.push_back({{"banner_type", "link_1"},
                         {"title", "春季新品"},
                         {"detail", "https://example.test/b"},
                         {"image_list", json::array({{{"imageid", "ban1"}, {"width", 750}, {"height", 300}}})}});
    service.onJson("mapi/get_banners", ok(banners));
    // Five activities fill the first section with three tiles and leave two for the second.
    json tiles = hometest::activities(5);
    for (auto& tile : tiles)
      tile["image_list"] = json::array({{{"imageid", "act1"}, {"width", "600"}, {"height", "576"}}});
    service.onJson("mapi/get_activity_banners", ok(tiles));
    json goods = json::array();
    const char* titles[] = {"法式渐变", "樱花粉单色", "猫眼星空", "简约裸色"};
    for (int i = 0; i < 4; ++i) goods.push_back(hometest::goods(i + 1, titles[i]));
    // The goods get one picture and one position, which leaves the titles to tell the cards apart.
    for (auto& g : goods) {
      g["goods_info"]["image_info_list"][0]["imageid"] = "goods1";
      g["store_latitude"] = 31.2304;
      g["store_longitude"] = 121.4737;
    }
    service.onJson("mapi/search_goods", ok(goods));
    service.on("/ban1_750_300", {200, solidPng(75, 30, {200, 120, 40, 255}), "image/png"});
    // A tenth of 600 × 576, with the height of 57.6 rounded to 58.
    service.on("/act1_600_576", {200, solidPng(60, 58, {40, 140, 250, 255}), "image/png"});
    service.on("/goods1_600_600", {200, solidPng(60, 60, {150, 90, 240, 255}), "image/png"});
  }

  // Opens Home at the size and waits for its pictures.
  void openAt(kit::Size size) {
    // Set before opening, because the section sizes are worked out from the screen.
    kit::Screen::main().setForTests(size, 2);
    open();
    // Until the lists have arrived no picture of theirs has been asked for, and picturesLoaded
    // would be true at once. So the answers come first, then the pictures, then the settling that
    // puts them into the views.
    answered("mapi/get_activity_banners", 1);
    answered("mapi/get_banners", 1);
    ASSERT_TRUE(picturesLoaded());
    settle();
    window->layoutIfNeeded();
  }
};

TEST_F(HomeDrawn, HomeTabReadsWellAtEachPhoneSize) {
  for (kit::Size size : {kit::Size{375, 667}, kit::Size{320, 480}, kit::Size{414, 736}}) {
    SCOPED_TRACE(std::to_string(size.width));
    // Forgets the requests of the size before, so that waiting for the first answer in openAt
    // means this round's answer.
    service.clearRequests();
    openAt(size);
    // Drawn at scale 1 although the screen is set to 2, so points can be used as pixel positions.
    auto screen = kit::Renderer::renderScreen(1);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(lqtest::showsReadably(*window, {"上海", "寻找你的美甲Style", "上门", "到店", "商家", "商城", "开店"}));
    if (const char* folder = std::getenv("LACQUER_SHOTS"))
      kit::Renderer::writePNG(*window, 2, std::string(folder) + "/home_" + std::to_string(int(size.width)) + ".png");

    const cv::Mat shot = kit::uprightBGRA(*screen).clone();
    auto near = [&](kit::Point p, cv::Scalar bgra) {
      const auto pixel = shot.at<cv::Vec4b>(static_cast<int>(p.y), static_cast<int>(p.x));
      for (int i = 0; i < 3; ++i)
        if (std::abs(pixel[i] - bgra[i]) > 12) return false;
      return true;
    };
    // Above a height of 480 the carousel and tiles grow with height / 568: about 1.174 at 667. The
    // smallest phone keeps the plain sizes.
    const double k = size.height > 480 ? size.height / 568 : 1;
    // 64 is the height of the bar. The carousel is 133 × k high, so 60 × k below the bar is well
    // inside it.
    EXPECT_TRUE(near({size.width / 2, 64 + 60 * k}, {200, 120, 40, 255})) << "the carousel under the bar";
    // Adds up the bar, the carousel, the entries of 91, a gap of 10 and half the tall tile of 160
    // × k. At 375 × 667 that is about y = 415. A quarter of the width is the middle of the left
    // half.
    EXPECT_TRUE(near({size.width / 4, 64 + 133 * k + 91 + 10 + 80 * k}, {40, 140, 250, 255})) << "the tall tile";

    // Scrolled to the goods: the time cell and the first cards.
    auto cv = home->homeCollectionView();
    auto time = home->doubleLayout()->layoutAttributesForItemAtIndexPath({3, 0});
    ASSERT_TRUE(time);
    // Places the time cell 10 points below the bar: its top is drawn at 64 + 10 = 74.
    cv->setContentOffset({0, time->frame.origin.y - 64 - 10});
    // Scrolling brings new cards on, whose pictures are asked for only now. The first settling
    // lets those loads start, and the second lets the finished pictures reach the views.
    settle();
    ASSERT_TRUE(picturesLoaded());
    settle();
    window->layoutIfNeeded();
    EXPECT_TRUE(lqtest::showsReadably(*window, {"更新", "法式渐变", "丽丽美甲", "￥88.00", "12人预约", "樱花粉单色"}));
    if (const char* folder = std::getenv("LACQUER_SHOTS"))
      kit::Renderer::writePNG(*window, 2,
                              std::string(folder) + "/home_goods_" + std::to_string(int(size.width)) + ".png");
    const cv::Mat goods = kit::uprightBGRA(*kit::Renderer::renderScreen(1)).clone();
    // Item 0 of the section is the time cell, so item 1 is the first goods. The frame is in the
    // list's content coordinates, hence the offset taken off below.
    const auto card = home->doubleLayout()->layoutAttributesForItemAtIndexPath({3, 1})->frame;
    const auto pixel = goods.at<cv::Vec4b>(static_cast<int>(card.midX() - cv->contentOffset().x),
                                           static_cast<int>(card.origin.y + 30 - cv->contentOffset().y));
    // Index 2 is red. A white background has 255, which is 15 away and so fails the tolerance of
    // 12.
    EXPECT_NEAR(pixel[2], 240, 12) << "the goods picture";
    window->setHidden(true);
  }
}

TEST_F(HomeDrawn, ServiceButtonTakesThePictureOfTheScreenScale) {
  // The two rounds differ in width and scale but share the height, and the picture's scale has to
  // equal the screen's in both.
  for (auto [width, scale] : {std::pair{375.0, 2.0}, std::pair{414.0, 3.0}}) {
    kit::Screen::main().setForTests({width, 736}, scale);
    open();
    auto image = home->serviceBtn()->imageForState(kit::ControlStateNormal);
    ASSERT_TRUE(image) << width;
    EXPECT_EQ(image->scale(), scale) << width;
    window->setHidden(true);
  }
}

}  // namespace
