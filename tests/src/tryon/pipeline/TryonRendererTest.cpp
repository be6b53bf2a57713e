// The try-on renderer drawn for real (surfaceless EGL) and read back from the GL view.
#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "kit/graphics/ImageCV.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "tryon/pipeline/EAGLView.h"
#include "tryon/pipeline/OpenGLDrawARNail.h"

namespace {

// Draws nails into a 400 by 300 view and checks the result by its pixels, along with the view's
// framebuffer, the snapshots and the alert shown after a save. The fixture builds a fresh view for
// each test; facade() ties a renderer to it with five nail pictures, a draw call renders, and
// frame() copies what was presented so that colours, centroids and pixel counts can be measured.
// Some tests use the visualization controller directly and read the view through its snapshot
// instead. Pixels are in BGRA order throughout, and an undrawn pixel of a presented frame is (0,
// 0, 0, 0).
constexpr double kPi = 3.14159265358979323846;

// The x and y are sums while centroidOf scans and become means at its end. With a count of 0 they
// stay 0, which looks like the top-left corner, so check the count before trusting the position.
struct Centroid {
  double x = 0, y = 0;
  int count = 0;
};

// Centroid of the pixels that satisfy pred (pixel centres at +0.5).
template <class Pred>
Centroid centroidOf(const cv::Mat& bgra, Pred pred) {
  Centroid c;
  for (int y = 0; y < bgra.rows; ++y)
    for (int x = 0; x < bgra.cols; ++x) {
      const auto& p = bgra.at<cv::Vec4b>(y, x);
      if (pred(p)) {
        c.x += x + 0.5, c.y += y + 0.5, ++c.count;
      }
    }
  if (c.count) c.x /= c.count, c.y /= c.count;
  return c;
}

// The tolerance of 40 per channel absorbs filtering at nail edges and at the borders between a
// picture's colours. The alpha limit rejects the cleared background, and also faded nails: one at
// half opacity has an alpha near 64, so PaintedNailsAreDrawnAtTheirOpacities needs its own
// matcher.
bool isColour(const cv::Vec4b& p, int b, int g, int r) {
  return p[3] > 200 && std::abs(p[0] - b) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - r) < 40;
}

// The view is the state that a test's renderers share: they draw into it and frame() reads it
// back, so a second facade on the same view replaces what the first one showed.
class TryonRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view = kit::make<EAGLView>();
    view->initWithMyFrame({0, 0, 400, 300}, true);
    view->glLayer()->setFrameSink([](const kit::ImagePtr&) {});
  }

  // A nail picture of w x h pixels, written as PNG; fill paints it.
  std::string texture(const std::string& name, int w, int h, const std::function<cv::Vec4b(int, int)>& fill) {
    cv::Mat bgra(h, w, CV_8UC4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) bgra.at<cv::Vec4b>(y, x) = fill(x, y);
    std::string path = kit::fs::join(kit::Sandbox::tmp(), name + ".png");
    kit::fs::createDirectory(kit::Sandbox::tmp());
    EXPECT_TRUE(cv::imwrite(path, bgra));
    return path;
  }
  // At 16 by 32 the picture has the same 1:2 shape as the 20 by 40 nail set in facade(). The file
  // is named after the argument, so a second picture of the same name overwrites the first.
  std::string solid(const std::string& name, cv::Vec4b colour) {
    return texture(name, 16, 32, [&](int, int) { return colour; });
  }
  // Nail i shows picture i, so the colour tells which nail a pixel belongs to: red, green, blue,
  // yellow, magenta, here written in BGRA. The tests look for these colours by nail index, so keep
  // the order.
  std::vector<std::string> fiveSolid() {
    return {solid("n0", {0, 0, 255, 255}), solid("n1", {0, 255, 0, 255}), solid("n2", {255, 0, 0, 255}),
            solid("n3", {0, 255, 255, 255}), solid("n4", {255, 0, 255, 255})};
  }

  // The nail size is in framebuffer pixels, not image pixels: a whole nail covers about 20 * 40 =
  // 800 of them, the figure that the area checks rely on. Fewer than five paths are accepted but
  // leave the renderer without textures.
  std::shared_ptr<OpenGLDrawARNail> facade(const std::vector<std::string>& paths) {
    auto f = kit::make<OpenGLDrawARNail>();
    f->initWithGLView(view, paths);
    f->setNailSizeWidth(20, 40);
    f->setImageSize({640, 480});  // the view's own aspect: one image pixel is 0.625 framebuffer pixels
    return f;
  }

  // A missing frame is recorded as a failure but does not stop the test; the caller then gets an
  // empty picture, in which drawnPixels finds 0 pixels.
  cv::Mat frame() const {
    auto image = view->glLayer()->lastFrame();
    EXPECT_TRUE(image != nullptr);
    // A copy: the render thread frees the frame once the next one replaces it.
    return image ? kit::matOf(*image).clone() : cv::Mat();
  }

  // Compares all four channels with the cleared value, so even an opaque black pixel or a faint
  // edge counts as drawn. That makes it stricter than counting one colour.
  static int drawnPixels(const cv::Mat& m) {
    int n = 0;
    for (int y = 0; y < m.rows; ++y)
      for (int x = 0; x < m.cols; ++x)
        if (m.at<cv::Vec4b>(y, x) != cv::Vec4b(0, 0, 0, 0)) ++n;
    return n;
  }

  std::shared_ptr<EAGLView> view;
};

