#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/media/ImagePickerController.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

struct Picked : kit::ImagePickerControllerDelegate {
  std::vector<kit::ImagePickerInfo> infos;
  bool handles = true;
  bool didFinishPickingMediaWithInfo(kit::ImagePickerController& picker, const kit::ImagePickerInfo& info) override {
    infos.push_back(info);
    if (handles) picker.dismissViewControllerAnimated(false);
    return handles;
  }
};

class ImagePickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = lqtest::keyWindow();
    root = kit::make<kit::ViewController>();
    root->init();
    window->setRootViewController(root);
    picker = kit::make<kit::ImagePickerController>();
    picker->init();
    picker->setDelegate(delegate);
  }
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<kit::ImagePickerController> picker;
  std::shared_ptr<Picked> delegate = std::make_shared<Picked>();
};

TEST_F(ImagePickerTest, PicksALibraryPictureWithItsEditedSquare) {
  cv::Mat wide(40, 60, CV_8UC4, cv::Scalar(255, 0, 0, 255));
  wide(cv::Rect(10, 0, 40, 40)).setTo(cv::Scalar(0, 255, 0, 255));
  bool saved = false;
  kit::PhotoLibrary::shared().saveImageToSavedPhotosAlbum(kit::imageFromMat(wide),
                                                          [&](std::optional<kit::Error> e) { saved = !e; });
  ASSERT_TRUE(lqtest::runUntil([&] { return saved; }));

  picker->setAllowsEditing(true);
  root->presentViewController(picker, false);
  EXPECT_FALSE(picker->pickLibraryImageForTests(1));
  ASSERT_TRUE(picker->pickLibraryImageForTests(0));
  ASSERT_EQ(delegate->infos.size(), 1u);
  const auto& info = delegate->infos[0];
  EXPECT_EQ(info.mediaType, kit::kMediaTypeImage);
  EXPECT_EQ(info.originalImage->pixelWidth(), 60);
  ASSERT_TRUE(info.editedImage);
  EXPECT_EQ(info.cropRect, (kit::Rect{10, 0, 40, 40}));
  EXPECT_EQ(kit::matOf(*info.editedImage).at<cv::Vec4b>(0, 0), cv::Vec4b(0, 255, 0, 255));
  EXPECT_EQ(info.referenceURL.rfind("assets-library://asset/asset.PNG?id=", 0), 0u);
  EXPECT_EQ(root->presentedViewController(), nullptr) << "the delegate closed the picker";
}

TEST_F(ImagePickerTest, CameraAvailabilityAndCancellingWithoutADelegateAnswer) {
  kit::ImagePickerController::setCameraAvailableForTests(false);
  EXPECT_FALSE(kit::ImagePickerController::isSourceTypeAvailable(kit::ImagePickerControllerSourceType::Camera));
  kit::ImagePickerController::setCameraAvailableForTests(true);
  picker->setSourceType(kit::ImagePickerControllerSourceType::Camera);
  root->presentViewController(picker, false);
  EXPECT_FALSE(picker->pickLibraryImageForTests(0));
  delegate->handles = false;
  ASSERT_TRUE(picker->pickImageForTests(kit::imageFromMat(cv::Mat(8, 8, CV_8UC4, cv::Scalar::all(255)))));
  EXPECT_FALSE(delegate->infos[0].editedImage);
  lqtest::clock().advance(kit::ViewController::kTransitionDuration);
  EXPECT_EQ(root->presentedViewController(), nullptr) << "an unanswered pick closes the picker";

  root->presentViewController(picker, false);
  picker->cancelForTests();
  lqtest::clock().advance(kit::ViewController::kTransitionDuration);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
