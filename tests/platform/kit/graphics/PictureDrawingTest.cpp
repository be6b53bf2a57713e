// Pictures drawn on the main thread go through copies kept at the canvas's pixels; they must draw
// what drawing the picture directly draws (as on any other thread), wherever, however large and
// however transparent they are drawn, and never another picture's pixels.
#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include <cairo.h>

#include <opencv2/core.hpp>

#include "kit/core/RunLoop.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/GraphicsContextCairo.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/PictureScaling.h"

namespace {

using kit::Rect;

// A picture with detail in every pixel, its lower right quarter half transparent unless opaque.
cv::Mat detailed(int w, int h, int seed, bool opaque = false) {
  cv::Mat px(h, w, CV_8UC4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      px.at<cv::Vec4b>(y, x) = {uchar(x * 7 + seed), uchar(y * 11), uchar(((x ^ y) & 1) ? 230 : 20),
                                uchar(!opaque && x > w / 2 && y > h / 2 ? 128 : 255)};
    }
  }
  return px;
}

// `clips`: rectangles the drawing is clipped to in turn (none: the whole canvas).
cv::Mat drawn(const kit::Image& picture, Rect rect, double scale, double alpha, const std::vector<Rect>& clips = {}) {
  kit::GraphicsContext g({100, 80}, false, scale);
  g.setFillColor(kit::Color::rgb(0.9, 0.8, 0.7));
  g.fillRect({0, 0, 100, 80});
  for (const Rect& c : clips) g.clipToRect(c);
  g.setAlpha(alpha);
  g.drawImage(picture, rect);
  return kit::matOf(*g.makeImage()).clone();
}

cv::Mat drawnOnAnotherThread(const kit::Image& picture, Rect rect, double scale, double alpha,
                             const std::vector<Rect>& clips = {}) {
  cv::Mat out;
  std::thread([&] { out = drawn(picture, rect, scale, alpha, clips); }).join();
  return out;
}

double differs(const cv::Mat& a, const cv::Mat& b) {
  return cv::norm(a, b, cv::NORM_INF);
}

void drawsLikeDirectDrawing(bool opaque);

TEST(PictureDrawing, KeptCopiesDrawWhatDirectDrawingDraws) {
  ASSERT_TRUE(kit::isMainThread());
  // Opaque pictures are drawn from their own pixels, others from premultiplied copies.
  for (bool opaque : {false, true}) {
    SCOPED_TRACE(opaque ? "opaque" : "partly transparent");
    drawsLikeDirectDrawing(opaque);
  }
}

// A picture's pixels for cairo are premultiplied by their alpha, each channel rounded to the
// nearest: every channel value at every alpha, and the picture's width not a multiple of four.
TEST(PictureScaling, PixelsArePremultipliedRoundedToTheNearest) {
  cv::Mat px(256, 257, CV_8UC4);
  for (int a = 0; a < 256; ++a)
    for (int c = 0; c < 257; ++c)
      px.at<cv::Vec4b>(a, c) = {uchar(c % 256), uchar(255 - c % 256), uchar(c / 2), uchar(a)};
  cairo_surface_t* s = kit::createSurface(px);
  const uint8_t* data = cairo_image_surface_get_data(s);
  int wrong = 0;
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 257; ++c) {
      const uint8_t* p = data + a * cairo_image_surface_get_stride(s) + c * 4;
      const cv::Vec4b& in = px.at<cv::Vec4b>(a, c);
      for (int k = 0; k < 3; ++k) wrong += p[k] != (in[k] * a + 127) / 255;
      wrong += p[3] != a;
    }
  }
  EXPECT_EQ(wrong, 0);
  cairo_surface_destroy(s);
}

// A premultiplied picture for cairo with detail in every pixel and alpha that varies.
cairo_surface_t* detailedSurface(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  uint8_t* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int a = (x * y) % 7 == 0 ? 60 : x > w / 2 && y > h / 2 ? 128 : 255;
      const int colour[3] = {x * 7 % 256, y * 11 % 256, ((x ^ y) & 1) ? 230 : 20};
      uint8_t* p = data + y * cairo_image_surface_get_stride(s) + x * 4;
      for (int c = 0; c < 3; ++c) p[c] = uint8_t(colour[c] * a / 255);
      p[3] = uint8_t(a);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

// What cairo paints into a w × h surface from the picture through a pattern (-1: refused).
int bilinearDiffersFromCairo(cairo_surface_t* picture, const cairo_matrix_t& m, cairo_filter_t filter, int w, int h) {
  cairo_surface_t* ours = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_t* theirs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  int worst = -1;
  if (kit::scalePictureBilinear(picture, m, filter, ours)) {
    cairo_t* cr = cairo_create(theirs);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, filter);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
    cairo_destroy(cr);
    cairo_surface_flush(theirs);
    auto mat = [](cairo_surface_t* s) {
      return cv::Mat(cairo_image_surface_get_height(s), cairo_image_surface_get_width(s), CV_8UC4,
                     cairo_image_surface_get_data(s), size_t(cairo_image_surface_get_stride(s)));
    };
    worst = int(differs(mat(ours), mat(theirs)));
  }
  cairo_surface_destroy(ours);
  cairo_surface_destroy(theirs);
  return worst;
}

