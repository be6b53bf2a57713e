// The photo browser: records asked once, pages loaded through the downloader, the two
// presentations, zooming and closing.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/controls/ImageView.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Input.h"
#include "kit/views/Layer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "lq/views/PhotoBrowser.h"
#include "lq/views/PhotoBrowserPage.h"
#include "support/LoopbackService.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

// The result is one solid colour. cv::Mat takes rows before columns, so the height goes first, and
// the scalar is in BGRA order: {0, 0, 255, 255} is opaque red.
std::string pngOf(int w, int h, cv::Scalar bgra) {
  return *kit::pngRepresentation(*kit::imageFromMat(cv::Mat(h, w, CV_8UC4, bgra)));
}

// Takes a position in points and multiplies it by the image's scale to reach the pixel. Mat::at
// wants the row first, so y comes before x, and reading a Vec4b needs a matrix of four 8-bit
// channels.
cv::Vec4b pixelAt(const kit::Image& image, double x, double y) {
  const auto& mat = kit::matOf(image);
  return mat.at<cv::Vec4b>(int(y * image.scale()), int(x * image.scale()));
}

// Each test gets its own picture service, a navigation controller with `owner` at its root, and a
// thumbnail in the owner's view to zoom from. `made` holds a strong reference to every browser, so
// a test about lifetime must clear it first.
class PhotoBrowserTest : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    // The three pictures differ in size as well as colour, so a size check tells them from one
    // another and from the 10 x 10 placeholder.
    service.on("/red.png", {200, pngOf(300, 200, {0, 0, 255, 255}), "image/png"});
    service.on("/blue.png", {200, pngOf(200, 300, {255, 0, 0, 255}), "image/png"});
    service.on("/green.png", {200, pngOf(100, 100, {0, 255, 0, 255}), "image/png"});
    owner = kit::make<kit::ViewController>();
    owner->init();
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(owner);
    window->setRootViewController(nav);
    kit::RunLoop::main().runPending();
    thumb = kit::make<kit::ImageView>();
    thumb->initWithFrame({20, 300, 60, 60});
    owner->view()->addSubview(thumb);
  }

  // A browser shown over the window keeps itself alive until it is closed.
  void TearDown() override {
    // Runs for browsers a test has already closed too, so close() has to accept a second call. The
    // clock then moves past the closing animations before the window is torn down.
    for (const auto& b : made) b->close();
    finishAnimations();
    lqtest::WindowTest::TearDown();
  }

  // Makes a browser without showing it. The supplier counts its calls in `supplied` and gives all
  // three records the same source view, held weakly; with `withSource` false that pointer is empty
  // and there is nothing to zoom out of.
  std::shared_ptr<lq::PhotoBrowser> browser(size_t start, bool withSource = true) {
    auto b = kit::make<lq::PhotoBrowser>();
    made.push_back(b);
    std::weak_ptr<kit::View> source = withSource ? thumb : nullptr;
    b->initWithPhotos(
        [this, source] {
          ++supplied;
          std::vector<lq::BrowserPhoto> photos;
          for (const char* name : {"red", "blue", "green"}) {
            photos.push_back({name, service.baseUrl() + name + ".png", "", "小美美甲", source});
          }
          return photos;
        },
        start);
    // Kept in the fixture so that a test can compare the page's image with this very object.
    placeholder = kit::imageFromMat(cv::Mat(10, 10, CV_8UC4, cv::Scalar(128, 128, 128, 255)));
    b->setPlaceholder(placeholder);
    return b;
  }

  // A page that does not exist counts as not loaded, so this can be polled while the browser is
  // still making or dropping pages.
  static bool loaded(const lq::PhotoBrowser& b, size_t i) {
    auto page = b.pageAt(i);
    return page && page->isLoaded();
  }

  // Moves the test clock just past the end of an animation; no real time is waited for.
  void finishAnimations() { lqtest::clock().advance(lq::PhotoBrowser::kAnimationDuration + 0.05); }

  lqtest::LoopbackService service;
  std::shared_ptr<kit::ViewController> owner;
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::ImageView> thumb;
  kit::ImagePtr placeholder;
  int supplied = 0;
  std::vector<std::shared_ptr<lq::PhotoBrowser>> made;
};

