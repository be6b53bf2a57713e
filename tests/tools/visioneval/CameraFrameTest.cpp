/*
 * Checks that a picture copied into a camera frame keeps each pixel traceable to its source.
 * Portrait pictures are turned a quarter so that the frame is landscape, while landscape and
 * square ones stay as they are. The labelled pixels let a test read a frame pixel, map its
 * position back with toPicture and compare the colour found there.
 */
#include <gtest/gtest.h>

#include "vision-eval/CameraFrame.h"

namespace {

using visioneval::CameraFrame;

// Every pixel tells where it is: blue = 10 x, green = 10 y.
cv::Mat labelledPicture(int width, int height) {
  cv::Mat m(height, width, CV_8UC3);
  for (int y = 0; y < height; ++y) {
    // Labels stay distinct only below 26 pixels a side, since uchar wraps at 256; the largest here
    // is 70.
    for (int x = 0; x < width; ++x) m.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(10 * x), uchar(10 * y), 77);
  }
  return m;
}

cv::Vec4b framePixel(const BGRAVideoFrame& f, int x, int y) {
  // The stride counts bytes and includes the row padding, so stepping by width * 4 would miss from
  // the second row on.
  const uint8_t* p = f.data + y * f.stride + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(VisionEvalCameraFrame, PicturesBecomeLandscapeFramesWithPaddedRowsAndMapBack) {
  struct Row {
    int width, height;
    bool turned;
  } rows[] = {{5, 8, true}, {8, 5, false}, {6, 6, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.width << "x" << r.height);
    const cv::Mat picture = labelledPicture(r.width, r.height);
    const auto camera = CameraFrame::fromPicture(picture);
    const auto& f = camera.frame();
    EXPECT_EQ(camera.turned(), r.turned);
    EXPECT_EQ(f.width, uint64_t(std::max(r.width, r.height)));
    EXPECT_EQ(f.height, uint64_t(std::min(r.width, r.height)));
    EXPECT_EQ(f.stride, (f.width + CameraFrame::kRowPaddingPixels) * 4);
    for (int y = 0; y < int(f.height); ++y) {
      for (int x = 0; x < int(f.width); ++x) {
        const kit::Point p = camera.toPicture({double(x), double(y)});
        // at() takes the row before the column, and int() truncates, so toPicture must give whole
        // pixels for whole frame points.
        const auto want = picture.at<cv::Vec3b>(int(p.y), int(p.x));
        EXPECT_EQ(framePixel(f, x, y), cv::Vec4b(want[0], want[1], want[2], 255)) << x << "," << y;
      }
    }
  }
}

TEST(VisionEvalCameraFrame, PortraitTopBecomesTheFramesLeftAndItsBottomTheRight) {
  const auto camera = CameraFrame::fromPicture(labelledPicture(5, 8));
  const auto& f = camera.frame();
  // The picture's top-left corner lands at the frame's bottom-left, its bottom-left at the
  // bottom-right: an arm entering at the picture's bottom enters the frame from the right.
  EXPECT_EQ(framePixel(f, 0, 4), cv::Vec4b(0, 0, 77, 255));
  EXPECT_EQ(framePixel(f, 7, 4), cv::Vec4b(0, 70, 77, 255));
  EXPECT_EQ(camera.toPicture({7, 4}).y, 7);
}

}  // namespace
