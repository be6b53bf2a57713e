/*
 * Drives the photo editing page through its buttons, swipes and alerts, and checks what it shows,
 * stores and hands to its delegate. The fixture wraps the page in a navigation controller
 * presented from a root on a test window; a test then presses controls, moves a test clock past
 * the animations and runs the main loop for queued work. Assertions placed before a clock step
 * look at the state just after a press, those after it at the settled state. The effect engine is
 * a static shared between pages, so the fixture empties it around each test, and its work is
 * checked through a shared call log.
 */
#include "photo/editing/VZPhotoEditingController.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "common/SDKCallLog.h"
#include "kit/controls/ActivityIndicatorView.h"
#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Application.h"
#include "kit/views/Input.h"
#include "lq/images/ImageCropper.h"
#include "photo/editing/VZPhotoView.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

constexpr double kW = 375, kH = 667;
// The height left between the 64 points above the photo area and the 52-point bottom bar: 667 - 64
// - 52 = 551.
constexpr double kAreaHeight = kH - 64 - 52;

// A photo of one colour with a white mark in its top-left corner (so turns can be told apart).
kit::ImagePtr photo(int blue, int width = 40, int height = 30) {
  // The matrix takes rows first, so height comes before width. For photo(240) the third channel is
  // 200 - 240 = -40, which OpenCV saturates to 0, so the three test photos still differ in colour.
  cv::Mat m(height, width, CV_8UC4, cv::Scalar(blue, 90, 200 - blue, 255));
  // The rectangle is a view into m, so setTo writes into the photo itself. It covers columns 0 to
  // 3 and rows 0 to 2, so a photo must be at least 4 by 3.
  m(cv::Rect(0, 0, 4, 3)).setTo(cv::Scalar(255, 255, 255, 255));
  return kit::imageFromMat(m);
}

bool samePixels(const kit::ImagePtr& a, const kit::ImagePtr& b) {
  // A missing picture equals only another missing one.
  if (!a || !b) return a == b;
  const cv::Mat& x = kit::matOf(*a);
  const cv::Mat& y = kit::matOf(*b);
  // Sizes are compared first because cv::norm throws on matrices of different size. A largest
  // difference of 0 means that every channel of every pixel agrees.
  return x.size() == y.size() && cv::norm(x, y, cv::NORM_INF) == 0;
}

// Records what the page reports. With answersCancel off it returns false and leaves the count
// alone, which lets a test tell a refused cancel from an accepted one.
struct Opener : photoEditingDelegate {
  bool answersCancel = true;
  std::vector<std::vector<kit::ImagePtr>> completed;
  int cancels = 0;
  void completeEdit(const std::vector<kit::ImagePtr>& images) override { completed.push_back(images); }
  bool cancleEditImage() override {
    if (!answersCancel) return false;
    ++cancels;
    return true;
  }
};

