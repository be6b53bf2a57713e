/*
 * Runs the whole detection on stored photographs and checks only what must hold whatever is found:
 * the range of the orientation code, matching list sizes, and tips inside the frame. Each picture
 * gets its own LQInterface, so no result carries over to the next.
 */
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "support/TestEnvironment.h"
#include "vision/LQInterface.h"

namespace {

// The real photographs run through the facade as the camera hands them over: a portrait
// picture turned a quarter into a landscape BGRA frame with a padded row stride.
TEST(VisionRealPhotos, DetectionRunsSafelyOnRealPictures) {
  for (const char* name : {"hand-001.jpg", "hand-002.jpg", "hand-004.jpg", "neg-009.jpg"}) {
    const cv::Mat picture = cv::imread(lqtest::fixturePath(std::string("hands/") + name), cv::IMREAD_COLOR);
    ASSERT_FALSE(picture.empty()) << name;
    cv::Mat landscape = picture;
    if (picture.rows > picture.cols) cv::rotate(picture, landscape, cv::ROTATE_90_CLOCKWISE);
    // The 16 spare columns make each row 64 bytes longer than its visible pixels, so the stride
    // cannot be taken as width times 4.
    cv::Mat buffer(landscape.rows, landscape.cols + 16, CV_8UC4, cv::Scalar(0, 0, 0, 255));
    cv::Mat frame = buffer.colRange(0, landscape.cols);
    cv::cvtColor(landscape, frame, cv::COLOR_BGR2BGRA);
    // cvtColor reuses the view because size and type match; a reallocation would silently lose the
    // padding.
    ASSERT_EQ(frame.data, buffer.data);
    const BGRAVideoFrame f{static_cast<uint64_t>(frame.cols), static_cast<uint64_t>(frame.rows), frame.step[0],
                           frame.data};
    auto li = kit::make<LQInterface>();
    const bool found = li->DetectHandOnly_BitMap(f);
    EXPECT_GE(li->getHandOrientation(), -1) << name;
    EXPECT_LE(li->getHandOrientation(), 12) << name;
    // Finding nothing is an accepted outcome.
    if (!found) continue;
    const auto tips = li->getNailsPosition_test();
    const auto bottoms = li->getNailsBottom_test();
    ASSERT_NE(tips, nullptr) << name;
    EXPECT_EQ(tips->size(), bottoms->size()) << name;
    // Angles stop at five: seven tips would give five angles.
    EXPECT_EQ(li->getNailsAngles_test()->size(), std::min<size_t>(tips->size(), 5)) << name;
    for (const auto& t : *tips) {
      EXPECT_TRUE(t.x >= 0 && t.y >= 0 && t.x < frame.cols && t.y < frame.rows) << name;
    }
  }
}

}  // namespace
