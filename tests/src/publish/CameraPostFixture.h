#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Label.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "photo/gif/CreateGifTool.h"
#include "publish/VZPostVC.h"
#include "support/NotificationCounter.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace camerapost {

// A solid picture of `w` × `h` points at scale 1.
inline kit::ImagePtr solid(int w, int h, cv::Scalar bgra) {
  return kit::imageFromMat(cv::Mat(h, w, CV_8UC4, bgra));
}

// The colour of background frame i: its red byte tells the frame (20 × i).
inline cv::Scalar backgroundColour(int i) {
  return {40, 200, 20.0 * i, 255};
}

// Writes a GIF of the frames into the sandbox's tmp folder; returns its path.
inline std::string writeGif(const std::string& name, const std::vector<kit::ImagePtr>& frames) {
  const std::string folder = kit::Sandbox::tmp();
  kit::fs::createDirectory(folder);
  const std::string path = kit::fs::join(folder, name);
  auto written = kit::make<CreateGifTool>()->createGifWithImageArray(frames, path, 0.15f);
  EXPECT_TRUE(written) << name;
  return path;
}

// A background GIF of n frames (30 × 40), each frame its own colour.
inline std::string backgroundGif(int n) {
  std::vector<kit::ImagePtr> frames;
  for (int i = 0; i < n; ++i) frames.push_back(solid(30, 40, backgroundColour(i)));
  if (n >= 2) return writeGif("back" + std::to_string(n) + ".gif", frames);
  // The writer refuses a single frame: a one-pixel GIF of one frame, byte by byte.
  static const unsigned char kOneFrame[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                            0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04,
                                            0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                            0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
  const std::string path = kit::fs::join(kit::Sandbox::tmp(), "back1.gif");
  kit::fs::writeFileAtomic(path, std::string(std::begin(kOneFrame), std::end(kOneFrame)));
  return path;
}

// A nail GIF of two frames, red above and blue below, so a turn shows.
inline std::string nailGif() {
  cv::Mat m(20, 20, CV_8UC4, cv::Scalar(255, 0, 0, 255));
  m(cv::Rect(0, 0, 20, 10)).setTo(cv::Scalar(0, 0, 255, 255));
  auto frame = kit::imageFromMat(m);
  return writeGif("nail.gif", {frame, frame});
}

inline std::string backgroundImage() {
  const std::string path = kit::fs::join(kit::Sandbox::tmp(), "back.png");
  kit::fs::createDirectory(kit::Sandbox::tmp());
  cv::imwrite(path, cv::Mat(40, 30, CV_8UC4, cv::Scalar(0, 0, 0, 0)));
  return path;
}

// The camera stack as the beautify page leaves it: the page pushed over a camera screen.
class CameraPostPage : public ::testing::Test {
 protected:
  void SetUp() override { kit::Screen::main().setForTests({375, 667}, 2); }
  void TearDown() override {
    kit::input::resetTouches();
    if (window) window->setHidden(true);
  }

  // The hand-over record with a background GIF of `frames` frames and one nail.
  void handOver(int frames) {
    backGif = backgroundGif(frames);
    nails = {VZNailRecord{{187.5, 232}, {34.8, 46.4}, 0, nullptr}};
    gifs = {nailGif()};
  }

  // Pushes the page; its view loads, and with it the composition starts, at once.
  void open() {
    camera = kit::make<VZBaseVC>();
    camera->initWithShowBackButton(false);
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(camera);
    nav->setNavigationBarHidden(true, false);
    window = lqtest::keyWindow(nav);
    page = kit::make<VZPostVC>();
    page->initWithShowBackButton(false);
    page->setThumbImage(solid(375, 500, {200, 180, 160, 255}));
    page->setPhotoImage(photo);
    page->setGuassImage(backdrop ? backdrop : solid(375, 500, {120, 100, 90, 255}));
    page->setBackGifGdArray({backgroundImage(), backGif});
    page->setGifNailArray(gifs);
    page->setNailsInfoArray(nails);
    nav->pushViewController(page, false);
    page->view()->layoutIfNeeded();
  }

  // Runs the capture to its end and waits for the photo library's answer.
  void compose() {
    for (int i = 0; i < 40 && saved.count == 0 && page->timer() && page->timer()->isValid(); ++i)
      lqtest::clock().advance(VZPostVC::kGifInterval);
    ASSERT_TRUE(lqtest::runUntil([&] { return saved.count > 0; }, 20));
    kit::RunLoop::main().runPending();
  }

  std::string tip() const {
    auto view = window->viewWithTag(kTipViewTag);
    auto label = view ? std::dynamic_pointer_cast<kit::Label>(view->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }
  std::string loadingText() const {
    auto view = window->viewWithTag(kLoadingViewTag);
    auto label = view ? std::dynamic_pointer_cast<kit::Label>(view->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }

  std::string backGif;
  // The photo at the camera's size and the blurred backdrop, when the test gives them.
  kit::ImagePtr photo, backdrop;
  std::vector<VZNailRecord> nails;
  std::vector<std::string> gifs;
  lqtest::NotificationCounter saved{VZPostVC::kImageSavedNotification};
  std::shared_ptr<VZBaseVC> camera;
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<VZPostVC> page;
};

}  // namespace camerapost
