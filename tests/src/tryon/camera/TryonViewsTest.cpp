// The try-on's views: busy overlay, nail type selector and nail sticker.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/controls/Label.h"
#include "support/TestEnvironment.h"
#include "tryon/camera/WaitingIndicatorView.h"

namespace {

// Compares only the linear part with the identity, each entry to within 1e-9; the translation is
// not looked at.
bool isUpright(const kit::AffineTransform& t) {
  return std::abs(t.a - 1) < 1e-9 && std::abs(t.b) < 1e-9 && std::abs(t.c) < 1e-9 && std::abs(t.d - 1) < 1e-9;
}

// Gives the turn in radians between -π and π, so a growing angle wraps after half a turn. An even
// positive scale does not change it, because a and b grow by the same factor.
double angleOf(const kit::AffineTransform& t) {
  return std::atan2(t.b, t.a);
}

TEST(WaitingIndicatorView, LayoutOfPicturesAndText) {
  auto v = kit::make<WaitingIndicatorView>();
  v->initWithFrame({0, 0, 102, 102});
  ASSERT_EQ(v->subviews().size(), 3u);
  // Both pictures share one centre, at half the width of 102, so the turning one stays concentric
  // with the one beneath it.
  EXPECT_EQ(v->subviews()[0]->center(), (kit::Point{51, 37}));
  EXPECT_EQ(v->subviews()[1]->center(), (kit::Point{51, 37}));
  EXPECT_EQ(v->subviews()[1], v->animationView());
  EXPECT_FALSE(v->animationView()->image() == nullptr) << "the picture is among the resources";
  auto label = std::dynamic_pointer_cast<kit::Label>(v->subviews()[2]);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->frame(), (kit::Rect{0, 71, 102, 15}));
  EXPECT_EQ(label->text(), "处理中...");
  EXPECT_EQ(v->layer()->cornerRadius(), 6);
  EXPECT_NEAR(v->backgroundColor()->alpha, 0.7, 1e-6);
}

// Time moves only through the test clock here. A tick comes every 0.05 s and takes 20 degrees off
// the angle, so a full turn is 18 ticks or 0.9 s.
TEST(WaitingIndicatorView, TurnsTwentyDegreesPerTickAndStopsUpright) {
  auto v = kit::make<WaitingIndicatorView>();
  v->initWithFrame({0, 0, 102, 102});
  v->startAnimation();
  lqtest::clock().advance(0.05);
  EXPECT_NEAR(angleOf(v->animationView()->transform()), -20 * M_PI / 180, 1e-9) << "counter-clockwise on screen";
  // Eight more ticks make nine, and 9 × 20 is 180 degrees. At that point the sign of b picks
  // between -π and π, and the test expects the negative side.
  lqtest::clock().advance(0.05 * 8);
  EXPECT_NEAR(angleOf(v->animationView()->transform()), -180 * M_PI / 180, 1e-9);
  // The extra 1e-6 covers rounding: a sum of 0.05 steps may end just short of the moment when the
  // 18th tick is due.
  lqtest::clock().advance(0.05 * 9 + 1e-6);
  EXPECT_TRUE(isUpright(v->animationView()->transform())) << "18 ticks make a full turn";

  // Three ticks leave the picture at -60 degrees, so being upright after the stop proves that
  // stopAnimation resets the transform.
  lqtest::clock().advance(0.05 * 3);
  v->stopAnimation();
  EXPECT_TRUE(isUpright(v->animationView()->transform()));
  EXPECT_EQ(v->animationTimer(), nullptr);
  // A timer still running would tick 20 times in this second, which is 400 degrees, and leave the
  // picture 40 degrees off.
  lqtest::clock().advance(1);
  EXPECT_TRUE(isUpright(v->animationView()->transform())) << "no tick after stopping";

  // A second start replaces the running timer: still one tick per interval.
  v->startAnimation();
  // If the first timer survived this call, one interval would turn the picture by 40 degrees
  // instead of 20.
  v->startAnimation();
  lqtest::clock().advance(0.05);
  EXPECT_NEAR(angleOf(v->animationView()->transform()), -20 * M_PI / 180, 1e-9);
  v->stopAnimation();
  // Stopping with no timer running has to be harmless and keep the picture upright.
  v->stopAnimation();
  EXPECT_TRUE(isUpright(v->animationView()->transform()));
}

}  // namespace

#include "tryon/camera/VZNailTypeView.h"