TEST_F(PhotoBrowserTest, OpensAtTheStartIndexAndLoadsPagesAsTheySwipe) {
  // Held before the browser is shown, otherwise the picture could arrive before the placeholder is
  // looked at.
  service.hold("/blue.png");
  auto b = browser(1);
  EXPECT_EQ(supplied, 0) << "the records are asked for when first needed";
  b->showFromViewController(owner, lq::PhotoBrowser::Presentation::Zoom);
  EXPECT_EQ(supplied, 1);
  EXPECT_EQ(b->currentIndex(), 1u);
  EXPECT_EQ(b->view()->superview(), window);
  ASSERT_TRUE(service.waitForHeld("/blue.png", 1));
  auto page = b->pageAt(1);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->url(), service.baseUrl() + "blue.png");
  EXPECT_EQ(page->image(), placeholder) << "the placeholder while the picture loads";
  EXPECT_EQ(page->progress(), 0) << "nothing received, nothing expected yet";
  service.unhold("/blue.png");
  service.releaseAll("/blue.png");
  ASSERT_TRUE(lqtest::runUntil([&] { return loaded(*b, 1); }));
  EXPECT_EQ(page->progress(), 1);
  EXPECT_EQ(page->image()->size(), (kit::Size{200, 300}));
  finishAnimations();

  // Pages lie side by side; a swipe to the left brings the next picture.
  const auto width = b->pagingView()->bounds().size.width;
  // Page i starts at i times the width, so an offset of two widths is page 2. Page 0 is then two
  // away from the current page.
  b->pagingView()->setContentOffset({width * 2, 0});
  EXPECT_EQ(b->currentIndex(), 2u);
  ASSERT_TRUE(lqtest::runUntil([&] { return loaded(*b, 2); }));
  EXPECT_EQ(b->pageAt(2)->url(), service.baseUrl() + "green.png");
  EXPECT_FALSE(b->pageAt(0)) << "a page two away is dropped";
  // Page 0 was dropped above, so it has to be made and loaded again, this time from the records
  // the browser already has.
  b->setCurrentIndex(0);
  ASSERT_TRUE(lqtest::runUntil([&] { return loaded(*b, 0); }));
  EXPECT_EQ(supplied, 1) << "asked once";
}

TEST_F(PhotoBrowserTest, GrowsOutOfTheSourceViewAndShrinksBackIntoIt) {
  auto b = browser(0);
  b->showFromViewController(owner, lq::PhotoBrowser::Presentation::Zoom);
  auto transition = b->transitionView();
  ASSERT_TRUE(transition);
  // The presentation values tell where the animation is now, while the model may already hold its
  // end.
  const auto start = kit::value::as<kit::Rect>(transition->layer()->presentationValueForKeyPath("bounds"));
  const auto position = kit::value::as<kit::Point>(transition->layer()->presentationValueForKeyPath("position"));
  ASSERT_TRUE(start && position);
  // A layer's position is its centre here: the thumbnail {20, 300, 60, 60} gives 20 + 30 = 50 and
  // 300 + 30 = 330.
  EXPECT_EQ(start->size, (kit::Size{60, 60}));
  EXPECT_EQ(*position, (kit::Point{50, 330})) << "starts over the thumbnail";
  EXPECT_TRUE(b->pagingView()->isHidden());
  finishAnimations();
  EXPECT_FALSE(b->transitionView());
  EXPECT_FALSE(b->pagingView()->isHidden());

  b->close();
  ASSERT_TRUE(b->transitionView());
  // frame() is the model value, so it shows the destination as soon as the closing animation
  // begins.
  EXPECT_EQ(b->transitionView()->frame(), (kit::Rect{20, 300, 60, 60})) << "ends in the thumbnail";
  EXPECT_EQ(b->view()->superview(), window) << "still on screen while it shrinks";
  std::weak_ptr<lq::PhotoBrowser> weak = b;
  // Both the local pointer and the one in `made` must go, or the test itself would keep the
  // browser alive and the check below would fail.
  b.reset();
  made.clear();
  finishAnimations();
  kit::RunLoop::main().runPending();
  EXPECT_TRUE(weak.expired()) << "kept alive only while shown";
  EXPECT_EQ(window->subviews().size(), 1u);
}

