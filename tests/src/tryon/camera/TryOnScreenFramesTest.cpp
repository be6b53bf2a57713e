// The try-on screen driven by camera frames, as a person sees it: the nails parked out of the
// picture while the hand is being locked, drawn at the tips from then on, raw tips once the
// smoothing ends, the reset after a run of empty frames; the hand outline guide and the swipes.
#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "kit/capture/CaptureSource.h"
#include "kit/capture/CaptureVideoPreviewLayer.h"
#include "kit/capture/SensorTurn.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Value.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/FileSystem.h"
#include "kit/views/Input.h"
#include "kit/views/Layer.h"
#include "kit/views/SwipeGestureRecognizer.h"
#include "support/ScreenCheck.h"
#include "support/SyntheticHand.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "tryon/camera/VZCameraDesignLists.h"
#include "tryon/camera/VZCameraMainViewController.h"
#include "tryon/camera/VZCameraViewController.h"
#include "tryon/pipeline/EAGLView.h"
#include "tryon/pipeline/OpenGLDrawARNail.h"
#include "tryon/pipeline/SimpleVisualizationController.h"
#include "tryon/pipeline/VZDesktopTryOn.h"
#include "tryon/pipeline/VZTryOnFrameLoop.h"
#include "ui/camera/VZToolView.h"

namespace {

bool inPicture(kit::Point p, kit::Size frame) {
  return p.x >= 0 && p.x < frame.width && p.y >= 0 && p.y < frame.height;
}

class TryOnScreenFramesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (screen && screen->cameraController()) screen->cameraController()->stop();
    if (window) window->setHidden(true);
  }

  // The screen on a camera whose frames the test pushes, or on the source `make` makes.
  void open(kit::Size frameSize, bool settle = true, decltype(kit::CaptureDevice::Config::makeSource) make = {}) {
    source = std::make_shared<kit::TestCaptureSource>(frameSize);
    kit::CaptureDevice::Config c;
    c.position = kit::CaptureDevicePosition::Back;
    c.makeSource = make ? make : [this](kit::Size, kit::Error*) { return source; };
    kit::CaptureDevice::setDevicesForTests({c});
    kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Authorized);
    screen = kit::make<VZCameraMainViewController>();
    screen->init();
    auto nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(screen);
    window = lqtest::keyWindow(nav);
    window->layoutIfNeeded();
    if (settle) lqtest::clock().advance(1.81);
  }

  // One frame through the camera: delivered on "myQueue", processed there, and the drawing it
  // posted run on the main queue. Each frame waits for the one before, so none is dropped.
  void deliver(const cv::Mat& frame) {
    ASSERT_TRUE(source->push(*kit::imageFromMat(frame.clone())));
    ASSERT_TRUE(screen->cameraController()->frameQueue()->waitIdle());
    kit::RunLoop::main().runPending();
  }

  std::vector<kit::Point> drawn() const {
    auto draw = screen->cameraController()->m_glDraw();
    auto c = draw ? draw->visualizationController() : nullptr;
    return c ? c->m_pointArray() : std::vector<kit::Point>{};
  }

  std::shared_ptr<kit::TestCaptureSource> source;
  std::shared_ptr<VZCameraMainViewController> screen;
  std::shared_ptr<kit::Window> window;
};

