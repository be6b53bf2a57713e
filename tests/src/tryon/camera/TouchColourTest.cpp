// The colour under a tap on the try-on preview, read from the landscape camera frame.
#include <gtest/gtest.h>

#include <vector>

#include "tryon/camera/VZCameraMainViewController.h"

namespace {

// A grey 1280 x 720 frame with padded rows, in a buffer exactly as large as its rows (so that a
// read past it is caught), with 3 x 3 blocks painted where the cases expect the sample.
struct Frame {
  static constexpr uint64_t W = 1280, H = 720, stride = (1280 + 16) * 4;
  std::vector<uint8_t> bytes = std::vector<uint8_t>(stride * H, 128);
  void paint(int64_t row, int64_t column, uint8_t b, uint8_t g, uint8_t r) {
    for (int64_t y = row - 1; y <= row + 1; ++y)
      for (int64_t x = column - 1; x <= column + 1; ++x) {
        if (y < 0 || x < 0 || y >= int64_t(H) || x >= int64_t(W)) continue;
        uint8_t* p = &bytes[y * stride + x * 4];
        p[0] = b, p[1] = g, p[2] = r;
      }
  }
  BGRAVideoFrame frame() const { return {W, H, stride, bytes.data()}; }
};

TEST(TouchColour, SamplesTheWindowUnderTheTapInsideTheFrame) {
  // The default screen is 375 points wide: 720 / 375 = 1.92 frame pixels per point.
  struct Case {
    const char* name;
    kit::Point tap;
    int64_t row, column;  // the window's centre, clamped into the frame
  } cases[] = {
      {"middle of the preview", {187.5, 100}, 360, 192},
      {"fractional position rounds", {100.2, 50.3}, 528, 97},  // 720 - 192.384, 96.576
      {"left edge: below the last row", {0, 100}, 719, 192},
      {"right and bottom edges", {375, 667}, 0, 1279},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frame f;
    f.paint(c.row, c.column, 10, 20, 30);
    // The clamped window holds only painted pixels.
    const kit::Color colour = VZCameraMainViewController::getColorAtPoint(f.frame(), c.tap);
    EXPECT_DOUBLE_EQ(colour.red, 30 / 255.0);
    EXPECT_DOUBLE_EQ(colour.green, 20 / 255.0);
    EXPECT_DOUBLE_EQ(colour.blue, 10 / 255.0);
    EXPECT_EQ(colour.alpha, 1);
  }
}

TEST(TouchColour, MeanIsTruncatedPerChannel) {
  Frame f;
  f.paint(360, 192, 10, 20, 30);
  f.bytes[360 * Frame::stride + 192 * 4 + 2] = 34;  // one red byte 4 higher: 274 / 9 = 30.4
  f.bytes[360 * Frame::stride + 192 * 4 + 0] = 18;  // one blue byte 8 higher: 98 / 9 = 10.9
  const kit::Color colour = VZCameraMainViewController::getColorAtPoint(f.frame(), {187.5, 100});
  EXPECT_DOUBLE_EQ(colour.red, 30 / 255.0);
  EXPECT_DOUBLE_EQ(colour.blue, 10 / 255.0);
}

}  // namespace