// Pictures scaled by more than three quarters are filtered bilinearly: our scaling gives cairo's
// pixels to the unit, and leaves to cairo what it would draw with another filter.
TEST(PictureScaling, BilinearScalingTakesCairosPixels) {
  cairo_surface_t* picture = detailedSurface(120, 90);
  struct Case {
    const char* name;
    cairo_matrix_t m;  // the surface's pixels to the picture's
    cairo_filter_t filter;
    int w, h;
    int expected;  // the largest difference, or -1 where it is left to cairo
  };
  const Case cases[] = {
      {"a hair smaller, as a cell's photo", {1.0039, 0, 0, 1.0056, 0.8, 0.5}, CAIRO_FILTER_GOOD, 119, 89, 0},
      {"a hair larger", {0.9961, 0, 0, 0.9944, -0.3, 0.1}, CAIRO_FILTER_GOOD, 121, 91, 0},
      {"its own size a quarter pixel off", {1, 0, 0, 1, 0.25, -0.5}, CAIRO_FILTER_GOOD, 120, 90, 0},
      {"four fifths", {1.25, 0, 0, 1.2, 3.1, 2.7}, CAIRO_FILTER_GOOD, 90, 70, 0},
      {"scaled up unevenly", {0.4444, 0, 0, 0.75, -1.5, 0.5}, CAIRO_FILTER_GOOD, 271, 121, 0},
      {"upside down", {1.1, 0, 0, -0.9, 0.5, 80.75}, CAIRO_FILTER_GOOD, 100, 95, 0},
      {"beyond the picture on every side", {0.5, 0, 0, 0.5, -20.3, -15.6}, CAIRO_FILTER_BILINEAR, 300, 240, 0},
      {"far beyond it", {1.3, 0, 0, 1.3, 900.2, -700.7}, CAIRO_FILTER_BILINEAR, 40, 30, 0},
      {"a half, bilinear by request", {2, 0, 0, 2, 0.5, 0.5}, CAIRO_FILTER_BILINEAR, 60, 45, 0},
      {"a half with the good filter", {2, 0, 0, 2, 0.5, 0.5}, CAIRO_FILTER_GOOD, 60, 45, -1},
      {"pixel for pixel as cairo judges it", {1.001, 0, 0, 1, 3, 2}, CAIRO_FILTER_GOOD, 100, 80, -1},
      {"turned", {0, 1.2, 1.2, 0, 0, 0}, CAIRO_FILTER_GOOD, 70, 90, -1},
      {"nearest by request", {1.2, 0, 0, 1.2, 0.5, 0}, CAIRO_FILTER_NEAREST, 70, 60, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bilinearDiffersFromCairo(picture, c.m, c.filter, c.w, c.h), c.expected) << c.name;
  // And wherever else it scales, nearly its own size above all.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  int tried = 0;
  for (int i = 0; i < 300; ++i) {
    const bool near = i % 2 == 0;
    const double sx = near ? 1 + (unit(random) - 0.5) * 0.02 : 0.2 + unit(random) * 1.1;
    const double sy = near ? 1 + (unit(random) - 0.5) * 0.02 : 0.2 + unit(random) * 1.1;
    const cairo_matrix_t m{sx, 0, 0, sy, (unit(random) - 0.5) * 40, (unit(random) - 0.5) * 40};
    const int w = 10 + int(unit(random) * 150), h = 10 + int(unit(random) * 150);
    const int worst = bilinearDiffersFromCairo(picture, m, CAIRO_FILTER_GOOD, w, h);
    if (worst >= 0) ++tried;
    EXPECT_LE(worst, 0) << "scale " << sx << " × " << sy << " from " << m.x0 << ", " << m.y0 << " at " << w << " × "
                        << h;
  }
  EXPECT_GT(tried, 150);
  cairo_surface_destroy(picture);
}

// A surface's pixels as a matrix (shared).
cv::Mat pixelsOf(cairo_surface_t* s) {
  cairo_surface_flush(s);
  return cv::Mat(cairo_image_surface_get_height(s), cairo_image_surface_get_width(s), CV_8UC4,
                 cairo_image_surface_get_data(s), size_t(cairo_image_surface_get_stride(s)));
}

// A picture turned a quarter and scaled down is read turned: the same pixels as its upright picture
// scaled with the mapping to that one, both ways round and at whole or fractional offsets, and
// within two units of cairo's drawing of the turned pattern (which rounds its own way).
TEST(PictureScaling, PicturesTurnedAQuarterAreScaledAsTheirUprightPictures) {
  cairo_surface_t* stored = detailedSurface(97, 62);
  const int W = 97, H = 62;
  struct Case {
    cairo_matrix_t upright;  // the canvas's pixels to the upright picture's
    int w, h;
  };
  const Case cases[] = {{{1.5, 0, 0, 1.5, 0.25, -0.5}, 41, 65},
                        {{1.44, 0, 0, 1.54, 0, 0}, 43, 63},
                        {{2.7, 0, 0, 1.9, 1.3, 2.1}, 20, 40},
                        {{1.0, 0, 0, 2.5, 0, 0.5}, 62, 30}};
  for (bool clockwise : {true, false}) {
    cv::Mat up;
    kit::turnQuarter(pixelsOf(stored), up, clockwise);
    cairo_surface_t* upright = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, up.cols, up.rows);
    up.copyTo(pixelsOf(upright));
    cairo_surface_mark_dirty(upright);
    for (const auto& c : cases) {
      const cairo_matrix_t& u = c.upright;
      // The same mapping to the stored pixels: clockwise the upright (x, y) is the stored
      // (y, H - x); counter-clockwise it is the stored (W - y, x).
      const cairo_matrix_t turned = clockwise ? cairo_matrix_t{0, -u.xx, u.yy, 0, u.y0, H - u.x0}
                                              : cairo_matrix_t{0, u.xx, -u.yy, 0, W - u.y0, u.x0};
      cairo_surface_t* ours = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.w, c.h);
      cairo_surface_t* straight = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.w, c.h);
      cairo_surface_t* theirs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.w, c.h);
      SCOPED_TRACE(testing::Message() << (clockwise ? "clockwise " : "counter-clockwise ") << u.xx << " x " << u.yy
                                      << " from " << u.x0 << ", " << u.y0);
      ASSERT_TRUE(kit::scalePictureDown(stored, turned, ours));
      ASSERT_TRUE(kit::scalePictureDown(upright, u, straight));
      EXPECT_EQ(differs(pixelsOf(ours), pixelsOf(straight)), 0);
      cairo_t* cr = cairo_create(theirs);
      cairo_pattern_t* pattern = cairo_pattern_create_for_surface(stored);
      cairo_pattern_set_matrix(pattern, &turned);
      cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
      cairo_set_source(cr, pattern);
      cairo_paint(cr);
      cairo_pattern_destroy(pattern);
      cairo_destroy(cr);
      EXPECT_LE(differs(pixelsOf(ours), pixelsOf(theirs)), 2);
      for (auto* s : {ours, straight, theirs}) cairo_surface_destroy(s);
    }
    cairo_surface_destroy(upright);
  }
  // Turned otherwise (a quarter and sheared, or by other than a quarter), it is left to cairo.
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
  EXPECT_FALSE(kit::scalePictureDown(stored, {0.2, -1.5, 1.5, 0, 0, 30}, out));
  EXPECT_FALSE(kit::scalePictureDown(stored, {1.2, -1.2, 1.2, 1.2, 0, 30}, out));
  cairo_surface_destroy(out);
  cairo_surface_destroy(stored);
}

