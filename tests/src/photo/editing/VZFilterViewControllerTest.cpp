#include "photo/editing/VZFilterViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <opencv2/core.hpp>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Slider.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "photo/editing/VZSilderView.h"
#include "photo/filters/ImageFilter.h"
#include "photo/gif/CreateGifTool.h"
#include "publish/VZPostVC.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/base/VZBaseVC.h"
#include "ui/camera/VZHeaderView.h"
#include "ui/camera/VZToolView.h"
#include "ui/photo/GifView.h"

namespace {

// A photo with a little grain, so that the skin smoothing shows.
kit::ImagePtr photo(int w, int h) {
  cv::Mat m(h, w, CV_8UC4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int grain = (x * 7 + y * 13) % 5 * 6;
      m.at<cv::Vec4b>(y, x) = cv::Vec4b(90 + grain, 120 + y % 40, 170 + x % 50, 255);
    }
  }
  return kit::imageFromMat(m);
}

kit::ImagePtr plain(int w, int h, cv::Scalar bgra) {
  return kit::imageFromMat(cv::Mat(h, w, CV_8UC4, bgra));
}

class BeautifyPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The adjustment page's hand-over: a background picture and GIF, nail GIFs and records.
    const std::string docs = kit::Sandbox::documents();
    std::filesystem::create_directories(docs);
    ASSERT_TRUE(kit::writePNG(*plain(30, 40, {0, 0, 0, 0}), docs + "/back.png"));
    auto gifs = kit::make<CreateGifTool>();
    const auto back = gifs->createGifWithImageArray({plain(30, 40, {1, 2, 3, 255}), plain(30, 40, {9, 9, 9, 255})},
                                                    docs + "/back.gif", 0.15f);
    const auto nail = gifs->createGifWithImageArray({plain(8, 12, {0, 0, 255, 255}), plain(8, 12, {0, 255, 0, 255})},
                                                    docs + "/nail.gif", 0.15f);
    ASSERT_TRUE(back && nail);
    records = {{{100, 150}, {20, 30}, 0.5f, plain(8, 12, {0, 0, 255, 255})},
               {{200, 250}, {20, 30}, -0.25f, plain(8, 12, {0, 0, 255, 255})}};

    original = photo(90, 120);
    page = kit::make<VZFilterViewController>();
    page->initWithShowBackButton(false);
    page->setThumbnailImage(original);
    page->setSourceImage(photo(180, 240));
    page->setType(0);
    page->setNailsInfoArray(records);
    page->setBackGifGdArray({docs + "/back.png", *back});
    page->setGifNailArray({*nail});  // one GIF for two records
    page->setSavePointArray({{1, 2}, {3, 4}});
    page->setSaveAngleArray({0.1, 0.2});

    opener = kit::make<VZBaseVC>();
    opener->initWithShowBackButton(false);
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(opener);
    window = lqtest::keyWindow(nav);
    nav->pushViewController(page, false);
    settle();
  }
  void TearDown() override { window->setHidden(true); }
  void settle(double seconds = 0.5) {
    lqtest::clock().advance(seconds);
    kit::RunLoop::main().runPending();
  }
  // Waits for the look view's next picture to be shown.
  bool nextImage() {
    const auto before = page->filterImageView()->image();
    return lqtest::runUntil([&] { return page->filterImageView()->image() != before; }, 30);
  }
  bool choose(int64_t index) {
    page->filterSelectView()->selectItem(index);
    return nextImage();
  }

  std::vector<VZNailRecord> records;
  kit::ImagePtr original;
  std::shared_ptr<VZFilterViewController> page;
  std::shared_ptr<VZBaseVC> opener;
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
};

}  // namespace

TEST_F(BeautifyPage, LoadsSmoothedWithPreviewsAndShowsWhatAPersonExpects) {
  // Skin smoothing at load replaces the thumbnail.
  ASSERT_TRUE(page->thumbnailImage());
  EXPECT_NE(page->thumbnailImage(), original);
  EXPECT_GT(cv::norm(kit::matOf(*page->thumbnailImage()), kit::matOf(*original), cv::NORM_INF), 0);

  // Eighteen previews, placed by arrival.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->previewCounter() == 18; }, 60));
  EXPECT_EQ(page->filterSelectView()->filterImageDictionary().size(), 18u);
  // The first image: look 0 without whitening, that is the smoothed thumbnail itself.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->colorValueDictionary().count("0") == 1; }, 30));
  EXPECT_EQ(cv::norm(kit::matOf(*page->filterImageView()->image()), kit::matOf(*page->thumbnailImage()), cv::NORM_INF),
            0);
  EXPECT_EQ(page->currentLevel(), 0);

  // Every placed nail in the photo area, placed and turned; the GIF plays over the first one.
  const auto& nails = page->filterImageView()->subviews();
  ASSERT_EQ(nails.size(), 2u);
  EXPECT_EQ(nails[0]->center(), (kit::Point{100, 150}));
  EXPECT_EQ(nails[1]->center(), (kit::Point{200, 250}));
  EXPECT_EQ(nails[1]->bounds().size, (kit::Size{20, 30}));
  EXPECT_EQ(nails[1]->transform(), kit::AffineTransform::rotation(-0.25));
  ASSERT_EQ(nails[0]->subviews().size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<GifView>(nails[0]->subviews()[0]));
  EXPECT_TRUE(nails[1]->subviews().empty()) << "no GIF for the second record";

  // The bars in place after the show animation, their buttons interactive.
  settle();
  const double h = 667;
  EXPECT_EQ(page->headerView()->frame(), (kit::Rect{0, 0, 375, 44}));
  EXPECT_EQ(page->filterSelectView()->frame(), (kit::Rect{0, h - 159, 375, 159}));
  EXPECT_EQ(page->sliderView()->frame(), (kit::Rect{0, h - 159 - 36, 375, 30}));
  EXPECT_TRUE(page->filterSelectView()->nextStepBtn()->isUserInteractionEnabled());
  EXPECT_EQ(page->filterImageView()->frame(), (kit::Rect{0, 44, 375, h - 44 - 159}));
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"美化照片", "美白", "0%", "原图", "夏日风", "魔幻阳光", "保存/分享"}));

  EXPECT_EQ(page->resetFilterSelectViewDataSourceWithArray({original, original, original}),
            (std::vector<std::pair<kit::ImagePtr, std::string>>{
                {original, "原图"}, {original, "夏日风"}, {original, "魔幻阳光"}}));
}