TEST_F(TryOnScreenFramesTest, NailsParkOutOfThePictureThenFollowTheTipsAndResetAfterEmptyFrames) {
  const kit::Size sizes[] = {{1280, 720}, {1440, 1080}};
  for (const kit::Size size : sizes) {
    SCOPED_TRACE(std::to_string(int(size.width)) + " x " + std::to_string(int(size.height)));
    open(size);
    lqtest::SyntheticHand::Params params;
    params.width = int(size.width), params.height = int(size.height);
    const auto hand = lqtest::SyntheticHand::generate(params);
    params.hand = false;
    const auto empty = lqtest::SyntheticHand::generate(params);
    const kit::Point park = VZTryOnFrameLoop::parkingPoint(size.width, size.height);
    ASSERT_GT(park.x, size.width);
    auto loop = screen->frameLoop();

    auto expectParked = [&](const char* when) {
      const auto points = drawn();
      ASSERT_EQ(points.size(), 5u) << when;
      for (const auto& p : points) EXPECT_FALSE(inPicture(p, size)) << when << ": a parked nail inside the picture";
    };
    for (int i = 1; i <= 20; ++i) {
      deliver(hand.frame);
      ASSERT_EQ(loop->snapshot().tips.size(), 5u) << "frame " << i;
      expectParked("warm-up");
    }
    EXPECT_TRUE(loop->frameLock());

    // The 21st: the smoother starts afresh at the tips, and the nails are drawn on them.
    deliver(hand.frame);
    const auto tips = loop->snapshot().tips;
    const auto points = drawn();
    ASSERT_EQ(points.size(), 5u);
    const auto distance = [](kit::Point a, kit::Point b) { return std::hypot(a.x - b.x, a.y - b.y); };
    for (size_t k = 0; k < 5; ++k) EXPECT_LT(distance(points[k], tips[k]), 1.0) << "nail " << k << " at its tip";

    for (int i = 22; i <= 101; ++i) deliver(hand.frame);
    EXPECT_FALSE(loop->kmEnable());
    EXPECT_EQ(drawn(), loop->snapshot().tips) << "the raw tips from the 101st frame";

    for (int i = 1; i <= 20; ++i) deliver(empty.frame);
    EXPECT_TRUE(loop->frameLock()) << "twenty empty frames keep the lock";
    deliver(empty.frame);
    EXPECT_FALSE(loop->frameLock());
    EXPECT_EQ(loop->frameCnt(), 0);
    deliver(hand.frame);
    expectParked("after the reset");
    TearDown();
  }
}

TEST_F(TryOnScreenFramesTest, RealPhotographsKeepParkedNailsOutOfThePicture) {
  // A short sequence of real pictures (tests/fixtures/hands, with their licences), scaled to the
  // camera's frame: two hands and a picture without one.
  open({1280, 720});
  std::vector<cv::Mat> frames;
  for (const char* name : {"hand-002.jpg", "neg-009.jpg", "hand-004.jpg"}) {
    cv::Mat picture = cv::imread(lqtest::fixturePath(std::string("hands/") + name), cv::IMREAD_COLOR);
    ASSERT_FALSE(picture.empty()) << name;
    cv::Mat bgra;
    cv::resize(picture, picture, {1280, 720});
    cv::cvtColor(picture, bgra, cv::COLOR_BGR2BGRA);
    frames.push_back(bgra);
  }
  for (int round = 0; round < 4; ++round) {
    for (const auto& frame : frames) {
      deliver(frame);
      if (!screen->frameLoop()->frameLock()) {
        for (const auto& p : drawn()) {
          EXPECT_FALSE(inPicture(p, {1280, 720})) << "a parked nail inside the picture";
        }
      }
    }
  }
  ASSERT_TRUE(lqtest::runUntil([&] { return !screen->textLbl()->text().empty(); }));
  const std::string hint = screen->textLbl()->text();
  EXPECT_TRUE(hint == "可能是手掌" || hint == "光线影响，请在自然光或白灯光下拍摄" ||
              hint == "背景干扰，请在纯净背景下拍摄")
      << hint;
}