// The box filter with the processor's 256-bit vectors gives the pixels of its 128-bit loops: on
// pictures of noise (the widest sums), upright and turned either way, larger and smaller than the
// 64 rows it reads a turned picture by, of rows not a multiple of four, into canvases of odd
// widths, of one pixel, and into a part of a canvas.
TEST(PictureScaling, WideVectorsGiveThePixelsOfTheNarrowOnes) {
  std::mt19937 random(11);
  const auto noise = [&](int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    uint8_t* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint8_t* p = data + y * cairo_image_surface_get_stride(s) + x * 4;
        p[3] = uint8_t(random() % 2 ? 255 : random() % 256);
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(random() % (p[3] + 1));
      }
    }
    cairo_surface_mark_dirty(s);
    return s;
  };
  struct Case {
    const char* name;
    int pictureW, pictureH;  // stored
    int turn;                // 0 upright, 1 clockwise, -1 counter-clockwise
    double sx, sy, x0, y0;   // the canvas's pixels to the upright picture's
    int w, h;                // the canvas
    kit::CanvasPart part;    // width 0: the whole canvas
  };
  const Case cases[] = {
      {"a camera frame's scale, turned", 300, 170, 1, 1.44, 1.44, 0.3, -0.2, 118, 208, {}},
      {"the same turned back", 300, 170, -1, 1.44, 1.44, 0.3, -0.2, 118, 208, {}},
      {"upright", 170, 300, 0, 1.44, 1.44, 0.3, -0.2, 118, 208, {}},
      {"odd canvas width, rows not a multiple of four", 203, 131, 1, 1.9, 2.7, 1.3, 2.1, 69, 75, {}},
      {"odd canvas width turned back", 203, 131, -1, 1.9, 2.7, 1.3, 2.1, 69, 75, {}},
      {"fewer rows than a band", 45, 30, 1, 1.5, 1.5, 0.25, -0.5, 21, 31, {}},
      {"scaled down one way only", 150, 90, 1, 1.0, 2.5, 0, 0.5, 90, 60, {}},
      {"further than the filter reaches", 400, 260, -1, 19.0, 17.5, 3.3, 2.6, 14, 21, {}},
      {"a canvas of one pixel", 60, 40, 1, 30, 50, 0, 0, 1, 1, {}},
      {"one column", 60, 40, -1, 30, 1.5, 0, 0, 1, 26, {}},
      {"one row", 60, 40, 1, 1.5, 50, 0, 0, 26, 1, {}},
      {"a part of the canvas", 300, 170, 1, 1.44, 1.44, 0.3, -0.2, 57, 101, {118, 208, 31, 44}},
      {"a part of one pixel", 300, 170, -1, 1.44, 1.44, 0.3, -0.2, 1, 1, {118, 208, 117, 207}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cairo_surface_t* stored = noise(c.pictureW, c.pictureH);
    const double W = c.pictureW, H = c.pictureH;
    // As in the test above: clockwise the upright (x, y) is the stored (y, H - x), counter-clockwise
    // the stored (W - y, x).
    const cairo_matrix_t m = c.turn == 1    ? cairo_matrix_t{0, -c.sx, c.sy, 0, c.y0, H - c.x0}
                             : c.turn == -1 ? cairo_matrix_t{0, c.sx, -c.sy, 0, W - c.y0, c.x0}
                                            : cairo_matrix_t{c.sx, 0, 0, c.sy, c.x0, c.y0};
    const kit::CanvasPart* part = c.part.width > 0 ? &c.part : nullptr;
    cairo_surface_t* wide = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.w, c.h);
    cairo_surface_t* narrow = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.w, c.h);
    ASSERT_TRUE(kit::scalePictureDown(stored, m, wide, part));
    kit::allowWideVectors(false);
    const bool scaled = kit::scalePictureDown(stored, m, narrow, part);
    kit::allowWideVectors(true);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(differs(pixelsOf(wide), pixelsOf(narrow)), 0);
    EXPECT_GT(cv::norm(pixelsOf(wide), cv::NORM_L1), 0);  // something was written
    for (auto* s : {stored, wide, narrow}) cairo_surface_destroy(s);
  }
}