// Passing true to initWithMyFrame turns the view's frame a quarter about its centre: 400 by 300
// becomes 300 by 400 while the midpoint stays at (200, 150). The bounds and the framebuffer keep
// the size that was asked for.
TEST_F(TryonRendererTest, FramebufferHasTheViewsSizeAndTheTurnedFrame) {
  EXPECT_EQ(view->framebufferWidth(), 400);
  EXPECT_EQ(view->framebufferHeight(), 300);
  kit::Rect f = view->frame();
  EXPECT_NEAR(f.width(), 300, 1e-9);
  EXPECT_NEAR(f.height(), 400, 1e-9);
  EXPECT_NEAR(f.midX(), 200, 1e-9);
  EXPECT_NEAR(f.midY(), 150, 1e-9);
  EXPECT_EQ(view->bounds().size, (kit::Size{400, 300}));
}

TEST_F(TryonRendererTest, EachNailIsCentredWhereTheImageMappingPutsIt) {
  auto f = facade(fiveSolid());
  // The points are far enough apart and from the edges that no nail is covered or cut, which would
  // shift its centroid. For example (600, 420) lands at (375, 262.5), and its nail ends at y =
  // 282.5, inside the height of 300.
  const SimpleVisualizationController::PointList points = {{100, 80}, {200, 300}, {320, 240}, {500, 120}, {600, 420}};
  f->drawWithPointArray(points, {0, 0, 0, 0, 0});
  cv::Mat m = frame();
  ASSERT_EQ(m.cols, 400);
  ASSERT_EQ(m.rows, 300);
  const cv::Vec3i colours[5] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {0, 255, 255}, {255, 0, 255}};
  for (int i = 0; i < 5; ++i) {
    auto c =
        centroidOf(m, [&](const cv::Vec4b& p) { return isColour(p, colours[i][0], colours[i][1], colours[i][2]); });
    ASSERT_GT(c.count, 0) << "nail " << i;
    // Image x runs along the framebuffer's width, image y down its height.
    EXPECT_NEAR(c.x, points[i].x * 400 / 640, 1.0) << "nail " << i;
    EXPECT_NEAR(c.y, points[i].y * 300 / 480, 1.0) << "nail " << i;
    // Upright at angle 0: nailWidth across, nailHeight along.
    EXPECT_NEAR(c.count, 20 * 40, 20 * 40 * 0.1) << "nail " << i;
  }
}

