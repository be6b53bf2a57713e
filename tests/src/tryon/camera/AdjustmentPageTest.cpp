// The nail adjustment page after a try-on shot: its set-up and geometry, the stickers made from
// the detections, the gestures, adding, deleting, restyling, the tip, the ways back and on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "common/SDKCallLog.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/capture/CaptureSource.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Log.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Sandbox.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "photo/editing/VZFilterViewController.h"
#include "photo/gif/CreateGifTool.h"
#include "publish/VZPostVC.h"
#include "support/ScreenCheck.h"
#include "support/SyntheticHand.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "tryon/camera/CameraCloseView.h"
#include "tryon/camera/VZCameraEditViewController.h"
#include "tryon/camera/VZCameraMainViewController.h"
#include "tryon/camera/VZCameraViewController.h"
#include "tryon/camera/VZEditNailView.h"
#include "tryon/camera/VZMenuView.h"
#include "tryon/pipeline/EAGLView.h"
#include "tryon/pipeline/VZNailPainter.h"
#include "tryon/pipeline/VZTryOnFrameLoop.h"
#include "ui/base/VZBaseVC.h"
#include "ui/camera/VZHeaderView.h"
#include "ui/camera/VZToolView.h"
#include "ui/photo/GifView.h"

namespace {

using Page = VZCameraEditViewController;

kit::ImagePtr plain(int w, int h, cv::Scalar bgra) {
  return kit::imageFromMat(cv::Mat(h, w, CV_8UC4, bgra));
}

// The colour of design d's nail picture for a finger slot.
cv::Scalar nailColour(int design, int slot) {
  return {50.0 * slot, 30.0 + 100 * design, 200, 255};
}

cv::Scalar backColour(int design) {
  return {10.0 + 40 * design, 0, 0, 255};
}

cv::Vec4b pixelOf(const kit::ImagePtr& image, double x, double y) {
  const cv::Mat m = kit::matOf(*image);
  return m.at<cv::Vec4b>(static_cast<int>(y), static_cast<int>(x));
}

bool showsColour(const kit::ImagePtr& image, cv::Scalar bgra) {
  if (!image) return false;
  const cv::Vec4b p = pixelOf(image, image->size().width / 2, image->size().height / 2);
  return p[0] == bgra[0] && p[1] == bgra[1] && p[2] == bgra[2];
}

// Three designs with five nail pictures each: designs 0 and 1 with five animated nails, design 2
// without any (its GIF entry is empty).
std::shared_ptr<VZCameraDesignLists> designLists() {
  const std::string dir = kit::Sandbox::documents() + "/designs";
  std::filesystem::create_directories(dir);
  auto lists = std::make_shared<VZCameraDesignLists>();
  auto gifs = kit::make<CreateGifTool>();
  for (int d = 0; d < 3; ++d) {
    const std::string n = std::to_string(d);
    VZCameraDesignLists::Paths pictures, animated;
    for (int k = 0; k < 5; ++k) {
      const std::string base = dir + "/d" + n + "_" + std::to_string(k);
      EXPECT_TRUE(kit::writePNG(*plain(22, 44, nailColour(d, k)), base + ".png"));
      pictures.push_back(base + ".png");
      if (d < 2) {
        auto gif = gifs->createGifWithImageArray({plain(22, 44, {0, 0, 0, 0}), plain(22, 44, {255, 255, 255, 40})},
                                                 base + ".gif", 0.15f);
        EXPECT_TRUE(gif);
        animated.push_back(gif.value_or(""));
      }
    }
    // The background: clear but for its top row, in the design's colour.
    cv::Mat background(40, 30, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    background.row(0).setTo(backColour(d));
    EXPECT_TRUE(kit::writePNG(*kit::imageFromMat(background), dir + "/back" + n + ".png"));
    auto back = gifs->createGifWithImageArray({plain(30, 40, {0, 0, 0, 0}), plain(30, 40, {0, 0, 0, 0})},
                                              dir + "/back" + n + ".gif", 0.15f);
    lists->NameArray_2d.push_back({pictures[0], "款式" + n});
    lists->nailsTextureName_2d.push_back(pictures);
    lists->backGdArray_Gif.push_back({dir + "/back" + n + ".png", back.value_or("")});
    lists->nailsTextureName_gif.push_back(animated);
  }
  lists->NameArray_3d = {lists->NameArray_2d[0]};
  lists->nailsTextureName_3d = {lists->nailsTextureName_2d[0]};
  return lists;
}

// Upright detections in a 1440 x 1080 camera frame (a 3:4 shot, which fills the largest 3:4
// rectangle of the photo area), spread over the photo so no sticker covers another's middle or
// delete corner.
struct Hand {
  std::vector<kit::Point> points;
  std::vector<double> angles;
};

Hand hand(size_t nails) {
  Hand h;
  for (size_t i = 0; i < nails; ++i) {
    h.points.push_back({382.5 + 168.75 * static_cast<double>(i), 300.0 + 120 * static_cast<double>(i)});
    h.angles.push_back(90);
  }
  return h;
}

class AdjustmentPage : public ::testing::Test {
 protected:
  void SetUp() override { lists = designLists(); }
  void TearDown() override {
    kit::input::resetTouches();
    if (window) window->setHidden(true);
  }

  // Opens the page over a plain root screen, as the camera pushes it, and lets the bars slide in.
  void open(const Hand& h, int64_t pageIndex = 0, int64_t design = 0, kit::Size frame = {1440, 1080},
            std::vector<double> nailWidths = {}) {
    VZCameraEditArray array;
    array.nailWidths = std::move(nailWidths);
    array.sourceImage = shot;
    array.pageIndex = pageIndex;
    array.nailIndex = design;
    array.imageSize = frame;
    array.lists = lists;
    page = kit::make<Page>();
    page->initWithArray(array, h.points, h.angles, nullptr);
    show();
  }
  void show() {
    if (window) window->setHidden(true);
    opener = kit::make<VZBaseVC>();
    opener->initWithShowBackButton(false);
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(opener);
    nav->setNavigationBarHidden(true);
    window = lqtest::keyWindow(nav);
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
    lqtest::clock().advance(Page::kShowDuration + 0.01);
  }
  // Lets the tip of a hand with fewer than five nails close by itself; it covers the screen.
  void waitOutTip() { lqtest::clock().advance(Page::kTipSeconds + 0.01); }
  std::shared_ptr<VZEditNailView> slot(int64_t s) {
    for (const auto& nail : page->stickers())
      if (nail->tag() == s + Page::kTagBase) return nail;
    return nullptr;
  }
  std::vector<long> tags() {
    std::vector<long> all;
    for (const auto& nail : page->stickers()) all.push_back(nail->tag() - Page::kTagBase);
    return all;
  }
  // A point of the overlay in window coordinates.
  kit::Point onPhoto(kit::Point p) { return {p.x, p.y + Page::kHeaderHeight}; }
  void doubleTap(kit::Point windowPoint) {
    kit::input::tap(windowPoint);
    lqtest::clock().advance(0.1);
    kit::input::tap(windowPoint);
    lqtest::clock().advance(0.4);
  }

  std::shared_ptr<VZCameraDesignLists> lists;
  kit::ImagePtr shot = plain(360, 640, {120, 90, 60, 255});
  std::shared_ptr<Page> page;
  std::shared_ptr<VZBaseVC> opener;
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
};

TEST_F(AdjustmentPage, SetsUpThePhotoTheBarsAndTheDisplayCopy) {
  open(hand(5));
  EXPECT_EQ(page->view()->frame(), (kit::Rect{0, 0, 375, 667}));
  EXPECT_EQ(page->headerView()->frame(), (kit::Rect{0, 0, 375, 44}));
  EXPECT_EQ(page->toolView()->frame(), (kit::Rect{0, 508, 375, 159}));
  EXPECT_EQ(page->baseView()->frame(), (kit::Rect{0, 44, 375, 464}));
  EXPECT_EQ(page->gifView()->frame(), (kit::Rect{0, 44, 375, 464}));
  EXPECT_EQ(page->gifBackView()->frame(), (kit::Rect{13.5, 44, 348, 464}));
  EXPECT_TRUE(page->gifBackView()->image());
  // The 360 x 640 shot is stretched to the frame turned upright, and its display copy to 348 x 464.
  ASSERT_TRUE(page->imageWillBeSave() && page->sourceImage());
  EXPECT_EQ(page->imageWillBeSave()->pixelWidth(), 1080);
  EXPECT_EQ(page->imageWillBeSave()->pixelHeight(), 1440);
  EXPECT_EQ(page->sourceImage()->pixelWidth(), 348);
  EXPECT_EQ(page->sourceImage()->pixelHeight(), 464);
  EXPECT_EQ(page->baseView()->image(), page->imageWillBeSave());
  EXPECT_EQ(page->toolView()->getNailsCountInToolView(), 3);
  auto calls = SDKCallLog::shared().callsOf("MobClick");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().arguments, std::vector<std::string>{"进入甲型调整页"});
  EXPECT_TRUE(kit::Application::sharedApplication().isStatusBarHidden());
}

TEST_F(AdjustmentPage, StickersFromTheDetectionsWithTheMiddleOneCurrent) {
  struct Case {
    size_t nails;
    int64_t current;
  } cases[] = {{5, 2}, {4, 2}, {3, 1}, {1, 0}};
  for (const auto& c : cases) {
    open(hand(c.nails));
    auto stickers = page->stickers();
    ASSERT_EQ(stickers.size(), c.nails) << c.nails;
    for (size_t i = 0; i < c.nails; ++i) {
      EXPECT_EQ(stickers[i]->tag(), static_cast<long>(1000 + i));
      EXPECT_EQ(stickers[i]->selected(), static_cast<int64_t>(i) == c.current) << c.nails << " nails, slot " << i;
      EXPECT_TRUE(showsColour(stickers[i]->contentImageView()->image(), nailColour(0, static_cast<int>(i))));
    }
    EXPECT_EQ(page->currentEditNailView(), slot(c.current)) << c.nails;
    EXPECT_EQ(page->editNailsArray().size(), c.nails);
  }
}

TEST_F(AdjustmentPage, StickersLandOnTheDetectedNailsOnShortAndTallScreens) {
  // (px, py) in camera pixels of a 1440 x 1080 frame; the photo area is 375 x 464 on the first
  // screen (margins left and right) and 375 x 609 on the second (margins above and below).
  struct Case {
    kit::Size screen;
    kit::Point detection, expected;
    double nailScale;  // the photo area's height over a full-width 3:4 photo's
  } cases[] = {
      {{375, 667}, {720, 540}, {187.5, 232}, 464.0 / 500},
      {{375, 667}, {360, 270}, {274.5, 116}, 464.0 / 500},
      {{375, 812}, {720, 540}, {187.5, 304.5}, 609.0 / 500},
      {{375, 812}, {360, 270}, {281.25, 179.5}, 609.0 / 500},
  };
  for (const auto& c : cases) {
    kit::ScopedScreen screen(c.screen, 2);
    open({{c.detection}, {0}});
    ASSERT_EQ(page->stickers().size(), 1u) << c.screen.height;
    auto nail = page->stickers().front();
    EXPECT_NEAR(nail->center().x, c.expected.x, 1e-4) << c.screen.height << " " << c.detection.x;
    EXPECT_NEAR(nail->center().y, c.expected.y, 1e-4) << c.screen.height << " " << c.detection.x;
    EXPECT_NEAR(nail->endScaleSize().width, 22 * c.nailScale, 1e-9);
    EXPECT_NEAR(nail->endScaleSize().height, 44 * c.nailScale, 1e-9);
    // A nail at 0 degrees lies across the picture: the sticker turns a quarter.
    EXPECT_NEAR(nail->endDeltaAngle(), M_PI / 2, 1e-6);
    window->setHidden(true);
    window = nullptr;
  }
}

TEST_F(AdjustmentPage, StickersOfNailsMeasuredOnTheirFingersAreAsWideAsTheirNails) {
  // The photo area is 375 x 464: the 3:4 photo 348 wide shows the frame's 1080 rows. A sticker's
  // picture paints its nail over 0.78 of its width; its size stays within the pinch's range.
  const double perPixel = 348.0 / 1080;
  const struct {
    double nailWidth;  // frame pixels; 0: not measured
    double sticker;    // points
  } cases[] = {{0, 22 * 464.0 / 500}, {40, 40 * perPixel / 0.78}, {200, 50}, {5, 10}};
  Hand h = hand(4);
  std::vector<double> widths;
  for (const auto& c : cases) widths.push_back(c.nailWidth);
  open(h, 0, 0, {1440, 1080}, widths);
  waitOutTip();
  for (size_t i = 0; i < 4; ++i) {
    auto nail = slot(int64_t(i));
    ASSERT_TRUE(nail) << i;
    EXPECT_NEAR(nail->endScaleSize().width, cases[i].sticker, 1e-6) << "nail " << cases[i].nailWidth;
    EXPECT_NEAR(nail->endScaleSize().height, 2 * cases[i].sticker, 1e-6) << "nail " << cases[i].nailWidth;
  }
}

TEST_F(AdjustmentPage, DetectionsOnOrOutsideThePhotoEdgeMakeNoStickerAndLeaveTheirSlotFree) {
  // Slot 0 lands on the photo's top edge (y 0), slot 2 on its bottom edge (y 464): no stickers.
  Hand h = hand(4);
  h.points[0] = {0, 540};
  h.points[2] = {1440, 540};
  open(h);
  waitOutTip();
  EXPECT_EQ(tags(), (std::vector<long>{1, 3}));
  EXPECT_FALSE(page->currentEditNailView()) << "the middle detection lies outside";
  EXPECT_FALSE(slot(1)->selected());

  // Nothing is current: drag and pinch change nothing.
  const kit::Point before = slot(1)->center();
  const kit::Size size = slot(1)->endScaleSize();
  kit::input::drag(onPhoto({100, 100}), onPhoto({120, 110}));
  kit::input::pinch(onPhoto({187, 232}), 60, 120);
  EXPECT_EQ(slot(1)->center(), before);
  EXPECT_EQ(slot(1)->endScaleSize(), size);

  // A double tap fills the first free slot, upright, selected and current, at the tap.
  doubleTap(onPhoto({60, 400}));
  EXPECT_EQ(tags(), (std::vector<long>{1, 3, 0}));
  auto added = slot(0);
  ASSERT_TRUE(added);
  EXPECT_TRUE(added->selected());
  EXPECT_EQ(page->currentEditNailView(), added);
  EXPECT_EQ(added->center(), (kit::Point{60, 400}));
  EXPECT_EQ(added->endDeltaAngle(), 0);
  doubleTap(onPhoto({300, 60}));
  EXPECT_EQ(tags(), (std::vector<long>{1, 3, 0, 2}));
  EXPECT_FALSE(added->selected()) << "the new one takes the selection";
}

TEST_F(AdjustmentPage, ADoubleTapAddsTheMissingFingerOnlyWhileFewerThanFive) {
  Hand h = hand(5);
  h.points[4] = {720, 1200};  // beyond the frame: outside the photo
  open(h);
  waitOutTip();
  EXPECT_EQ(tags(), (std::vector<long>{0, 1, 2, 3}));
  doubleTap(onPhoto({40, 420}));
  EXPECT_EQ(tags(), (std::vector<long>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(showsColour(slot(4)->contentImageView()->image(), nailColour(0, 4)));
  doubleTap(onPhoto({340, 420}));
  EXPECT_EQ(page->stickers().size(), 5u) << "five stickers: nothing more";
  EXPECT_EQ(page->getAddEditNailIndex(), 5);
}

TEST_F(AdjustmentPage, TapsSelectAndClearAndTheGesturesActOnTheCurrentSticker) {
  open(hand(5));
  auto middle = slot(2), first = slot(0);
  // Tapping the current sticker twice: unselected, then selected again; it stays current.
  kit::input::tap(middle->contentImageView());
  lqtest::clock().advance(0.5);
  EXPECT_FALSE(middle->selected());
  EXPECT_EQ(page->currentEditNailView(), middle);
  kit::input::tap(middle->contentImageView());
  lqtest::clock().advance(0.5);
  EXPECT_TRUE(middle->selected());

  // Another sticker takes the selection.
  kit::input::tap(first->contentImageView());
  lqtest::clock().advance(0.5);
  EXPECT_TRUE(first->selected());
  EXPECT_FALSE(middle->selected());
  EXPECT_EQ(page->currentEditNailView(), first);

  // A drag anywhere on the page moves the current sticker with the finger, from where the drag
  // was recognised on.
  const kit::Point start = first->center();
  kit::input::drag(onPhoto({300, 300}), onPhoto({340, 280}), 20, 0.4);
  const double dx = first->center().x - start.x, dy = first->center().y - start.y;
  EXPECT_GT(dx, 20);
  EXPECT_LE(dx, 40.001);
  EXPECT_NEAR(dy, -dx / 2, 0.01);

  // Rotation turns it by the fingers' turn.
  const float angle = first->endDeltaAngle();
  kit::input::rotate(onPhoto({200, 300}), 100, 0.5);
  EXPECT_NEAR(first->endDeltaAngle() - angle, 0.5, 0.05);

  // A single tap on the photo clears the selection; nothing is current.
  kit::input::tap(onPhoto({30, 30}));
  lqtest::clock().advance(0.5);
  EXPECT_FALSE(page->currentEditNailView());
  for (const auto& nail : page->stickers()) EXPECT_FALSE(nail->selected());
}

TEST_F(AdjustmentPage, PinchesScaleRelativelyAndNailsOutsideTheSizeRangeCreepBack) {
  open(hand(3));
  waitOutTip();
  auto nail = page->currentEditNailView();
  ASSERT_TRUE(nail);
  // Inside the range each update is relative to the previous one: the fingers' ratio overall.
  const double w = nail->endScaleSize().width;
  kit::input::pinch(onPhoto({187, 300}), 100, 150);
  EXPECT_NEAR(nail->endScaleSize().width / w, 1.5, 0.08);

  struct Case {
    double width, fromSpan, toSpan;
    bool grows;
  } cases[] = {{9, 150, 100, true}, {51, 100, 150, false}};
  for (const auto& c : cases) {
    nail->setEndScaleSize({c.width, 2 * c.width});
    kit::input::pinch(onPhoto({187, 300}), c.fromSpan, c.toSpan);
    const double now = nail->endScaleSize().width;
    if (c.grows) {
      EXPECT_GT(now, c.width) << "whatever the fingers do";
      EXPECT_LT(now, c.width * 1.02) << "by 0.1 % per update";
    } else {
      EXPECT_LT(now, c.width);
      EXPECT_GT(now, c.width * 0.98);
    }
  }
}

TEST_F(AdjustmentPage, DeletingTheCurrentStickerFreesItsSlotAndLeavesNoneCurrent) {
  open(hand(5));
  auto middle = slot(2);
  ASSERT_FALSE(middle->deleteImageView()->isHidden()) << "the corner shows on the selected sticker";
  ASSERT_TRUE(slot(0)->deleteImageView()->isHidden());
  kit::input::tap(middle->deleteImageView());
  lqtest::clock().advance(0.5);
  EXPECT_FALSE(middle->superview());
  EXPECT_EQ(tags(), (std::vector<long>{0, 1, 3, 4}));
  EXPECT_EQ(page->editNailsArray(), (std::vector<int64_t>{0, 1, 3, 4}));
  EXPECT_FALSE(page->currentEditNailView());
  doubleTap(onPhoto({187, 60}));
  EXPECT_EQ(tags(), (std::vector<long>{0, 1, 3, 4, 2}));
}

TEST_F(AdjustmentPage, ADesignSwitchRestylesEachStickerByItsOwnFinger) {
  open(hand(5));
  page->handleDeleteEditNailView(slot(0));
  const kit::Point centre = slot(3)->center();
  page->toolView()->selectItem(1);
  EXPECT_EQ(page->m_nailIndex(), 1);
  // The finger's own picture of the new design, not the one of its place in the overlay.
  for (int k = 1; k < 5; ++k) {
    EXPECT_TRUE(showsColour(slot(k)->contentImageView()->image(), nailColour(1, k))) << "slot " << k;
    EXPECT_FALSE(slot(k)->gifView()->isHidden());
  }
  EXPECT_EQ(slot(3)->center(), centre);
  EXPECT_EQ(page->editNailsArray(), (std::vector<int64_t>{1, 2, 3, 4}));
  const cv::Vec4b top = pixelOf(page->gifBackView()->image(), 5, 0);
  EXPECT_EQ(top, (cv::Vec4b{50, 0, 0, 255})) << "design 1's background";

  // A design without animated nails: the stickers play nothing.
  page->toolView()->selectItem(2);
  for (int k = 1; k < 5; ++k) {
    EXPECT_TRUE(showsColour(slot(k)->contentImageView()->image(), nailColour(2, k)));
    EXPECT_TRUE(slot(k)->gifView()->isHidden());
  }
  page->didSelectedNailsAtIndex(7);
  EXPECT_EQ(page->m_nailIndex(), 2) << "an index outside the lists changes nothing";
}

TEST_F(AdjustmentPage, TheTipShowsAfterEachAppearanceWithFewerThanFiveNails) {
  open(hand(5));
  EXPECT_FALSE(page->SaveOKAlertView());

  open(hand(4));
  auto tip = page->SaveOKAlertView();
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->title(), "提示");
  EXPECT_EQ(tip->message(), "\"双击\"屏幕可添加甲型");
  EXPECT_TRUE(tip->isVisible());
  lqtest::clock().advance(1.9);
  EXPECT_TRUE(page->SaveOKAlertView());
  lqtest::clock().advance(0.2);
  EXPECT_FALSE(page->SaveOKAlertView()) << "gone by itself after 2 s";
  EXPECT_FALSE(tip->isVisible());
}

TEST_F(AdjustmentPage, NextHandsTheRecordsAndEachRecordsOwnGifToTheBeautifyPage) {
  Hand h = hand(5);
  open(h);
  page->handleDeleteEditNailView(slot(0));
  doubleTap(onPhoto({60, 400}));  // slot 0 again, last in the overlay
  slot(3)->setEndScaleSize({30, 60});
  ASSERT_EQ(tags(), (std::vector<long>{1, 2, 3, 4, 0}));

  kit::input::tap(page->toolView()->nextStepBtn());
  EXPECT_FALSE(page->toolView()->goBackBtn()->isUserInteractionEnabled());
  EXPECT_FALSE(page->toolView()->nextStepBtn()->isUserInteractionEnabled());
  lqtest::clock().advance(0.02);
  auto beautify = std::dynamic_pointer_cast<VZFilterViewController>(page->controller());
  ASSERT_TRUE(beautify);
  EXPECT_EQ(nav->topViewController(), beautify);
  EXPECT_EQ(page->headerView()->frame().origin.y, -44);

  const auto& records = beautify->nailsInfoArray();
  ASSERT_EQ(records.size(), 5u);
  const auto stickers = page->stickers();
  const auto& gifs = lists->nailsTextureName_gif[0];
  EXPECT_EQ(beautify->gifNailArray(), (std::vector<std::string>{gifs[1], gifs[2], gifs[3], gifs[4], gifs[0]}));
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(records[i].position, stickers[i]->center());
    EXPECT_EQ(records[i].endScaleSize, stickers[i]->endScaleSize());
    EXPECT_EQ(records[i].endDeltaAngle, stickers[i]->endDeltaAngle());
    EXPECT_EQ(records[i].image, stickers[i]->contentImageView()->image());
  }
  EXPECT_EQ(records[2].endScaleSize, (kit::Size{30, 60}));
  EXPECT_EQ(beautify->backGifGdArray(),
            (std::vector<std::string>{lists->backGdArray_Gif[0][0], lists->backGdArray_Gif[0][1]}));
  EXPECT_EQ(beautify->savePointArray(), h.points);
  EXPECT_EQ(beautify->saveAngleArray(), h.angles);
  EXPECT_EQ(beautify->type(), 0);
  EXPECT_EQ(beautify->sourceImage(), page->imageWillBeSave());
  // The thumbnail: the display copy, without stickers, one pixel per point (smoothed on load).
  ASSERT_TRUE(beautify->thumbnailImage());
  EXPECT_EQ(beautify->thumbnailImage()->pixelWidth(), 348);
  EXPECT_EQ(beautify->thumbnailImage()->pixelHeight(), 464);

  // The buttons come back at the end of the slide.
  lqtest::clock().advance(0.5);
  EXPECT_TRUE(page->toolView()->nextStepBtn()->isUserInteractionEnabled());

  // The beautify page hands the same records and GIFs on to the post page.
  beautify->didClickNextStep(*beautify->filterSelectView(), 2);
  lqtest::clock().advance(VZFilterViewController::kBarAnimation + 0.01);
  auto post = std::dynamic_pointer_cast<VZPostVC>(nav->topViewController());
  ASSERT_TRUE(post);
  EXPECT_EQ(post->nailsInfoArray(), records);
  EXPECT_EQ(post->gifNailArray(), beautify->gifNailArray());

  // Back on the adjustment page, the bars slide in again.
  nav->popToViewController(page, false);
  lqtest::clock().advance(0.41);
  EXPECT_EQ(page->headerView()->frame().origin.y, 0);
  EXPECT_EQ(page->stickers().size(), 5u) << "the stickers as they were left";
}

TEST_F(AdjustmentPage, BackClosesTheShutterAndShowsTheCameraHalfASecondLater) {
  open(hand(5));
  kit::input::tap(page->toolView()->goBackBtn());
  ASSERT_TRUE(page->cameraStopAnimationView()->superview());
  EXPECT_TRUE(page->cameraStopAnimationView()->leftImage() && page->cameraStopAnimationView()->rightImage());
  EXPECT_EQ(page->cameraStopAnimationView()->superview().get(), page->view().get());
  EXPECT_FALSE(page->toolView()->goBackBtn()->isUserInteractionEnabled());
  EXPECT_FALSE(page->toolView()->nextStepBtn()->isUserInteractionEnabled());
  kit::input::tap(page->toolView()->nextStepBtn());
  lqtest::clock().advance(0.45);
  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_FALSE(page->controller()) << "next did nothing meanwhile";
  lqtest::clock().advance(0.1);
  EXPECT_EQ(nav->topViewController(), opener);
  auto calls = SDKCallLog::shared().callsOf("MobClick");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().arguments, std::vector<std::string>{"离开甲型调整页面"});
}