TEST_F(PhotoBrowserTest, FadesWithoutASourceViewAndATapCloses) {
  auto b = browser(2, false);
  b->showFromViewController(owner, lq::PhotoBrowser::Presentation::Zoom);
  EXPECT_FALSE(b->transitionView());
  EXPECT_EQ(kit::value::number(b->view()->layer()->presentationValueForKeyPath("opacity")), 0);
  finishAnimations();
  EXPECT_EQ(b->view()->alpha(), 1);

  kit::input::tap({187, 333}, window);
  // A lone tap may still become a double tap, so it takes effect only once the interval for a
  // second tap has passed.
  lqtest::clock().advance(kit::TapGestureRecognizer::kMaximumTapInterval + 0.05);
  kit::RunLoop::main().runPending();
  EXPECT_EQ(b->view()->alpha(), 0) << "a single tap fades it out";
  finishAnimations();
  // The alpha is 0 as soon as the fade starts, but the view leaves the window only when the fade
  // has ended.
  EXPECT_FALSE(b->view()->superview());
  EXPECT_FALSE(b->isShown());
}

TEST_F(PhotoBrowserTest, PushedOnTheOwnersNavigationAndPoppedOnClose) {
  auto b = browser(0);
  b->showFromViewController(owner, lq::PhotoBrowser::Presentation::Push);
  // The push is polled for, since the browser need not be on top when the call returns.
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() == b; }));
  ASSERT_TRUE(lqtest::runUntil([&] { return loaded(*b, 0); }));
  finishAnimations();
  b->close();
  finishAnimations();
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() == owner; }));
}

TEST_F(PhotoBrowserTest, PinchAndDoubleTapZoomThePage) {
  auto b = browser(0, false);
  b->showFromViewController(owner, lq::PhotoBrowser::Presentation::Zoom);
  ASSERT_TRUE(lqtest::runUntil([&] { return loaded(*b, 0); }));
  finishAnimations();
  auto page = b->pageAt(0);
  // The 300 x 200 picture grows by 375 / 300 = 1.25 to 375 x 250, and (667 - 250) / 2 = 208.5
  // centres it in a page 667 points high.
  EXPECT_EQ(page->imageView()->frame(), (kit::Rect{0, 208.5, 375, 250})) << "fitted into the page";

  // The fingers move from 50 to 100 apart, which doubles the scale; the tolerance leaves room for
  // the steps of the gesture.
  kit::input::pinch({187, 333}, 50, 100);
  finishAnimations();
  EXPECT_NEAR(page->zoomScale(), 2, 0.05);

  // Back to the unzoomed state, since a double tap on a zoomed page zooms out instead. The clock
  // stands still between the two taps, so they count as one double tap.
  page->setZoomScale(1);
  kit::input::tap({187, 333}, window);
  kit::input::tap({187, 333}, window);
  finishAnimations();
  kit::RunLoop::main().runPending();
  EXPECT_EQ(page->zoomScale(), lq::PhotoBrowser::kMaximumZoomScale) << "a double tap zooms in";
  EXPECT_TRUE(b->isShown()) << "and does not close";
  kit::input::tap({187, 333}, window);
  kit::input::tap({187, 333}, window);
  finishAnimations();
  EXPECT_EQ(page->zoomScale(), 1) << "a second double tap zooms back out";
}

TEST_F(PhotoBrowserTest, DrawsThePictureOnBlack) {
  auto b = browser(0);
  b->showFromViewController(owner, lq::PhotoBrowser::Presentation::Zoom);
  ASSERT_TRUE(lqtest::runUntil([&] { return loaded(*b, 0); }));
  finishAnimations();
  window->layoutIfNeeded();
  // At scale 1 a point is a pixel. The picture covers y from 208.5 to 458.5, so 333 falls inside
  // it and 100 above it.
  auto picture = kit::Renderer::render(*window, 1);
  ASSERT_TRUE(picture);
  EXPECT_EQ(pixelAt(*picture, 187, 333), (cv::Vec4b{0, 0, 255, 255})) << "the picture in the middle";
  EXPECT_EQ(pixelAt(*picture, 187, 100), (cv::Vec4b{0, 0, 0, 255})) << "black around it";
  EXPECT_TRUE(lqtest::showsReadably(*window, {"小美美甲"})) << "with its caption";
}

}  // namespace