// Four differently coloured quarters make both a turn and a mirroring visible. At 90 degrees, for
// example, the picture's bottom must point right, along (1, 0), and its right side up, along (0,
// -1).
TEST_F(TryonRendererTest, NailIsTurnedByItsAngleWithItsBottomTowardsTheBase) {
  // Quarters: top-left red, top-right green, bottom-left blue, bottom-right white.
  auto quad = texture("quad", 32, 64, [](int x, int y) {
    bool right = x >= 16, bottom = y >= 32;
    if (!bottom) return right ? cv::Vec4b(0, 255, 0, 255) : cv::Vec4b(0, 0, 255, 255);
    return right ? cv::Vec4b(255, 255, 255, 255) : cv::Vec4b(255, 0, 0, 255);
  });
  auto f = facade({quad, quad, quad, quad, quad});
  for (double a : {0.0, 90.0, 45.0, -60.0, 180.0}) {
    f->drawWithPointArray({{320, 240}}, {static_cast<float>(a)});
    cv::Mat m = frame();
    auto red = centroidOf(m, [](const cv::Vec4b& p) { return isColour(p, 0, 0, 255); });
    auto green = centroidOf(m, [](const cv::Vec4b& p) { return isColour(p, 0, 255, 0); });
    auto blue = centroidOf(m, [](const cv::Vec4b& p) { return isColour(p, 255, 0, 0); });
    auto white = centroidOf(m, [](const cv::Vec4b& p) { return isColour(p, 255, 255, 255); });
    ASSERT_GT(red.count * green.count * blue.count * white.count, 0) << "angle " << a;
    const double r = a * kPi / 180;
    // Bottom: from the top half to the bottom half, along (sin a, cos a).
    double bx = (blue.x + white.x - red.x - green.x) / 2, by = (blue.y + white.y - red.y - green.y) / 2;
    // Dividing by the length leaves only the direction, so the check does not depend on the nail's
    // size. Here the length is about 20 pixels, the distance between the centres of the two halves
    // of a 40 pixel nail.
    double len = std::hypot(bx, by);
    EXPECT_NEAR(bx / len, std::sin(r), 0.05) << "angle " << a;
    EXPECT_NEAR(by / len, std::cos(r), 0.05) << "angle " << a;
    // Not mirrored: the picture's right side lies along (cos a, -sin a).
    double rx = (green.x + white.x - red.x - blue.x) / 2, ry = (green.y + white.y - red.y - blue.y) / 2;
    len = std::hypot(rx, ry);
    EXPECT_NEAR(rx / len, std::cos(r), 0.05) << "angle " << a;
    EXPECT_NEAR(ry / len, -std::sin(r), 0.05) << "angle " << a;
  }
}

// A second blend would show at once: red would rise from 128 to about 192 and alpha from 64 to
// about 96, well beyond the tolerance of 1.
TEST_F(TryonRendererTest, HalfTransparentTexelIsBlendedExactlyOnceOverTheClearedFrame) {
  auto half = solid("half", {0, 0, 255, 128});
  auto f = facade({half, half, half, half, half});
  f->drawWithPointArray({{320, 240}}, {30});
  cv::Mat m = frame();
  int drawn = 0;
  for (int y = 0; y < m.rows; ++y)
    for (int x = 0; x < m.cols; ++x) {
      const auto& p = m.at<cv::Vec4b>(y, x);
      if (p == cv::Vec4b(0, 0, 0, 0)) continue;
      ++drawn;
      // Once over (0,0,0,0): red 255 * 128/255, alpha 128 * 128/255.
      ASSERT_NEAR(p[2], 128, 1) << x << "," << y;
      ASSERT_NEAR(p[3], 64, 1) << x << "," << y;
      ASSERT_EQ(p[0], 0);
      ASSERT_EQ(p[1], 0);
    }
  EXPECT_NEAR(drawn, 800, 80);
}

// A nail whose finger is lost fades: its design, or its painted picture, drawn at its opacity (its
// alpha times the opacity, blended once), none at 0, and the next list of nails drawn opaque.
TEST_F(TryonRendererTest, PaintedNailsAreDrawnAtTheirOpacities) {
  auto f = facade(fiveSolid());
  // The rectangle's middle, (300 + 16 / 2, 200 + 32 / 2) = (308, 216), is the fourth point below,
  // so the picture and its nail agree on the place.
  VZNailPicture painted{kit::imageFromMat(cv::Mat(32, 16, CV_8UC4, cv::Scalar(255, 0, 0, 255))), {300, 200, 16, 32}};
  const SimpleVisualizationController::PointList points = {{100, 80}, {200, 300}, {500, 120}, {308, 216}};
  // Mean alpha of the pixels that have exactly the wanted channels above zero. Matching on which
  // channels are present, not on their values, still finds a nail whose colour has been dimmed by
  // its opacity. An area of 100 pixels or fewer counts as not drawn and gives 0.
  auto alphaOf = [&](int b, int g, int r) {
    cv::Mat m = frame();
    double sum = 0;
    int count = 0;
    for (int y = 0; y < m.rows; ++y)
      for (int x = 0; x < m.cols; ++x) {
        const auto& p = m.at<cv::Vec4b>(y, x);
        if (p[3] > 0 && (p[0] > 0) == (b > 0) && (p[1] > 0) == (g > 0) && (p[2] > 0) == (r > 0)) sum += p[3], ++count;
      }
    return count > 100 ? sum / count : 0.0;
  };
  // An empty entry in the third list means that the nail shows its design. Nail 2 and the painted
  // picture are both blue, so if nail 2 were drawn despite its opacity of 0, it would pull the
  // blue mean far above 64.
  f->drawWithPaintedNails(points, {0, 0, 0, 0}, {{}, {}, {}, painted}, {1, 0.5f, 0, 0.5f});
  EXPECT_NEAR(alphaOf(0, 0, 255), 255, 2);  // nail 0, opaque
  EXPECT_NEAR(alphaOf(0, 255, 0), 64, 2);   // nail 1 at half: 255 * 0.5 * 0.5
  EXPECT_NEAR(alphaOf(255, 0, 0), 64, 2);   // the painted picture at half; nail 2 (blue too) not drawn
  f->drawWithPaintedNails(points, {0, 0, 0, 0}, {{}, {}, {}, painted});
  EXPECT_NEAR(alphaOf(0, 255, 0), 255, 2);
  EXPECT_NEAR(alphaOf(255, 0, 0), 255, 2);
}