// Each design drawn over its nail where the preview shows that nail: for a frame that fills the
// preview (3:4) and for the camera's 9:16 and 16:9 frames, which the preview fits whole between bars.
TEST_F(TryOnScreenFramesTest, DrawnScreenShowsEachDesignOnItsNailWhereThePreviewShowsIt) {
  struct Case {
    const char* name;
    kit::Size frame;  // as the sensor gives it
    bool portrait;    // the picture shown to the camera stands upright (the sensor turns it)
  };
  const Case cases[] = {
      {"3:4", {1440, 1080}, false},
      {"9:16", {1280, 720}, true},
      {"16:9", {1280, 720}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.frame);
    lqtest::SyntheticHand::Params params;
    params.width = int(c.frame.width), params.height = int(c.frame.height);
    params.seed = c.portrait ? 1 : 6;
    const auto hand = lqtest::SyntheticHand::generate(params);
    const cv::Mat picture = kit::uprightFromSensor(hand.frame, c.portrait);
    for (int i = 0; i <= VZTryOnFrameLoop::kLockFrames + 1; ++i) deliver(picture);
    lqtest::clock().advance(5);  // the hand outline has gone
    const auto points = drawn();
    ASSERT_EQ(points.size(), 5u);
    for (const auto& p : points) ASSERT_TRUE(inPicture(p, c.frame)) << "drawn at the tips";

    // The screen as a person sees it, and the same without the GL view: the camera picture alone.
    auto glView = screen->cameraController()->m_glView();
    const cv::Mat painted = kit::uprightBGRA(*kit::Renderer::renderScreen(2)).clone();
    glView->setHidden(true);
    const cv::Mat bare = kit::uprightBGRA(*kit::Renderer::renderScreen(2)).clone();
    glView->setHidden(false);

    const auto& design = screen->designLists()->nailsTextureName_2d.at(size_t(screen->nailIndex_2d()));
    // The nails in the order of the detected tips (a sixth tip may be found: five are drawn).
    const auto nails = screen->lastNails();
    ASSERT_GE(nails.size(), 5u);
    auto preview = screen->cameraController()->captureVideoPreviewLayer();
    size_t checked = 0;
    for (size_t k = 0; k < nails.size(); ++k) {
      SCOPED_TRACE("nail " + std::to_string(k));
      if (!nails[k].painted) continue;
      ++checked;
      // The colours of the design's picture for this finger, lit by the nail (darker or brighter).
      cv::Mat texture = cv::imread(design.at(k % 5), cv::IMREAD_UNCHANGED);
      ASSERT_EQ(texture.type(), CV_8UC4);
      const auto ofDesign = [&](const cv::Vec4b& seen) {
        const cv::Vec3d s(seen[0], seen[1], seen[2]);
        for (int y = 0; y < texture.rows; ++y)
          for (int x = 0; x < texture.cols; ++x) {
            const auto& t = texture.at<cv::Vec4b>(y, x);
            const cv::Vec3d col(t[0], t[1], t[2]);
            if (t[3] < 240 || col.dot(col) == 0) continue;
            const double light = std::clamp(s.dot(col) / col.dot(col), 0.55, 1.2);
            if (cv::norm(s - light * col, cv::NORM_INF) <= 24) return true;
          }
        return false;
      };
      // Where the painted nail's middle lies: frame pixels, where the preview shows them, the
      // screen's pixels.
      const kit::Point f = nails[k].centre;
      const kit::Point inPreview =
          preview->pointForCaptureDevicePointOfInterest({f.x / c.frame.width, f.y / c.frame.height});
      const kit::Point onScreen = screen->cameraController()->preview()->convertPoint(inPreview, nullptr);
      const cv::Point px(int(onScreen.x * 2), int(onScreen.y * 2));
      ASSERT_TRUE(cv::Rect(0, 0, painted.cols, painted.rows).contains(px));
      const cv::Vec4b seen = painted.at<cv::Vec4b>(px), camera = bare.at<cv::Vec4b>(px);
      EXPECT_GT(cv::norm(cv::Vec3i(seen[0], seen[1], seen[2]) - cv::Vec3i(camera[0], camera[1], camera[2])), 40)
          << "the nail is painted over the camera picture";
      EXPECT_TRUE(ofDesign(seen)) << "seen " << cv::Mat(seen).t() << " is not a colour of the design";
    }
    EXPECT_EQ(checked, 5u) << "every drawn nail sized from its finger and painted";
    TearDown();
  }
}

