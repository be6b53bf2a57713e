/*
 * Checks picture helpers whose result depends on the screen, the resource folder, the photo
 * library or a view's contents. ScopedScreen sets the screen's size and scale for the rest of its
 * scope, so table rows create it inside the loop. Tests that look pictures up by name write PNG
 * files into the sandbox, point the bundle there, and set the path again at their end because it
 * is global state. The variants of one picture differ in pixel size, which tells which file was
 * picked.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "foundation/images/UIImage+Cut.h"
#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImage+addition.h"
#include "foundation/views/UIView+ImageFromView.h"
#include "foundation/views/UIView+rn_Screenshot.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Alert.h"
#include "kit/graphics/ImageCV.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

// The colour is opaque red in BGRA order; tests that use this look at sizes, files and callbacks,
// not at the colour.
kit::ImagePtr blank(int w, int h) {
  return kit::imageFromMat(cv::Mat(h, w, CV_8UC4, cv::Scalar(0, 0, 255, 255)));
}

TEST(DeviceImages, LaunchImageFollowsTheScreenHeight) {
  // Among these heights 568 alone has a picture of its own. The taller 667 and 736 get the
  // 480-point one, the same as a 480 screen.
  struct Row {
    double height;
    double imageHeight;
  } rows[] = {{568, 568}, {480, 480}, {667, 480}, {736, 480}};
  for (const auto& r : rows) {
    kit::ScopedScreen screen({320, r.height}, 2);
    auto image = launchImage();
    ASSERT_TRUE(image) << r.height;
    EXPECT_EQ(image->size().height, r.imageHeight) << r.height;
  }
}

TEST(DeviceImages, VariantsByScreenAndStretchableCaps) {
  std::string folder = kit::fs::join(lqtest::sandboxRoot(), "res");
  ASSERT_TRUE(kit::writePNG(*blank(10, 10), folder + "/bg.png"));
  ASSERT_TRUE(kit::writePNG(*blank(20, 20), folder + "/bg_ip6.png"));
  ASSERT_TRUE(kit::writePNG(*blank(30, 30), folder + "/bg_ip6p.png"));
  ASSERT_TRUE(kit::writePNG(*blank(21, 31), folder + "/cell.png"));
  kit::Bundle::setResourcePathForTests(folder);
  // Widths 10, 20 and 30 stand for the plain, _ip6 and _ip6p files. The 414 × 736 screen picks
  // _ip6p either way up, and sizes without a variant fall back to the plain file.
  struct Row {
    kit::Size screen;
    int width;
  } rows[] = {{{375, 667}, 20}, {{736, 414}, 30}, {{414, 736}, 30}, {{320, 480}, 10}, {{320, 568}, 10}};
  for (const auto& r : rows) {
    kit::ScopedScreen screen(r.screen, 1);
    auto image = deviceImageNamed("bg");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), r.width) << r.screen.width << "x" << r.screen.height;
  }
  EXPECT_FALSE(deviceImageNamed("nothing"));

  // Without fractions the caps are half the size, cut to whole numbers: 21 / 2 gives 10 and 31 / 2
  // gives 15.
  auto cell = resizeWithImageName("cell");
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->leftCapWidth(), 10);
  EXPECT_EQ(cell->topCapHeight(), 15);
  // 10 × 0.33 is 3.3, which is cut to 3.
  auto small = resizeWithImageName("bg", 0.33, 0.33);
  EXPECT_EQ(small->leftCapWidth(), 3);
  EXPECT_EQ(small->topCapHeight(), 3);
  kit::Bundle::setResourcePathForTests("");
}

TEST(DeviceImages, ScaleSuffixIsThreeOnlyWiderThan375Points) {
  std::string folder = kit::fs::join(lqtest::sandboxRoot(), "res");
  ASSERT_TRUE(kit::writePNG(*blank(20, 20), folder + "/tab@2x.png"));
  ASSERT_TRUE(kit::writePNG(*blank(30, 30), folder + "/tab@3x.png"));
  kit::Bundle::setResourcePathForTests(folder);
  // The row at 375.5 pins the limit: 375 itself still takes @2x and anything wider takes @3x. The
  // 736 × 414 row shows that the current width counts, not the shorter side.
  struct Row {
    kit::Size screen;
    std::string suffix;
    int width;
  } rows[] = {{{320, 568}, "@2x", 20},
              {{375, 667}, "@2x", 20},
              {{375.5, 667}, "@3x", 30},
              {{414, 736}, "@3x", 30},
              {{736, 414}, "@3x", 30}};
  for (const auto& r : rows) {
    // The scale stays 2 in each row, so the @3x results come from the width and not from the
    // screen's scale.
    kit::ScopedScreen screen(r.screen, 2);
    EXPECT_EQ(vzscreenscale::suffix(), r.suffix) << r.screen.width;
    auto image = vzscreenscale::scaledResource("tab");
    ASSERT_TRUE(image) << r.screen.width;
    EXPECT_EQ(image->pixelWidth(), r.width) << r.screen.width;
  }
  EXPECT_FALSE(vzscreenscale::scaledResource("nothing"));
  kit::Bundle::setResourcePathForTests("");
}

TEST(DeviceImages, ANameWithItsOwnScaleSuffixIsAPictureAtThatScale) {
  std::string folder = kit::fs::join(lqtest::sandboxRoot(), "res");
  ASSERT_TRUE(kit::writePNG(*blank(20, 20), folder + "/tick@2x.png"));
  ASSERT_TRUE(kit::writePNG(*blank(30, 30), folder + "/tick@3x.png"));
  ASSERT_TRUE(kit::writePNG(*blank(10, 10), folder + "/plain.png"));
  kit::Bundle::setResourcePathForTests(folder);
  kit::ScopedScreen screen({375, 667}, 2);
  // A plain "tick" takes the @2x file on this scale-2 screen, while a suffix in the name picks
  // that file directly. Pixels over scale is constant: 20 / 2, 30 / 3 and 10 / 1 are each ten
  // points.
  struct Row {
    const char* name;
    int pixels;
  } rows[] = {{"tick", 20}, {"tick@2x", 20}, {"tick@2x.png", 20}, {"tick@3x.png", 30}, {"plain", 10}};
  for (const auto& r : rows) {
    auto image = kit::Image::imageNamed(r.name);
    ASSERT_TRUE(image) << r.name;
    EXPECT_EQ(image->pixelWidth(), r.pixels) << r.name;
    EXPECT_EQ(image->size().width, 10) << r.name << ": ten points whatever its scale";
  }
  kit::Bundle::setResourcePathForTests("");
}

TEST(DeviceImages, SaveCallbacksAndAlbum) {
  auto picture = blank(4, 4);
  image(picture, picture, kit::Error{"x", 1}, nullptr);  // nothing attached: nothing happens
  int fails = 0, completes = 0;
  // The blocks are attached to the picture and run when image() reports a save: with an error the
  // fail block, without one the complete block. They hold references to the counters of this test.
  setFailBlock(picture, [&] { ++fails; });
  setCompleteBlock(picture, [&](const std::optional<std::string>& url) {
    ++completes;
    EXPECT_FALSE(url);
  });
  setFailBlock(picture, [&] { fails += 10; });  // replaces the first
  image(picture, picture, kit::Error{"x", 1}, nullptr);
  image(picture, picture, std::nullopt, nullptr);
  // A count of 1 or 11 would mean that the first fail block had still run.
  EXPECT_EQ(fails, 10);
  EXPECT_EQ(completes, 1);

  // The authorization status decides which callback runs, so it is set before saving.
  kit::PhotoLibrary::shared().setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Authorized);
  std::optional<std::string> saved;
  bool failed = false;
  // A missing URL is stored as "none", so the wait below still ends and the check for a file URL
  // then fails, rather than the wait timing out.
  savedPhotosAlbum(
      picture, [&](const std::optional<std::string>& url) { saved = url.value_or("none"); }, [&] { failed = true; });
  ASSERT_TRUE(lqtest::runUntil([&] { return saved.has_value() || failed; }));
  EXPECT_FALSE(failed);
  // rfind with position 0 matches at the very start, so this tests for a prefix.
  EXPECT_EQ(saved->rfind("file://", 0), 0u);
  EXPECT_EQ(kit::PhotoLibrary::shared().assetPaths().size(), 1u);

  kit::PhotoLibrary::shared().setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Denied);
  failed = false;
  // The complete block is left out, so denial has to be reported through the fail block alone.
  savedPhotosAlbum(picture, nullptr, [&] { failed = true; });
  EXPECT_TRUE(lqtest::runUntil([&] { return failed; }));

  // No error means success, which is reported by an alert with a single button.
  imageSavedToPhotosAlbum(picture, std::nullopt, nullptr);
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "保存成功");
  EXPECT_EQ(alert->numberOfButtons(), 1);
  alert->clickButtonAtIndex(0);
  // The alert leaves the presented list some time after the click, so the loop has to run before
  // the list is checked.
  lqtest::runUntil([] { return kit::Alert::presented().empty(); }, 1);
  EXPECT_TRUE(kit::Alert::presented().empty());
}

TEST(Snapshots, SizesAtScaleOneAndTwo) {
  // Scale 2 separates the two kinds of snapshot: those taken at one pixel per point stay 320 wide,
  // those at the screen's scale become 640.
  kit::ScopedScreen screen({375, 667}, 2);
  auto view = kit::make<kit::View>();
  view->initWithFrame({10, 10, 320, 100});
  view->setBackgroundColor(kit::Color::redColor());
  auto jpeg = jpegScreenshot(*view);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->scale(), 1);
  EXPECT_EQ(jpeg->pixelWidth(), 320);
  EXPECT_EQ(jpeg->pixelHeight(), 100);
  // JPEG is lossy, so the red is checked by bounds. In BGRA order index 2 is red and index 0 is
  // blue.
  auto px = kit::matOf(*jpeg).at<cv::Vec4b>(50, 160);
  EXPECT_GT(px[2], 240);
  EXPECT_LT(px[0], 20);
  EXPECT_EQ(rn_screenshot(*view)->pixelWidth(), 320);
  EXPECT_EQ(createImageFromView(*view)->pixelWidth(), 320);
  EXPECT_EQ(screenShotsImage(*view)->pixelHeight(), 100);

  // Keeps the size in points and doubles the pixels: 320 × 100 at scale 2 is 640 × 200.
  auto cut = cutFromView(*view);
  EXPECT_EQ(cut->size(), (kit::Size{320, 100}));
  EXPECT_EQ(cut->pixelWidth(), 640);
  EXPECT_EQ(cut->pixelHeight(), 200);

  // Must run before keyWindow() below provides a window to draw.
  EXPECT_FALSE(cutScreen()) << "no key window";
  auto window = lqtest::keyWindow();
  auto screenShot = cutScreen();
  ASSERT_TRUE(screenShot);
  // The screen's 375 points at scale 2 make 750 pixels.
  EXPECT_EQ(screenShot->pixelWidth(), 750);
  window->setHidden(true);
}

}  // namespace
