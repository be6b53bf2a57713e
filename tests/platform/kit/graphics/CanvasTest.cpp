/*
 * Draws small scenes into graphics contexts, takes the result as an image and compares single
 * pixels or whole alpha channels with the expected values. Sample points are given in points, with
 * y growing downwards, while the matrices from matOf() are indexed in pixels, so a scale of 2
 * doubles each coordinate there. Channels come in the order blue, green, red, alpha. Some tests
 * share the current-context stack and must leave it empty; the others draw into contexts of their
 * own. Tolerances allow for 8-bit rounding and antialiased edges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "GraphicsTestSupport.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/ImageCV.h"
#include "kit/system/Device.h"

namespace {

using gfx::at;
using gfx::near;
using kit::Color;
using kit::GraphicsContext;
using kit::Rect;

const Color kRed = Color::redColor(), kBlue = Color::blueColor(), kWhite = Color::whiteColor();
const Color kClear = Color::clearColor();

TEST(Canvas, SizeScaleAndTheImageContextStack) {
  EXPECT_EQ(GraphicsContext::current(), nullptr);
  // The test screen has a scale of 2, so 10 × 5 points give a bitmap 20 pixels wide.
  GraphicsContext::beginImageContext({10, 5}, false, 0);  // 0: the screen's scale
  auto* c = GraphicsContext::current();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->pixelWidth(), 20);
  c->setFillColor(kRed);
  c->fillRect({0, 0, 5, 5});
  auto image = GraphicsContext::imageFromCurrentImageContext();
  GraphicsContext::endImageContext();
  EXPECT_EQ(GraphicsContext::current(), nullptr);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (kit::Size{10, 5}));
  EXPECT_EQ(image->scale(), 2);
  EXPECT_TRUE(near(at(*image, 2, 2), kRed));
  EXPECT_TRUE(near(at(*image, 7, 2), kClear));

  // A pushed canvas is current until popped; ending an image context does not pop it.
  GraphicsContext mine({4, 4}, true, 1);
  // The stack holds the address of this local canvas, so it must be popped before the canvas goes
  // out of scope.
  GraphicsContext::push(mine);
  EXPECT_EQ(GraphicsContext::current(), &mine);
  GraphicsContext::endImageContext();
  EXPECT_EQ(GraphicsContext::current(), &mine);
  GraphicsContext::pop();
  EXPECT_EQ(GraphicsContext::current(), nullptr);
  // An opaque canvas starts black and gives opaque pixels.
  EXPECT_TRUE(near(gfx::pixel(*mine.makeImage(), 1, 1), Color::blackColor()));
}

TEST(Canvas, ImageRoundTripLosesOnlyRounding) {
  cv::Mat src(16, 16, CV_8UC4);
  cv::randu(src, 0, 256);
  // Alpha stays at 128 or above on purpose. Colour multiplied by alpha and rounded to 8 bits can
  // come back wrong by 0.5 × 255 / alpha, which is just under 1 at 128, the tolerance used below.
  // At 64 the error could reach 2.
  const int alphas[] = {255, 230, 200, 160, 128};
  for (int y = 0; y < src.rows; ++y) {
    for (int x = 0; x < src.cols; ++x) src.at<cv::Vec4b>(y, x)[3] = uint8_t(alphas[(x + y) % 5]);
  }
  GraphicsContext c({16, 16}, false, 1);
  c.drawImage(*kit::imageFromMat(src), Rect{0, 0, 16, 16});
  cv::Mat out = kit::matOf(*c.makeImage());
  for (int y = 0; y < src.rows; ++y) {
    for (int x = 0; x < src.cols; ++x) {
      ASSERT_TRUE(near(out.at<cv::Vec4b>(y, x), src.at<cv::Vec4b>(y, x), 1)) << x << "," << y;
    }
  }
}

// An icon: a transparent picture with an opaque disc and a half-transparent square.
kit::ImagePtr icon() {
  // The disc has its centre at (5, 5) and a radius of 5, and the square covers 12 to 20 both ways.
  // The upper right and lower left stay clear, and the tint test samples them as such.
  GraphicsContext c({20, 20}, false, 1);
  c.setFillColor(Color::blackColor());
  c.fillEllipse({0, 0, 10, 10});
  c.setFillColor(Color::rgb(0.2, 0.8, 0.2, 0.5));
  c.fillRect({12, 12, 8, 8});
  return c.makeImage();
}

TEST(Canvas, DestinationInTintKeepsTheIconsAlpha) {
  auto shape = icon();
  GraphicsContext c({20, 20}, false, 1);
  c.setFillColor(kBlue);
  c.fillRect({0, 0, 20, 20});
  // DestinationIn keeps what is already on the canvas and multiplies it by the alpha of the
  // source. The blue therefore survives whole under the disc, by half under the square and not at
  // all elsewhere; the icon's own colours do not matter.
  c.drawImage(*shape, Rect{0, 0, 20, 20}, kit::BlendMode::DestinationIn, 1);
  auto tinted = c.makeImage();
  EXPECT_TRUE(near(at(*tinted, 5, 5), kBlue));
  EXPECT_TRUE(near(at(*tinted, 15, 15), kBlue.withAlpha(0.5)));
  EXPECT_EQ(at(*tinted, 15, 5)[3], 0);
  EXPECT_EQ(at(*tinted, 0, 19)[3], 0);
  // Alpha everywhere is the icon's.
  cv::Mat a = kit::matOf(*tinted), b = kit::matOf(*shape);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_NEAR(a.at<cv::Vec4b>(y, x)[3], b.at<cv::Vec4b>(y, x)[3], 1) << x << "," << y;
  }

  // The blend reaches only the picture's rectangle.
  GraphicsContext part({20, 20}, false, 1);
  part.setFillColor(kBlue);
  part.fillRect({0, 0, 20, 20});
  part.drawImage(*shape, Rect{0, 0, 10, 10}, kit::BlendMode::DestinationIn, 1);
  // The point (15, 15) lies outside the 10 × 10 target. If the blend treated everything beyond the
  // picture as transparent source, the blue here would be wiped out.
  EXPECT_TRUE(near(at(*part.makeImage(), 15, 15), kBlue));
}

TEST(Canvas, BlendModesOverGrey) {
  // Grey is 0.5 in each channel. Multiply with red gives 1 × 0.5 and 0 × 0.5, so (0.5, 0, 0).
  // Screen gives 1 − (1 − s)(1 − d), so (1, 0.5, 0.5). Copy replaces the alpha as well, so
  // half-transparent red stays half transparent over opaque grey. DestinationOut with an opaque
  // source removes everything, like Clear.
  struct Row {
    kit::BlendMode mode;
    Color source, expected;
  } rows[] = {
      {kit::BlendMode::Normal, kRed, kRed},
      {kit::BlendMode::Multiply, kRed, Color::rgb(0.5, 0, 0)},
      {kit::BlendMode::Screen, kRed, Color::rgb(1, 0.5, 0.5)},
      {kit::BlendMode::Overlay, Color::white(0.5), Color::white(0.5)},
      {kit::BlendMode::Overlay, kWhite, kWhite},
      {kit::BlendMode::Copy, kRed.withAlpha(0.5), kRed.withAlpha(0.5)},
      {kit::BlendMode::Clear, kRed, kClear},
      {kit::BlendMode::DestinationOut, kRed, kClear},
  };
  for (const auto& r : rows) {
    GraphicsContext c({4, 4}, false, 1);
    c.setFillColor(Color::white(0.5));
    c.fillRect({0, 0, 4, 4});
    c.setBlendMode(r.mode);
    c.setFillColor(r.source);
    // Only the left half is painted in the mode under test. The right half shows that modes such
    // as Copy and Clear do not reach beyond the filled rectangle.
    c.fillRect({0, 0, 2, 4});
    auto image = c.makeImage();
    EXPECT_TRUE(near(at(*image, 1, 1), r.expected, 3)) << "mode " << int(r.mode);
    EXPECT_TRUE(near(at(*image, 3, 1), Color::white(0.5), 1)) << "mode " << int(r.mode) << " outside";
  }
}

TEST(Canvas, ShapesClipsAndState) {
  GraphicsContext c({40, 40}, false, 2);
  c.setFillColor(kWhite);
  c.fillRect({0, 0, 40, 40});
  c.save();
  // A corner radius of 10 on a 20-point square makes the clip a full circle. The point (0.5, 0.5)
  // is about 13.4 from its centre and stays white.
  c.clipToPath(kit::Path::roundedRect({0, 0, 20, 20}, 10));
  c.setFillColor(kRed);
  c.fillRect({0, 0, 40, 40});
  c.restore();
  // Stroke a 2-point blue frame with round joins around the lower right quarter.
  c.setStrokeColor(kBlue);
  c.setLineWidth(2);
  c.setLineJoin(kit::LineJoin::Round);
  // The 2-point line is centred on the edge of the rectangle, so its left side covers x from 19 to
  // 21 and includes the sample at 20.2.
  c.strokeRect({20, 20, 20, 20});
  // A translated and rotated square.
  c.save();
  // Translating first puts the centre of the rotation at (30, 10). The square becomes a diamond
  // reaching 3 × √2, about 4.24, from there, so its upper tip is near y = 5.76. The point (27,
  // 7.2) would be inside the unrotated square but is outside the diamond.
  c.translate(30, 10);
  c.rotate(M_PI / 4);
  c.setFillColor(Color::greenColor());
  c.fillRect({-3, -3, 6, 6});
  EXPECT_NEAR(c.ctm().tx, 30, 1e-9);
  c.restore();
  // The canvas has a scale of 2, yet the matrix reads as identity: ctm() reports only the caller's
  // transforms.
  EXPECT_TRUE(c.ctm().isIdentity());

  auto image = c.makeImage();
  EXPECT_TRUE(near(at(*image, 10, 10), kRed));
  EXPECT_TRUE(near(at(*image, 0.5, 0.5), kWhite));            // cut corner
  EXPECT_TRUE(near(at(*image, 25, 10), kWhite));              // clip restored: nothing red outside
  EXPECT_TRUE(near(at(*image, 20.2, 30), kBlue));             // on the frame
  EXPECT_TRUE(near(at(*image, 30, 30), kWhite));              // inside the frame
  EXPECT_TRUE(near(at(*image, 30, 7), Color::greenColor()));  // near the diamond's upper tip
  EXPECT_TRUE(near(at(*image, 27, 7.2), kWhite));             // its corner turned away
}

TEST(Canvas, DashesCapsAndEllipses) {
  GraphicsContext c({40, 10}, false, 1);
  c.setStrokeColor(Color::blackColor());
  c.setLineWidth(4);
  c.setLineCap(kit::LineCap::Butt);
  // Five points on and five off: ink from 0 to 5, a gap to 10, then ink to 15. Butt caps add
  // nothing to the ends of the dashes.
  c.setLineDash(0, {5, 5});
  kit::Path line;
  line.moveTo({0, 5});
  line.addLineTo({40, 5});
  c.strokePath(line);
  auto image = c.makeImage();
  EXPECT_EQ(at(*image, 2, 5)[3], 255);
  EXPECT_EQ(at(*image, 7, 5)[3], 0);
  EXPECT_EQ(at(*image, 12, 5)[3], 255);

  GraphicsContext e({20, 10}, false, 1);
  e.setFillColor(kRed);
  e.fillEllipse({0, 0, 20, 10});
  auto oval = e.makeImage();
  EXPECT_TRUE(near(at(*oval, 10, 5), kRed));
  EXPECT_EQ(at(*oval, 0, 0)[3], 0);
  EXPECT_EQ(at(*oval, 19, 9)[3], 0);
}

TEST(Canvas, ArcToPointRoundsACorner) {
  // A rectangle of 20 × 10 with corners of radius 5, built from tangent arcs.
  double w = 20, h = 10, r = 5;
  kit::Path p;
  // Starts in the middle of the right side. Each call names the corner to round and a point on the
  // next side. With a height of 10 and a radius of 5 the short sides have no straight part left,
  // so the first arc begins exactly at this starting point.
  p.moveTo({w, h / 2});
  p.addArcToPoint({w, h}, {w / 2, h}, r);
  p.addArcToPoint({0, h}, {0, h / 2}, r);
  p.addArcToPoint({0, 0}, {w / 2, 0}, r);
  p.addArcToPoint({w, 0}, {w, h / 2}, r);
  p.closeSubpath();
  auto box = p.boundingBox();
  EXPECT_NEAR(box.width(), 20, 1e-6);
  EXPECT_NEAR(box.height(), 10, 1e-6);
  GraphicsContext c({20, 10}, false, 1);
  c.setFillColor(kRed);
  c.fillPath(p);
  auto image = c.makeImage();
  EXPECT_EQ(at(*image, 0, 0)[3], 0);
  EXPECT_EQ(at(*image, 19, 9)[3], 0);
  EXPECT_TRUE(near(at(*image, 10, 5), kRed));
  EXPECT_TRUE(near(at(*image, 10, 0), kRed, 3));
}

TEST(Canvas, GradientsAndShadows) {
  GraphicsContext g({100, 10}, false, 1);
  // The second list is left empty. The two colours are then expected at the two ends, with an even
  // mix at x = 50.
  g.drawLinearGradient({{kRed, kBlue}, {}}, {0, 0}, {100, 0});
  auto grad = g.makeImage();
  EXPECT_TRUE(near(at(*grad, 0, 5), kRed, 4));
  EXPECT_TRUE(near(at(*grad, 99, 5), kBlue, 4));
  EXPECT_TRUE(near(at(*grad, 50, 5), Color::rgb(0.5, 0, 0.5), 4));

  GraphicsContext r({20, 20}, false, 1);
  r.drawRadialGradient({{kWhite, kWhite.withAlpha(0)}, {}}, {10, 10}, 0, {10, 10}, 10);
  auto radial = r.makeImage();
  EXPECT_GT(at(*radial, 10, 10)[3], 220);
  // This point is about 9 of the 10 points out from the centre, where roughly a tenth of the alpha
  // is left. The corner, about 14 out, must be empty: the gradient does not extend past its end
  // circle.
  EXPECT_LT(at(*radial, 10, 1)[3], 40);
  EXPECT_EQ(at(*radial, 0, 0)[3], 0);

  GraphicsContext s({40, 40}, false, 1);
  // With no blur the shadow is a hard copy of the square moved by (10, 10), from 15 to 25 both
  // ways. So (22, 22) is black and (30, 30) is clear.
  s.setShadow({10, 10}, 0, Color::blackColor());
  s.setFillColor(kRed);
  s.fillRect({5, 5, 10, 10});
  auto shadowed = s.makeImage();
  EXPECT_TRUE(near(at(*shadowed, 10, 10), kRed));
  EXPECT_TRUE(near(at(*shadowed, 22, 22), Color::blackColor()));
  EXPECT_EQ(at(*shadowed, 30, 30)[3], 0);
  // A blurred shadow fades out.
  GraphicsContext b({40, 40}, false, 1);
  b.setShadow({0, 0}, 6);
  b.setFillColor(kRed);
  b.fillRect({10, 10, 20, 20});
  auto blurred = b.makeImage();
  EXPECT_GT(at(*blurred, 8, 20)[3], 0);
  EXPECT_LT(at(*blurred, 8, 20)[3], 120);
  EXPECT_EQ(at(*blurred, 0, 0)[3], 0);
}

// A blurred shadow is the coverage blurred over the whole canvas, wherever the shape lies: in the
// middle of a large canvas, and cut by its edge (the blur reflects there).
TEST(Canvas, BlurredShadowsAreTheCoverageBlurredOverTheWholeCanvas) {
  // One shape well inside the canvas, one that starts 4 points left of it, and one only 2 points
  // below the top edge, where the blur reaches the border.
  for (Rect shape : {Rect{60, 50, 14, 9}, Rect{-4, 30, 12, 20}, Rect{90, 2, 30, 6}}) {
    GraphicsContext g({200, 120}, false, 2);
    g.setShadow({70, 40}, 5, Color::blackColor());
    g.setFillColor(kRed);
    g.fillEllipse(shape);
    cv::Mat drawn;
    cv::extractChannel(kit::matOf(*g.makeImage()), drawn, 3);
    GraphicsContext alone({200, 120}, false, 2);
    alone.setFillColor(kRed);
    alone.fillEllipse(shape);
    cv::Mat coverage, expected(drawn.size(), CV_8UC1, cv::Scalar(0));
    cv::extractChannel(kit::matOf(*alone.makeImage()), coverage, 3);
    // The standard deviation is half the blur in pixels: 5 points × scale 2 / 2 = 5. The blur
    // comes before the shift because it reflects at the canvas edge where the shape lies, not
    // where the shadow falls.
    cv::GaussianBlur(coverage, coverage, cv::Size(0, 0), 5.0 * 2 / 2);
    // Moves the blurred coverage by the shadow offset, (70, 40) points or (140, 80) pixels, on a
    // 400 × 240 canvas. What would land beyond the right or bottom edge is dropped.
    coverage(cv::Rect(0, 0, 400 - 140, 240 - 80)).copyTo(expected(cv::Rect(140, 80, 400 - 140, 240 - 80)));
    // Away from the shape itself, the canvas holds the shadow alone.
    cv::Mat away(drawn.size(), CV_8UC1, cv::Scalar(255));
    // Masks out the shape with a margin of 2 pixels on each side, since the red drawn there has
    // alpha of its own.
    cv::rectangle(away,
                  cv::Rect(int(shape.x() * 2) - 2, int(shape.y() * 2) - 2, int(shape.width() * 2) + 4,
                           int(shape.height() * 2) + 4),
                  cv::Scalar(0), cv::FILLED);
    // A maximum difference of 0 asks for exact equality in each unmasked pixel.
    EXPECT_EQ(cv::norm(drawn, expected, cv::NORM_INF, away), 0) << shape.x() << ", " << shape.y();
    // Guards against a comparison of two empty pictures, which would pass without showing
    // anything.
    EXPECT_GT(cv::countNonZero(expected), 100);
  }
}

// A picture in four coloured quadrants: red top left, green top right, blue bottom left, white
// bottom right.
kit::ImagePtr quadrants(int w, int h, kit::ImageOrientation o = kit::ImageOrientation::Up) {
  GraphicsContext c({double(w), double(h)}, false, 1);
  c.setFillColor(kRed), c.fillRect({0, 0, w / 2.0, h / 2.0});
  c.setFillColor(Color::greenColor()), c.fillRect({w / 2.0, 0, w / 2.0, h / 2.0});
  c.setFillColor(kBlue), c.fillRect({0, h / 2.0, w / 2.0, h / 2.0});
  c.setFillColor(kWhite), c.fillRect({w / 2.0, h / 2.0, w / 2.0, h / 2.0});
  // The pixels themselves stay upright; only the orientation attached to them changes.
  return kit::Image::imageWithImage(*c.makeImage(), 1, o);
}

TEST(Canvas, ImagesDrawAsShownAndRawBitmapsFlipped) {
  for (int o = 0; o <= 7; ++o) {
    auto image = quadrants(40, 30, kit::ImageOrientation(o));
    // Uses the size that the image reports, not 40 × 30, so the drawing fills the canvas for
    // quarter-turned orientations too.
    kit::Size s = image->size();
    GraphicsContext c(s, false, 2);
    c.drawImage(*image, Rect{{0, 0}, s});
    auto drawn = c.makeImage();
    // Corners as the picture shows them (uprightBGRA is the reference for "as shown").
    for (auto [x, y] : {std::pair{2.0, 2.0}, {s.width - 2, 2.0}, {2.0, s.height - 2}, {s.width - 2, s.height - 2}}) {
      EXPECT_TRUE(near(at(*drawn, x, y), at(*image, x, y))) << "orientation " << o << " at " << x << "," << y;
    }
  }
  // A raw bitmap in an upward bitmap canvas stands upright; on an image canvas it is upside down.
  auto image = quadrants(20, 20, kit::ImageOrientation::Right);
  auto bitmap = GraphicsContext::bitmap(20, 20);
  // Raw drawing ignores the orientation: the picture is tagged Right, but the red quadrant of the
  // stored pixels still comes out at the top left.
  bitmap->drawRawImage(*image, {0, 0, 20, 20});
  EXPECT_TRUE(near(at(*bitmap->makeImage(), 2, 2), kRed));
  GraphicsContext flipped({20, 20}, false, 1);
  flipped.drawRawImage(*image, {0, 0, 20, 20});
  EXPECT_TRUE(near(at(*flipped.makeImage(), 2, 2), kBlue));
  // At a point a picture keeps its own size in points.
  GraphicsContext p({40, 40}, false, 1);
  // At scale 2 the 20 pixels measure 10 points, so the picture covers 10 to 20 and leaves (21, 21)
  // clear.
  p.drawImage(*kit::Image::imageWithImage(*image, 2, kit::ImageOrientation::Up), kit::Point{10, 10});
  auto placed = p.makeImage();
  EXPECT_TRUE(near(at(*placed, 12, 12), kRed));
  EXPECT_EQ(at(*placed, 21, 21)[3], 0);
}

TEST(Canvas, ResizableImagesKeepTheirCapsAndPatternsRepeat) {
  // The caps take up the whole 4 × 4 picture, which leaves a middle of zero size. Each corner of
  // the drawing must still show its quadrant unscaled, for example green from x = 38 to 40.
  auto image = quadrants(4, 4)->resizableImageWithCapInsets({2, 2, 2, 2}, kit::ImageResizingMode::Stretch);
  GraphicsContext c({40, 20}, false, 1);
  c.drawImage(*image, Rect{0, 0, 40, 20});
  auto drawn = c.makeImage();
  EXPECT_TRUE(near(at(*drawn, 1, 1), kRed));
  EXPECT_TRUE(near(at(*drawn, 38, 1), Color::greenColor()));
  EXPECT_TRUE(near(at(*drawn, 1, 18), kBlue));
  EXPECT_TRUE(near(at(*drawn, 38, 18), kWhite));

  // Tile mode repeats the middle at its own size: a 6-point picture with 2-point caps and a
  // 2-point middle of two colours (red, green) in halves.
  GraphicsContext m({6, 6}, false, 1);
  m.setFillColor(kBlue), m.fillRect({0, 0, 6, 6});
  m.setFillColor(kRed), m.fillRect({2, 2, 1, 2});
  m.setFillColor(Color::greenColor()), m.fillRect({3, 2, 1, 2});
  auto tiles = m.makeImage()->resizableImageWithCapInsets({2, 2, 2, 2});
  GraphicsContext mt({20, 6}, false, 1);
  mt.drawImage(*tiles, Rect{0, 0, 20, 6});
  auto tiledMiddle = mt.makeImage();
  // The middle runs from 2 to 18 and the 2-point tile starts at its left edge, so even columns are
  // red and odd ones green. Sampling at x + 0.5 reads the centre of each pixel.
  for (int x = 2; x < 18; ++x) {
    EXPECT_TRUE(near(at(*tiledMiddle, x + 0.5, 3), x % 2 == 0 ? kRed : Color::greenColor())) << x;
  }
  EXPECT_TRUE(near(at(*tiledMiddle, 19, 3), kBlue));

  GraphicsContext t({16, 8}, false, 1);
  t.drawTiledImage(*quadrants(4, 4), {0, 0, 16, 8});
  auto tiled = t.makeImage();
  // A new tile starts every 4 points. This sample is 0.5 into the second tile, and 14.5 is 2.5
  // into the fourth, in its white quarter.
  EXPECT_TRUE(near(at(*tiled, 4.5, 0.5), kRed));
  EXPECT_TRUE(near(at(*tiled, 14.5, 6.5), kWhite));
}

TEST(Canvas, AlphaAppliesToWholeDrawings) {
  GraphicsContext c({10, 10}, false, 1);
  c.setAlpha(0.5);
  c.setFillColor(kRed);
  c.fillRect({0, 0, 10, 10});
  c.fillRect({0, 0, 10, 10});
  auto image = c.makeImage();
  EXPECT_NEAR(at(*image, 5, 5)[3], 191, 2);  // two halves: 1 − 0.5 × 0.5
  // Red stays at its full 255 although the alpha is 191, because the sampled pixels carry colour
  // that is not multiplied by alpha.
  EXPECT_EQ(at(*image, 5, 5)[2], 255);
}

}  // namespace