// The page opened as the callers open it: back button, delegate, own navigation controller,
// photos, index, presented from the screen on the window.
class EditingPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine outlives a page, so one left by an earlier test would hide whether this test's
    // page makes its own.
    VZPhotoEditingController::engine().reset();
    root = kit::make<kit::ViewController>();
    root->init();
    window = lqtest::keyWindow(root);
  }
  void TearDown() override {
    window->setHidden(true);
    VZPhotoEditingController::engine().reset();
  }

  void open(std::vector<kit::ImagePtr> given, int64_t index) {
    // Keeps the caller's own list, so that tests can compare the page's pictures with the
    // originals after the page has changed its copy.
    photos = given;
    page = kit::make<VZPhotoEditingController>();
    page->initWithShowBackButton(true);
    page->setDelegate(opener);
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(page);
    // The photos go in before the index because the page ignores an index outside its list.
    page->setPhotoArray(given);
    page->setCurrentIndex(index);
    root->presentViewController(nav, true);
    // The clock step completes the animated presentation; the loop then runs the work the page put
    // off, which includes making the engine.
    lqtest::clock().advance(1);
    kit::RunLoop::main().runPending();
  }
  void openThree(int64_t index = 0) { open({photo(10), photo(120), photo(240)}, index); }
  void press(const std::shared_ptr<kit::Button>& button) {
    button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  }
  void confirmDeletion() {
    // Leaves the clock alone after the click, so the caller can look at the page before the
    // shrinking animation ends. A failed ASSERT here returns from this helper only, and the
    // calling test goes on.
    press(page->button_delete());
    auto alert = kit::Alert::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "要删除这张照片吗？");
    EXPECT_EQ(alert->transitionStyle(), kit::Alert::kTransitionBounce);
    ASSERT_EQ(alert->buttonTitleAtIndex(1), "确定");
    alert->clickButtonAtIndex(1);
  }
  // Pages by dragging the photo area.
  void swipe(bool toNext) {
    // Both ends lie at y = 300, inside the photo area that runs from 64 to 615. Going to the next
    // page moves the finger leftwards, from x = 335 to x = 40.
    const kit::Point left{40, 300}, right{335, 300};
    kit::input::swipe(toNext ? right : left, toNext ? left : right);
    lqtest::clock().advance(1);
  }
  // Chooses an effect and lets the engine make it.
  void choose(int64_t type) {
    // The type doubles as the index of the button in the strip, so it must be 0 to 8. The action
    // is sent straight to the button, which works even while the strip is hidden.
    press(page->filterArray()[static_cast<size_t>(type)]);
    lqtest::clock().advance(0.21);
    // Runs the loop twice so that work queued during the first pass gets its turn as well.
    kit::RunLoop::main().runPending();
    kit::RunLoop::main().runPending();
  }
  std::vector<SDKCall> engineCalls() { return SDKCallLog::shared().callsOf("PhotoFXEngine"); }
  bool closed() const { return root->presentedViewController() == nullptr; }

  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<Opener> opener = std::make_shared<Opener>();
  std::shared_ptr<VZPhotoEditingController> page;
  std::shared_ptr<kit::NavigationController> nav;
  std::vector<kit::ImagePtr> photos;
};

}  // namespace

TEST_F(EditingPage, ThreePhotosAtIndexTwoShowTheThirdLaidOut) {
  openThree(2);
  EXPECT_EQ(page->title(), "编辑图片");
  EXPECT_EQ(page->countLabel()->text(), "3/3");
  EXPECT_EQ(page->preview(), page->imageViewArray()[2]);
  EXPECT_EQ(page->editingImage(), photos[2]);
  EXPECT_EQ(page->imageScrollView()->frame(), (kit::Rect{0, 64, kW, kAreaHeight}));
  // Each page is one screen wide, so the third one starts at 2 * 375 = 750 in a content width of
  // 1125.
  EXPECT_EQ(page->imageScrollView()->contentOffset(), (kit::Point{2 * kW, 0}));
  EXPECT_EQ(page->imageScrollView()->contentSize().width, 3 * kW);
  for (size_t i = 0; i < 3; ++i) {
    const auto& view = page->imageViewArray()[i];
    // A page keeps 15 points free above and below its picture: 551 - 30 = 521 high.
    EXPECT_EQ(view->frame(), (kit::Rect{i * kW, 15, kW, kAreaHeight - 30})) << i;
    EXPECT_EQ(view->tag(), 4000 + static_cast<long>(i));
    EXPECT_EQ(view->image(), photos[i]);
  }
  EXPECT_EQ(page->bottomBar()->frame(), (kit::Rect{0, kH - 52, kW, 52}));
  EXPECT_EQ(page->button_360()->frame(), (kit::Rect{kW - 103, 13, 25, 25}));
  EXPECT_EQ(page->button_delete()->frame(), (kit::Rect{kW - 50, 11, 50, 30}));
  EXPECT_EQ(page->button_next()->superview(), nav->navigationBar());
  EXPECT_EQ(page->button_next()->frame(), (kit::Rect{kW - 50, 10, 40, 27}));
  // The hidden strip waits under the photo area, behind the bar.
  EXPECT_TRUE(page->filterView()->isHidden());
  EXPECT_EQ(page->filterView()->frame(), (kit::Rect{0, 64 + kAreaHeight, kW, 70}));
  const auto& subviews = page->view()->subviews();
  // Subviews are drawn in list order, so the earlier position puts the strip behind the bar. Both
  // start at y = 64 + 551 = 615.
  EXPECT_LT(std::find(subviews.begin(), subviews.end(), page->filterView()),
            std::find(subviews.begin(), subviews.end(), page->bottomBar()));
  EXPECT_EQ(page->supportedInterfaceOrientations(), kit::InterfaceOrientationMaskPortrait);
  // An index outside the list is ignored.
  for (int64_t outside : {3, -1}) {
    page->setCurrentIndex(outside);
    EXPECT_EQ(page->currentIndex(), 2);
    EXPECT_EQ(page->countLabel()->text(), "3/3");
  }
}

