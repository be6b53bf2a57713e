// A GL layer's presented frame drawn where the layer is: in pictures of the screen and in the kept
// frames a window shows, with the layer's opacity, transform and the clipping above it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <cairo.h>

#include <opencv2/core.hpp>

#include "GraphicsTestSupport.h"
#include "kit/gl/GLLayer.h"
#include "kit/graphics/Renderer.h"
#include "kit/graphics/ScreenFrames.h"
#include "kit/views/Window.h"

namespace {

using gfx::at;
using gfx::near;
using kit::Color;

const Color kWhite = Color::whiteColor();

// A frame as GL presents it (premultiplied BGRA, top row first) of w x h pixels: the left half
// `left`, the right half cleared.
kit::ImagePtr halfFrame(int w, int h, cv::Vec4b left) {
  cv::Mat m(h, w, CV_8UC4, cv::Scalar::all(0));
  m(cv::Rect(0, 0, w / 2, h)).setTo(cv::Scalar(left[0], left[1], left[2], left[3]));
  return kit::imageFromMat(m);
}

class GLLayerDrawingTest : public ::testing::Test {
 public:
  void SetUp() override {
    window = kit::make<kit::Window>();
    window->init();
    window->setBackgroundColor(kWhite);
    window->makeKeyAndVisible();
    holder = gfx::view({50, 100, 200, 100}, std::nullopt, window.get());
    layer = kit::make<kit::GLLayer>();
    layer->setFrame({0, 0, 200, 100});
    layer->setContentsScale(2);
    holder->layer()->addSublayer(layer);
  }
  void TearDown() override { window->setHidden(true); }

  std::shared_ptr<kit::Window> window;
  std::shared_ptr<kit::View> holder;
  std::shared_ptr<kit::GLLayer> layer;
};

TEST_F(GLLayerDrawingTest, LastFrameIsDrawnWithTheLayersOpacityTransformAndClip) {
  struct Case {
    const char* name;
    std::function<void(GLLayerDrawingTest&)> arrange;
    // Points of the screen and the colour a person sees there.
    std::vector<std::pair<kit::Point, Color>> seen;
  };
  const Color red = Color::rgb(1, 0, 0);
  const Case cases[] = {
      {"as it is", [](auto&) {}, {{{100, 150}, red}, {{200, 150}, kWhite}, {{52, 102}, red}, {{40, 150}, kWhite}}},
      {"half transparent",
       [](auto& t) { t.layer->setOpacity(0.5); },
       {{{100, 150}, Color::rgb(1, 0.5, 0.5)}, {{200, 150}, kWhite}}},
      // A quarter turn about its centre (150, 150): the left half of its bounds shows above it.
      {"turned",
       [](auto& t) { t.layer->setAffineTransform(kit::AffineTransform::rotation(M_PI / 2)); },
       {{{150, 110}, red}, {{150, 190}, kWhite}, {{100, 150}, kWhite}}},
      {"clipped by its superlayer",
       [](auto& t) {
         t.holder->setClipsToBounds(true);
         t.layer->setFrame({-60, 0, 200, 100});
       },
       {{{60, 150}, red}, {{30, 150}, kWhite}, {{120, 150}, kWhite}}},
      {"hidden", [](auto& t) { t.layer->setHidden(true); }, {{{100, 150}, kWhite}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.arrange(*this);
    layer->deliverFrame(halfFrame(400, 200, {0, 0, 255, 255}));
    kit::ScreenFrames frames;
    for (const auto& picture : {kit::Renderer::renderScreen(2), frames.draw(2)}) {
      for (const auto& [p, colour] : c.seen)
        EXPECT_TRUE(near(at(*picture, p.x, p.y), colour, 3))
            << "at " << p.x << "," << p.y << ": " << cv::Mat(at(*picture, p.x, p.y)).t();
    }
  }
}

TEST_F(GLLayerDrawingTest, EachNewFrameReachesTheKeptScreenWithoutAnythingElseChanging) {
  kit::ScreenFrames frames;
  layer->deliverFrame(halfFrame(400, 200, {0, 0, 255, 255}));
  EXPECT_TRUE(near(at(*frames.draw(2), 100, 150), Color::rgb(1, 0, 0), 3));
  // A translucent blue frame: premultiplied, it lies over the white window as light blue.
  layer->deliverFrame(halfFrame(400, 200, {128, 0, 0, 128}));
  auto kept = frames.draw(2);
  EXPECT_FALSE(frames.lastChanges().empty());
  EXPECT_TRUE(near(at(*kept, 100, 150), Color::rgb(0.5, 0.5, 1), 3));
  const cv::Mat whole = kit::matOf(*kit::Renderer::renderScreen(2)), drawn = kit::matOf(*kept);
  EXPECT_EQ(cv::norm(whole, drawn, cv::NORM_INF), 0) << "the kept frame equals a whole picture";
}

// A frame that shows little (painted nails over a cleared frame) scaled over a detailed screen:
// the pixels of painting the whole frame with the bilinear filter, where it shows and where it
// does not, with nothing shown at all as with a cleared frame.
TEST_F(GLLayerDrawingTest, AFrameShowingLittleDrawsThePixelsOfTheWholeFrame) {
  auto below = gfx::view({0, 0, 200, 100}, std::nullopt, holder.get());
  cv::Mat detail(200, 400, CV_8UC4);
  cv::randu(detail, cv::Scalar::all(0), cv::Scalar::all(256));
  detail.reshape(1, int(detail.total())).col(3).setTo(255);
  below->layer()->setContents(kit::imageFromMat(detail, 2));
  holder->layer()->addSublayer(layer);  // above the detail
  for (const cv::Rect& patch : {cv::Rect(40, 30, 9, 14), cv::Rect(0, 0, 3, 2), cv::Rect(297, 148, 3, 2), cv::Rect()}) {
    cv::Mat m(150, 300, CV_8UC4, cv::Scalar::all(0));
    m(patch).setTo(cv::Scalar(20, 60, 200, 220));
    layer->setHidden(true);
    cv::Mat expected = kit::matOf(*kit::Renderer::renderScreen(2)).clone();
    layer->setHidden(false);
    layer->deliverFrame(kit::imageFromMat(m));
    // The whole frame painted over the layer's bounds (device pixels 100, 200 to 500, 400).
    cairo_surface_t* screen = cairo_image_surface_create_for_data(expected.data, CAIRO_FORMAT_ARGB32, expected.cols,
                                                                  expected.rows, int(expected.step));
    cairo_surface_t* frame =
        cairo_image_surface_create_for_data(m.data, CAIRO_FORMAT_ARGB32, m.cols, m.rows, int(m.step));
    cairo_t* cr = cairo_create(screen);
    cairo_rectangle(cr, 100, 200, 400, 200);
    cairo_clip(cr);
    cairo_translate(cr, 100, 200);
    cairo_scale(cr, 400.0 / 300, 200.0 / 150);
    cairo_set_source_surface(cr, frame, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(frame);
    cairo_surface_destroy(screen);
    const cv::Rect bounds(100, 200, 400, 200);
    kit::ScreenFrames frames;
    EXPECT_EQ(cv::norm(kit::matOf(*kit::Renderer::renderScreen(2))(bounds), expected(bounds), cv::NORM_INF), 0)
        << patch;
    EXPECT_EQ(cv::norm(kit::matOf(*frames.draw(2))(bounds), expected(bounds), cv::NORM_INF), 0) << patch;
  }
}

}  // namespace