// Each empty frame is preceded by a draw that must show nails, so a count of 0 proves that the
// call replaced the old picture and did not merely leave a blank one.
TEST_F(TryonRendererTest, EmptyListsPauseAndThe3DPageDrawEmptyFrames) {
  auto f = facade(fiveSolid());
  const SimpleVisualizationController::PointList five = {{100, 100}, {200, 100}, {300, 100}, {400, 100}, {500, 100}};
  const SimpleVisualizationController::AngleList angles = {0, 10, 20, 30, 40};

  f->drawWithPointArray(five, angles);
  ASSERT_GT(drawnPixels(frame()), 0);
  f->drawWithPointArray({}, {});
  EXPECT_EQ(drawnPixels(frame()), 0) << "empty lists";

  // Two base points for five nails: the base list may be shorter than the point list, and the
  // nails are still drawn.
  f->drawWithPointArray(five, angles, {{1, 1}, {2, 2}});
  ASSERT_GT(drawnPixels(frame()), 0);
  f->pauseGL();
  EXPECT_EQ(drawnPixels(frame()), 0) << "paused";
  EXPECT_EQ(f->visualizationController()->m_bottomArray().size(), 2u) << "pause keeps the base points";

  f->drawWithPointArray(five, angles);
  f->switchDraw(1);
  f->drawFrame();
  EXPECT_EQ(drawnPixels(frame()), 0) << "3D page";
  f->switchDraw(2);
  EXPECT_FALSE(f->draw2D());
  f->switchDraw(0);
  // No points are passed again: drawFrame uses the lists of the last drawWithPointArray, which
  // survive the visit to the other pages.
  f->drawFrame();
  EXPECT_GT(drawnPixels(frame()), 0) << "2D page again";
}

// Three points and two angles give two nails, so the blue one, third in the list, must be missing.
TEST_F(TryonRendererTest, UnequalListsDrawTheShorterCount) {
  auto f = facade(fiveSolid());
  f->drawWithPointArray({{100, 100}, {300, 100}, {500, 100}}, {0, 0});
  cv::Mat m = frame();
  EXPECT_GT(centroidOf(m, [](const cv::Vec4b& p) { return isColour(p, 0, 0, 255); }).count, 0);
  EXPECT_GT(centroidOf(m, [](const cv::Vec4b& p) { return isColour(p, 0, 255, 0); }).count, 0);
  EXPECT_EQ(centroidOf(m, [](const cv::Vec4b& p) { return isColour(p, 255, 0, 0); }).count, 0);
}

// A picture that can't be loaded keeps its place in the table as texture 0, so the later nails
// keep their own pictures.
TEST_F(TryonRendererTest, UnreadableTextureLeavesItsNailUndrawn) {
  auto paths = fiveSolid();
  paths[1] = kit::fs::join(kit::Sandbox::tmp(), "missing.png");
  auto f = facade(paths);
  auto table = f->visualizationController()->m_textureIDArray2D();
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(table[1], 0);
  f->drawWithPointArray({{100, 100}, {300, 100}}, {0, 0});
  cv::Mat m = frame();
  EXPECT_GT(centroidOf(m, [](const cv::Vec4b& p) { return isColour(p, 0, 0, 255); }).count, 0);
  // Equal counts mean that every drawn pixel is red: the nail without a texture leaves nothing
  // behind, not even a black rectangle.
  EXPECT_EQ(drawnPixels(m), centroidOf(m, [](const cv::Vec4b& p) { return isColour(p, 0, 0, 255); }).count);
}