TEST_F(EditingPage, DrawnWithTheStripOpenReadsWell) {
  openThree(2);
  press(page->showFilter());
  // Just past the strip's slide, so the texts are checked at their final place.
  lqtest::clock().advance(0.31);
  // Six effects fit the 375-point strip; the others come into view when it scrolls.
  std::vector<std::string> expected{"编辑图片", "3/3", "确定", "PhotoFX提供滤镜技术服务"};
  // Dereferencing the optional name is valid here because types 0 to 5 all have one.
  for (int64_t i = 0; i < 6; ++i) expected.push_back(*VZPhotoEditingController::getNameForFilterType(i));
  EXPECT_TRUE(lqtest::showsReadably(*window, expected));
  // The furthest scroll position: 545 - 375 = 170 brings the right end of the strip to the right
  // edge of the screen.
  page->filterView()->setContentOffset({545 - kW, 0});
  EXPECT_TRUE(lqtest::showsReadably(*window, {"浅回忆", "自动增强", "梦幻效果"}));
  page->filterView()->setContentOffset({0, 0});
  // Every picture of the page is there: bar icons, effect thumbnails, the box.
  for (const auto& button : {page->showFilter(), page->button_rotation(), page->button_cut(), page->button_delete()}) {
    EXPECT_TRUE(button->imageForState(kit::ControlStateNormal)) << button->frame().origin.x;
  }
  EXPECT_TRUE(page->showFilter()->imageForState(kit::ControlStateSelected));
  EXPECT_TRUE(page->button_360()->backgroundImageForState(kit::ControlStateNormal));
  for (const auto& button : page->filterArray()) EXPECT_TRUE(button->imageForState(kit::ControlStateNormal));
  ASSERT_TRUE(page->boxView()->image());
  // The first button spans 5 to 60 across, so 33 puts the box over its middle.
  EXPECT_EQ(page->boxView()->center(), (kit::Point{33, 35}));
}

TEST_F(EditingPage, PagingMovesTheCounterAndTheBoxToEachPagesEffect) {
  openThree(0);
  // The effect is given to the first page only, so the second one shows whether the type is kept
  // per page.
  choose(3);
  swipe(true);
  EXPECT_EQ(page->currentIndex(), 1);
  EXPECT_EQ(page->countLabel()->text(), "2/3");
  EXPECT_EQ(page->currentType(), 0) << "a page never given an effect shows the box over 原图";
  EXPECT_EQ(page->boxView()->center().x, 33);
  EXPECT_EQ(page->editingImage(), photos[1]);
  swipe(false);
  EXPECT_EQ(page->countLabel()->text(), "1/3");
  EXPECT_EQ(page->currentType(), 3);
  // Buttons are 60 points apart, so the box for type 3 is centred at 180 + 33 = 213.
  EXPECT_EQ(page->boxView()->center().x, 60 * 3 + 33);
  // The editing image and the shown image differ on purpose after an effect: the next effect has
  // to start from the stored photo, or effects would pile up.
  EXPECT_EQ(page->editingImage(), photos[0]) << "the stored photo, not the effect picture";
  EXPECT_FALSE(samePixels(page->preview()->image(), photos[0])) << "the effect picture stays shown";
}

