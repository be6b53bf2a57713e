/*
 * Drives the image graph by hand: a Picture pushes its frame to its targets on processImage, a
 * filter renders when its inputs are ready, and a Recorder notes what comes out. Most frames are
 * flat grey, so one byte identifies a frame and a sum tells which inputs took part. Recorders are
 * checked straight after each push, so delivery must be finished when processImage returns.
 * Captures follow a fixed order: link the filter, arm it, process the source, then fetch the
 * result.
 */
#include "lq/images/ImagePipeline.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/graphics/ImageCV.h"

namespace {

kit::ImagePtr solid(int w, int h, int level) {
  return kit::imageFromMat(cv::Mat(h, w, CV_8UC4, cv::Scalar(level, level, level, 255)));
}

// Gives -1 for an absent picture, a value no byte can have. A picture that is present must have at
// least one pixel, because (0, 0) is read.
int levelOf(const kit::ImagePtr& image) {
  return image ? kit::matOf(*image).at<cv::Vec4b>(0, 0)[0] : -1;
}

// A two-input filter whose output level is the sum of its inputs' levels (an absent map adds 0).
class SumFilter : public lq::Filter {
 public:
  SumFilter() : Filter(2) {}

 protected:
  // The vector holds a null entry for an input without a frame. The output is 1 × 1 whatever the
  // input sizes are, so only its level carries meaning.
  kit::ImagePtr renderFrame(const std::vector<kit::ImagePtr>& in) override {
    return solid(1, 1, levelOf(in[0]) + (in[1] ? levelOf(in[1]) : 0));
  }
};

struct Recorder : lq::ImageInput {
  std::vector<std::pair<int, int>> frames;  // level, index
  // The index recorded is the input number under which the source was linked, which lets one
  // recorder show that addTarget's index arrives unchanged.
  void newFrame(const kit::ImagePtr& frame, int index) override { frames.emplace_back(levelOf(frame), index); }
};

}  // namespace

TEST(ImagePipeline, AOneMapFilterRendersOnceBothInputsArrived) {
  auto photo = std::make_shared<lq::Picture>(solid(2, 2, 10));
  auto map = std::make_shared<lq::Picture>(solid(2, 2, 5));
  auto filter = std::make_shared<SumFilter>();
  auto out = std::make_shared<Recorder>();
  filter->addTarget(out);
  photo->addTarget(filter);  // next free input: 0
  map->addTarget(filter);    // then 1
  EXPECT_TRUE(filter->isInputLinked(0));
  EXPECT_TRUE(filter->isInputLinked(1));

  photo->processImage();
  EXPECT_TRUE(out->frames.empty()) << "the map has not arrived";
  map->processImage();
  ASSERT_EQ(out->frames.size(), 1u);
  // 10 from the photo plus 5 from the map, so both inputs went into this one rendering.
  EXPECT_EQ(out->frames[0], std::make_pair(15, 0));

  // The next photo waits for the map again, unless the map's check is off: then the map lends
  // the frame it last gave.
  photo->processImage();
  EXPECT_EQ(out->frames.size(), 1u);
  // The photo pushed just before is still waiting, so the map's next arrival completes the pair
  // and makes the second frame. The photo after it borrows the map's kept frame and makes the
  // third.
  filter->disableFrameCheck(1);
  map->processImage();
  photo->processImage();
  EXPECT_EQ(out->frames.size(), 3u);
  EXPECT_EQ(out->frames.back().first, 15);

  // A zero-size frame frees its input: no frame to lend, and the next source linked without an
  // index takes that input again.
  filter->newFrame(solid(0, 0, 0), 1);
  EXPECT_FALSE(filter->hasFrame(1));
  EXPECT_FALSE(filter->isInputLinked(1));
  EXPECT_EQ(filter->nextAvailableTextureIndex(), 1);
  photo->processImage();
  EXPECT_EQ(out->frames.back().first, 10);
  // The count of 4 below is the three earlier frames plus the photo rendered alone at level 10.
  // With the check on again, the last photo adds none.
  filter->disableFrameCheck(1, false);
  photo->processImage();
  EXPECT_EQ(out->frames.size(), 4u) << "waiting for the map again";
}