TEST_F(AdjustmentPage, TheThreeDimensionalModeMakesNoStickersNoTipAndNoWayOn) {
  open(hand(3), 1);
  lqtest::clock().advance(Page::kTipSeconds + 0.01);
  EXPECT_TRUE(page->stickers().empty());
  EXPECT_FALSE(page->SaveOKAlertView());
  auto gl = page->staticImageGLView();
  ASSERT_TRUE(gl);
  EXPECT_EQ(gl->superview(), page->baseView());
  // Turned a quarter, it covers a 348 x 464 rectangle across the photo area.
  EXPECT_EQ(gl->bounds().size, (kit::Size{464, 348}));
  EXPECT_EQ(gl->center(), (kit::Point{187, 231}));
  EXPECT_TRUE(page->toolView()->nextStepBtn()->isHidden());
  doubleTap(onPhoto({100, 100}));
  EXPECT_TRUE(page->stickers().empty());
}

TEST_F(AdjustmentPage, AnEmptyHandOverIsLoggedAndThePageStillOpens) {
  kit::ConsoleCaptureForTests console;
  page = kit::make<Page>();
  page->initWithArray(std::nullopt, {{640, 360}}, {90}, nullptr);
  show();
  EXPECT_TRUE(console.contains("ERROR"));
  EXPECT_TRUE(page->stickers().empty());
  EXPECT_FALSE(page->imageWillBeSave());
  EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(AdjustmentPage, DrawnWithItsTitleButtonsPhotoAndStickers) {
  // Design 2 without animations (the test's GIFs are opaque and would hide what lies below).
  lists->backGdArray_Gif[2][1].clear();
  open(hand(5), 0, 2);
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*page->view(), {"调整甲型", "下一步", "款式0", "款式1", "款式2"}));
  auto picture = kit::Renderer::render(*page->view(), 1, true);
  ASSERT_TRUE(picture);
  // The photo shows in the margin-free middle, a nail at each sticker.
  const cv::Vec4b photo = pixelOf(picture, 187, 120);
  EXPECT_NEAR(photo[0], 120, 12);
  EXPECT_NEAR(photo[1], 90, 12);
  EXPECT_NEAR(photo[2], 60, 12);
  for (const auto& nail : page->stickers()) {
    const kit::Point c = nail->center();
    const cv::Vec4b p = pixelOf(picture, c.x, c.y + 44);
    EXPECT_GT(std::abs(p[2] - photo[2]), 60) << "slot " << nail->tag() - 1000 << ": the nail's red shows";
  }
}

