#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <opencv2/core.hpp>
#include <set>

#include "kit/controls/ActivityIndicatorView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/stores/UserDefaults.h"
#include "src/publish/CameraPostFixture.h"
#include "support/GifReadBack.h"
#include "ui/camera/VZHeaderView.h"
#include "ui/photo/GifView.h"

namespace {

using camerapost::CameraPostPage;

std::vector<std::shared_ptr<kit::View>> nailViews(const VZPostVC& page) {
  const auto& subviews = page.saveImageView()->subviews();
  // The canvas's own image is the photo; its first two subviews are the background image and GIF.
  return {subviews.begin() + std::min<size_t>(2, subviews.size()), subviews.end()};
}

std::string gifPath() {
  return kit::UserDefaults::standard().stringForKey(VZPostVC::kGifPathKey).value_or("");
}

TEST_F(CameraPostPage, NailsAreMappedFromTheAdjustmentPictureOntoTheCanvas) {
  handOver(12);
  // A turned second nail, and a third record with neither a GIF nor a picture, which is not drawn.
  nails.push_back({{100, 100}, {20, 20}, 0, nullptr});
  gifs.push_back(camerapost::nailGif());
  nails[1].endDeltaAngle = static_cast<float>(std::numbers::pi / 2);
  nails.push_back({{10, 10}, {5, 5}, 0, nullptr});
  open();

  EXPECT_EQ(page->saveImageView()->bounds().size, (kit::Size{375, 500}));
  const auto views = nailViews(*page);
  ASSERT_EQ(views.size(), 2u);
  // w0 = (667 − 44 − 159) ÷ 4 × 3 = 348, s = 375 ÷ 348.
  EXPECT_NEAR(views[0]->center().x, 187.5, 1e-9);
  EXPECT_NEAR(views[0]->center().y, 250, 1e-9);
  EXPECT_NEAR(views[0]->bounds().size.width, 37.5, 1e-9);
  EXPECT_NEAR(views[0]->bounds().size.height, 50, 1e-9);

  // A quarter turn is clockwise on screen: the nail's red top ends up on its right.
  const auto snapshot = page->convertViewToImage(*page->saveImageView());
  ASSERT_TRUE(snapshot);
  const cv::Mat m = kit::matOf(*snapshot);
  EXPECT_EQ(m.size(), cv::Size(375, 500)) << "snapshots are taken at scale 1";
  const kit::Point c = views[1]->center();
  const double r = views[1]->bounds().size.width / 4;
  const cv::Vec4b right = m.at<cv::Vec4b>(static_cast<int>(c.y), static_cast<int>(c.x + r));
  const cv::Vec4b left = m.at<cv::Vec4b>(static_cast<int>(c.y), static_cast<int>(c.x - r));
  EXPECT_GT(right[2], 200);
  EXPECT_LT(right[0], 60);
  EXPECT_GT(left[0], 200);
  EXPECT_LT(left[2], 60);
}

TEST_F(CameraPostPage, TwelveBackgroundFramesGiveTwelveSnapshotsAndAnEndlessGif) {
  handOver(12);
  kit::UserDefaults::standard().setObject(VZPostVC::kGifPathKey, "/stale/older.gif");
  open();
  EXPECT_EQ(page->gifCount(), 12);
  EXPECT_EQ(page->timerCount(), 1) << "the first snapshot at once";
  for (int k = 2; k <= 11; ++k) {
    lqtest::clock().advance(0.15);
    EXPECT_EQ(page->timerCount(), k);
  }
  EXPECT_EQ(page->saveGifArray().size(), 11u);
  EXPECT_FALSE(page->view()->isUserInteractionEnabled()) << "saving";
  EXPECT_EQ(gifPath(), "/stale/older.gif") << "nothing written before the last frame";
  lqtest::clock().advance(0.15);  // 1.65 s after the first
  EXPECT_EQ(page->timerCount(), 12);
  EXPECT_FALSE(page->timer()->isValid());

  const std::string path = kit::fs::join(kit::Sandbox::documents(), "gifNail.gif");
  EXPECT_EQ(gifPath(), path);
  const auto gif = lqtest::readGif(path);
  EXPECT_EQ(gif.frames, 12);
  EXPECT_EQ(gif.width, 375);
  EXPECT_EQ(gif.height, 500);
  EXPECT_EQ(gif.delays, std::vector<int>(12, 15));
  EXPECT_EQ(gif.loopCount, 0);

  // Each snapshot shows the background one frame further on.
  const auto frames = GifView::framesOfFile(path);
  ASSERT_EQ(frames.size(), 12u);
  int previous = -1;
  for (const auto& frame : frames) {
    const int red = kit::matOf(*frame).at<cv::Vec4b>(5, 5)[2];
    const int index = static_cast<int>(std::lround(red / 20.0));
    if (previous >= 0) {
      EXPECT_EQ(index, (previous + 1) % 12);
    }
    previous = index;
  }

  // When the library has answered: the preview and the touches.
  ASSERT_TRUE(lqtest::runUntil([&] { return saved.count > 0; }, 20));
  EXPECT_EQ(saved.count, 1);
  EXPECT_TRUE(page->savedLbl()->isHidden());
  EXPECT_FALSE(page->activityIndicatorView()->isAnimating());
  ASSERT_TRUE(page->previewGifView());
  EXPECT_EQ(page->previewGifView()->frame(), (kit::Rect{132, 43, 111, 148}));
  EXPECT_EQ(page->previewGifView()->count(), 12u);
  EXPECT_TRUE(page->view()->isUserInteractionEnabled());
  EXPECT_TRUE(page->headerView()->isUserInteractionEnabled());
  EXPECT_EQ(kit::PhotoLibrary::shared().assetPaths().size(), 1u) << "the GIF is in the library";
  EXPECT_EQ(tip(), "");
}

TEST_F(CameraPostPage, TouchesAreRefusedWhileSaving) {
  handOver(3);
  open();
  EXPECT_FALSE(page->savedLbl()->isHidden());
  EXPECT_EQ(page->savedLbl()->text(), "正在保存到相册...");
  EXPECT_TRUE(page->activityIndicatorView()->isAnimating());
  kit::input::tap(page->headerView()->leftBtn());
  kit::input::tap(page->postButton());
  lqtest::clock().advance(1);
  EXPECT_EQ(nav->topViewController(), page) << "back does nothing while saving";
  EXPECT_EQ(loadingText(), "") << "send does nothing while saving";

  compose();
  kit::input::tap(page->headerView()->leftBtn());
  lqtest::clock().advance(1);
  EXPECT_EQ(nav->topViewController(), camera);
}

// The designs without animation (a still background, nails without GIFs of their own) still
// give the saved, uploaded and shared GIF: the photo with its nails.
// Nothing moves (a background of one frame, a still picture, none that can be read, a nail without
// animation): the saved and posted picture is the photo at the camera's size in full colour, a
// JPEG with the nail at its place; a nail that moves keeps the GIF, as many frames as it has.
TEST_F(CameraPostPage, AStillCompositionIsOneFullColourPhotoAtTheCamerasSize) {
  struct Case {
    const char* name;
    std::function<std::string()> background;
    bool animatedNail;
  };
  const std::vector<Case> cases = {
      {"one frame", [] { return camerapost::backgroundGif(1); }, false},
      {"a still picture", [] { return camerapost::backgroundImage(); }, false},
      {"missing", [] { return std::string("/nowhere/back.gif"); }, false},
      {"unreadable, a moving nail",
       [] {
         const std::string path = kit::fs::join(kit::Sandbox::tmp(), "broken.gif");
         kit::fs::writeFileAtomic(path, "GIF89a but nothing after");
         return path;
       },
       true},
  };
  // The camera's photo, twice the canvas's size: a ramp of more shades than a GIF's palette holds.
  cv::Mat ramp(1000, 750, CV_8UC4);
  for (int y = 0; y < ramp.rows; ++y)
    for (int x = 0; x < ramp.cols; ++x) ramp.at<cv::Vec4b>(y, x) = cv::Vec4b(x * 255 / 749, y * 255 / 999, 128, 255);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handOver(2);
    backGif = c.background();
    photo = kit::imageFromMat(ramp);
    // The nail's green picture; the moving one has a GIF of three frames over it.
    nails[0].image = camerapost::solid(10, 20, {0, 255, 0, 255});
    if (c.animatedNail) {
      const auto frame = camerapost::solid(20, 20, {0, 255, 0, 255});
      gifs = {camerapost::writeGif("nail3.gif", {frame, frame, frame})};
    } else {
      gifs = {""};
    }
    kit::UserDefaults::standard().setObject(VZPostVC::kGifPathKey, "/stale.gif");
    const size_t assets = kit::PhotoLibrary::shared().assetPaths().size();
    const int before = saved.count;
    open();
    for (int i = 0; i < 4 && page->timer() && page->timer()->isValid(); ++i)
      lqtest::clock().advance(VZPostVC::kGifInterval);
    ASSERT_TRUE(lqtest::runUntil([&] { return saved.count > before; }, 20));
    kit::RunLoop::main().runPending();
    EXPECT_EQ(kit::PhotoLibrary::shared().assetPaths().size(), assets + 1);
    EXPECT_EQ(tip(), "");
    EXPECT_TRUE(page->view()->isUserInteractionEnabled());
    const std::string written = gifPath();
    const std::string bytes = kit::fs::readFile(written).value_or("");
    if (c.animatedNail) {
      EXPECT_EQ(written, kit::fs::join(kit::Sandbox::documents(), "gifNail.gif"));
      EXPECT_TRUE(bytes.starts_with("GIF"));
      EXPECT_EQ(GifView::framesOfFile(written).size(), 3u);
      EXPECT_TRUE(page->previewGifView());
      TearDown();
      continue;
    }
    EXPECT_EQ(written, kit::fs::join(kit::Sandbox::documents(), VZPostVC::kStillFileName));
    ASSERT_TRUE(bytes.starts_with("\xFF\xD8")) << "a JPEG";
    const auto still = kit::Image::imageWithData(bytes);
    ASSERT_TRUE(still);
    const cv::Mat m = kit::matOf(*still);
    EXPECT_EQ(m.size(), cv::Size(750, 1000)) << "the photo's size, not the canvas's";
    // The nail at its place, (187.5, 250) on the canvas, twice as far on the photo.
    const cv::Vec4b nail = m.at<cv::Vec4b>(500, 375);
    EXPECT_TRUE(nail[1] > 200 && nail[0] < 60 && nail[2] < 60) << nail;
    // Full colour: the ramp's shades, far more than 256 of them, within a few steps of the photo.
    std::set<uint32_t> shades;
    for (int y = 0; y < m.rows; y += 3)
      for (int x = 0; x < m.cols; x += 3) {
        const cv::Vec4b p = m.at<cv::Vec4b>(y, x);
        shades.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
      }
    EXPECT_GT(shades.size(), 2000u);
    const cv::Vec4b corner = m.at<cv::Vec4b>(900, 100);
    EXPECT_NEAR(corner[0], 100 * 255 / 749, 6);
    EXPECT_NEAR(corner[1], 900 * 255 / 999, 6);
    EXPECT_TRUE(page->previewImageView());
    EXPECT_FALSE(page->previewGifView());
    TearDown();
  }
}

TEST_F(CameraPostPage, ARefusedLibrarySaveStillShowsThePreview) {
  kit::PhotoLibrary::shared().setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Denied);
  handOver(2);
  open();
  compose();
  EXPECT_TRUE(kit::PhotoLibrary::shared().assetPaths().empty());
  EXPECT_TRUE(page->previewGifView());
  EXPECT_TRUE(page->view()->isUserInteractionEnabled());
  EXPECT_EQ(tip(), "") << "a refusal of the library is not reported";
}

}  // namespace
