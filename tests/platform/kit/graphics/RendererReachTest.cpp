// What the renderer leaves out and keeps: layers outside the clip are not drawn, groups of
// half-transparent layers still show everything their sublayers draw, and the screen's canvas is
// reused without touching a picture someone still holds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "GraphicsTestSupport.h"
#include "kit/core/Transform3D.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Renderer.h"
#include "kit/views/Layer.h"
#include "kit/views/View.h"
#include "kit/views/Window.h"

namespace {

using gfx::at;
using gfx::near;
using gfx::view;
using kit::Color;
using kit::make;
using kit::Rect;

const Color kRed = Color::redColor(), kWhite = Color::whiteColor();
const Color kHalfRed = Color::rgb(1, 0.5, 0.5);

// A view that fills its bounds itself and counts how often it was asked to.
class CountingView : public kit::View {
 public:
  int draws = 0;
  bool drawsContent() const override { return true; }
  void drawRect(const Rect& rect) override {
    ++draws;
    auto* g = kit::GraphicsContext::current();
    g->setFillColor(kRed);
    g->fillRect(rect);
  }
};

std::shared_ptr<CountingView> countingView(Rect frame, kit::View* parent) {
  auto v = make<CountingView>();
  v->initWithFrame(frame);
  parent->addSubview(v);
  return v;
}

TEST(RendererReach, HalfTransparentGroupsShowWhatReachesBeyondTheirBounds) {
  struct Case {
    const char* name;
    std::function<void(kit::View& group)> build;
    kit::Point seen;  // in the root's points: half red there
  };
  const std::vector<Case> cases = {
      {"sublayer beside it",
       [](kit::View& g) {
         view({30, 0, 10, 10}, kRed, &g);
       },
       {55, 25}},
      {"rotated sublayer",
       [](kit::View& g) {
         auto v = view({0, 20, 40, 4}, kRed, &g);
         v->setTransform(kit::AffineTransform::rotation(M_PI / 2));  // upright: x 18..22, y 2..42
       },
       {40, 50}},
      {"sublayer transform",
       [](kit::View& g) {
         view({0, 0, 10, 10}, kRed, &g);
         g.layer()->setSublayerTransform(kit::Transform3D::fromAffine(kit::AffineTransform::translation(-15, 0)));
       },
       {10, 25}},
      {"contents larger than the bounds",
       [](kit::View& g) {
         kit::GraphicsContext::beginImageContext({40, 40}, true, 1);
         kit::GraphicsContext::current()->setFillColor(kRed);
         kit::GraphicsContext::current()->fillRect({0, 0, 40, 40});
         g.layer()->setContents(kit::GraphicsContext::imageFromCurrentImageContext());
         kit::GraphicsContext::endImageContext();
         g.layer()->setContentsGravity("center");
         view({0, 0, 2, 2}, std::nullopt, &g);  // (a layer without sublayers keeps to its bounds)
       },
       {8, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = view({0, 0, 60, 60}, kWhite);
    auto group = view({20, 20, 10, 10}, std::nullopt, root.get());
    group->setAlpha(0.5);
    c.build(*group);
    auto image = kit::Renderer::render(*root, 2);
    EXPECT_TRUE(near(at(*image, c.seen.x, c.seen.y), kHalfRed));
    EXPECT_TRUE(near(at(*image, 58, 2), kWhite));
  }
}

TEST(RendererReach, HalfTransparentLayersBlendOnceWhetherGroupedOrFilledDirectly) {
  const Color kHalfBlue = Color::rgb(0.5, 0.5, 1);
  struct Case {
    const char* name;
    std::function<void(kit::View& v)> build;
    kit::Point seen;
    Color expected;
  };
  const std::vector<Case> cases = {
      {"background only", [](kit::View&) {}, {25, 25}, kHalfRed},
      {"a hidden sublayer",
       [](kit::View& v) {
         view({0, 0, 10, 10}, kRed, &v)->setHidden(true);
       },
       {25, 25},
       kHalfRed},
      {"rounded corners", [](kit::View& v) { v.layer()->setCornerRadius(5); }, {20.5, 20.5}, kWhite},
      {"a translucent background",
       [](kit::View& v) { v.setBackgroundColor(Color::rgb(1, 0, 0, 0.5)); },
       {25, 25},
       Color::rgb(1, 0.75, 0.75)},
      // A border over the background: the two blended as one, not the border over half red.
      {"a border",
       [](kit::View& v) {
         v.layer()->setBorderWidth(2);
         v.layer()->setBorderColor(Color::blueColor());
       },
       {20.5, 25},
       kHalfBlue},
      {"a sublayer over the background",
       [](kit::View& v) {
         view({0, 0, 5, 10}, Color::blueColor(), &v);
       },
       {21, 25},
       kHalfBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = view({0, 0, 60, 60}, kWhite);
    auto half = view({20, 20, 10, 10}, kRed, root.get());
    half->setAlpha(0.5);
    c.build(*half);
    auto image = kit::Renderer::render(*root, 2);
    EXPECT_TRUE(near(at(*image, c.seen.x, c.seen.y), c.expected));
    EXPECT_TRUE(near(at(*image, 10, 10), kWhite));
  }
}

TEST(RendererReach, ViewsOutsideTheClipAreNotDrawnButTheirReachingChildrenAre) {
  auto root = view({0, 0, 100, 100}, kWhite);
  auto list = view({0, 0, 100, 50}, std::nullopt, root.get());
  list->setClipsToBounds(true);
  auto shown = countingView({0, 10, 100, 20}, list.get());
  auto below = countingView({0, 60, 100, 20}, list.get());  // scrolled out of the list
  auto outside = countingView({0, 0, 100, 100}, list.get());
  outside->setFrame({200, 0, 100, 100});  // off the canvas, its child reaches back in
  auto back = countingView({-150, 35, 10, 10}, outside.get());
  auto half = view({0, 0, 100, 100}, std::nullopt, list.get());
  half->setAlpha(0.5);
  half->setFrame({0, 300, 100, 100});  // a group entirely outside
  auto inHalf = countingView({0, 0, 10, 10}, half.get());

  auto image = kit::Renderer::render(*root, 2);
  EXPECT_EQ(shown->draws, 1);
  EXPECT_EQ(below->draws, 0);
  EXPECT_EQ(outside->draws, 0);
  EXPECT_EQ(back->draws, 1);
  EXPECT_EQ(inHalf->draws, 0);
  EXPECT_TRUE(near(at(*image, 50, 20), kRed));
  EXPECT_TRUE(near(at(*image, 55, 40), kRed));
  EXPECT_TRUE(near(at(*image, 50, 70), kWhite));
}

TEST(RendererReach, KeptCanvasStartsEachFrameAfreshAndLeavesHeldPicturesAlone) {
  auto window = make<kit::Window>();
  window->init();
  window->setBackgroundColor(kWhite);
  window->makeKeyAndVisible();
  auto red = view({0, 100, 50, 50}, kRed, window.get());

  auto first = kit::Renderer::renderScreen(2);
  red->setHidden(true);
  auto second = kit::Renderer::renderScreen(2);
  EXPECT_TRUE(near(at(*first, 25, 125), kRed));  // still what it showed
  EXPECT_TRUE(near(at(*second, 25, 125), kWhite));

  // A frame nobody holds any more lends its pixels to the next; the window drawn away shows the
  // screen's black, not the last frame.
  const uchar* pixels = kit::matOf(*second).data;
  second.reset();
  window->setHidden(true);
  auto third = kit::Renderer::renderScreen(2);
  EXPECT_EQ(kit::matOf(*third).data, pixels);
  EXPECT_TRUE(near(at(*third, 25, 300), Color::blackColor()));
  EXPECT_TRUE(near(at(*first, 25, 300), kWhite));
}

}  // namespace