// Where a picture shows the shot within `area` (points): the bounds of its pixels of the shot's
// colour, in points.
kit::Rect shownShot(const cv::Mat& picture, cv::Scalar colour, double scale, kit::Rect area) {
  const cv::Rect roi = cv::Rect(int(area.minX() * scale), int(area.minY() * scale), int(area.width() * scale),
                                int(area.height() * scale)) &
                       cv::Rect(0, 0, picture.cols, picture.rows);
  cv::Mat bgr = picture(roi), mask;
  if (picture.channels() == 4) cv::cvtColor(picture(roi), bgr, cv::COLOR_BGRA2BGR);
  const cv::Scalar tolerance(14, 14, 14);
  cv::inRange(bgr, cv::Scalar(colour[0], colour[1], colour[2]) - tolerance,
              cv::Scalar(colour[0], colour[1], colour[2]) + tolerance, mask);
  const cv::Rect r = cv::boundingRect(mask) + roi.tl();
  return {r.x / scale, r.y / scale, r.width / scale, r.height / scale};
}

bool showsNail(const cv::Mat& picture, kit::Point at, double scale, int slot) {
  const cv::Point p(static_cast<int>(at.x * scale), static_cast<int>(at.y * scale));
  if (!cv::Rect(0, 0, picture.cols, picture.rows).contains(p)) return false;
  const cv::Scalar nail = nailColour(2, slot);
  const uchar* px = picture.ptr<uchar>(p.y) + p.x * picture.channels();
  for (int c = 0; c < 3; ++c)
    if (std::abs(px[c] - nail[c]) > 16) return false;
  return true;
}