TEST_F(EditingPage, DeletingAPage) {
  struct Case {
    const char* name;
    size_t photos;
    int64_t index;
    int64_t indexAfter;
    const char* counter;
    std::vector<size_t> left;  // the photos still on pages, in order
  };
  // Deleting a page leaves the index where it is, so the following photo moves into view; deleting
  // the last page steps back by one. With three photos, removing index 1 keeps index 1 and shows
  // photo 2, while removing index 2 gives index 1.
  const Case cases[] = {
      {"middle of three", 3, 1, 1, "2/2", {0, 2}},
      {"last of three", 3, 2, 1, "2/2", {0, 1}},
      {"first of two", 2, 0, 0, "1/1", {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<kit::ImagePtr> given;
    // Gives the base values 10, 110 and 210, so each photo has its own colour.
    for (size_t i = 0; i < c.photos; ++i) given.push_back(photo(static_cast<int>(10 + 100 * i)));
    open(given, c.index);
    // Taken before the deletion, since the page's own array no longer holds this view afterwards.
    auto doomed = page->imageViewArray()[static_cast<size_t>(c.index)];
    confirmDeletion();
    // Read before the clock moves: the transform already holds the animation's end value. The
    // removal from the superview is checked only once the animation is over.
    EXPECT_EQ(doomed->transform().a, 0) << "shrinks away";
    lqtest::clock().advance(0.31);
    kit::RunLoop::main().runPending();
    EXPECT_FALSE(doomed->superview());
    EXPECT_EQ(page->currentIndex(), c.indexAfter);
    EXPECT_EQ(page->countLabel()->text(), c.counter);
    ASSERT_EQ(page->photoArray().size(), c.left.size());
    for (size_t i = 0; i < c.left.size(); ++i) {
      EXPECT_EQ(page->photoArray()[i], given[c.left[i]]);
      // The pages left are packed again from x = 0, so after removing index 1 the former third
      // page moves from 750 to 375.
      EXPECT_EQ(page->imageViewArray()[i]->frame().origin.x, static_cast<double>(i) * kW) << "slid left";
    }
    EXPECT_EQ(page->imageScrollView()->contentSize().width, kW * static_cast<double>(c.left.size()));
    EXPECT_EQ(page->imageScrollView()->contentOffset().x, static_cast<double>(c.indexAfter) * kW);
    EXPECT_EQ(page->preview()->image(), given[c.left[static_cast<size_t>(c.indexAfter)]]);
    EXPECT_FALSE(closed());
    // Closes without animation, so the root is free to present the next case's page.
    root->dismissViewControllerAnimated(false);
  }
}

TEST_F(EditingPage, DeletingTheOnlyPhotoClosesWithAnEmptyList) {
  open({photo(10)}, 0);
  confirmDeletion();
  lqtest::clock().advance(1);
  // Removing the last photo counts as completing the edit, not as cancelling it: the delegate gets
  // one call with an empty list.
  ASSERT_EQ(opener->completed.size(), 1u);
  EXPECT_TRUE(opener->completed[0].empty());
  EXPECT_TRUE(closed());
}

TEST_F(EditingPage, CancellingTheDeletionChangesNothing) {
  openThree(1);
  press(page->button_delete());
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  ASSERT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "取消");
  alert->clickButtonAtIndex(alert->cancelButtonIndex());
  lqtest::clock().advance(1);
  EXPECT_EQ(page->photoArray(), photos);
  EXPECT_EQ(page->imageViewArray().size(), 3u);
  // A scale of 1 shows that the shrinking never started.
  EXPECT_EQ(page->imageViewArray()[1]->transform().a, 1);
  EXPECT_EQ(page->countLabel()->text(), "2/3");
}

TEST_F(EditingPage, RotatingTurnsClockwiseAndFourTurnsGiveThePictureBack) {
  open({photo(10, 40, 30)}, 0);
  page->button_rotation()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  const kit::ImagePtr turned = page->preview()->image();
  ASSERT_TRUE(turned);
  // A quarter turn swaps the sides, 40 by 30 becoming 30 by 40.
  EXPECT_EQ(turned->size(), (kit::Size{30, 40}));
  EXPECT_EQ(turned->scale(), 1);
  const cv::Mat& m = kit::matOf(*turned);
  // The matrix is read as row, then column. A clockwise turn takes row r, column c to row c,
  // column 29 - r, so the white corner at (0, 0) lands at (0, 29), and the mark fills rows 0 to 3
  // of columns 27 to 29.
  EXPECT_EQ(m.at<cv::Vec4b>(0, 29), cv::Vec4b(255, 255, 255, 255)) << "the former top edge is on the right";
  EXPECT_NE(m.at<cv::Vec4b>(0, 0), cv::Vec4b(255, 255, 255, 255));
  EXPECT_EQ(page->editingImage(), turned);
  EXPECT_TRUE(samePixels(page->photoArray()[0], turned)) << "the stored photo turns too";
  // Three more turns after the first make four, a full circle. Pixels are compared, not pointers,
  // because the turned-back picture need not be the original object.
  for (int i = 0; i < 3; ++i) press(page->button_rotation());
  EXPECT_TRUE(samePixels(page->preview()->image(), photos[0]));
  EXPECT_TRUE(samePixels(page->photoArray()[0], photos[0]));

  // An orientation flag is honoured: what was shown is what turns.
  const auto tagged = kit::Image::imageWithImage(*photo(10, 40, 30), 2, kit::ImageOrientation::Right);
  // The Right flag means the 40 by 30 pixels are shown as 30 by 40, so the turn gives 40 by 30.
  // Turning the raw pixels without the flag would give 30 by 40.
  const auto result = VZPhotoEditingController::image(tagged, 3);
  EXPECT_EQ(result->size(), (kit::Size{40, 30}));
  EXPECT_EQ(VZPhotoEditingController::image(nullptr, 3), nullptr);
}

TEST_F(EditingPage, CropModeDisablesTheToolsAndTheCropIsKept) {
  open({photo(10, 80, 60), photo(120)}, 0);
  press(page->button_cut());
  EXPECT_TRUE(page->button_cut()->isSelected());
  for (const auto& tool : {page->button_delete(), page->button_rotation(), page->button_360(), page->showFilter()}) {
    EXPECT_FALSE(tool->isEnabled());
  }
  EXPECT_TRUE(page->button_next()->isEnabled());
  // The cropper lies inside the scroll view, so with paging left on, a drag could move to another
  // photo in the middle of a crop.
  EXPECT_FALSE(page->imageScrollView()->isScrollEnabled());
  const auto cropper = page->imageCropper();
  ASSERT_EQ(cropper->superview(), page->imageScrollView());
  // Over the picture as the page shows it: fitted in the page and centred.
  const kit::Rect pageFrame = page->preview()->frame(), over = cropper->frame();
  // The 80 by 60 photo in a page of 375 by 521 is limited by its width: it is shown 375 wide and
  // 281.25 high, with its centre level with the page's.
  EXPECT_DOUBLE_EQ(over.size.width, kW);
  EXPECT_DOUBLE_EQ(over.origin.y + over.size.height / 2, pageFrame.origin.y + pageFrame.size.height / 2);
  const auto done = page->cutCompleteBtn();
  EXPECT_FALSE(done->isHidden());
  EXPECT_EQ(done->frame(), (kit::Rect{(kW - 60) / 2, 64 + kAreaHeight - 35, 82, 30}));

  // Tapping the crop button again leaves without a change.
  press(page->button_cut());
  EXPECT_FALSE(cropper->superview());
  EXPECT_TRUE(done->isHidden());
  EXPECT_TRUE(page->button_delete()->isEnabled());
  EXPECT_TRUE(page->imageScrollView()->isScrollEnabled());
  EXPECT_EQ(page->preview()->image(), photos[0]);

  // Crop to the left half and finish.
  press(page->button_cut());
  // Fetched again because the earlier cropper was taken off the page when crop mode ended.
  auto fresh = page->imageCropper();
  // The crop rectangle is in the cropper's own points, not in pixels: half of its 375-point width
  // stands for 40 of the photo's 80 pixels, and the full height for all 60.
  fresh->setCropRect({0, 0, fresh->bounds().size.width / 2, fresh->bounds().size.height});
  press(page->cutCompleteBtn());
  ASSERT_TRUE(page->preview()->image());
  EXPECT_EQ(page->preview()->image()->size(), (kit::Size{40, 60}));
  EXPECT_EQ(page->editingImage(), page->preview()->image());
  EXPECT_FALSE(page->button_cut()->isSelected());
  EXPECT_TRUE(page->showFilter()->isEnabled());
  EXPECT_FALSE(fresh->superview());

  // Paging away and back keeps the crop, and an effect then starts from the cropped photo.
  page->imageScrollView()->setContentOffset({kW, 0});
  // Setting the offset in code is not a drag, so the test itself reports the end of the scroll,
  // which is when the page takes up its new index.
  page->scrollViewDidEndDecelerating(*page->imageScrollView());
  page->imageScrollView()->setContentOffset({0, 0});
  page->scrollViewDidEndDecelerating(*page->imageScrollView());
  EXPECT_EQ(page->preview()->image()->size(), (kit::Size{40, 60}));
  ASSERT_TRUE(page->editingImage());
  EXPECT_EQ(page->editingImage()->size(), (kit::Size{40, 60}));
  choose(7);
  ASSERT_TRUE(page->preview()->image());
  // An effect that began from the uncropped photo would come back 80 by 60.
  EXPECT_EQ(page->preview()->image()->size(), (kit::Size{40, 60}));
}

TEST_F(EditingPage, ConfirmHandsTheShownPicturesInOrderThenEmptiesTheList) {
  openThree(0);
  choose(4);
  const kit::ImagePtr withEffect = page->preview()->image();
  press(page->button_rotation());
  const kit::ImagePtr first = page->preview()->image();
  EXPECT_EQ(first->size(), (kit::Size{30, 40}));
  // A tap sent through the input layer, unlike press, needs the button to be reachable on the
  // screen.
  kit::input::tap(page->button_next());
  ASSERT_EQ(opener->completed.size(), 1u);
  const auto& handed = opener->completed[0];
  ASSERT_EQ(handed.size(), 3u);
  // Compares pointers: the edited page hands over the very picture it shows, and the untouched
  // pages hand over the caller's own objects.
  EXPECT_EQ(handed[0], first);
  EXPECT_EQ(handed[1], photos[1]);
  EXPECT_EQ(handed[2], photos[2]);
  EXPECT_NE(withEffect, photos[0]);
  lqtest::clock().advance(1);
  EXPECT_TRUE(closed());
  // The page drops its pictures once it has handed them over. The list in the opener is a copy, so
  // it is not emptied along with them.
  EXPECT_TRUE(page->targetArray().empty());
  EXPECT_TRUE(page->photoArray().empty());
  EXPECT_TRUE(page->imageScrollView()->subviews().empty());
  EXPECT_EQ(opener->cancels, 0);
}

TEST_F(EditingPage, BackTellsTheOpenerOnlyWhenItAnswersAndAlwaysCloses) {
  for (bool answers : {true, false}) {
    SCOPED_TRACE(answers);
    // A fresh opener for each round starts both of its records at zero.
    opener = std::make_shared<Opener>();
    opener->answersCancel = answers;
    openThree(0);
    page->goBack();
    lqtest::clock().advance(1);
    EXPECT_EQ(opener->cancels, answers ? 1 : 0);
    EXPECT_TRUE(opener->completed.empty());
    EXPECT_TRUE(closed());
    EXPECT_EQ(photos.size(), 3u) << "the caller's list stays";
  }
  // Without a delegate the page closes too.
  openThree(0);
  page->setDelegate({});
  page->nextButtonPressed();
  lqtest::clock().advance(1);
  EXPECT_TRUE(closed());
}

TEST_F(EditingPage, AMemoryWarningWhileOpenChangesNothing) {
  openThree(1);
  // While the page is open, the warning must leave its views, photos and engine in place, because
  // the edits exist nowhere else until they are confirmed. The turn, deletion and confirmation
  // below show that it still works.
  kit::input::memoryWarning();
  kit::RunLoop::main().runPending();
  EXPECT_EQ(page->photoArray().size(), 3u);
  EXPECT_EQ(page->filterArray().size(), 9u);
  ASSERT_TRUE(VZPhotoEditingController::engine());
  press(page->button_rotation());
  confirmDeletion();
  lqtest::clock().advance(0.31);
  EXPECT_EQ(page->countLabel()->text(), "2/2");
  page->nextButtonPressed();
  ASSERT_EQ(opener->completed.size(), 1u);
  // Three photos less the one deleted.
  EXPECT_EQ(opener->completed[0].size(), 2u);
}

TEST_F(EditingPage, PhotoFXIconOffersTheStorePage) {
  openThree(0);
  press(page->button_360());
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "下载PhotoFX");
  EXPECT_EQ(alert->message(), "您需要下载PhotoFX应用吗？");
  ASSERT_EQ(alert->buttonTitleAtIndex(1), "下载");
  alert->clickButtonAtIndex(1);
  const auto& opened = kit::Application::sharedApplication().openedURLsForTests();
  ASSERT_FALSE(opened.empty());
  EXPECT_NE(opened.back().find("000000000"), std::string::npos);
}