namespace {

// Keeps the reported name and index pairs in order of arrival, so a test can check both what was
// reported and how often.
struct TypeDelegate : VZNailTypeViewDelegate {
  std::vector<std::pair<std::string, int64_t>> calls;
  bool didSelectedNailTypeWithName(const std::string& name, int64_t index) override {
    calls.emplace_back(name, index);
    return true;
  }
};

// Choices are made on the picker and reach the delegate through the view. Of the four selections
// before the first list check, 1 repeats the initial row and the second 2 repeats the first, so
// two reports remain.
TEST(VZNailTypeView, ReportsOnlyChangedChoices) {
  auto v = kit::make<VZNailTypeView>();
  // The last argument is the row selected from the start; index 1 makes the second name current
  // before anything is chosen.
  v->initWithFrame({0, 0, 200, 44}, {"纯色", "渐变", "法式"}, 1);
  auto d = std::make_shared<TypeDelegate>();
  v->setDelegate(d);
  EXPECT_EQ(v->currentTypeName(), "渐变");
  auto picker = v->nailCollectionView();
  ASSERT_EQ(picker->rowViews().size(), 3u);

  picker->selectRow(1);
  EXPECT_TRUE(d->calls.empty()) << "the selected row again";
  picker->selectRow(2);
  picker->selectRow(2);
  picker->selectRow(0);
  EXPECT_EQ(d->calls, (std::vector<std::pair<std::string, int64_t>>{{"法式", 2}, {"纯色", 0}}));
  EXPECT_EQ(v->selectedIndex(), 0);

  // A delegate that does not implement the call gets none; the choice still follows.
  auto silent = std::make_shared<VZNailTypeViewDelegate>();
  v->setDelegate(silent);
  picker->selectRow(1);
  EXPECT_EQ(v->selectedIndex(), 1);
  EXPECT_EQ(v->currentTypeName(), "渐变");
}

// Rows are 60 wide and the selected one is centred: (200 - 60) / 2 gives x = 70, and the next row
// follows at 70 + 60 = 130. The picker is 30 high although the view is 80.
TEST(VZNailTypeView, StripLayout) {
  auto v = kit::make<VZNailTypeView>();
  v->initWithFrame({0, 0, 200, 80}, {"a", "b"}, 0);
  EXPECT_EQ(v->indicator()->frame(), (kit::Rect{95, 0, 5, 5}));
  EXPECT_EQ(v->nailCollectionView()->frame(), (kit::Rect{0, 0, 200, 30}));
  // The selection rectangle has to match the frame of the selected row 0, checked on the next
  // line.
  EXPECT_EQ(v->rectForSelectionInPickerView(*v->nailCollectionView()), (kit::Rect{70, 0, 60, 30}));
  EXPECT_EQ(v->nailCollectionView()->rowViews()[0]->frame(), (kit::Rect{70, 0, 60, 30}));
  EXPECT_EQ(v->nailCollectionView()->rowViews()[1]->frame(), (kit::Rect{130, 0, 60, 30}));
  EXPECT_EQ(v->subviews()[0], v->indicator()) << "the picker lies above the dot";
}

}  // namespace

#include "kit/core/Limits.h"
#include "kit/core/Log.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/views/TapGestureRecognizer.h"
#include "tryon/camera/VZEditNailView.h"
#include "ui/photo/GifView.h"