// A shot of a 9:16 or 16:9 frame shows whole between bars (a 3:4 one fills the largest 3:4
// rectangle of the photo area, as the tests above have it): on the adjustment page, on the
// beautify page and in the saved picture each nail lies on its nail of the shot, and the shot
// keeps its shape (and, saved, its own pixels). On the taller screen the 3:4 shot has bars above
// and below.
TEST_F(AdjustmentPage, EachPageAfterTheShutterDrawsTheNailsOnTheShotsNails) {
  struct Case {
    const char* name;
    kit::Size frame;  // as the camera measured it; the shot is the frame turned upright
    kit::Size screen;
  } cases[] = {{"9:16", {640, 360}, {375, 667}}, {"16:9", {360, 640}, {375, 667}}, {"3:4", {640, 480}, {375, 812}}};
  // The shot's nails, as shares of its width and height.
  const kit::Point nails[] = {{0.2, 0.45}, {0.35, 0.25}, {0.5, 0.2}, {0.65, 0.27}, {0.8, 0.5}};
  // Design 2 without a background, so that nothing covers the shot's edges; nothing moves, so the
  // saved picture is one photo.
  lists->backGdArray_Gif[2] = {"", ""};
  const cv::Scalar skin{120, 90, 60, 255};
  const double scale = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ScopedScreen screen(c.screen, 2);
    const kit::Size upright{c.frame.height, c.frame.width};
    shot = plain(int(upright.width), int(upright.height), skin);
    Hand h;
    for (const kit::Point f : nails) {
      // The frame holds the upright shot as the sensor sees it: the shot's top along its left edge.
      h.points.push_back({f.y * upright.height, (1 - f.x) * upright.width});
      h.angles.push_back(90);
    }
    open(h, 0, 2, c.frame);
    // The photo area between the bars, where the pages show the shot.
    const kit::Rect photoArea{0, Page::kHeaderHeight, c.screen.width,
                              c.screen.height - Page::kHeaderHeight - Page::kToolHeight};
    const auto expectNailsOnTheShot = [&](const cv::Mat& picture, double s, const char* where, kit::Rect area,
                                          const std::vector<kit::Point>& centres) {
      SCOPED_TRACE(where);
      const kit::Rect r = shownShot(picture, skin, s, area);
      EXPECT_NEAR(r.width() / r.height(), upright.width / upright.height, 0.02) << "the shot keeps its shape";
      for (int k = 0; k < 5; ++k) {
        const kit::Point nail{r.minX() + nails[k].x * r.width(), r.minY() + nails[k].y * r.height()};
        EXPECT_TRUE(showsNail(picture, nail, s, k)) << "nail " << k << " at " << nail.x << ", " << nail.y;
        if (k < static_cast<int>(centres.size())) {
          EXPECT_NEAR(centres[size_t(k)].x, nail.x, 1.5) << "nail " << k;
          EXPECT_NEAR(centres[size_t(k)].y, nail.y, 1.5) << "nail " << k;
        }
      }
    };

    // The adjustment page.
    ASSERT_EQ(page->stickers().size(), 5u);
    std::vector<kit::Point> centres;
    for (const auto& nail : page->stickers()) centres.push_back(onPhoto(nail->center()));
    expectNailsOnTheShot(kit::matOf(*kit::Renderer::render(*page->view(), scale, true)), scale, "调整甲型", photoArea,
                         centres);

    // The beautify page lays the same nails over its display copy.
    kit::input::tap(page->toolView()->nextStepBtn());
    lqtest::clock().advance(0.02);
    auto beautify = std::dynamic_pointer_cast<VZFilterViewController>(page->controller());
    ASSERT_TRUE(beautify);
    lqtest::clock().advance(VZFilterViewController::kBarAnimation + 0.01);
    beautify->view()->layoutIfNeeded();
    centres.clear();
    for (const auto& nail : beautify->filterImageView()->subviews()) centres.push_back(onPhoto(nail->center()));
    ASSERT_EQ(centres.size(), 5u);
    expectNailsOnTheShot(kit::matOf(*kit::Renderer::render(*beautify->view(), scale, true)), scale, "美化照片",
                         photoArea, centres);

    // The post page saves the photo with its nails, at the photo's own pixels.
    beautify->didClickNextStep(*beautify->filterSelectView(), 2);
    lqtest::clock().advance(VZFilterViewController::kBarAnimation + 0.01);
    auto post = std::dynamic_pointer_cast<VZPostVC>(nav->topViewController());
    ASSERT_TRUE(post);
    ASSERT_TRUE(lqtest::runUntil([&] { return post->previewImageView() != nullptr; }, 20));
    const auto saved = kit::Image::imageWithContentsOfFile(kit::Sandbox::documents() + "/" + VZPostVC::kStillFileName);
    ASSERT_TRUE(saved);
    const cv::Mat still = kit::matOf(*saved);
    EXPECT_NEAR(still.cols, upright.width, 1) << "the shot's own shape, no bands beside it";
    EXPECT_NEAR(still.rows, upright.height, 1);
    const kit::Rect whole{0, 0, double(still.cols), double(still.rows)};
    const kit::Rect photo = shownShot(still, skin, 1, whole);
    EXPECT_EQ(photo, whole) << "the shot from edge to edge, no dark column at a side";
    EXPECT_NEAR(photo.width(), upright.width, 2) << "the photo's own pixels";
    EXPECT_NEAR(photo.height(), upright.height, 2);
    expectNailsOnTheShot(still, 1, "the saved picture", whole, {});
  }
}

}  // namespace