// The effect strip.

TEST_F(EditingPage, StripLayoutAndNames) {
  openThree(0);
  // Nine buttons at 60-point steps after a 5-point margin: 5 + 9 * 60 = 545, which leaves 5 points
  // after the last button ends at 540.
  EXPECT_EQ(page->filterView()->contentSize().width, 545);
  ASSERT_EQ(page->filterArray().size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    const auto& button = page->filterArray()[i];
    EXPECT_EQ(button->frame(), (kit::Rect{5 + 60.0 * static_cast<double>(i), 7, 55, 55})) << i;
    EXPECT_EQ(button->tag(), 4500 + static_cast<long>(i));
  }
  const std::pair<int64_t, std::optional<std::string>> names[] = {
      {0, "原图"}, {3, "轻度美白"}, {8, "梦幻效果"}, {9, std::nullopt}, {-1, std::nullopt}};
  // Types outside 0 to 8 give no name, so a caller must check the optional before using it.
  for (const auto& [type, name] : names) EXPECT_EQ(VZPhotoEditingController::getNameForFilterType(type), name) << type;
  page->filterView()->setHidden(false);
  choose(8);
  // The last effect's box is centred at 60 * 8 + 33 = 513.
  EXPECT_EQ(page->boxView()->center().x, 513);
}