// A person holding no hand up (or a picture too small, or of one colour) is told so for as long as
// no hand is seen, not for three seconds after the first frame; once nails are seen the hint goes
// three seconds later, as every hint does.
TEST_F(TryOnScreenFramesTest, TheHintStaysWhileNoHandIsSeenAndGoesOnceNailsAre) {
  open({1280, 720});
  lqtest::SyntheticHand::Params params;
  const auto hand = lqtest::SyntheticHand::generate(params);
  params.hand = false;
  const cv::Mat nothing = lqtest::SyntheticHand::generate(params).frame;
  const cv::Mat grey(720, 1280, CV_8UC4, cv::Scalar(128, 128, 128, 255));
  auto label = screen->textLbl();
  const std::string noHand = "背景干扰，请在纯净背景下拍摄";
  for (const cv::Mat* empty : {&nothing, &grey}) {
    for (int i = 0; i < 60; ++i) {
      deliver(*empty);
      lqtest::clock().advance(0.1);
      kit::RunLoop::main().runPending();
      if (i < VZTryOnFrameLoop::kEmptyFramesBeforeReset + 1) continue;
      ASSERT_FALSE(label->isHidden()) << "frame " << i << ", " << i * 0.1 << " s without a hand";
      ASSERT_EQ(label->text(), noHand);
    }
    for (int i = 0; i < 3; ++i) deliver(hand.frame);
    lqtest::clock().advance(3.1);
    kit::RunLoop::main().runPending();
    EXPECT_TRUE(label->isHidden()) << "the hand's nails are seen";
  }
}

// A camera none of whose pictures can be read (one is no picture, one is past the picture limit)
// gives no frame: the preview stays black, and the person is told that nothing can be made out, for
// as long as that lasts.
TEST_F(TryOnScreenFramesTest, ACameraWithoutAPictureThatCanBeReadSaysSo) {
  const std::string dir = lqtest::sandboxRoot() + "/unreadable";
  ASSERT_TRUE(kit::fs::createDirectory(dir));
  ASSERT_TRUE(kit::fs::writeFileAtomic(dir + "/broken.jpg", "\xFF\xD8\xFF not a picture"));
  // A PNG whose header says 12000 x 11000 pixels.
  std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x2e\xe0\0\0\x2a\xf8\x08\x06\0\0\0", 29);
  ASSERT_TRUE(kit::fs::writeFileAtomic(dir + "/huge.png", huge + std::string(64, '\0')));
  open({1280, 720}, true,
       [dir](kit::Size, kit::Error* error) { return kit::CaptureSource::pictureFolder(dir, 1, error); });
  kit::RunLoop::main().runPending();
  auto label = screen->textLbl();
  const std::string hint = VZCameraMainViewController::kUnreadableHint;
  ASSERT_FALSE(label->isHidden());
  EXPECT_EQ(label->text(), hint);
  EXPECT_TRUE(lqtest::showsReadably(*window, {hint}));
  lqtest::clock().advance(VZCameraMainViewController::kHintSeconds + 1);
  kit::RunLoop::main().runPending();
  EXPECT_FALSE(label->isHidden()) << "it stays while no picture comes";
}

// A 48-megapixel picture shown to the camera is taken in at the camera's largest frame, as the photo
// tool takes it in: the camera screen paints each of its nails where the photo tool paints it.
TEST_F(TryOnScreenFramesTest, A48MegapixelPictureIsPaintedOnTheCameraAsThePhotoToolPaintsIt) {
  lqtest::SyntheticHand::Params params;
  params.seed = 2;
  const auto hand = lqtest::SyntheticHand::generate(params);
  cv::Mat large;
  cv::resize(hand.frame, large, {9216, 5184}, 0, 0, cv::INTER_LINEAR);  // 47.8 megapixels
  const std::string dir = lqtest::sandboxRoot() + "/shown";
  ASSERT_TRUE(kit::fs::createDirectory(dir));
  const std::string path = dir + "/hand.jpg";
  ASSERT_TRUE(cv::imwrite(path, large, {cv::IMWRITE_JPEG_QUALITY, 90}));
  large.release();

  kit::Error error;
  auto folder = kit::CaptureSource::pictureFolder(dir, 1, &error);
  ASSERT_TRUE(folder) << error.localizedDescription;
  ASSERT_EQ(folder->frameSize(), (kit::Size{1920, 1080}));
  cv::Mat frame(1080, 1920, CV_8UC4);
  ASSERT_TRUE(folder->readFrame(frame.data, frame.step[0]));
  folder.reset();

  open({1920, 1080});
  for (int i = 0; i <= VZTryOnFrameLoop::kLockFrames + 2; ++i) deliver(frame);
  const auto camera = screen->lastNails();
  ASSERT_EQ(camera.size(), 5u);

  const auto& design = screen->designLists()->nailsTextureName_2d.at(size_t(screen->nailIndex_2d()));
  VZDesktopTryOn tool(design);
  const auto photo = kit::Image::imageWithContentsOfFile(path);
  ASSERT_TRUE(photo);
  const auto tried = tool.tryOnPhoto(*photo);
  ASSERT_TRUE(tried.found);
  EXPECT_EQ(tried.picture->size(), (kit::Size{1920, 1080})) << "tried on at the camera's largest frame";
  ASSERT_EQ(tried.nails.size(), 5u);
  const double scale = 9216.0 / 1920;  // the tool gives its nails in the photo's own pixels
  for (const auto& n : camera) {
    ASSERT_TRUE(n.painted);
    double nearest = 1e9;
    for (const auto& t : tried.nails)
      if (t.painted)
        nearest = std::min(nearest, std::hypot(t.centre.x / scale - n.centre.x, t.centre.y / scale - n.centre.y));
    EXPECT_LT(nearest, 0.25 * n.width) << "the camera's nail at " << n.centre.x << ", " << n.centre.y;
  }
}

