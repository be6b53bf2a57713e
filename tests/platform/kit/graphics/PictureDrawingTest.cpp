// Pictures drawn on the main thread go through copies kept at the canvas's pixels; they must draw
// what drawing the picture directly draws (as on any other thread), wherever, however large and
// however transparent they are drawn, and never another picture's pixels.
#include <gtest/gtest.h>

#include <thread>

#include <opencv2/core.hpp>

#include "kit/core/RunLoop.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/ImageCV.h"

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

cv::Mat drawn(const kit::Image& picture, Rect rect, double scale, double alpha) {
  kit::GraphicsContext g({100, 80}, false, scale);
  g.setFillColor(kit::Color::rgb(0.9, 0.8, 0.7));
  g.fillRect({0, 0, 100, 80});
  g.setAlpha(alpha);
  g.drawImage(picture, rect);
  return kit::matOf(*g.makeImage()).clone();
}

cv::Mat drawnOnAnotherThread(const kit::Image& picture, Rect rect, double scale, double alpha) {
  cv::Mat out;
  std::thread([&] { out = drawn(picture, rect, scale, alpha); }).join();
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

void drawsLikeDirectDrawing(bool opaque) {
  auto picture = kit::imageFromMat(detailed(60, 40, 0, opaque), 2);
  auto resizable = picture->resizableImageWithCapInsets({4, 4, 4, 4}, kit::ImageResizingMode::Stretch);
  auto turned = kit::Image::imageWithImage(*picture, 2, kit::ImageOrientation::Right);
  auto large = kit::imageFromMat(detailed(420, 260, 3, opaque), 1);
  auto tall = kit::imageFromMat(detailed(40, 300, 5, opaque), 1);
  struct Case {
    const char* name;
    const kit::Image& picture;
    Rect rect;
    double scale, alpha;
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
      {"resizable", *resizable, {2.5, 3, 90, 20}, 2, 1},
  };
  for (const auto& c : cases) {
    cv::Mat first = drawn(c.picture, c.rect, c.scale, c.alpha);
    cv::Mat again = drawn(c.picture, c.rect, c.scale, c.alpha);
    EXPECT_EQ(differs(first, again), 0) << c.name;
    EXPECT_LE(differs(first, drawnOnAnotherThread(c.picture, c.rect, c.scale, c.alpha)), 2) << c.name;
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
  auto third = kit::imageFromMat(detailed(60, 40, 40, opaque), 2);
  EXPECT_LE(differs(drawn(*third, place, 2, 1), drawnOnAnotherThread(*third, place, 2, 1)), 2);
}

}  // namespace