TEST_F(EditingPage, StripSlidesUpAndDownSelectingItsToggleAtTheEnd) {
  openThree(0);
  press(page->showFilter());
  EXPECT_FALSE(page->filterView()->isHidden());
  // The frame holds its end value at once: 615 - 70 = 545. The toggle is selected only when the
  // slide is over.
  EXPECT_EQ(page->filterView()->frame(), (kit::Rect{0, 64 + kAreaHeight - 70, kW, 70}));
  EXPECT_FALSE(page->showFilter()->isSelected());
  lqtest::clock().advance(0.31);
  EXPECT_TRUE(page->showFilter()->isSelected());
  press(page->showFilter());
  EXPECT_EQ(page->filterView()->frame(), (kit::Rect{0, 64 + kAreaHeight, kW, 70}));
  // The strip stays visible while it slides down and is hidden at the end; hiding it at the start
  // would cut the animation off.
  EXPECT_FALSE(page->filterView()->isHidden());
  lqtest::clock().advance(0.31);
  EXPECT_TRUE(page->filterView()->isHidden());
  EXPECT_FALSE(page->showFilter()->isSelected());
}

TEST_F(EditingPage, AnEffectGoesThroughTheEngineWhileTouchesWait) {
  openThree(0);
  ASSERT_TRUE(VZPhotoEditingController::engine()) << "made on the next turn of the loop";
  // Drops the calls logged while the page opened, so the count below covers this one effect.
  SDKCallLog::shared().clear();
  // What the page looks like while the engine works.
  bool touchable = true, spinning = false;
  kit::Point spinnerAt;
  // The page blocks touches and shows the spinner only while the engine works, and both are undone
  // by the time choose returns, so they are sampled from inside the makeEffect call.
  SDKCallLog::shared().setObserverForTests([&](const SDKCall& call) {
    if (call.operation != "makeEffect") return;
    touchable = page->view()->isUserInteractionEnabled();
    spinning = page->processingView()->isAnimating();
    spinnerAt = page->processingView()->center();
  });
  choose(3);
  // The observer refers to local variables of this test, so it has to be removed before they go
  // out of scope.
  SDKCallLog::shared().setObserverForTests(nullptr);
  EXPECT_EQ(page->currentType(), 3);
  EXPECT_FALSE(touchable);
  EXPECT_TRUE(spinning);
  EXPECT_EQ(spinnerAt, (kit::Point{160, 160}));
  const auto calls = engineCalls();
  // One effect takes five calls in this order: source, effect, make, fetch, clear. The result is
  // fetched before it is cleared.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].operation, "setSourceImage");
  EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"image", "0"}));
  EXPECT_EQ(calls[1].operation, "setEffect");
  EXPECT_EQ(calls[1].arguments, (std::vector<std::string>{"Effect=FX_Skin_SoftWhitening"}));
  EXPECT_EQ(calls[2].operation, "makeEffect");
  EXPECT_EQ(calls[3].operation, "getMadeImage");
  EXPECT_EQ(calls[4].operation, "clearMadeImage");
  EXPECT_EQ(calls[4].arguments, (std::vector<std::string>{"2"}));
  EXPECT_TRUE(page->view()->isUserInteractionEnabled());
  EXPECT_FALSE(page->processingView()->isAnimating());
  EXPECT_EQ(page->preview()->filterType(), 3);
  EXPECT_EQ(page->preview()->image(), page->targetImage());
  EXPECT_TRUE(samePixels(page->targetImage(), PhotoFXEngine::apply(*photos[0], "Effect=FX_Skin_SoftWhitening")));

  // The same effect again starts no engine work.
  SDKCallLog::shared().clear();
  choose(3);
  // Type 3 is already the page's current type, so the second press ends before reaching the
  // engine.
  EXPECT_TRUE(engineCalls().empty());
}