namespace {

// The try-on screen hands its shot to the adjustment page.
class TryOnShot : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::CaptureDevice::Config c;
    c.position = kit::CaptureDevicePosition::Back;
    c.makeSource = [this](kit::Size, kit::Error*) { return source; };
    kit::CaptureDevice::setDevicesForTests({c});
    kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Authorized);
  }
  void TearDown() override {
    if (screen && screen->cameraController()) screen->cameraController()->stop();
    if (window) window->setHidden(true);
  }
  bool push(const cv::Mat& frame) { return source->push(*kit::imageFromMat(frame.clone())); }

  std::shared_ptr<kit::TestCaptureSource> source = std::make_shared<kit::TestCaptureSource>(kit::Size{1280, 720});
  std::shared_ptr<VZCameraMainViewController> screen;
  std::shared_ptr<kit::Window> window;
};

TEST_F(TryOnShot, AGoodShotOpensTheAdjustmentPageWithTheTenEntriesAndTheLastFramesNails) {
  screen = kit::make<VZCameraMainViewController>();
  screen->init();
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(screen);
  window = lqtest::keyWindow(nav);
  window->layoutIfNeeded();
  lqtest::clock().advance(1.81);
  screen->didClickItemAtIndex(1);

  // Frames of the hand until the loop has drawn nails sized from their fingers, then the shot.
  const auto hand = lqtest::SyntheticHand::generate({});
  ASSERT_TRUE(lqtest::runUntil([&] {
    push(hand.frame);
    const auto nails = screen->lastNails();
    return !screen->frameLoop()->snapshot().tips.empty() &&
           std::any_of(nails.begin(), nails.end(), [](const auto& n) { return n.painted; });
  }));
  const auto detections = screen->frameLoop()->snapshot();
  const auto nails = screen->lastNails();
  kit::input::tap(screen->menuView()->centerActionBtn());
  ASSERT_TRUE(push(hand.frame));
  ASSERT_TRUE(lqtest::runUntil([&] { return screen->editView() != nullptr; }));

  auto page = screen->editView();
  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_FALSE(screen->cameraController()->session()->isRunning());
  EXPECT_EQ(page->m_pageIndex(), 0);
  EXPECT_EQ(page->m_nailIndex(), 1);
  EXPECT_EQ(page->m_imageSize(), (kit::Size{1280, 720}));
  EXPECT_EQ(&page->designLists(), screen->designLists().get()) << "shared, not copied";
  // A nail measured on its finger hands over its free edge, its finger's angle and its width; the
  // others their detected tip and angle.
  ASSERT_EQ(page->m_pointArray().size(), detections.tips.size());
  ASSERT_EQ(page->m_angleArray().size(), detections.angles.size());
  for (size_t i = 0; i < detections.tips.size(); ++i) {
    SCOPED_TRACE("nail " + std::to_string(i));
    if (i < nails.size() && nails[i].painted) {
      const auto& n = nails[i];
      const double a = n.angle * M_PI / 180, inset = VZNailPainter::kFreeEdgeInset * n.fingerWidth;
      EXPECT_NEAR(page->m_pointArray()[i].x, n.end.x + inset * std::sin(a), 1e-9);
      EXPECT_NEAR(page->m_pointArray()[i].y, n.end.y + inset * std::cos(a), 1e-9);
      EXPECT_EQ(page->m_angleArray()[i], n.angle);
    } else {
      EXPECT_EQ(page->m_pointArray()[i], detections.tips[i]);
      EXPECT_EQ(page->m_angleArray()[i], detections.angles[i]);
    }
  }
  lqtest::clock().advance(0.41);
  EXPECT_TRUE(page->imageWillBeSave());
  EXPECT_EQ(page->imageWillBeSave()->pixelWidth(), 720);
  EXPECT_FALSE(page->stickers().empty()) << "the hand's nails lie inside the photo";
}

}  // namespace