TEST(ImagePipeline, AProcessedSourcePushesToLateTargetsUntilUnlinked) {
  auto picture = std::make_shared<lq::Picture>(solid(1, 1, 42));
  auto early = std::make_shared<Recorder>();
  picture->addTarget(early, 3);
  EXPECT_TRUE(picture->processImage());
  auto late = std::make_shared<Recorder>();
  picture->addTarget(late, 2);
  ASSERT_EQ(late->frames.size(), 1u) << "a processed source pushes at once";
  EXPECT_EQ(late->frames[0], std::make_pair(42, 2));
  EXPECT_EQ(early->frames[0], std::make_pair(42, 3));

  // Unlinking also clears the processed state. Without that, the target linked next would be sent
  // the old frame at once.
  picture->removeAllTargets();
  EXPECT_FALSE(picture->hasProcessedImage());
  auto after = std::make_shared<Recorder>();
  picture->addTarget(after);
  EXPECT_TRUE(after->frames.empty());

  EXPECT_FALSE(std::make_shared<lq::Picture>(nullptr)->processImage());
}

TEST(ImagePipeline, CaptureTakesTheNextFrameAndTimesOut) {
  auto picture = std::make_shared<lq::Picture>(solid(3, 2, 77));
  auto pass = std::make_shared<lq::PassthroughFilter>();
  picture->addTarget(pass);
  EXPECT_EQ(pass->imageFromCurrentFramebuffer(), nullptr) << "nothing armed";
  // Arming must come before the push, since the capture takes the next frame and not one that has
  // already passed.
  pass->useNextFrameForImageCapture();
  picture->processImage();
  auto frame = pass->imageFromCurrentFramebuffer();
  ASSERT_TRUE(frame);
  EXPECT_EQ(levelOf(frame), 77);

  // The timeout is static and shared by all outputs, so the old value is kept and put back at the
  // end. At 0.05 the failing capture below ends quickly.
  double saved = lq::ImageOutput::captureTimeout();
  lq::ImageOutput::setCaptureTimeoutForTests(0.05);
  auto waiting = std::make_shared<SumFilter>();
  picture->addTarget(waiting);  // gets input 0 at once; input 1 stays empty and unlinked
  auto map = std::make_shared<lq::Picture>(solid(1, 1, 1));
  // The map is linked but never processed, so input 1 has a source and no frame, and the filter
  // has nothing to render.
  map->addTarget(waiting, 1);
  waiting->useNextFrameForImageCapture();
  picture->processImage();
  EXPECT_EQ(waiting->imageFromCurrentFramebuffer(), nullptr) << "the map never arrived";
  lq::ImageOutput::setCaptureTimeoutForTests(saved);
}

TEST(ImagePipeline, BlursSmoothAndTheBilateralOneKeepsStrongEdges) {
  // A hard vertical edge from black to white, and a weak one from 100 to 110.
  auto edge = [](int a, int b) {
    cv::Mat m(9, 16, CV_8UC4, cv::Scalar(a, a, a, 255));
    m.colRange(8, 16).setTo(cv::Scalar(b, b, b, 255));
    return kit::imageFromMat(m);
  };
  // The picture is still unprocessed when the filter is linked, so linking pushes nothing and the
  // armed capture gets the one frame that processImage sends.
  auto run = [](const std::shared_ptr<lq::Filter>& filter, const kit::ImagePtr& image) {
    auto picture = std::make_shared<lq::Picture>(image);
    picture->addTarget(filter);
    filter->useNextFrameForImageCapture();
    picture->processImage();
    return filter->imageFromCurrentFramebuffer();
  };
  auto gaussian = std::make_shared<lq::GaussianBlurFilter>();
  gaussian->setBlurRadiusInPixels(4);
  auto blurred = run(gaussian, edge(0, 255));
  ASSERT_TRUE(blurred);
  // Column 7 is the last dark column, right beside the bright half that starts at 8; row 4 is the
  // middle of the 9 rows.
  int beside = kit::matOf(*blurred).at<cv::Vec4b>(4, 7)[0];
  EXPECT_GT(beside, 20) << "white bleeds across the edge";
  EXPECT_EQ(kit::matOf(*blurred).at<cv::Vec4b>(4, 7)[3], 255);

  auto bilateral = std::make_shared<lq::BilateralFilter>();
  bilateral->setBlurRadiusInPixels(4);
  auto kept = run(bilateral, edge(0, 255));
  // A bilateral blur also weighs neighbours by how close their colour is. Across a step of 255
  // they count for almost nothing, while across the step of 10 below they still pull the pixel
  // upwards.
  EXPECT_LT(kit::matOf(*kept).at<cv::Vec4b>(4, 7)[0], 5) << "the strong edge stays";
  auto weak = run(std::make_shared<lq::BilateralFilter>(), edge(100, 110));
  EXPECT_GT(kit::matOf(*weak).at<cv::Vec4b>(4, 7)[0], 100) << "a weak edge is smoothed";
}
