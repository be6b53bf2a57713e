/*
 * Checks the preview layer as geometry, converting layer points to camera coordinates and back,
 * and as a picture, following pushed frames to the layer's contents and to rendered pixels. The
 * camera's frames are landscape while the layer shows them portrait, so the axes swap and one of
 * them is reversed. The fixture ties a test source to a session, on which each test puts its own
 * layer. New contents appear as the main loop turns, so tests run it before they look.
 */
#include <gtest/gtest.h>

#include "CaptureFixture.h"
#include "kit/capture/CaptureVideoPreviewLayer.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Renderer.h"
#include "support/TestEnvironment.h"

using namespace capturetest;

namespace {

class CapturePreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the input is added, which is made from the default device.
    kit::CaptureDevice::setDevicesForTests({cameraWith(source)});
    addDefaultCameraInput(*session);
  }
  void TearDown() override { session->stopRunning(); }
  std::shared_ptr<kit::CaptureVideoPreviewLayer> layer(const std::string& gravity, kit::Size size) {
    auto l = kit::CaptureVideoPreviewLayer::layerWithSession(session);
    l->setVideoGravity(gravity);
    l->setFrame({0, 0, size.width, size.height});
    return l;
  }
  std::shared_ptr<kit::TestCaptureSource> source = std::make_shared<kit::TestCaptureSource>(kit::Size{1280, 720});
  std::shared_ptr<kit::CaptureSession> session = kit::make<kit::CaptureSession>();
};

// The camera controller's formulas from layer point to point of interest, written out
// (aperture 1280 × 720, so the aperture ratio is 720 / 1280); nullopt in a bar.
std::optional<kit::Point> controllerFormula(const std::string& gravity, double x, double y, double w, double h) {
  // a is the width to height ratio of the picture as shown in portrait, 0.5625, and v is that of
  // the layer. Comparing them tells which side has bars or is cropped.
  const double aw = 1280, ah = 720, a = ah / aw, v = w / h;
  // Stretched to fill, so there are no bars: (0, 0) gives (0, 1), and the middle gives (0.5, 0.5).
  if (gravity == kit::kLayerVideoGravityResize) return kit::Point{y / h, 1 - x / w};
  if (gravity == kit::kLayerVideoGravityResizeAspect) {
    if (v > a) {
      // The layer is wider than the picture, so the bars are left and right. At 300 × 400 the
      // picture is 225 wide with bars of 37.5: x = 20 lies in a bar, and x = 150 gives 0.5.
      const double x2 = h * a, bar = (w - x2) / 2;
      if (bar <= x && x <= bar + x2) return kit::Point{y / h, 1 - (x - bar) / x2};
    } else {
      // Bars above and below. 360 × 640 comes here too, as its ratio equals a exactly; y2 is then
      // 640 and the bars have no height.
      const double y2 = w / a, bar = (h - y2) / 2;
      if (bar <= y && y <= bar + y2) return kit::Point{(y - bar) / y2, 1 - x / w};
    }
    return std::nullopt;
  }
  if (v > a) {
    // Filling crops top and bottom here. At 300 × 400 the picture is 533.3 high, so 66.7 are cut
    // off at the top and y = 0 gives 66.7 / 533.3 = 0.125.
    const double y2 = aw * (w / ah);
    return kit::Point{(y + (y2 - h) / 2) / y2, (w - x) / w};
  }
  // Cropped left and right instead; at 360 × 640 x2 is 360, so nothing is cut.
  const double x2 = ah * (h / aw);
  return kit::Point{y / h, 1 - (x + (x2 - w) / 2) / x2};
}

TEST_F(CapturePreviewTest, PointsAndRectsConvertBothWaysForEveryGravityAndAgreeWithTheControllersFormulas) {
  const std::string gravities[] = {kit::kLayerVideoGravityResize, kit::kLayerVideoGravityResizeAspect,
                                   kit::kLayerVideoGravityResizeAspectFill};
  const kit::Size sizes[] = {{300, 400}, {360, 640}};  // 3:4 and 9:16
  const kit::Point samples[] = {{150, 200}, {20, 30}, {280, 390}, {100, 350}, {0, 0}};
  for (const auto& g : gravities) {
    for (const auto& s : sizes) {
      auto l = layer(g, s);
      for (kit::Point p : samples) {
        SCOPED_TRACE(g + " " + std::to_string(int(s.width)) + "x" + std::to_string(int(s.height)) + " at " +
                     std::to_string(p.x) + "," + std::to_string(p.y));
        const kit::Point poi = l->captureDevicePointOfInterestForPoint(p);
        // The way back is checked for points in the bars too, so neither conversion may clamp to
        // the range 0 to 1.
        const kit::Point back = l->pointForCaptureDevicePointOfInterest(poi);
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, p.y, 1e-9);
        if (auto f = controllerFormula(g, p.x, p.y, s.width, s.height)) {
          EXPECT_NEAR(poi.x, f->x, 1e-9);
          EXPECT_NEAR(poi.y, f->y, 1e-9);
        } else {
          // In a bar: outside the sensor.
          EXPECT_TRUE(poi.x < 0 || poi.x > 1 || poi.y < 0 || poi.y > 1) << poi.x << "," << poi.y;
        }
      }
      // At 300 × 400 with bars of 37.5 this rectangle starts inside the left bar, so it comes back
      // whole only if its edges are not clamped either.
      const kit::Rect r{30, 60, 200, 150};
      const kit::Rect roi = l->metadataOutputRectOfInterestForRect(r);
      const kit::Rect again = l->rectForMetadataOutputRectOfInterest(roi);
      EXPECT_NEAR(again.minX(), r.minX(), 1e-9);
      EXPECT_NEAR(again.minY(), r.minY(), 1e-9);
      EXPECT_NEAR(again.width(), r.width(), 1e-9);
      EXPECT_NEAR(again.height(), r.height(), 1e-9);
    }
  }
}