void drawsLikeDirectDrawing(bool opaque) {
  auto picture = kit::imageFromMat(detailed(60, 40, 0, opaque), 2);
  auto resizable = picture->resizableImageWithCapInsets({4, 4, 4, 4}, kit::ImageResizingMode::Stretch);
  auto turned = kit::Image::imageWithImage(*picture, 2, kit::ImageOrientation::Right);
  auto large = kit::imageFromMat(detailed(420, 260, 3, opaque), 1);
  auto tall = kit::imageFromMat(detailed(40, 300, 5, opaque), 1);
  auto largeTurned = kit::Image::imageWithImage(*large, 1, kit::ImageOrientation::Right);
  auto largeTurnedBack = kit::Image::imageWithImage(*large, 1, kit::ImageOrientation::Left);
  // A frame round a transparent middle (drawn again, it is composited over its covered tiles only).
  cv::Mat border = detailed(150, 200, 7, opaque);
  border(cv::Rect(12, 16, 126, 168)).setTo(cv::Scalar::all(0));
  auto frame = kit::imageFromMat(border, 1);
  struct Case {
    const char* name;
    const kit::Image& picture;
    Rect rect;
    double scale, alpha;
    std::vector<Rect> clips = {};
  };
  const Case cases[] = {
      {"scaled down within a pixel", *picture, {10.25, 7.5, 21, 13}, 2, 1},
      {"the same size elsewhere within a pixel", *picture, {10.75, 7.25, 21, 13}, 2, 1},
      {"the same size on another canvas scale", *picture, {10.25, 7.5, 21, 13}, 3, 1},
      {"scaled up", *picture, {3, 4, 80, 55}, 3, 1},
      {"scaled down to a seventh", *large, {10.25, 7.5, 30, 18.5}, 2, 1},
      {"scaled down further than the filter reaches", *large, {3.3, 2.6, 20, 12}, 1, 1},
      {"scaled down one way only", *tall, {20.5, 5.25, 20, 30}, 2, 1},
      {"scaled down to a half from whole pixels", *large, {4, 6, 105, 65}, 2, 1},
      {"at its own pixels half a pixel off", *picture, {5.25, 5, 30, 20}, 2, 1},
      {"half transparent", *picture, {10.25, 7.5, 21, 13}, 2, 0.5},
      {"turned", *turned, {6, 6, 20, 30}, 2, 1},
      {"turned and scaled down", *largeTurned, {10.25, 3.5, 60, 95}, 1, 1},
      {"turned the other way and scaled down within a pixel", *largeTurnedBack, {4.75, 2.25, 41, 70.5}, 2, 1},
      {"turned and scaled down, half transparent", *largeTurned, {10.25, 3.5, 60, 95}, 1, 0.5},
      {"turned and scaled down, clipped within it", *largeTurned, {10.25, 3.5, 60, 95}, 1, 1, {{20, 10, 30, 40}}},
      {"turned and scaled down within a pixel, clipped across its edge",
       *largeTurnedBack,
       {4.75, 2.25, 41, 70.5},
       2,
       1,
       {{0, 20, 30.5, 60}}},
      {"turned and scaled down, clipped twice, to a corner of it",
       *largeTurned,
       {10.25, 3.5, 60, 95},
       1,
       1,
       {{0, 0, 40, 60}, {30, 0, 70, 30}}},
      {"resizable", *resizable, {2.5, 3, 90, 20}, 2, 1},
      {"a frame round a transparent middle, scaled up", *frame, {2.25, 1.5, 95, 76}, 2, 1},
      {"a frame round a transparent middle, half transparent", *frame, {2.25, 1.5, 95, 76}, 2, 0.5},
  };
  for (const auto& c : cases) {
    cv::Mat first = drawn(c.picture, c.rect, c.scale, c.alpha, c.clips);
    cv::Mat again = drawn(c.picture, c.rect, c.scale, c.alpha, c.clips);
    EXPECT_EQ(differs(first, again), 0) << c.name;
    EXPECT_LE(differs(first, drawnOnAnotherThread(c.picture, c.rect, c.scale, c.alpha, c.clips)), 2) << c.name;
  }
  // On a bitmap canvas, whose y grows upward.
  auto onBitmap = [&picture] {
    auto g = kit::GraphicsContext::bitmap(100, 80);
    g->drawImage(*picture, Rect{10.5, 7.25, 40, 30});
    return kit::matOf(*g->makeImage()).clone();
  };
  cv::Mat bitmapDirect;
  std::thread([&] { bitmapDirect = onBitmap(); }).join();
  EXPECT_LE(differs(onBitmap(), bitmapDirect), 2);

  // Another picture drawn at the same place draws its own pixels, also once the first is gone.
  const Rect place{10.25, 7.5, 21, 13};
  drawn(*picture, place, 2, 1);
  auto other = kit::imageFromMat(detailed(60, 40, 90, opaque), 2);
  EXPECT_LE(differs(drawn(*other, place, 2, 1), drawnOnAnotherThread(*other, place, 2, 1)), 2);
  EXPECT_GT(differs(drawn(*other, place, 2, 1), drawn(*picture, place, 2, 1)), 50);
  picture.reset();
  resizable.reset();
  turned.reset();
  largeTurned.reset();
  largeTurnedBack.reset();
  auto third = kit::imageFromMat(detailed(60, 40, 40, opaque), 2);
  EXPECT_LE(differs(drawn(*third, place, 2, 1), drawnOnAnotherThread(*third, place, 2, 1)), 2);
}

}  // namespace
