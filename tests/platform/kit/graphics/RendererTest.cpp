/*
 * Draws small view trees off screen and compares single pixels with the colour that clipping,
 * blending, masking, transforms or layout should leave there. The tests that draw build a tree
 * under a root view, set its layers' properties, render it, then sample points chosen so that a
 * wrong result gives a different colour. Sample points are in the root's points whatever the
 * render scale, so the same coordinates hold at scale 1 and 2. The trees share only the colour
 * constants and the helper that makes a view; two small view subclasses add custom drawing and
 * layout. The content mode test compares computed rectangles instead and draws nothing.
 */
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Renderer.h"
#include "kit/stores/FileSystem.h"
#include "kit/views/Layer.h"
#include "kit/views/ShapeLayer.h"
#include "kit/views/View.h"
#include "kit/views/VisualEffectView.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"

namespace {

using gfx::at;
using gfx::near;
using kit::Color;
using kit::make;
using kit::Rect;

const Color kRed = Color::redColor(), kWhite = Color::whiteColor(), kBlue = Color::blueColor();

// With a parent given, the new view is added to it and stays in the tree, so callers may drop the
// result when they need no further changes. A background of nullopt leaves the view without a
// fill, for containers whose children alone should show.
std::shared_ptr<kit::View> view(Rect frame, std::optional<Color> background, std::shared_ptr<kit::View> parent = {}) {
  auto v = make<kit::View>();
  v->initWithFrame(frame);
  v->setBackgroundColor(background);
  if (parent) parent->addSubview(v);
  return v;
}

TEST(Renderer, RoundedRedViewInAWhiteWindow) {
  auto window = make<kit::Window>();
  window->init();
  window->setBackgroundColor(kWhite);
  window->makeKeyAndVisible();
  auto red = view({100, 100, 100, 100}, kRed, window);
  // The corner's arc is centred at (110, 110). The sample at (100.5, 100.5) lies about 13.4 from
  // it, beyond the radius of 10, so the window's white shows; (110, 100.5) is where the arc meets
  // the straight top edge, so it stays red.
  red->layer()->setCornerRadius(10);
  auto image = kit::Renderer::render(*window, 2);
  EXPECT_EQ(image->size(), window->bounds().size);
  EXPECT_EQ(image->scale(), 2);
  EXPECT_TRUE(near(at(*image, 150, 150), kRed));
  EXPECT_TRUE(near(at(*image, 100.5, 100.5), kWhite));  // the cut corner
  EXPECT_TRUE(near(at(*image, 110, 100.5), kRed));      // the straight edge
  EXPECT_TRUE(near(at(*image, 50, 50), kWhite));
}

TEST(Renderer, HiddenAndTransparentViewsAreNotDrawn) {
  auto root = view({0, 0, 100, 40}, kWhite);
  auto hidden = view({0, 0, 20, 20}, kRed, root);
  hidden->setHidden(true);
  view({0, 0, 10, 10}, kBlue, hidden);  // a child of a hidden view is hidden with it
  auto clear = view({20, 0, 20, 20}, kRed, root);
  clear->setAlpha(0);
  // Red at half over white gives (1, 0.5, 0.5). The view's alpha here, the colour's alpha in the
  // next view and the group after it must all arrive at that same value.
  auto half = view({40, 0, 20, 20}, kRed, root);
  half->setAlpha(0.5);
  auto translucent = view({60, 0, 20, 20}, kRed.withAlpha(0.5), root);
  // Group alpha: a half-transparent parent with an opaque child shows the child at half.
  auto group = view({80, 0, 20, 20}, kBlue, root);
  // The alpha applies to the finished group, where the red child hides the blue: half red over
  // white is (1, 0.5, 0.5). Blending each view by itself would give (0.5, 0.5, 1) after the blue
  // and then (0.75, 0.25, 0.5), which the sample at (85, 5) would reject.
  group->setAlpha(0.5);
  view({0, 0, 20, 20}, kRed, group);

  auto image = kit::Renderer::render(*root, 1);
  EXPECT_TRUE(near(at(*image, 5, 5), kWhite));
  EXPECT_TRUE(near(at(*image, 25, 5), kWhite));
  EXPECT_TRUE(near(at(*image, 45, 5), Color::rgb(1, 0.5, 0.5)));
  EXPECT_TRUE(near(at(*image, 65, 5), Color::rgb(1, 0.5, 0.5)));
  EXPECT_TRUE(near(at(*image, 85, 5), Color::rgb(1, 0.5, 0.5)));
}

// Sets a clipping parent beside an open one, so the same kind of overhang must vanish in the first
// and show in the second. The red child reaches (60, 60) but is cut at 40, which the sample at
// (45, 45) checks; the blue one covers x 60 to 80 and y 10 to 30 in the root, past its parent's
// end at (70, 20).
TEST(Renderer, ClippingBordersAndScrolledBounds) {
  auto root = view({0, 0, 100, 100}, kWhite);
  auto clipping = view({0, 0, 40, 40}, std::nullopt, root);
  clipping->setClipsToBounds(true);
  view({20, 20, 40, 40}, kRed, clipping);  // half outside
  auto open = view({50, 0, 20, 20}, std::nullopt, root);
  view({10, 10, 20, 20}, kBlue, open);  // reaches outside, not clipped

  auto bordered = view({0, 50, 40, 40}, kWhite, root);
  // The border lies inside the bounds: 4 points wide, it covers x 0 to 4 at the left edge, so x =
  // 1 is blue while x = 20 keeps the white background.
  bordered->layer()->setBorderWidth(4);
  bordered->layer()->setBorderColor(kBlue);

  // A scrolled container: its bounds origin is the content offset.
  auto scroller = view({50, 50, 50, 50}, std::nullopt, root);
  scroller->setClipsToBounds(true);
  // The size stays 50 × 50, so the view keeps its place in the root and only its content shifts.
  // The bar at y 40 to 50 appears at 60 to 70 in the root; without the shift it would lie at 90 to
  // 100 and turn the sample at (75, 95) red.
  scroller->setBounds({0, 30, 50, 50});
  view({0, 40, 50, 10}, kRed, scroller);

  auto image = kit::Renderer::render(*root, 2);
  EXPECT_TRUE(near(at(*image, 30, 30), kRed));
  EXPECT_TRUE(near(at(*image, 45, 45), kWhite));  // clipped away
  EXPECT_TRUE(near(at(*image, 75, 25), kBlue));   // drawn outside its parent
  EXPECT_TRUE(near(at(*image, 1, 70), kBlue));    // border
  EXPECT_TRUE(near(at(*image, 20, 70), kWhite));  // inside the border
  EXPECT_TRUE(near(at(*image, 75, 65), kRed));    // at 40 − 30 + 50 + 5
  EXPECT_TRUE(near(at(*image, 75, 95), kWhite));
}

TEST(Renderer, TransformsShadowsAndMasks) {
  auto root = view({0, 0, 100, 100}, kWhite);
  auto scaled = view({10, 10, 10, 10}, kRed, root);
  scaled->setTransform(kit::AffineTransform::scale(2, 2));  // about its centre: covers 5…25
  auto turned = view({60, 10, 20, 20}, kBlue, root);
  // The square turns about its centre (70, 20), so its corners reach 14.14 from there and the top
  // tip lies at y 5.86, just above the sample at 6.5. The old corner near (61, 11) falls outside
  // the diamond.
  turned->setTransform(kit::AffineTransform::rotation(M_PI / 4));

  auto shadowed = view({10, 50, 20, 20}, kRed, root);
  shadowed->layer()->setShadowOpacity(1);
  shadowed->layer()->setShadowOffset({0, 10});
  // With no blur and full opacity the shadow is a solid black copy moved down to y 60 to 80. The
  // view covers it as far as y 70, so it shows alone at y 75.
  shadowed->layer()->setShadowRadius(0);

  auto masked = view({60, 60, 20, 20}, kRed, root);
  auto mask = make<kit::Layer>();
  // The mask's frame is in the masked layer's own coordinates, so it keeps x 60 to 70 of the root.
  // Its white never shows: what it covers stays red.
  mask->setFrame({0, 0, 10, 20});
  mask->setBackgroundColor(kWhite);
  masked->layer()->setMask(mask);

  auto image = kit::Renderer::render(*root, 2);
  EXPECT_TRUE(near(at(*image, 6, 6), kRed));
  EXPECT_TRUE(near(at(*image, 4, 4), kWhite));
  EXPECT_TRUE(near(at(*image, 70, 6.5), kBlue));               // a tip of the diamond, above its frame
  EXPECT_TRUE(near(at(*image, 61, 11), kWhite));               // a corner turned away
  EXPECT_TRUE(near(at(*image, 20, 75), Color::rgb(0, 0, 0)));  // the shadow below
  EXPECT_TRUE(near(at(*image, 20, 60), kRed));
  EXPECT_TRUE(near(at(*image, 65, 70), kRed));    // under the mask
  EXPECT_TRUE(near(at(*image, 75, 70), kWhite));  // masked out
}

TEST(Renderer, ShapeLayersDrawTheirPathAndMaskWithWhatItFills) {
  auto root = view({0, 0, 100, 100}, kWhite);
  // A dimming view with a square cut out of its mask by the even-odd rule; the mask layer has no
  // size of its own, its path reaches where it goes.
  auto dim = view({0, 0, 100, 50}, Color::rgb(0, 0, 0), root);
  auto cut = make<kit::ShapeLayer>();
  kit::Path holed = kit::Path::rect({0, 0, 100, 50});
  holed.addRect({40, 10, 20, 20});
  cut->setPath(holed);
  // A point in the inner square lies within both rectangles, an even count, so the rule leaves it
  // unfilled and the mask hides the black view there.
  cut->setFillRule("even-odd");
  dim->layer()->setMask(cut);
  // A ring stroked over its first half, filled inside, over a view's background.
  auto ringView = view({0, 50, 50, 50}, kBlue, root);
  auto ring = make<kit::ShapeLayer>();
  ring->setFrame({0, 0, 50, 50});
  kit::Path square;
  square.moveTo({10, 10});
  square.addLineTo({40, 10});
  square.addLineTo({40, 40});
  square.addLineTo({10, 40});
  square.closeSubpath();
  ring->setPath(square);
  ring->setFillColor(kWhite);
  ring->setStrokeColor(kRed);
  ring->setLineWidth(4);
  // The path is 120 long, so half of it is 60: the top and right edges, 30 each. The stroke
  // reaches 2 to either side of the line, so the bottom edge would cover y 38 to 42 if it were
  // stroked; the sample at y 89 in the root is 39 here and must show the white fill.
  ring->setStrokeEnd(0.5);
  ringView->layer()->addSublayer(ring);

  auto image = kit::Renderer::render(*root, 2);
  EXPECT_TRUE(near(at(*image, 20, 20), Color::rgb(0, 0, 0))) << "dimmed where the mask's path fills";
  EXPECT_TRUE(near(at(*image, 50, 20), kWhite)) << "clear in the cut-out square";
  EXPECT_TRUE(near(at(*image, 25, 60), kRed)) << "the stroke's first half: the top edge";
  EXPECT_TRUE(near(at(*image, 40, 75), kRed)) << "and the right edge";
  EXPECT_TRUE(near(at(*image, 25, 89), kWhite)) << "the bottom edge is past the stroke's end: the fill";
  EXPECT_TRUE(near(at(*image, 25, 75), kWhite)) << "filled inside";
  EXPECT_TRUE(near(at(*image, 5, 55), kBlue)) << "the background outside the path";

  // Masked by a shape with no path, nothing of the view shows.
  cut->setPath(std::nullopt);
  // Rendered again from the same tree, so the changed mask must take effect: the point that was
  // black now shows the root's white.
  image = kit::Renderer::render(*root, 2);
  EXPECT_TRUE(near(at(*image, 20, 20), kWhite));
}

TEST(Renderer, PerspectiveTiltsTheUpperPartAway) {
  auto root = view({0, 0, 300, 200}, kWhite);
  auto card = view({50, 50, 200, 100}, kRed, root);
  kit::Transform3D tilt;
  // Measured from the card's centre, points are divided by 1 − 0.002·y. At the top, y = −50 gives
  // 1.1, so the half width of 100 shrinks to about 91 and the edge starts near x 59, right of the
  // sample at 52. At the bottom, 0.9 widens it to about 111, starting near x 39.
  tilt.m24 = -0.002;
  card->layer()->setTransform(tilt);
  auto image = kit::Renderer::render(*root, 1);
  EXPECT_TRUE(near(at(*image, 150, 100), kRed, 4));
  EXPECT_TRUE(near(at(*image, 52, 56), kWhite, 4));  // the top edge is narrower
  EXPECT_TRUE(near(at(*image, 48, 146), kRed, 4));   // the bottom edge wider than the frame
  EXPECT_TRUE(near(at(*image, 150, 40), kWhite, 4));
}

// Fills an ellipse in the rectangle it is asked to draw, through the current context, and counts
// the calls. The count rises last, and the assertion returns early when there is no context, so a
// count of 1 also means the drawing ran to its end.
class Dial : public kit::View {
 public:
  bool drawsContent() const override { return true; }
  void drawRect(const Rect& rect) override {
    auto* g = kit::GraphicsContext::current();
    ASSERT_NE(g, nullptr);
    g->setFillColor(Color::blueColor());
    g->fillEllipse(rect);
    ++draws;
  }
  int draws = 0;
};

// Stretches its first subview to the full width, 10 points high, whenever it is laid out; without
// subviews it does nothing. A picture showing that width proves layout ran before drawing.
class Stack : public kit::View {
 public:
  void layoutSubviews() override {
    if (!subviews().empty()) subviews()[0]->setFrame({0, 0, bounds().width(), 10});
  }
};

TEST(Renderer, DrawRectContentsAndLayout) {
  auto root = view({0, 0, 100, 100}, kWhite);
  auto dial = make<Dial>();
  dial->initWithFrame({0, 0, 40, 40});
  dial->setBackgroundColor(kRed);
  root->addSubview(dial);

  auto pictured = view({50, 0, 40, 20}, std::nullopt, root);
  kit::GraphicsContext pic({10, 10}, false, 1);
  pic.setFillColor(Color::greenColor());
  pic.fillRect({0, 0, 10, 10});
  pictured->layer()->setContents(pic.makeImage());
  // The 10 × 10 picture grows to 20 × 20 in the 40 × 20 view and is centred, covering x 60 to 80
  // of the root. That leaves x = 52 white.
  pictured->layer()->setContentsGravity("resizeAspect");

  auto stack = make<Stack>();
  stack->initWithFrame({0, 50, 100, 50});
  root->addSubview(stack);
  view({0, 0, 1, 1}, kBlue, stack);
  stack->setNeedsLayout();

  auto image = kit::Renderer::render(*root, 1);
  EXPECT_EQ(dial->draws, 1);
  // Rendering must take its context off the current slot again, or later drawing would land in a
  // finished picture.
  EXPECT_EQ(kit::GraphicsContext::current(), nullptr);
  EXPECT_TRUE(near(at(*image, 20, 20), kBlue));
  EXPECT_TRUE(near(at(*image, 1, 1), kRed));  // background under the drawing
  EXPECT_TRUE(near(at(*image, 70, 10), Color::greenColor()));
  EXPECT_TRUE(near(at(*image, 52, 10), kWhite));  // aspect fit leaves the sides
  EXPECT_TRUE(near(at(*image, 90, 55), kBlue));   // laid out before drawing

  std::string path = kit::fs::join(lqtest::sandboxRoot(), "shots/root.png");
  ASSERT_TRUE(kit::Renderer::writePNG(*root, 2, path));
  auto back = kit::Image::imageWithContentsOfFile(path);
  ASSERT_TRUE(back);
  // Read back from disk, the 100 point root at scale 2 is 200 pixels wide.
  EXPECT_EQ(back->pixelWidth(), 200);
}

// A blur over dark content is frosted by its style; its content is drawn on top; no effect, no tint.
TEST(Renderer, VisualEffectViewsFrostWhatLiesBehindByTheirStyle) {
  struct Case {
    std::optional<kit::BlurEffectStyle> style;
    int lowest, highest;  // the grey level behind the bar
  } cases[] = {{kit::BlurEffectStyle::ExtraLight, 220, 255},
               {kit::BlurEffectStyle::Light, 200, 255},
               {kit::BlurEffectStyle::Dark, 10, 60},
               {std::nullopt, 0, 0}};
  // The ground is black, so any grey behind the bar comes from the style's tint; with no effect it
  // must stay exactly 0. The sample at (60, 30) lies inside the blur view but clear of the red
  // bar, which covers x 0 to 20 and y 10 to 30.
  for (const auto& c : cases) {
    auto ground = view({0, 0, 100, 60}, Color::blackColor());
    auto blur = make<kit::VisualEffectView>();
    if (c.style)
      blur->initWithEffect(kit::BlurEffect::effectWithStyle(*c.style));
    else
      blur->initWithEffect(std::nullopt);
    blur->setFrame({0, 10, 100, 40});
    ground->addSubview(blur);
    view({0, 0, 20, 20}, kRed, blur->contentView());
    auto image = kit::Renderer::render(*ground, 1);
    auto behind = at(*image, 60, 30);
    SCOPED_TRACE(int(behind[1]));
    EXPECT_GE(behind[1], c.lowest);
    EXPECT_LE(behind[1], c.highest);
    EXPECT_EQ(behind[0], behind[2]) << "a grey";
    EXPECT_TRUE(near(at(*image, 10, 20), kRed));
    EXPECT_TRUE(near(at(*image, 50, 5), Color::blackColor())) << "nothing outside the view";
  }
}

TEST(Renderer, ContentModes) {
  Rect b{0, 0, 100, 50};
  kit::Size s{20, 10};
  struct Row {
    kit::ContentMode mode;
    Rect expected;
  } rows[] = {
      {kit::ContentMode::ScaleToFill, b},
      {kit::ContentMode::ScaleAspectFit, {0, 0, 100, 50}},
      {kit::ContentMode::Center, {40, 20, 20, 10}},
      {kit::ContentMode::TopLeft, {0, 0, 20, 10}},
      {kit::ContentMode::BottomRight, {80, 40, 20, 10}},
      {kit::ContentMode::Top, {40, 0, 20, 10}},
      {kit::ContentMode::Right, {80, 20, 20, 10}},
  };
  for (const auto& r : rows) EXPECT_EQ(kit::Renderer::contentRect(r.mode, s, b), r.expected) << int(r.mode);
  // A square tells the two aspect modes apart, which the 20 × 10 size cannot, having the bounds'
  // own proportions. Fit takes the smaller factor, 5, giving 50 × 50 with 25 left at each side;
  // fill takes the larger, 10, giving 100 × 100 that overhangs by 25 above and below.
  EXPECT_EQ(kit::Renderer::contentRect(kit::ContentMode::ScaleAspectFit, {10, 10}, b), (Rect{25, 0, 50, 50}));
  EXPECT_EQ(kit::Renderer::contentRect(kit::ContentMode::ScaleAspectFill, {10, 10}, b), (Rect{0, -25, 100, 100}));
}

TEST(Renderer, ViewHierarchyIntoACanvasRectangle) {
  auto root = view({0, 0, 20, 20}, kRed);
  view({10, 10, 10, 10}, kBlue, root);
  kit::GraphicsContext g({100, 100}, false, 1);
  // The 20 × 20 root is scaled by 2 to fill the rectangle, so the blue child lands at 70 to 90
  // both ways. The canvas outside the rectangle must stay untouched, which the zero alpha at (40,
  // 40) checks.
  kit::Renderer::drawViewHierarchy(*root, g, {50, 50, 40, 40});
  auto image = g.makeImage();
  EXPECT_EQ(at(*image, 40, 40)[3], 0);
  EXPECT_TRUE(near(at(*image, 55, 55), kRed));
  EXPECT_TRUE(near(at(*image, 85, 85), kBlue));
}

}  // namespace