TEST_F(CapturePreviewTest, ShowsTheNewestFrameAndKeepsItWhileItsConnectionIsDisabled) {
  auto l = layer(kit::kLayerVideoGravityResizeAspect, {300, 400});
  session->startRunning();
  ASSERT_TRUE(source->push(*flatPicture(1280, 720, {10, 0, 0})));
  ASSERT_TRUE(lqtest::runUntil([&] { return l->contents() != nullptr; }));
  const auto first = l->contents();
  EXPECT_EQ(first->size(), (kit::Size{720, 1280}));  // shown portrait
  l->connection()->setEnabled(false);
  // The source still accepts the frame; it is only the layer that must not show it.
  ASSERT_TRUE(source->push(*flatPicture(1280, 720, {20, 0, 0})));
  // Works off what is waiting on the main loop, so that a wrongly shown frame would have replaced
  // the contents by now.
  kit::RunLoop::main().runPending();
  EXPECT_EQ(l->contents(), first);
  l->connection()->setEnabled(true);
  ASSERT_TRUE(source->push(*flatPicture(1280, 720, {30, 0, 0})));
  // Enabling the connection does not have to bring back the second frame; the next one pushed
  // replaces the kept picture.
  ASSERT_TRUE(lqtest::runUntil([&] { return l->contents() != first; }));
}

// A frame made from a picture without alpha is shown as known opaque, so the screen never reads its
// alpha; a frame of a picture with alpha is shown as it is, counted (never taken) as opaque.
TEST_F(CapturePreviewTest, FramesOfAPictureWithoutAlphaAreShownKnownOpaque) {
  auto l = layer(kit::kLayerVideoGravityResizeAspect, {300, 400});
  session->startRunning();
  auto pushed = [&](const kit::ImagePtr& picture) {
    // A new frame is recognised by its image pointer, so the old one is held here for comparison.
    const auto before = l->contents();
    EXPECT_TRUE(source->push(*picture));
    EXPECT_TRUE(lqtest::runUntil([&] { return l->contents() != before; }));
    return l->contents();
  };
  const auto colour = pushed(kit::imageFromAnyMat(cv::Mat(720, 1280, CV_8UC3, cv::Scalar(10, 20, 30))));
  ASSERT_TRUE(colour);
  EXPECT_TRUE(kit::knownOpaque(*colour));
  cv::Mat withHole(720, 1280, CV_8UC4, cv::Scalar(10, 20, 30, 255));
  // A single transparent pixel away from the corners: isOpaque has to look at the whole picture to
  // find it.
  withHole.at<cv::Vec4b>(700, 1000) = cv::Vec4b(0, 0, 0, 0);
  const auto holed = pushed(kit::imageFromMat(withHole));
  ASSERT_TRUE(holed);
  EXPECT_FALSE(kit::knownOpaque(*holed));
  EXPECT_FALSE(kit::isOpaque(*holed));
  // Has an alpha channel that is 255 throughout. That is not known beforehand, so knownOpaque says
  // no, while isOpaque finds it by counting.
  const auto unknown = pushed(flatPicture(1280, 720, {40, 0, 0}));
  ASSERT_TRUE(unknown);
  EXPECT_FALSE(kit::knownOpaque(*unknown));
  EXPECT_TRUE(kit::isOpaque(*unknown));
}

TEST_F(CapturePreviewTest, RenderedPreviewShowsTheFramesMarkedCornerWhereTheGravityPutsIt) {
  // Taller than 9:16, so the bars lie above and below the picture.
  auto l = layer(kit::kLayerVideoGravityResizeAspect, {300, 600});
  session->startRunning();
  // The frame's top-left corner, marked green, is shown at the picture's top right in portrait.
  cv::Mat frame(720, 1280, CV_8UC4, cv::Scalar(0, 0, 0, 255));
  // Scaled by 300 / 720, the 64 pixel mark is about 26.7 wide and reaches from x = 273.3 to the
  // right edge. The sample at 295 is well inside it, and the one at 5 is far outside.
  frame(cv::Rect(0, 0, 64, 64)).setTo(cv::Scalar(0, 255, 0, 255));
  ASSERT_TRUE(source->push(*kit::imageFromMat(frame)));
  ASSERT_TRUE(lqtest::runUntil([&] { return l->contents() != nullptr; }));
  auto picture = kit::Renderer::render(*l, 1);
  const cv::Mat px = kit::matOf(*picture);
  // 300 wide: the picture is 300 × 533.3, with bars of 33.3 above and below.
  const double top = (600 - 300 * 1280.0 / 720) / 2;
  // top is 33.3, so rows 38 and 28 are read: one just inside the picture, one in the bar above it.
  EXPECT_EQ(px.at<cv::Vec4b>(int(top) + 5, 295)[1], 255);
  EXPECT_EQ(px.at<cv::Vec4b>(int(top) + 5, 5)[1], 0);
  EXPECT_EQ(px.at<cv::Vec4b>(int(top) - 5, 295)[3], 0);  // the bar stays empty
}

}  // namespace
