// A background is left unfilled where opaque sublayers cover it pixel for pixel (but for rounded
// corners that clip them): the picture is the one drawing it would give, and anything short of a
// certain cover draws it.
#include <gtest/gtest.h>

#include <functional>

#include <opencv2/core.hpp>

#include "GraphicsTestSupport.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Renderer.h"
#include "kit/views/Layer.h"
#include "kit/views/View.h"

namespace {

using gfx::view;
using kit::Color;
using kit::Rect;

const Color kBlue = Color::blueColor(), kWhite = Color::whiteColor();
const Color kHalfRed = Color::rgb(1, 0, 0, 0.5);

// The root drawn on a canvas at scale 2 clipped to `clip`.
cv::Mat drawn(kit::View& root, Rect clip) {
  kit::GraphicsContext g({40, 30}, false, 2);
  g.clipToRect(clip);
  kit::Renderer::renderLayer(*root.layer(), g);
  return kit::matOf(*g.makeImage()).clone();
}

TEST(RendererCover, BackgroundsAreLeftOutWhereOpaqueSublayersCoverThemWholeAndDrawnElsewhere) {
  struct Case {
    const char* name;
    // Builds under `back`, a half-transparent view at (4, 4) 30 × 20 over a white root.
    std::function<void(kit::View& back)> build;
    // Backgrounds left unfilled, all or in part: the white root's too, where a cover of `back`'s
    // lies over it.
    int leftOut;
    Rect clip = {0, 0, 40, 30};
  };
  const std::vector<Case> cases = {
      {"an opaque sublayer over all of it",
       [](kit::View& b) {
         view({0, 0, 30, 20}, kBlue, &b);
       },
       2},
      {"the same with a clip on whole pixels",
       [](kit::View& b) {
         view({0, 0, 30, 20}, kBlue, &b);
       },
       2,
       {0, 0, 20, 30}},
      {"a clip that ends within a pixel",
       [](kit::View& b) {
         view({0, 0, 30, 20}, kBlue, &b);
       },
       0,
       {0, 0, 20.25, 30}},
      // Filled only in the column of pixels the sublayer covers in part.
      {"a sublayer a quarter point short",
       [](kit::View& b) {
         view({0, 0, 29.75, 20}, kBlue, &b);
       },
       2},
      {"a sublayer a point short",
       [](kit::View& b) {
         view({0, 1, 30, 19}, kBlue, &b);
       },
       2},
      // Its edges' pixels, which it covers in part, filled through the boxes around the cover
      // would take other shades: only the root's background is left out, where the cover lies.
      {"a cover over part of a background off whole pixels",
       [](kit::View& b) {
         b.setFrame({5, 3, 30, 20.2885});
         b.setBackgroundColor(Color::rgb(0.2, 0.6, 0.3));
         view({6, 3.5, 18, 10}, kBlue, &b);
       },
       1},
      {"two sublayers side by side",
       [](kit::View& b) {
         view({0, 0, 15, 20}, kBlue, &b);
         view({15, 0, 15, 20}, kWhite, &b);
       },
       2},
      {"a cover in the middle, its sublayer over part of it",
       [](kit::View& b) {
         auto middle = view({5, 5, 20, 10}, kWhite, &b);
         view({2.5, 0, 10, 10}, kBlue, middle.get());
       },
       3},
      // More pieces around the squares than are worth clipping to: some of them are filled over.
      {"a grid of small squares",
       [](kit::View& b) {
         for (int i = 0; i < 6; ++i)
           for (int j = 0; j < 4; ++j) view({1.0 + 5 * i, 1.0 + 5 * j, 3.5, 3}, kBlue, &b);
       },
       2},
      {"rounded corners under a square cover",
       [](kit::View& b) {
         b.layer()->setCornerRadius(4);
         view({0, 0, 30, 20}, kBlue, &b);
       },
       2},
      // Filled only in the corners, where the clip lets its sublayer's fill show in part.
      {"rounded corners that clip",
       [](kit::View& b) {
         b.layer()->setCornerRadius(4);
         b.layer()->setMasksToBounds(true);
         view({0, 0, 30, 20}, kBlue, &b);
       },
       2},
      {"rounded corners that clip off whole pixels",
       [](kit::View& b) {
         b.setFrame({4.25, 4, 30, 20});
         b.layer()->setCornerRadius(4);
         b.layer()->setMasksToBounds(true);
         view({0, 0, 30, 20}, kBlue, &b);
       },
       0},
      {"rounded corners, covered in part",
       [](kit::View& b) {
         b.layer()->setCornerRadius(4.3);
         view({3, 2.5, 12, 20}, kBlue, &b);
       },
       2},
      {"rounded corners that clip, covered in part",
       [](kit::View& b) {
         b.layer()->setCornerRadius(4);
         b.layer()->setMasksToBounds(true);
         view({0, 0, 12, 20}, kBlue, &b);
       },
       2},
      {"rounded corners larger than the layer",
       [](kit::View& b) {
         b.layer()->setCornerRadius(40);
         b.layer()->setMasksToBounds(true);
         view({-2, -2, 34, 24}, kBlue, &b);
       },
       1},
      {"a cover two levels down, moved",
       [](kit::View& b) {
         auto middle = view({2, 2, 26, 16}, std::nullopt, &b);
         view({-2, -2, 30, 20}, kBlue, middle.get());
       },
       2},
      {"a cover clipped by a smaller layer between",
       [](kit::View& b) {
         auto middle = view({0, 0, 20, 20}, std::nullopt, &b);
         middle->layer()->setMasksToBounds(true);
         view({0, 0, 30, 20}, kBlue, middle.get());
       },
       2},
      {"a half-transparent cover",
       [](kit::View& b) {
         view({0, 0, 30, 20}, kBlue, &b)->setAlpha(0.9);
       },
       0},
      {"a cover of a see-through colour",
       [](kit::View& b) {
         view({0, 0, 30, 20}, Color::rgb(0, 0, 1, 0.5), &b);
       },
       0},
      // Filled only in the boxes of pixels the cover's rounding reaches into.
      {"a cover with rounded corners",
       [](kit::View& b) {
         view({0, 0, 30, 20}, kBlue, &b)->layer()->setCornerRadius(3);
       },
       2},
      {"a cover clipped to rounded corners",
       [](kit::View& b) {
         auto round = view({2, 2, 26, 16}, std::nullopt, &b);
         round->layer()->setCornerRadius(5);
         round->layer()->setMasksToBounds(true);
         view({-2, -2, 30, 20}, kBlue, round.get());
       },
       2},
      {"a cover with rounded corners off whole pixels",
       [](kit::View& b) {
         view({0.25, 0, 29.75, 20}, kBlue, &b)->layer()->setCornerRadius(3);
       },
       0},
      {"a turned cover",
       [](kit::View& b) {
         view({-5, -5, 40, 30}, kBlue, &b)->setTransform(kit::AffineTransform::rotation(0.01));
       },
       0},
      {"a cover under a hidden one",
       [](kit::View& b) {
         auto hidden = view({0, 0, 30, 20}, std::nullopt, &b);
         hidden->setHidden(true);
         view({0, 0, 30, 20}, kBlue, hidden.get());
       },
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = view({0, 0, 40, 30}, kWhite);
    auto back = view({4, 4, 30, 20}, kHalfRed, root.get());
    c.build(*back);
    cv::Mat all;
    {
      kit::ScopedCoveredBackgroundsDrawn drawnAll;
      const uint64_t before = kit::Renderer::coveredBackgrounds();
      all = drawn(*root, c.clip);
      EXPECT_EQ(kit::Renderer::coveredBackgrounds(), before);
    }
    const uint64_t before = kit::Renderer::coveredBackgrounds();
    cv::Mat skipping = drawn(*root, c.clip);
    EXPECT_EQ(int(kit::Renderer::coveredBackgrounds() - before), c.leftOut);
    EXPECT_EQ(cv::norm(skipping, all, cv::NORM_INF), 0);
  }
}

}  // namespace
