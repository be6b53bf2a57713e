/*
 * Presents an image picker over a plain root screen, then picks or cancels through test hooks,
 * taps and the escape gesture. Library pictures are first stored in the shared photo library,
 * while camera pictures are handed straight to the picker. Both outcomes go to a recording
 * delegate, whose answer to a pick decides whether it or the picker does the closing. Transitions
 * run on the test clock, so a test advances it before it checks that an animated dismissal is
 * over.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/lists/CollectionView.h"
#include "kit/media/ImagePickerController.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/EscapeResponder.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationItem.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

struct Picked : kit::ImagePickerControllerDelegate {
  std::vector<kit::ImagePickerInfo> infos;
  int cancels = 0;
  // True means the delegate dismisses the picker itself and says so; false leaves the pick
  // unanswered, and the picker then has to close on its own.
  bool handles = true;
  bool didFinishPickingMediaWithInfo(kit::ImagePickerController& picker, const kit::ImagePickerInfo& info) override {
    infos.push_back(info);
    if (handles) picker.dismissViewControllerAnimated(false);
    return handles;
  }
  bool imagePickerControllerDidCancel(kit::ImagePickerController& picker) override {
    ++cancels;
    picker.dismissViewControllerAnimated(false);
    return true;
  }
};

class ImagePickerTest : public ::testing::Test {
 protected:
  // Also called by hand between the rounds of a loop, so it builds a new root and picker each
  // time.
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
  // Made once per test and not in SetUp, so its counts carry over when SetUp is called again.
  std::shared_ptr<Picked> delegate = std::make_shared<Picked>();
};

TEST_F(ImagePickerTest, PicksALibraryPictureWithItsEditedSquare) {
  // A 60 × 40 blue picture with a green square over columns 10 to 49. The centred square starts at
  // (60 - 40) / 2 = 10, so the crop is {10, 0, 40, 40} and its first pixel is green, where the
  // uncropped picture would give blue.
  cv::Mat wide(40, 60, CV_8UC4, cv::Scalar(255, 0, 0, 255));
  wide(cv::Rect(10, 0, 40, 40)).setTo(cv::Scalar(0, 255, 0, 255));
  bool saved = false;
  kit::PhotoLibrary::shared().saveImageToSavedPhotosAlbum(kit::imageFromMat(wide),
                                                          [&](std::optional<kit::Error> e) { saved = !e; });
  // Saving completes on a later turn, and the picture must be in the library before index 0 can be
  // picked.
  ASSERT_TRUE(lqtest::runUntil([&] { return saved; }));

  picker->setAllowsEditing(true);
  root->presentViewController(picker, false);
  // With a single picture stored, index 1 is out of range: the pick is refused and the delegate
  // hears nothing, so the count below is 1.
  EXPECT_FALSE(picker->pickLibraryImageForTests(1));
  ASSERT_TRUE(picker->pickLibraryImageForTests(0));
  ASSERT_EQ(delegate->infos.size(), 1u);
  const auto& info = delegate->infos[0];
  EXPECT_EQ(info.mediaType, kit::kMediaTypeImage);
  EXPECT_EQ(info.originalImage->pixelWidth(), 60);
  ASSERT_TRUE(info.editedImage);
  EXPECT_EQ(info.cropRect, (kit::Rect{10, 0, 40, 40}));
  EXPECT_EQ(kit::matOf(*info.editedImage).at<cv::Vec4b>(0, 0), cv::Vec4b(0, 255, 0, 255));
  // rfind with position 0 matches only at the start, which makes this a prefix test; the id that
  // follows varies.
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
  // Editing was not switched on for this picker, so there is no edited square beside the original.
  EXPECT_FALSE(delegate->infos[0].editedImage);
  // The picker closes itself with an animation, so the presented screen is gone only after the
  // transition's full time.
  lqtest::clock().advance(kit::ViewController::kTransitionDuration);
  EXPECT_EQ(root->presentedViewController(), nullptr) << "an unanswered pick closes the picker";

  root->presentViewController(picker, false);
  picker->cancelForTests();
  lqtest::clock().advance(kit::ViewController::kTransitionDuration);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

// The library's pictures as a person sees them: a grid of thumbnails, newest first, a tap on one
// picks it.
TEST_F(ImagePickerTest, TheLibraryIsAGridOfItsPicturesAndATapPicksOne) {
  for (int k = 0; k < 3; ++k) {
    // The same file is overwritten in each round, so the library must keep its own copy of the
    // contents. The widths 10, 11 and 12 tell the three pictures apart.
    const std::string path = kit::fs::join(kit::Sandbox::tmp(), "p.png");
    ASSERT_TRUE(kit::writePNG(*kit::imageFromMat(cv::Mat(10, 10 + k, CV_8UC4, cv::Scalar::all(255))), path));
    kit::PhotoLibrary::shared().addFileForTests(path);
  }
  root->presentViewController(picker, false);
  lqtest::clock().advance(1);
  // The grid is recognised by its type among the top screen's subviews.
  std::shared_ptr<kit::CollectionView> grid;
  for (const auto& v : picker->topViewController()->view()->subviews()) {
    if (auto found = std::dynamic_pointer_cast<kit::CollectionView>(v)) grid = found;
  }
  ASSERT_TRUE(grid);
  grid->layoutIfNeeded();
  ASSERT_EQ(grid->numberOfItemsInSection(0), 3);
  auto newest = grid->cellForItemAtIndexPath({0, 0});
  ASSERT_TRUE(newest);
  EXPECT_GE(newest->convertRect(newest->bounds(), nullptr).minY(), picker->navigationBar()->frame().maxY())
      << "the grid starts below the bar";
  EXPECT_TRUE(lqtest::showsReadably(*window, {"Photos", "Cancel"}));
  // Newest first puts the widths 12, 11 and 10 at items 0, 1 and 2, so a tap on item 2 must return
  // the picture 10 pixels wide.
  kit::input::tap(grid->cellForItemAtIndexPath({0, 2}));
  ASSERT_EQ(delegate->infos.size(), 1u);
  EXPECT_EQ(delegate->infos[0].originalImage->pixelWidth(), 10) << "the last thumbnail is the oldest picture";
}

// Every picker can be left: its bar's Cancel, or the system's escape gesture, tells the delegate.
TEST_F(ImagePickerTest, EveryPickerHasACancel) {
  kit::ImagePickerController::setCameraAvailableForTests(true);
  for (auto source :
       {kit::ImagePickerControllerSourceType::PhotoLibrary, kit::ImagePickerControllerSourceType::Camera}) {
    for (bool escape : {false, true}) {
      // Each of the four combinations of source and way out gets a fresh picker and root.
      SetUp();
      picker->setSourceType(source);
      root->presentViewController(picker, false);
      lqtest::clock().advance(1);
      auto screen = picker->topViewController();
      auto cancel = screen->navigationItem()->rightBarButtonItem();
      ASSERT_TRUE(cancel);
      EXPECT_EQ(cancel->title(), "Cancel");
      EXPECT_EQ(screen->title(), "Photos");
      if (escape) {
        // The escape gesture is answered by the picker's top screen, not by the picker itself.
        auto responder = std::dynamic_pointer_cast<kit::EscapeResponder>(screen);
        ASSERT_TRUE(responder);
        EXPECT_TRUE(responder->accessibilityPerformEscape());
      } else {
        kit::input::tap(picker->navigationBar()->viewForItem(*cancel));
      }
      EXPECT_EQ(delegate->cancels, 1) << static_cast<int>(source) << " escape " << escape;
      EXPECT_EQ(root->presentedViewController(), nullptr);
      // The delegate survives the next SetUp, so its count has to go back to 0 for each round to
      // expect exactly 1.
      delegate->cancels = 0;
      window->setHidden(true);
    }
  }
}

}  // namespace
