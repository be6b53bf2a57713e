// The try-on's views: busy overlay, nail type selector and nail sticker.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/Label.h"
#include "support/TestEnvironment.h"
#include "tryon/WaitingIndicatorView.h"

namespace {

// Compares the four matrix terms with the identity, so a leftover scale fails as well as a
// leftover turn; the shift is left out.
bool isUpright(const kit::AffineTransform& t) {
  return std::abs(t.a - 1) < 1e-9 && std::abs(t.b) < 1e-9 && std::abs(t.c) < 1e-9 && std::abs(t.d - 1) < 1e-9;
}

// For a plain rotation a is the cosine and b the sine. The result lies between -pi and pi, and as
// y grows downwards a negative one is a counter-clockwise turn.
double angleOf(const kit::AffineTransform& t) {
  return std::atan2(t.b, t.a);
}

TEST(WaitingIndicatorView, LayoutOfPicturesAndText) {
  auto v = kit::make<WaitingIndicatorView>();
  v->initWithFrame({0, 0, 102, 102});
  ASSERT_EQ(v->subviews().size(), 3u);
  // Both pictures share one middle, at half of 102 across, so the second turns about the centre of
  // the first, which lies behind it.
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

TEST(WaitingIndicatorView, TurnsTwentyDegreesPerTickAndStopsUpright) {
  auto v = kit::make<WaitingIndicatorView>();
  v->initWithFrame({0, 0, 102, 102});
  v->startAnimation();
  lqtest::clock().advance(0.05);
  EXPECT_NEAR(angleOf(v->animationView()->transform()), -20 * M_PI / 180, 1e-9) << "counter-clockwise on screen";
  // One tick before and eight here make nine: 9 * 20 = 180 degrees.
  lqtest::clock().advance(0.05 * 8);
  EXPECT_NEAR(angleOf(v->animationView()->transform()), -180 * M_PI / 180, 1e-9);
  // The extra microsecond keeps rounding in the summed steps from leaving the eighteenth tick just
  // out of reach.
  lqtest::clock().advance(0.05 * 9 + 1e-6);
  EXPECT_TRUE(isUpright(v->animationView()->transform())) << "18 ticks make a full turn";

  // Three ticks leave the picture 60 degrees round, so stopping has something to undo.
  lqtest::clock().advance(0.05 * 3);
  v->stopAnimation();
  EXPECT_TRUE(isUpright(v->animationView()->transform()));
  EXPECT_EQ(v->animationTimer(), nullptr);
  lqtest::clock().advance(1);
  EXPECT_TRUE(isUpright(v->animationView()->transform())) << "no tick after stopping";

  // A second start replaces the running timer: still one tick per interval.
  v->startAnimation();
  // Two timers at work would turn it 40 degrees in the same interval.
  v->startAnimation();
  lqtest::clock().advance(0.05);
  EXPECT_NEAR(angleOf(v->animationView()->transform()), -20 * M_PI / 180, 1e-9);
  v->stopAnimation();
  // A second stop finds no timer and must change nothing.
  v->stopAnimation();
  EXPECT_TRUE(isUpright(v->animationView()->transform()));
}

}  // namespace

#include "tryon/VZNailTypeView.h"

namespace {

// Keeps the reports in order, so a missing, doubled or swapped one shows in a single comparison.
struct TypeDelegate : VZNailTypeViewDelegate {
  std::vector<std::pair<std::string, int64_t>> calls;
  bool didSelectedNailTypeWithName(const std::string& name, int64_t index) override {
    calls.emplace_back(name, index);
    return true;
  }
};

TEST(VZNailTypeView, ReportsOnlyChangedChoices) {
  auto v = kit::make<VZNailTypeView>();
  v->initWithFrame({0, 0, 200, 44}, {"纯色", "渐变", "法式"}, 1);
  auto d = std::make_shared<TypeDelegate>();
  v->setDelegate(d);
  EXPECT_EQ(v->currentTypeName(), "渐变");
  auto picker = v->nailCollectionView();
  ASSERT_EQ(picker->rowViews().size(), 3u);

  picker->selectRow(1);
  EXPECT_TRUE(d->calls.empty()) << "the selected row again";
  // Three selections make two reports: the repeated 2 is no change.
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

TEST(VZNailTypeView, StripLayout) {
  auto v = kit::make<VZNailTypeView>();
  v->initWithFrame({0, 0, 200, 80}, {"a", "b"}, 0);
  EXPECT_EQ(v->indicator()->frame(), (kit::Rect{95, 0, 5, 5}));
  EXPECT_EQ(v->nailCollectionView()->frame(), (kit::Rect{0, 0, 200, 30}));
  // The chosen row is centred: (200 - 60) / 2 = 70, and the next starts 60 further on, at 130. The
  // strip is 30 high although the view has 80.
  EXPECT_EQ(v->rectForSelectionInPickerView(*v->nailCollectionView()), (kit::Rect{70, 0, 60, 30}));
  EXPECT_EQ(v->nailCollectionView()->rowViews()[0]->frame(), (kit::Rect{70, 0, 60, 30}));
  EXPECT_EQ(v->nailCollectionView()->rowViews()[1]->frame(), (kit::Rect{130, 0, 60, 30}));
  EXPECT_EQ(v->subviews()[0], v->indicator()) << "the picker lies above the dot";
}

}  // namespace
