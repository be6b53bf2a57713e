/*
 * Renders a photo through the eighteen looks in one asynchronous pass and checks the order in
 * which results arrive. Each look's preview goes to the delegate, and after the last one the full
 * list goes to both the delegate and the optional block, so the tests wait for the list before
 * reading the previews. Further tests cover a renderer whose delegate is the plain base class, one
 * without a photo, and the geometry of the two nested views.
 */
#include "photo/filters/TableViewImageFilter.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/core/Make.h"
#include "kit/graphics/ImageCV.h"
#include "kit/views/Layer.h"
#include "photo/filters/IFPresets.h"
#include "photo/filters/TableViewImageFilterDelegate.h"
#include "support/TestEnvironment.h"

namespace {

// A colourful photo: red across, green down, a blue square in the middle.
kit::ImagePtr photo() {
  // Dividing by 89 and 119, the last row and column, makes both ramps reach exactly 255. The
  // strong colours help to make neighbouring looks differ.
  cv::Mat m(90, 120, CV_8UC4);
  for (int y = 0; y < m.rows; ++y) {
    for (int x = 0; x < m.cols; ++x) {
      bool square = x > 40 && x < 80 && y > 25 && y < 65;
      m.at<cv::Vec4b>(y, x) = cv::Vec4b(square ? 220 : 40, y * 255 / 89, x * 255 / 119, 255);
    }
  }
  return kit::imageFromMat(m);
}

// Records both callbacks separately, so that the order of the previews can be compared with the
// final list.
struct Recorder : TableViewImageFilterDelegate {
  std::vector<kit::ImagePtr> previews;
  std::vector<std::vector<kit::ImagePtr>> arrays;
  bool getTabelViewImage(const kit::ImagePtr& preview) override {
    previews.push_back(preview);
    return true;
  }
  bool getTabelViewImageArray(const std::vector<kit::ImagePtr>& images) override {
    arrays.push_back(images);
    return true;
  }
};

bool isGrey(const kit::Image& image) {
  const cv::Mat& m = kit::matOf(image);
  for (int y = 0; y < m.rows; ++y) {
    for (int x = 0; x < m.cols; ++x) {
      const cv::Vec4b p = m.at<cv::Vec4b>(y, x);
      if (p[0] != p[1] || p[1] != p[2]) return false;
    }
  }
  return true;
}

// The largest difference in any one channel, so 0 means identical pixels. Both pictures must have
// the same size.
double difference(const kit::Image& a, const kit::Image& b) {
  return cv::norm(kit::matOf(a), kit::matOf(b), cv::NORM_INF);
}

// The frame of 134 × 176 is also the size to which the photo is resized.
std::shared_ptr<TableViewImageFilter> renderer(const kit::ImagePtr& image,
                                               TableViewImageFilter::TableViewBlock block = nullptr) {
  auto r = kit::make<TableViewImageFilter>();
  r->initWithImageSize({0, 0, 134, 176}, false, image, std::move(block));
  return r;
}

}  // namespace