// A list of any other length tried here, four paths at the start or one later, is ignored as a
// whole: an empty table stays empty and a filled one keeps its texture ids.
TEST_F(TryonRendererTest, TexturesAreReplacedOnlyByFivePaths) {
  auto paths = fiveSolid();
  auto f = facade({paths[0], paths[1], paths[2], paths[3]});
  EXPECT_TRUE(f->visualizationController()->m_textureIDArray2D().empty());
  f->drawWithPointArray({{100, 100}}, {0});
  EXPECT_EQ(drawnPixels(frame()), 0);

  f->update2DTexture(paths);
  auto table = f->visualizationController()->m_textureIDArray2D();
  ASSERT_EQ(table.size(), 5u);
  f->update2DTexture({paths[0]});
  EXPECT_EQ(f->visualizationController()->m_textureIDArray2D(), table);
  f->update3DTexture(paths);  // fills the empty 3D table without failing
  EXPECT_EQ(f->visualizationController()->m_textureIDArray3D().size(), 5u);

  // A design change: nail 0 now shows green.
  f->update2DTexture({paths[1], paths[1], paths[1], paths[1], paths[1]});
  f->drawWithPointArray({{100, 100}}, {0});
  EXPECT_GT(centroidOf(frame(), [](const cv::Vec4b& p) { return isColour(p, 0, 255, 0); }).count, 700);

  f->visualizationController()->freeBuffer();
  EXPECT_TRUE(f->visualizationController()->m_textureIDArray2D().empty());
  EXPECT_TRUE(f->visualizationController()->m_textureIDArray3D().empty());
}

// The longer side becomes imageHeight whichever way round the size is given, so 1280 x 720 and 720
// x 1280 both yield 1280 and 720. Later sizes are ignored, so a controller that must work with
// another image size has to be a new one.
TEST_F(TryonRendererTest, FirstImageSizeWins) {
  auto c = kit::make<SimpleVisualizationController>();
  c->initWithGLView(view, {});
  c->setImageSize({1280, 720});
  EXPECT_EQ(c->imageHeight(), 1280);
  EXPECT_EQ(c->imageWidth(), 720);
  c->setImageSize({640, 480});
  EXPECT_EQ(c->imageHeight(), 1280);
  EXPECT_EQ(c->imageWidth(), 720);

  auto d = kit::make<SimpleVisualizationController>();
  d->initWithGLView(view, {});
  d->setImageSize({720, 1280});
  EXPECT_EQ(d->imageHeight(), 1280);
  EXPECT_EQ(d->imageWidth(), 720);
}

TEST_F(TryonRendererTest, CornerNailsLandAtTheFramebufferCorners) {
  auto f = facade(fiveSolid());
  // (0, 0) is the top-left corner, (ih, iw) the bottom-right: a quarter of each nail shows.
  f->drawWithPointArray({{0, 0}, {640, 480}}, {0, 0});
  cv::Mat m = frame();
  auto red = centroidOf(m, [](const cv::Vec4b& p) { return isColour(p, 0, 0, 255); });
  auto green = centroidOf(m, [](const cv::Vec4b& p) { return isColour(p, 0, 255, 0); });
  // The visible quarter is 10 pixels wide and 20 high, so its centre is at (5, 10), and at (400 -
  // 5, 300 - 10) = (395, 290) in the opposite corner.
  EXPECT_NEAR(red.x, 5, 1);
  EXPECT_NEAR(red.y, 10, 1);
  EXPECT_NEAR(green.x, 395, 1);
  EXPECT_NEAR(green.y, 290, 1);
}

