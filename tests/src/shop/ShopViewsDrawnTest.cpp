/*
 * Draws three shop views into a test window and checks the rendered screen for readable texts and
 * for expected colours at chosen points. Records and pictures come from a loopback server whose
 * answers are registered before the views ask for them. A test builds its view, lets pictures and
 * animations finish, then calls expectDrawn() and samples the returned pixels with looksLike() or
 * directly. Rendering at scale 1 makes one point one pixel, so view coordinates converted to the
 * window can be used as pixel positions.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "foundation/images/UIImageView+WebImage.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "lq/images/WebImageManager.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZShopProfileItem.h"
#include "shop/VZDropCell.h"
#include "shop/VZShopEnvironmentView.h"
#include "shop/VZShopService.h"
#include "support/CodePictures.h"
#include "support/LoopbackService.h"
#include "support/ScreenCheck.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/shop/VZShopQRCodeView.h"

namespace {

using nlohmann::json;

// A single-colour picture stays recognisable after scaling, so one sampled pixel is enough to
// identify it. cv::Mat takes rows first, hence height before width, and the colour is in blue,
// green, red, alpha order.
std::string solidPng(int width, int height, cv::Scalar bgra) {
  return *kit::pngRepresentation(*kit::imageFromMat(cv::Mat(height, width, CV_8UC4, bgra)));
}

// The shop views as a person sees them at 375 × 667, their records and pictures served by the
// loopback service. LACQUER_SHOTS=<folder> keeps the pictures.
class DrawnShopViews : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    // The signing key and the base addresses must be in place before a test makes a service, so
    // that its requests go to the loopback server.
    lqtest::useSigningKey();
    lqtest::useEnvironment(lqtest::loopbackBases(service));
  }
  // The screen drawn, its texts read well, and the picture kept when asked.
  cv::Mat expectDrawn(const std::string& name, const std::vector<std::string>& texts) {
    // Records a failure instead of stopping the test, and returns an empty matrix if nothing was
    // rendered. Callers therefore assert that the result is not empty before reading pixels from
    // it.
    auto picture = kit::Renderer::renderScreen(1);
    EXPECT_TRUE(picture);
    if (!picture) return {};
    EXPECT_EQ(picture->size(), (kit::Size{375, 667})) << name;
    EXPECT_TRUE(lqtest::showsReadably(*window, texts)) << name;
    if (const char* folder = std::getenv("LACQUER_SHOTS"))
      kit::Renderer::writePNG(*window, 1, std::string(folder) + "/" + name + ".png");
    // clone() gives the result pixels of its own, independent of the local picture that ends with
    // this function.
    return kit::uprightBGRA(*picture).clone();
  }
  static bool looksLike(const cv::Mat& screen, kit::Point p, cv::Scalar bgra) {
    // at() takes the row first, so y comes before x. Fractions are cut off: a midpoint of 187.5
    // reads column 187.
    const auto pixel = screen.at<cv::Vec4b>(static_cast<int>(p.y), static_cast<int>(p.x));
    // Compares blue, green and red and ignores alpha. Each may differ by up to 12, which leaves
    // room for scaling and blending: for an expected 200, values from 188 to 212 pass.
    for (int i = 0; i < 3; ++i)
      if (std::abs(pixel[i] - bgra[i]) > 12) return false;
    return true;
  }
  // Waits until every picture load has ended.
  static bool picturesLoaded() {
    return lqtest::runUntil([] { return !lq::WebImageManager::sharedManager()->isRunning(); }, 10);
  }
  // A shop with three environment photos, as the service describes it.
  json shopAnswer() const {
    // The id and size of each photo end up in the address the view loads: env1 with 640 and 480 is
    // served below as /env1_640_480.
    json photos = json::array();
    for (int i = 1; i <= 3; ++i)
      photos.push_back({{"imageid", "env" + std::to_string(i)}, {"width", 640}, {"height", 480}});
    return {{"code", "1"},
            {"content",
             {{"store_id", 7},
              {"store_name", "丽丽美甲"},
              {"store_logo", "logo7"},
              {"env_images", {{"pic_num", 3}, {"pics", photos}}}}}};
  }

  std::vector<lqtest::LoopbackService::Request> requestsTo(const std::string& path) const {
    return service.requestsTo(path);
  }

  lqtest::LoopbackService service;
};

TEST_F(DrawnShopViews, TheEnvironmentViewWithThreePhotos) {
  const cv::Scalar photoColours[] = {{200, 120, 60, 255}, {90, 170, 110, 255}, {60, 200, 230, 255}};
  const cv::Scalar logoColour(80, 60, 230, 255);
  service.onJson("mapi/get_one_store", shopAnswer().dump());
  // The served photos are 64 by 48, the same 4:3 shape as the declared 640 by 480. Each has its
  // own colour, so the sampled pixel tells which page is showing.
  for (int i = 1; i <= 3; ++i)
    service.on("/env" + std::to_string(i) + "_640_480", {200, solidPng(64, 48, photoColours[i - 1]), "image/png"});
  service.on("/logo7_300_300", {200, solidPng(60, 60, logoColour), "image/png"});

  std::shared_ptr<VZShopProfileItem> shop;
  auto shops = kit::make<VZShopService>();
  shops->init();
  shops->getShopInformation(
      {{"store_id", "7"}}, [&](const std::string&, const auto& answer) { shop = answer; },
      [](const std::optional<kit::Error>&, const json&) {});
  ASSERT_TRUE(lqtest::runUntil([&] { return shop != nullptr; }));
  EXPECT_EQ(requestsTo("mapi/get_one_store").at(0).field("store_id"), "7");
  // Checked before use: the logo is dereferenced when the view is set up, and the "1/3" label
  // relies on there being three photos.
  ASSERT_EQ(shop->pics.size(), 3u);
  ASSERT_TRUE(shop->store_logo);

  auto view = kit::make<VZShopEnvironmentView>();
  view->initWithFrame({}, shop->pics, *shop->store_logo);
  view->shopEnvironmentShow();
  // The test moves the clock by hand to carry the view past its appearance, then waits for the
  // picture loads, which do not follow that clock. Drawing earlier could catch a half-shown card
  // or missing photos.
  lqtest::clock().advance(0.5);
  ASSERT_TRUE(picturesLoaded());
  auto screen = expectDrawn("shop-environment", {"1/3", "店铺环境"});
  ASSERT_FALSE(screen.empty());
  // Converting to nullptr gives window coordinates, which match the pixels of the drawn screen.
  // The pager stays in place while its content scrolls, so the same rectangle serves for the
  // second photo.
  const auto pager = view->swipeView()->convertRect(view->swipeView()->bounds(), nullptr);
  const auto logo = view->logoView()->convertRect(view->logoView()->bounds(), nullptr);
  EXPECT_TRUE(looksLike(screen, {pager.midX(), pager.midY()}, photoColours[0])) << "the first photo";
  EXPECT_TRUE(looksLike(screen, {logo.midX(), logo.midY()}, logoColour)) << "the logo";
  // Row 647 lies 20 pixels above the bottom edge and column 187 is about the middle. A green value
  // under 100 there means the area is dark.
  EXPECT_LT(screen.at<cv::Vec4b>(647, 187)[1], 100) << "the dimmed screen below the card";

  // A drag to the left brings in the next photo. The clock is then moved on so that the scrolling
  // has settled before the second drawing.
  view->swipeView()->scrollView()->dragForTests({-250, 0}, {-900, 0});
  lqtest::clock().advance(1);
  ASSERT_TRUE(picturesLoaded());
  screen = expectDrawn("shop-environment-2", {"2/3", "店铺环境"});
  ASSERT_FALSE(screen.empty());
  EXPECT_TRUE(looksLike(screen, {pager.midX(), pager.midY()}, photoColours[1])) << "the second photo";
}

TEST_F(DrawnShopViews, TheQRCardWithItsCode) {
  cv::Mat code = lqtest::drawQRCode("store7");
  // The grey code is pasted onto an opaque white picture of the same size, because the PNG is made
  // from four-channel pixels.
  cv::Mat bgra(code.rows, code.cols, CV_8UC4, cv::Scalar(255, 255, 255, 255));
  lqtest::pasteGrey(bgra, code, 0, 0);
  service.on("/image/qrcode/S7", {200, *kit::pngRepresentation(*kit::imageFromMat(bgra)), "image/png"});
  auto card = kit::make<VZShopQRCodeView>();
  card->initWithFrame(kit::Screen::main().bounds());
  // On a white card, a dark pixel inside the button's frame has to come from the button. The loop
  // below looks for one with a blue value under 128.
  card->setBackgroundColor(kit::Color::whiteColor());
  window->addSubview(card);
  imageWithUrlStr(card->codeImageView(), service.baseUrl() + "image/qrcode/S7", nullptr);
  // The picture loads asynchronously, so the drawing has to wait until the image view holds it.
  ASSERT_TRUE(lqtest::runUntil([&] { return card->codeImageView()->image() != nullptr; }));
  auto screen = expectDrawn("shop-qr-card", {"扫一扫"});
  ASSERT_FALSE(screen.empty());
  const auto button = card->downloadButton()->frame();
  bool drawnButton = false;
  for (int y = static_cast<int>(button.minY()); y < button.maxY(); ++y)
    for (int x = static_cast<int>(button.minX()); x < button.maxX(); ++x)
      drawnButton = drawnButton || screen.at<cv::Vec4b>(y, x)[0] < 128;
  EXPECT_TRUE(drawnButton) << "the save button's picture";
}

TEST_F(DrawnShopViews, TheFilterRowsWithAChosenEntry) {
  struct Row {
    const char* title;
    const char* icon;
    bool chosen;
  };
  // One row is chosen and the first has no icon, so both variants are drawn together. The order
  // matters: the checks at the end read cells[1], the chosen row.
  const Row rows[] = {{"全部店铺", "", false},
                      {"可预约到店", "tostore@2x", true},
                      {"可预约上门", "tohome@2x", false},
                      {"支持团购", "3tag_ka_drop@2x", false},
                      {"支持红包", "3tag_red_drop@2x", false},
                      {"星店", "store_star@2x", false}};
  auto panel = kit::make<kit::View>();
  // Six rows of 44 make 264 points, starting at 64. The chosen row is the second, so it covers 108
  // to 152 in the window.
  panel->initWithFrame({0, 64, 375, 44 * 6});
  panel->setBackgroundColor(kit::Color::whiteColor());
  window->addSubview(panel);
  std::vector<std::shared_ptr<VZDropCell>> cells;
  double y = 0;
  for (const Row& r : rows) {
    auto cell = kit::make<VZDropCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, "dropIdentifier");
    cell->setFrame({0, y, 375, 44});
    cell->dataWithObject(r.title, r.icon, r.chosen);
    panel->addSubview(cell);
    cells.push_back(cell);
    y += 44;
  }
  std::vector<std::string> titles;
  for (const Row& r : rows) titles.push_back(r.title);
  auto screen = expectDrawn("shop-filter-rows", titles);
  ASSERT_FALSE(screen.empty());
  // The point sampled for the mark lies 3 pixels in from its left edge at mid-height. The expected
  // colour is in blue, green, red order, so 112, 71, 255 is a strong red with some blue.
  const auto mark = cells[1]->selectBtn()->convertRect(cells[1]->selectBtn()->bounds(), nullptr);
  EXPECT_TRUE(looksLike(screen, {mark.minX() + 3, mark.midY()}, cv::Scalar(112, 71, 255, 255))) << "the pink mark";
  const auto icon = cells[1]->iconView()->convertRect(cells[1]->iconView()->bounds(), nullptr);
  EXPECT_GT(icon.size.width, 0);
}

}  // namespace