TEST(TableViewImageFilter, OnePassDeliversTheEighteenLooksInOrderThenTheArray) {
  std::vector<std::vector<kit::ImagePtr>> blocks;
  auto r = renderer(photo(), [&](const std::vector<kit::ImagePtr>& images) { blocks.push_back(images); });
  auto delegate = std::make_shared<Recorder>();
  r->setChdelegate(delegate);
  r->makeTableViewImage();
  // The list comes after the last preview, so once it has arrived the pass is complete.
  ASSERT_TRUE(lqtest::runUntil([&] { return !delegate->arrays.empty(); }, 60));

  ASSERT_EQ(delegate->previews.size(), 18u);
  ASSERT_EQ(blocks.size(), 1u);
  // The elements are pointers, so equality means the very same picture objects and not just equal
  // pixels.
  EXPECT_EQ(blocks[0], delegate->previews) << "the block gets the previews in arrival order";
  EXPECT_EQ(delegate->arrays[0], delegate->previews);
  EXPECT_EQ(r->currentFilterType(), 17);

  // Look 0 is the resized photo, opaque; look 11 (black and white) is grey; the others are not,
  // and no two neighbouring looks give the same picture.
  const cv::Mat& look0 = kit::matOf(*delegate->previews[0]);
  // The photo is 120 × 90, so it is stretched to the frame without keeping its proportions.
  ASSERT_EQ(look0.size(), cv::Size(134, 176));
  EXPECT_EQ(cv::norm(look0, kit::matOf(*r->rawImage()), cv::NORM_INF), 0);
  std::vector<cv::Mat> planes;
  cv::split(look0, planes);
  EXPECT_EQ(cv::countNonZero(planes[3] != 255), 0);
  for (int k = 0; k < 18; ++k) {
    // Look 11 must be grey and no other may be, which would also reveal previews delivered out of
    // place.
    EXPECT_EQ(isGrey(*delegate->previews[k]), k == 11) << "look " << k;
    if (k > 0) {
      EXPECT_GT(difference(*delegate->previews[k], *delegate->previews[k - 1]), 0) << "look " << k;
    }
  }
  EXPECT_FALSE(r->gpuImageView_HD()->isHidden());

  // A second pass: eighteen again, the same pictures in the same order.
  r->makeTableViewImage();
  // The recorder keeps the first pass, so the second one fills previews 18 to 35 and adds a second
  // list.
  ASSERT_TRUE(lqtest::runUntil([&] { return delegate->arrays.size() == 2; }, 60));
  ASSERT_EQ(delegate->previews.size(), 36u);
  for (int k = 0; k < 18; ++k) {
    EXPECT_EQ(difference(*delegate->previews[18 + k], *delegate->previews[k]), 0) << "look " << k;
  }
  EXPECT_EQ(blocks.size(), 2u);
}

TEST(TableViewImageFilter, RunsWithoutListenersAndDoesNothingWithoutAPhoto) {
  auto silent = renderer(photo());
  // The base delegate is used as it is and records nothing, so progress is read from the
  // renderer's own list.
  silent->setChdelegate(std::make_shared<TableViewImageFilterDelegate>());
  silent->makeTableViewImage();
  ASSERT_TRUE(lqtest::runUntil([&] { return silent->tableImageArray().size() == 18; }, 60));

  auto empty = renderer(nullptr);
  auto delegate = std::make_shared<Recorder>();
  empty->setChdelegate(delegate);
  empty->makeTableViewImage();
  // Waits with a condition that is never true, to leave time for a delivery that must not come.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_TRUE(delegate->previews.empty());
  EXPECT_FALSE(empty->stillImageSource());
}

TEST(TableViewImageFilter, ViewsAtCreationAndAfterAResize) {
  for (bool quality : {false, true}) {
    auto r = kit::make<TableViewImageFilter>();
    r->initWithImageSize({5, 6, 134, 176}, quality, photo(), nullptr);
    EXPECT_EQ(r->gpuImageView()->frame(), (kit::Rect{5, 6, 134, 176}));
    EXPECT_EQ(r->gpuImageView()->layer()->contentsScale(), 2.0);
    // The HD view is a child of the other view, so its origin is 0, 0 and not the 5, 6 of its
    // parent.
    EXPECT_EQ(r->gpuImageView_HD()->frame(), (kit::Rect{0, 0, 134, 176}));
    EXPECT_TRUE(r->gpuImageView_HD()->isHidden());
    EXPECT_EQ(r->gpuImageView_HD()->superview().get(), r->gpuImageView().get());
    EXPECT_EQ(r->rawImage()->pixelWidth(), 134);
    r->resetGPUViewRect({0, 10, 60, 80});
    // The resize keeps that rule: the offset of 10 moves the parent, and the child only takes the
    // new size.
    EXPECT_EQ(r->gpuImageView_HD()->frame(), (kit::Rect{0, 0, 60, 80}));
  }
}