namespace {

// Neither path is meant to exist, so these stickers have geometry but no nail picture and no GIF
// frames. The angle is in radians.
std::shared_ptr<VZEditNailView> sticker(float angle = 0) {
  auto v = kit::make<VZEditNailView>();
  v->initWithFrame({10, 20, 40, 60}, "/nowhere/nail.png", "/nowhere/nail.gif", angle);
  return v;
}

// The view adds 15 on each side of the given 40 x 60, which makes 70 x 90, and starts at the
// origin instead of the given 10, 20. The border picture is inset by 5, giving 60 x 80. The delete
// picture ends in the bottom right corner: 70 - 19 = 51 and 90 - 19 = 71.
TEST(VZEditNailView, GeometryAtCreation) {
  auto v = sticker();
  EXPECT_EQ(v->frame(), (kit::Rect{0, 0, 70, 90}));
  EXPECT_EQ(v->contentImageView()->frame(), (kit::Rect{15, 15, 40, 60}));
  EXPECT_EQ(v->bgImageView()->frame(), (kit::Rect{5, 5, 60, 80}));
  EXPECT_EQ(v->deleteImageView()->frame(), (kit::Rect{51, 71, 19, 19}));
  EXPECT_EQ(v->gifView()->frame(), (kit::Rect{0, 0, 40, 60}));
  EXPECT_EQ(v->gifView()->superview(), v->contentImageView());
  EXPECT_EQ(v->gifView()->count(), 0u) << "an unreadable GIF plays nothing";
  EXPECT_FALSE(v->gifView()->layer()->contents());
  ASSERT_EQ(v->subviews().size(), 3u);
  // The last subview is drawn on top, so neither the border nor the content can cover the delete
  // picture.
  EXPECT_EQ(v->subviews()[2], v->deleteImageView());
  EXPECT_TRUE(v->bgImageView()->image() && v->bgImageView()->image()->isResizable());
  // Visible until the first setSelected.
  EXPECT_FALSE(v->bgImageView()->isHidden());
  EXPECT_FALSE(v->deleteImageView()->isHidden());
  v->setSelected(false);
  EXPECT_TRUE(v->bgImageView()->isHidden());
  EXPECT_TRUE(v->deleteImageView()->isHidden());
  v->setSelected(true);
  EXPECT_FALSE(v->deleteImageView()->isHidden());
}

TEST(VZEditNailView, RotationAndPinchSteps) {
  auto v = sticker(0.5f);
  EXPECT_FLOAT_EQ(v->endDeltaAngle(), -0.5f);
  EXPECT_NEAR(angleOf(v->transform()), -0.5, 1e-6);
  v->rotateSelfWith(0.2);
  v->rotateSelfWith(0.1);
  EXPECT_NEAR(v->endDeltaAngle(), -0.2f, 1e-6);
  EXPECT_NEAR(angleOf(v->transform()), -0.2, 1e-6);
  // Factors compound on the stored size: 40 x 60 doubles to 80 x 120, and halving that leads back
  // to 40 x 60.
  v->scaleSelfWith(2);
  EXPECT_EQ(v->endScaleSize(), (kit::Size{80, 120}));
  v->scaleSelfWith(0.5);
  EXPECT_EQ(v->endScaleSize(), (kit::Size{40, 60}));
  // The length of the first column is the scale held by the transform; it is 1 again once the two
  // factors have cancelled out.
  EXPECT_NEAR(std::hypot(v->transform().a, v->transform().b), 1, 1e-9);
}

// A Changed event moves the centre by the difference from the last accepted point. A step over 30
// along either axis is ignored, and the centre is held between zero and the parent's width and
// height.
TEST(VZEditNailView, DragStepsAreLimitedAndClampedToTheSuperview) {
  auto parent = kit::make<kit::View>();
  parent->initWithFrame({0, 0, 200, 300});
  auto v = sticker();
  parent->addSubview(v);
  v->setCenter({100, 100});
  using S = kit::GestureRecognizerState;
  // Began only sets the point from which the first step is measured; the centre stays where it is.
  v->locateSelfWith(S::Began, {50, 50});
  v->locateSelfWith(S::Changed, {81, 50});
  EXPECT_EQ(v->center(), (kit::Point{100, 100})) << "a step of 31 is dropped";
  // Here the step is -31 along y: the limit holds for both axes and both directions.
  v->locateSelfWith(S::Changed, {50, 19});
  EXPECT_EQ(v->center(), (kit::Point{100, 100}));
  v->locateSelfWith(S::Changed, {80, 70});
  EXPECT_EQ(v->center(), (kit::Point{130, 120})) << "30 is accepted, measured from the last accepted point";
  EXPECT_EQ(v->prevPoint(), (kit::Point{80, 70}));
  // Moving the view directly leaves the last point at 80, 70. The next step is thus 20, 25, and
  // the sum 210, 315 is cut to 200, 300.
  v->setCenter({190, 290});
  v->locateSelfWith(S::Changed, {100, 95});
  EXPECT_EQ(v->center(), (kit::Point{200, 300})) << "stopped at the bounds' width and height";
  // The step is now -20, -25, measured from 100, 95. The last point therefore moves on even when
  // the centre was clamped; otherwise this step would be zero and the centre would stay at 10, 5.
  v->setCenter({10, 5});
  v->locateSelfWith(S::Changed, {80, 70});
  EXPECT_EQ(v->center(), (kit::Point{0, 0}));
  // Taken as a move, this point would shift the centre to 10, 10; Ended must not move it.
  v->locateSelfWith(S::Ended, {90, 80});
  EXPECT_EQ(v->center(), (kit::Point{0, 0}));
}

TEST(VZEditNailView, TapsReachTheBlocksOnlyWhenSet) {
  auto v = sticker();
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The recognizer only serves as an argument: the handlers are called directly, so its target and
  // action play no part.
  tap->initWithTarget(nullptr, [](kit::GestureRecognizer&) {});
  // No block is set yet, so both handlers must return without calling anything.
  v->handleSelfTapAction(*tap);
  v->handleDeleteAction(*tap);
  std::vector<std::string> calls;
  v->setDidTapEditNailView([&](const std::shared_ptr<VZEditNailView>& s) {
    EXPECT_EQ(s, v);
    calls.push_back("tap");
  });
  v->setDidClickDeleteNailView([&](const std::shared_ptr<VZEditNailView>&) { calls.push_back("delete"); });
  v->handleSelfTapAction(*tap);
  v->handleDeleteAction(*tap);
  EXPECT_EQ(calls, (std::vector<std::string>{"tap", "delete"}));
  // The timer runs although the GIF could not be read and has no frames.
  EXPECT_TRUE(v->gifView()->isPlaying());
  v->gifView()->removeFromSuperview();
  EXPECT_FALSE(v->gifView()->isPlaying()) << "leaving the superview stops the GIF's timer";
}

}  // namespace