TEST_F(BeautifyPage, WhiteningIsQuantisedAndRememberedPerLook) {
  ASSERT_TRUE(lqtest::runUntil([&] { return page->colorValueDictionary().count("0") == 1; }, 30));
  struct Row {
    float slider, level;
  } rows[] = {{0.37f, 0.35f}, {0.999f, 0.95f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
  for (const Row& row : rows) {
    page->sliderValueDidChangedWithValue(row.slider);
    EXPECT_EQ(page->currentLevel(), row.level) << row.slider;
  }
  // Moves within a step make no new image.
  page->sliderValueDidChangedWithValue(0.35f);
  const auto shown = page->filterImageView()->image();
  page->sliderValueDidChangedWithValue(0.3999f);
  EXPECT_EQ(page->filterImageView()->image(), shown);
  // Whitening raises red most.
  const cv::Scalar before = cv::mean(kit::matOf(*page->thumbnailImage()));
  const cv::Scalar after = cv::mean(kit::matOf(*shown));
  EXPECT_GT(after[2] - before[2], after[0] - before[0]);

  // Look 3 at 0.4; look 5, never chosen, takes 0.4 over; 0.1 there; back to 3 restores 0.4.
  ASSERT_TRUE(choose(3));
  page->sliderValueDidChangedWithValue(0.4f);
  EXPECT_EQ(page->colorValueDictionary().at("3"), 0.4f);
  ASSERT_TRUE(choose(5));
  EXPECT_EQ(page->currentLevel(), 0.4f);
  EXPECT_EQ(page->colorValueDictionary().at("5"), 0.4f);
  page->sliderValueDidChangedWithValue(0.1f);
  ASSERT_TRUE(choose(3));
  EXPECT_EQ(page->currentLevel(), 0.4f);
  EXPECT_FLOAT_EQ(page->sliderView()->slider()->value(), 0.4f);
  EXPECT_EQ(page->colorValueDictionary().at("5"), 0.1f);

  // A missing rendering keeps the last image.
  const auto last = page->filterImageView()->image();
  page->getFilterImage(nullptr);
  EXPECT_EQ(page->filterImageView()->image(), last);
}

TEST_F(BeautifyPage, NextHandsOverAndBackResets) {
  ASSERT_TRUE(lqtest::runUntil([&] { return page->colorValueDictionary().count("0") == 1; }, 30));
  // Every preview has arrived, so none comes in after the reset that back makes.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->previewCounter() == 18; }, 60));
  settle();
  page->sliderValueDidChangedWithValue(0.5f);
  page->filterSelectView()->nextStepBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  settle(0.3);
  EXPECT_EQ(nav->topViewController(), page) << "after the bars are hidden";
  settle(0.2);
  auto post = std::dynamic_pointer_cast<VZPostVC>(nav->topViewController());
  ASSERT_TRUE(post);
  EXPECT_EQ(post->thumbImage(), page->filterImageView()->image());
  // The photo as the camera took it, at its size, whitened as the shown one is (red raised most).
  ASSERT_TRUE(post->photoImage());
  EXPECT_EQ(kit::matOf(*post->photoImage()).size(), cv::Size(180, 240));
  const cv::Scalar source = cv::mean(kit::matOf(*page->sourceImage()));
  const cv::Scalar full = cv::mean(kit::matOf(*post->photoImage()));
  EXPECT_GT(full[2] - source[2], full[0] - source[0]);
  ASSERT_TRUE(post->guassImage());
  EXPECT_EQ(kit::matOf(*post->guassImage()).size(), kit::matOf(*post->thumbImage()).size());
  EXPECT_EQ(post->nailsInfoArray(), records);
  EXPECT_EQ(post->gifNailArray(), page->gifNailArray());
  EXPECT_EQ(post->backGifGdArray(), page->backGifGdArray());
  EXPECT_EQ(post->savePointArray(), page->savePointArray());
  EXPECT_EQ(post->saveAngleArray(), page->saveAngleArray());

  nav->popViewControllerAnimated(false);
  settle();
  page->sliderValueDidChangedWithValue(0.5f);
  page->filterSelectView()->goBackBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  settle();
  EXPECT_EQ(nav->topViewController(), opener);
  EXPECT_EQ(page->currentLevel(), 0);
  EXPECT_EQ(page->previewCounter(), 0);
}

TEST_F(BeautifyPage, FullResolutionRenderIsPostedAndTheThumbnailComesBack) {
  ASSERT_TRUE(lqtest::runUntil([&] { return page->colorValueDictionary().count("0") == 1; }, 30));
  page->sliderValueDidChangedWithValue(0.5f);
  kit::ImagePtr target;
  int posts = 0;
  kit::NotificationCenter::defaultCenter().addObserver(this, VZFilterViewController::kTargetImageNotification,
                                                       [&](const kit::Notification& n) {
                                                         ++posts;
                                                         if (auto image = n.objectAs<kit::ImagePtr>()) target = *image;
                                                       });
  const auto shown = page->filterImageView()->image();
  page->get2DImage();
  EXPECT_TRUE(page->togetTargetImage());
  ASSERT_TRUE(lqtest::runUntil([&] { return posts == 1; }, 30));
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  ASSERT_TRUE(target);
  EXPECT_EQ(kit::matOf(*target).size(), cv::Size(180, 240)) << "the source's resolution";
  EXPECT_FALSE(page->togetTargetImage());
  EXPECT_EQ(page->filterImageView()->image(), shown) << "the photo area is untouched";
  EXPECT_EQ(page->imageFilterEngine()->rawImage(), page->thumbnailImage());
}

// The nails placed on the adjustment page stay over the photo whatever look and whitening it
// takes, and go on into the post: its blurred backdrop and the GIF it saves, uploads and shares.
TEST_F(BeautifyPage, ThePlacedNailsStayOverEveryLookAndGoIntoThePost) {
  ASSERT_TRUE(lqtest::runUntil([&] { return page->colorValueDictionary().count("0") == 1; }, 30));
  // The second nail has no GIF: its red picture shows at its place (the photo holds no pure red).
  auto red = [](cv::Vec4b px) { return px[2] > 220 && px[1] < 40 && px[0] < 40; };
  auto shown = [&](int x, int y) {
    return kit::matOf(*kit::Renderer::render(*page->filterImageView(), 1)).at<cv::Vec4b>(y, x);
  };
  const struct {
    const char* name;
    std::function<bool()> act;
  } steps[] = {
      {"原图", [] { return true; }},
      {"黑白", [&] { return choose(11); }},
      {"黑白, whitened",
       [&] {
         page->sliderValueDidChangedWithValue(0.5f);
         return true;
       }},
      {"夏日风", [&] { return choose(1); }},
  };
  for (const auto& step : steps) {
    ASSERT_TRUE(step.act()) << step.name;
    EXPECT_TRUE(red(shown(200, 250))) << step.name << ": " << shown(200, 250);
    EXPECT_FALSE(red(shown(300, 100))) << step.name << ": the photo around it";
  }

  settle();
  page->filterSelectView()->nextStepBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  settle();
  auto post = std::dynamic_pointer_cast<VZPostVC>(nav->topViewController());
  ASSERT_TRUE(post);
  EXPECT_EQ(post->thumbImage(), page->filterImageView()->image());
  // The backdrop is the photo with its nails, blurred: less green at the red nail than the bare
  // photo's blur, the same far from the nails. The nail lies at (48, 65) of the 90 × 120 photo
  // shown 464 points high.
  const cv::Mat bare = kit::matOf(*page->getGaussImageWithImage(post->thumbImage()));
  const cv::Mat backdrop = kit::matOf(*post->guassImage());
  EXPECT_GT(bare.at<cv::Vec4b>(65, 48)[1], backdrop.at<cv::Vec4b>(65, 48)[1] + 20);
  EXPECT_NEAR(bare.at<cv::Vec4b>(2, 88)[1], backdrop.at<cv::Vec4b>(2, 88)[1], 1);

  // The post's GIF (two frames, as the background's): the red nail at its place on the 375 × 500
  // canvas, ((200 − 13.5) × s, 250 × s) with s = 375 ÷ 348.
  for (int i = 0; i < 4 && post->timer() && post->timer()->isValid(); ++i) lqtest::clock().advance(0.15);
  const auto frames = GifView::framesOfFile(kit::fs::join(kit::Sandbox::documents(), "gifNail.gif"));
  ASSERT_EQ(frames.size(), 2u);
  for (const auto& frame : frames) {
    const cv::Mat m = kit::matOf(*frame);
    EXPECT_TRUE(red(m.at<cv::Vec4b>(269, 201))) << m.at<cv::Vec4b>(269, 201);
  }
}