TEST_F(TryOnScreenFramesTest, HandOutlinePulsesOnTheFirstShowingOnly) {
  open({1280, 720}, false);
  auto outline = screen->handerImageView();
  ASSERT_TRUE(outline);
  EXPECT_EQ(outline->frame(), (kit::Rect{0, 44, 375, 500}));
  EXPECT_TRUE(outline->image()) << "the outline picture";
  ASSERT_EQ(outline->superview(), screen->view());
  const auto& views = screen->view()->subviews();
  const auto at = [&](const std::shared_ptr<kit::View>& v) { return std::find(views.begin(), views.end(), v); };
  EXPECT_EQ(at(outline) + 1, at(screen->nailsSelectView())) << "directly under the picker";
  // What a person sees: full for 1 s, then three 1-s fades towards 0.3, each from full again.
  const auto seen = [&] { return kit::value::number(outline->layer()->presentationValueForKeyPath("opacity")); };
  EXPECT_FALSE(outline->isHidden());
  EXPECT_DOUBLE_EQ(seen(), 1);
  lqtest::clock().advance(0.9);
  EXPECT_DOUBLE_EQ(seen(), 1);
  lqtest::clock().advance(0.6);
  EXPECT_GT(seen(), 0.3);
  EXPECT_LT(seen(), 0.9);
  lqtest::clock().advance(0.55);
  EXPECT_GT(seen(), 0.9) << "the second fade starts from full";
  lqtest::clock().advance(1.85);
  EXPECT_FALSE(outline->isHidden()) << "still pulsing";
  lqtest::clock().advance(0.2);
  EXPECT_TRUE(outline->isHidden()) << "gone after 4 s";

  // Coming back to the screen shows the same, hidden outline; taking it away makes a new one.
  screen->viewWillDisappear(false);
  screen->viewWillAppear(false);
  EXPECT_EQ(screen->handerImageView(), outline);
  EXPECT_TRUE(outline->isHidden());
  screen->handleHander(true);
  EXPECT_FALSE(outline->superview());
  screen->handleHander(false);
  EXPECT_NE(screen->handerImageView(), outline);
  EXPECT_FALSE(screen->handerImageView()->isHidden());
}

TEST_F(TryOnScreenFramesTest, SwipesOnTheCameraChangeNothing) {
  open({1280, 720});
  auto camera = screen->cameraController()->view();
  unsigned directions = 0;
  for (const auto& r : camera->gestureRecognizers())
    if (auto swipe = std::dynamic_pointer_cast<kit::SwipeGestureRecognizer>(r)) directions |= swipe->direction();
  EXPECT_EQ(directions, unsigned(kit::SwipeDirectionRight | kit::SwipeDirectionLeft));

  const int64_t design = screen->nailIndex_2d();
  kit::input::swipe({60, 300}, {320, 300}, window);
  kit::input::swipe({320, 300}, {60, 300}, window);
  lqtest::clock().advance(0.5);
  EXPECT_EQ(screen->nailIndex_2d(), design);
  EXPECT_TRUE(screen->nailsSelectView()->isHidden());
  EXPECT_TRUE(screen->cameraController()->session()->isRunning());
}

}  // namespace