TEST_F(EditingPage, EffectsDoNotStackButFollowATurn) {
  openThree(0);
  choose(3);
  const kit::ImagePtr effect3 = page->preview()->image();
  // Another effect starts again from the stored photo.
  choose(5);
  // The expected picture is effect 5 applied to the original photo; building on effect 3 would
  // give other pixels.
  EXPECT_TRUE(samePixels(page->preview()->image(), PhotoFXEngine::apply(*photos[0], "Effect=FX_LightColor_Beauty")));
  // 原图 hands the stored photo and shows what comes back.
  choose(0);
  EXPECT_TRUE(samePixels(page->preview()->image(), photos[0]));
  // After a turn the next effect applies to the turned picture that was shown, with its effect.
  choose(6);
  // Turning stores the picture as shown, so effect 6 becomes part of the stored photo. Effect 7
  // then works on top of it, the one way here in which two effects combine.
  press(page->button_rotation());
  const kit::ImagePtr turnedWithEffect = page->preview()->image();
  choose(7);
  EXPECT_TRUE(samePixels(page->preview()->image(), PhotoFXEngine::apply(*turnedWithEffect, "Effect=FX_Enhance_Auto")));
  EXPECT_NE(effect3, nullptr);
}

TEST_F(EditingPage, WithoutAnEngineOrAPictureThePictureStays) {
  openThree(0);
  // Emptied after opening, because the page makes its engine at that time and not when an effect
  // is chosen.
  VZPhotoEditingController::engine().reset();
  choose(2);
  EXPECT_EQ(page->preview()->image(), photos[0]) << "no engine: the input comes back";
  EXPECT_TRUE(page->view()->isUserInteractionEnabled());

  bool called = false;
  // Starts as a real picture, so the null found below must have come from the callback.
  kit::ImagePtr got = photos[0];
  page->startFilterImage(nullptr, 1, false, false, [&](const kit::ImagePtr& image) {
    called = true;
    got = image;
  });
  // Neither the clock nor the loop has moved since the call, so the callback ran inside
  // startFilterImage itself.
  EXPECT_TRUE(called) << "at once, with no picture";
  EXPECT_EQ(got, nullptr);
}