// One thread pauses without rest while the other draws, so a frame read here may come from either
// call. A mixed frame would show up in the area: four nails cover about 3200 pixels, outside the
// 4000 plus or minus 400 allowed for five.
TEST_F(TryonRendererTest, FramesFromSeveralThreadsStayWhole) {
  auto f = facade(fiveSolid());
  std::atomic<bool> stop = false;
  std::thread frameQueue([&] {
    while (!stop) f->pauseGL();
  });
  // The checks in this loop must not be ASSERTs: those return from the test at once, and
  // destroying a std::thread that has not been joined ends the whole program.
  for (int i = 0; i < 40; ++i) {
    f->drawWithPointArray({{100, 100}, {200, 100}, {300, 100}, {400, 100}, {500, 100}}, {0, 0, 0, 0, 0});
    int drawn = drawnPixels(frame());
    // Either all five nails or none: never a frame of mixed lists.
    EXPECT_TRUE(drawn == 0 || std::abs(drawn - 5 * 800) < 5 * 80) << drawn;
  }
  // Set before the join, since the other thread loops until it sees the flag. The join must come
  // before the end of the test because that thread uses f and stop by reference.
  stop = true;
  frameQueue.join();
}

// The fractional width of 333.5 is cut down to 333 pixels, and the quarter turn then swaps the
// sides, giving 500 by 333.
TEST_F(TryonRendererTest, SnapshotIsUprightThenTurned) {
  auto c = kit::make<SimpleVisualizationController>();
  auto v = kit::make<EAGLView>();
  v->initWithMyFrame({0, 0, 333.5, 500}, false);
  c->initWithGLView(v, {});
  v->setFramebuffer();
  auto snap = c->mglToUIImage();
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->pixelWidth(), 500);
  EXPECT_EQ(snap->pixelHeight(), 333);
}

// The framebuffer belongs to its context: setting the same context again keeps it, while a
// different one resets all three ids to 0 until the next setFramebuffer builds new ones. Repeated
// setFramebuffer calls reuse what exists.
TEST_F(TryonRendererTest, GLViewFramebufferLifecycle) {
  // Without a context nothing happens and presenting fails.
  auto bare = kit::make<EAGLView>();
  EXPECT_FALSE(bare->presentFramebuffer());
  bare->setFramebuffer();
  EXPECT_EQ(bare->defaultFramebuffer(), 0u);

  unsigned first = view->defaultFramebuffer();
  ASSERT_NE(first, 0u);
  view->setFramebuffer();
  view->setFramebuffer();
  EXPECT_EQ(view->defaultFramebuffer(), first);

  view->setContext(view->context());
  EXPECT_EQ(view->defaultFramebuffer(), first);
  view->setContext(kit::GLContext::create());
  EXPECT_EQ(view->defaultFramebuffer(), 0u);
  EXPECT_EQ(view->colorRenderbuffer(), 0u);
  EXPECT_EQ(view->depthRenderbuffer(), 0u);
  view->setFramebuffer();
  EXPECT_NE(view->defaultFramebuffer(), 0u);
  EXPECT_TRUE(view->presentFramebuffer());

  // A plain view keeps its first size; the twin takes the new one at its next framebuffer.
  view->setBounds({0, 0, 200, 100});
  view->layoutIfNeeded();
  view->setFramebuffer();
  EXPECT_EQ(view->framebufferWidth(), 400);
  auto sar = kit::make<EAGLViewSAR>();
  sar->initWithMyFrame({0, 0, 400, 300}, true);
  sar->setBounds({0, 0, 200, 100});
  sar->layoutIfNeeded();
  // Here the layout drops the framebuffer, which is why the next setFramebuffer picks up the new
  // bounds.
  EXPECT_EQ(sar->defaultFramebuffer(), 0u);
  sar->setFramebuffer();
  EXPECT_EQ(sar->framebufferWidth(), 200);
  EXPECT_EQ(sar->framebufferHeight(), 100);
}

}  // namespace

namespace {

TEST_F(TryonRendererTest, SnapshotShowsThePresentedFrameTurnedAQuarter) {
  auto f = facade(fiveSolid());
  // The nail is off centre so that a wrong turn or a mirrored snapshot can't match by symmetry.
  // Its centre at (62.5, 37.5) moves to (37.5, 337.5) in the picture turned counterclockwise.
  f->drawWithPointArray({{100, 60}}, {0});  // a red nail near the top-left of the camera image
  cv::Mat shown = frame();
  auto c = f->visualizationController();
  auto snap = c->mglToUIImage();
  ASSERT_TRUE(snap);
  cv::Mat expected;
  cv::rotate(shown, expected, cv::ROTATE_90_COUNTERCLOCKWISE);
  cv::Mat got = kit::matOf(*snap);
  ASSERT_EQ(got.size(), expected.size());
  int mismatches = 0;
  for (int y = 0; y < got.rows; ++y)
    for (int x = 0; x < got.cols; ++x) {
      const auto& a = got.at<cv::Vec4b>(y, x);
      const auto& b = expected.at<cv::Vec4b>(y, x);
      // Alpha is checked apart from the colours because the snapshot is opaque everywhere, while
      // the presented frame has alpha 0 where nothing was drawn.
      if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2] || a[3] != 255) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0) << "upright before the turn, opaque";
  EXPECT_EQ(c->backImage(), snap);
}

