/*
 * Drives the preset filter view through its asynchronous path: switchFilter asks for a look, and
 * the picture arrives later at the delegate while the run loop turns. The receiver stores the
 * deliveries in order, so a test waits for a count and then checks the picture at that position.
 * Look 0 serves as the unchanged reference and look 11 as the grey one, which shows which look
 * produced a delivery.
 */
#include "photo/filters/ImageFilter.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/graphics/ImageCV.h"
#include "kit/views/Layer.h"
#include "photo/filters/IFImageFilter.h"
#include "photo/filters/ImageFilterDelegate.h"
#include "support/TestEnvironment.h"

namespace {

// The ramps stay within a byte (green up to 29 · 8 = 232, red up to 39 · 6 = 234), so no level
// wraps. Blue is the parameter, so that two photos can be told apart.
kit::ImagePtr photo(int blue = 40) {
  cv::Mat m(30, 40, CV_8UC4);
  for (int y = 0; y < m.rows; ++y) {
    for (int x = 0; x < m.cols; ++x) m.at<cv::Vec4b>(y, x) = cv::Vec4b(blue, y * 8, x * 6, 255);
  }
  return kit::imageFromMat(m);
}

// Keeps null deliveries too, since an invalid index is reported as a null picture and must count.
struct Receiver : ImageFilterDelegate {
  std::vector<kit::ImagePtr> images;
  bool getFilterImage(const kit::ImagePtr& image) override {
    images.push_back(image);
    return true;
  }
};

bool isGrey(const kit::Image& image) {
  std::vector<cv::Mat> planes;
  cv::split(kit::matOf(image), planes);
  return cv::countNonZero(planes[0] != planes[1]) == 0 && cv::countNonZero(planes[1] != planes[2]) == 0;
}

// Owns the receiver and the view for one test; make must run before view is used.
class PresetFilterView : public ::testing::Test {
 protected:
  void make(const kit::ImagePtr& image) {
    view = kit::make<ImageFilter>();
    view->initWithImageSize({0, 0, 40, 30}, false, image);
    view->setChdelegate(receiver);
  }
  bool waitFor(size_t count) {
    // Accepts more than count pictures, so a surplus delivery shows up only in later checks by
    // position.
    return lqtest::runUntil([&] { return receiver->images.size() >= count; }, 30);
  }
  std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
  std::shared_ptr<ImageFilter> view;
};

}  // namespace

TEST_F(PresetFilterView, LinksEachLooksMapsAndDeliversOnePicturePerSwitch) {
  auto picture = photo();
  make(picture);
  view->switchFilter(0);
  ASSERT_TRUE(waitFor(1));
  ASSERT_TRUE(receiver->images[0]);
  EXPECT_EQ(cv::norm(kit::matOf(*receiver->images[0]), kit::matOf(*picture), cv::NORM_INF), 0) << "unchanged";
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(view->filter()->isFrameCheckDisabled(k)) << k;
  EXPECT_FALSE(view->gpuImageView_HD()->isHidden());

  struct Row {
    int index;
    // The number of map inputs the look links, counted from input 1; input 0 is not among those
    // checked.
    int maps;
  } rows[] = {{7, 5}, {15, 1}, {11, 2}, {15, 1}};  // the same look twice renders again
  // Starts at 1 because look 0 has already delivered images[0].
  size_t expected = 1;
  for (const Row& row : rows) {
    view->switchFilter(row.index);
    ASSERT_TRUE(waitFor(++expected)) << row.index;
    ASSERT_TRUE(receiver->images.back()) << row.index;
    EXPECT_EQ(isGrey(*receiver->images.back()), row.index == 11) << row.index;
    for (int k = 1; k <= 5; ++k) {
      // Going from look 7 with five maps to look 15 with one must unlink inputs 2 to 5, or the old
      // maps would stay attached.
      EXPECT_EQ(view->filter()->isInputLinked(k), k <= row.maps) << row.index << " input " << k;
      EXPECT_TRUE(view->filter()->isFrameCheckDisabled(k)) << row.index << " input " << k;
    }
  }
  // Deliveries 2 and 4 are both look 15, with look 11 rendered in between, so nothing of that look
  // may carry over.
  EXPECT_EQ(cv::norm(kit::matOf(*receiver->images[2]), kit::matOf(*receiver->images[4]), cv::NORM_INF), 0);
}

TEST_F(PresetFilterView, QuickSwitchesAndANewPicture) {
  make(photo());
  // Two switches before either is wired: two pictures, each through its own look, the last last.
  view->switchFilter(11);
  view->switchFilter(0);
  EXPECT_EQ(view->currentFilterType(), 0);
  ASSERT_TRUE(waitFor(2));
  EXPECT_TRUE(isGrey(*receiver->images[0]));
  EXPECT_EQ(cv::norm(kit::matOf(*receiver->images[1]), kit::matOf(*photo()), cv::NORM_INF), 0);

  // A new picture, then a switch: only the new one is delivered.
  auto other = photo(200);
  view->resetRawImage(other);
  // The reset drops the old source, and the switch that follows has to work from the new picture.
  EXPECT_FALSE(view->stillImageSource());
  view->switchFilter(0);
  ASSERT_TRUE(waitFor(3));
  EXPECT_EQ(cv::norm(kit::matOf(*receiver->images[2]), kit::matOf(*other), cv::NORM_INF), 0);

  // An index outside the table prepares nothing and delivers no picture.
  view->switchFilter(18);
  ASSERT_TRUE(waitFor(4));
  EXPECT_EQ(receiver->images[3], nullptr);
}

TEST_F(PresetFilterView, WithoutAPictureNothingIsDelivered) {
  for (bool quality : {false, true}) {
    auto v = kit::make<ImageFilter>();
    v->initWithImageSize({0, 0, 40, 30}, quality);
    EXPECT_EQ(v->gpuImageView()->frame(), (kit::Rect{0, 0, 40, 30}));
    EXPECT_EQ(v->gpuImageView()->layer()->contentsScale(), 2.0);
    EXPECT_EQ(v->gpuImageView_HD()->frame(), (kit::Rect{0, 0, 40, 30}));
    EXPECT_TRUE(v->gpuImageView_HD()->isHidden());
    v->setChdelegate(receiver);
    v->switchFilter(15);
    // The condition is never true, so this simply lets the run loop turn for a while, giving a
    // late delivery the chance to appear.
    lqtest::runUntil([] { return false; }, 0.3);
    EXPECT_TRUE(receiver->images.empty());
    EXPECT_FALSE(v->stillImageSource());
  }
}