#include "kit/graphics/ImageCV.h"

namespace {

// A GIF of 1 x 1 frames on a canvas: each frame is kept as a picture of the whole canvas.
std::string gifFile(int width, int height, int frames, int frameWidth = 1, int frameHeight = 1) {
  // GIF stores its 16-bit numbers low byte first, so 1024 becomes the bytes 00 04. The braces
  // build a string of exactly two characters, zero bytes included.
  auto le16 = [](int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; };
  // The explicit lengths are needed because these literals contain zero bytes; without them each
  // string would end at its first zero.
  std::string gif = "GIF89a" + le16(width) + le16(height) + std::string("\x80\x00\x00", 3) +
                    std::string("\xff\x00\x00\x00\x00\xff", 6);  // two colours
  // Each frame carries the same few data bytes whatever size it declares, so a tiny file can claim
  // a huge picture. Five frames on a 1024 x 1024 canvas take 95 bytes.
  for (int i = 0; i < frames; ++i)
    gif += "," + le16(0) + le16(0) + le16(frameWidth) + le16(frameHeight) + std::string("\x00\x02\x02\x44\x01\x00", 6);
  gif += ";";
  const std::string path = kit::fs::join(kit::Sandbox::tmp(), "bomb.gif");
  EXPECT_TRUE(kit::fs::writeFileAtomic(path, gif));
  return path;
}

TEST(GifView, FilesPastTheFrameAndPixelLimitsGiveNoFrames) {
  EXPECT_EQ(GifView::framesOfFile(gifFile(64, 64, 3)).size(), 3u) << "a small animation plays";
  struct Row {
    const char* name;
    std::string path;
    int64_t budget;
  } rows[] = {
      {"frames × canvas past the budget", gifFile(1024, 1024, 5), int64_t{4} << 20},
      {"canvas past the picture limit", gifFile(65535, 65535, 1), kit::limits::kAnimationPixels},
      {"frame past the picture limit", gifFile(16, 16, 1, 60000, 60000), kit::limits::kAnimationPixels},
  };
  for (const auto& row : rows) {
    kit::ConsoleCaptureForTests console;
    EXPECT_TRUE(GifView::framesOfFile(row.path, row.budget).empty()) << row.name;
    EXPECT_TRUE(console.contains("gif refused")) << row.name;
  }
  // Four frames of 1024 × 1024 come to 4194304 pixels, exactly 4 << 20, so a total equal to the
  // budget is still accepted.
  EXPECT_EQ(GifView::framesOfFile(gifFile(1024, 1024, 4), int64_t{4} << 20).size(), 4u) << "at the budget";
}

TEST(GifView, PlaysTheFramesOfTheFileInALoop) {
  auto parent = kit::make<kit::View>();
  parent->initWithFrame({0, 0, 100, 100});
  auto gif = kit::make<GifView>();
  const std::string path = lqtest::fixturePath("tryon/two_frames.gif");
  gif->initWithFrame({0, 0, 40, 60}, path, 0.15);
  parent->addSubview(gif);
  // The file is decoded a second time for comparison, so the checks below go by pixels and not by
  // picture identity.
  const auto frames = GifView::framesOfFile(path);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(gif->count(), 2u);
  // In OpenCV's usual blue, green, red, alpha order, the first frame is opaque red and the second
  // opaque blue.
  EXPECT_EQ(kit::matOf(*frames[0]).at<cv::Vec4b>(0, 0), cv::Vec4b(0, 0, 255, 255));
  EXPECT_EQ(kit::matOf(*frames[1]).at<cv::Vec4b>(1, 1), cv::Vec4b(255, 0, 0, 255));
  // False while the layer has no contents. NORM_INF is the largest difference in any channel, so
  // zero means that the pictures are equal byte for byte.
  auto shows = [&](size_t frame) {
    const auto& contents = gif->layer()->contents();
    return contents && cv::norm(kit::matOf(*contents), kit::matOf(*frames[frame]), cv::NORM_INF) == 0;
  };
  EXPECT_TRUE(shows(1)) << "the timer fires once at creation: frame 1 shows at once";
  lqtest::clock().advance(0.15 + 1e-6);
  EXPECT_TRUE(shows(0)) << "after the last frame comes the first";
  lqtest::clock().advance(0.15 + 1e-6);
  EXPECT_TRUE(shows(1));
  // One more tick would bring frame 0, so frame 1 still showing means that the timer has stopped
  // and the last picture was kept.
  gif->removeFromSuperview();
  lqtest::clock().advance(0.15 + 1e-6);
  EXPECT_TRUE(shows(1));
}

}  // namespace