TEST_F(EditingPage, TheEngineIsSharedAndACancelledCaptureReturnsToTheRoot) {
  openThree(0);
  const auto engine = VZPhotoEditingController::engine();
  ASSERT_TRUE(engine);
  // The page is cast to the delegate interface so that both pointers have the same type; the
  // page's address as its own class may differ.
  EXPECT_EQ(engine->delegate().get(), static_cast<PhotoFXEngineDelegate*>(page.get()));
  auto pushed = kit::make<kit::ViewController>();
  pushed->init();
  nav->pushViewController(pushed, false);
  engine->delegate()->captureCancelled(pushed.get());
  lqtest::clock().advance(1);
  // Cancelling a capture pops the pushed controller and leaves the editing page on top.
  EXPECT_EQ(nav->topViewController(), page);

  // A second page keeps the same engine.
  root->dismissViewControllerAnimated(false);
  openThree(0);
  EXPECT_EQ(VZPhotoEditingController::engine(), engine);

  // A memory warning after the page has closed drops its views and the engine; the next page
  // makes a new one and becomes its delegate.
  page->nextButtonPressed();
  lqtest::clock().advance(1);
  kit::input::memoryWarning();
  EXPECT_FALSE(page->isViewLoaded());
  EXPECT_FALSE(VZPhotoEditingController::engine());
  EXPECT_FALSE(page->imageScrollView());
  EXPECT_FALSE(page->filterView());
  openThree(0);
  ASSERT_TRUE(VZPhotoEditingController::engine());
  // The local variable still holds the old engine, so a new one cannot be given the same address
  // and the comparison is reliable.
  EXPECT_NE(VZPhotoEditingController::engine(), engine);
  EXPECT_EQ(VZPhotoEditingController::engine()->delegate().get(), static_cast<PhotoFXEngineDelegate*>(page.get()));
}