// Five points but only three base points, so three lines are expected; points without a base get
// none.
TEST_F(TryonRendererTest, TipToBaseLinesAndBackgroundUpload) {
  auto c = kit::make<SimpleVisualizationController>();
  c->initWithGLView(view, {});
  c->setImageSize({640, 480});
  c->setPointArray({{100, 100}, {300, 100}, {500, 100}, {100, 400}, {300, 400}}, {0, 0, 0, 0, 0},
                   {{100, 200}, {300, 200}, {500, 200}});
  view->setFramebuffer();
  c->drawLine();
  cv::Mat snap = kit::matOf(*c->mglToUIImage());
  cv::Mat mask(snap.rows, snap.cols, CV_8U);
  for (int y = 0; y < snap.rows; ++y)
    for (int x = 0; x < snap.cols; ++x) {
      const auto& p = snap.at<cv::Vec4b>(y, x);
      // Only the colours decide, as a snapshot's alpha is 255 on the background too.
      mask.at<uint8_t>(y, x) = (p[0] | p[1] | p[2]) ? 255 : 0;
    }
  cv::Mat labels;
  // OpenCV counts the background as a component, hence the minus one. Connecting through corners
  // as well as sides keeps a thin line in one piece where it steps diagonally.
  EXPECT_EQ(cv::connectedComponents(mask, labels, 8) - 1, 3) << "one line per pair of point and base";

  // The background picture is fitted to the view and turned: its size is (Hb, Wb).
  cv::Mat picture(50, 80, CV_8UC4, cv::Scalar(10, 20, 30, 255));
  c->updateBackground(*kit::imageFromMat(picture));
  EXPECT_EQ(c->backgroundImageSize(), (kit::Size{300, 400}));
  view->setFramebuffer();
  c->drawBackground();
  cv::Mat filled = kit::matOf(*c->mglToUIImage());
  EXPECT_EQ(filled.at<cv::Vec4b>(filled.rows / 2, filled.cols / 2), cv::Vec4b(10, 20, 30, 255));
}

}  // namespace

#include "kit/controls/Alert.h"
#include "support/TestEnvironment.h"

namespace {

// A missing error means success and shows fixed localised texts; with an error, the title is
// localised but the message is the error's own description, passed on unchanged.
TEST_F(TryonRendererTest, SaveCompletionShowsTheOutcome) {
  auto c = kit::make<SimpleVisualizationController>();
  c->initWithGLView(view, {});
  c->imageSavedToPhotosAlbum(nullptr, std::nullopt, nullptr);
  auto shown = kit::Alert::top();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->title(), kit::Bundle::main().localizedString("SaveSuccessTitle"));
  EXPECT_EQ(shown->message(), kit::Bundle::main().localizedString("SaveSuccessMessage"));
  EXPECT_EQ(shown->numberOfButtons(), 1);
  EXPECT_EQ(shown->buttonTitleAtIndex(0), kit::Bundle::main().localizedString("ButtonOK"));
  EXPECT_NE(shown->title(), "SaveSuccessTitle") << "the text comes from the localisation table";
  // The first alert is dismissed and the test clock moved on before the next outcome, so that
  // Alert::top() below finds the failure alert.
  shown->dismissWithClickedButtonIndex(0, false);
  lqtest::clock().advance(1);

  c->imageSavedToPhotosAlbum(nullptr, kit::Error{"PhotoLibrary", 3, "磁盘已满"}, nullptr);
  EXPECT_EQ(kit::Alert::top()->title(), kit::Bundle::main().localizedString("SaveFailedTitle"));
  EXPECT_EQ(kit::Alert::top()->message(), "磁盘已满");
  kit::Alert::top()->dismissWithClickedButtonIndex(0, false);
  lqtest::clock().advance(1);
}

}  // namespace
