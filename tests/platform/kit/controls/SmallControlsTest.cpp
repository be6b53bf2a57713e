/*
 * Checks a range of small controls: switch, slider, segments, page dots, pickers, spinner,
 * progress bar, shape layer and blur view. Interactive ones are added to the shared test window
 * and driven by simulated touches, while value-changed events are counted to tell a user's change
 * from one made in code. Drawing tests render a control to a picture and classify pixels by colour
 * or opacity, which needs no stored reference image. Time for the animations comes from a test
 * clock that is advanced by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/controls/ActivityIndicatorView.h"
#include "kit/controls/DatePicker.h"
#include "kit/controls/PageControl.h"
#include "kit/controls/PickerView.h"
#include "kit/controls/ProgressView.h"
#include "kit/controls/SegmentedControl.h"
#include "kit/controls/Slider.h"
#include "kit/controls/Switch.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/system/Application.h"
#include "kit/views/Animation.h"
#include "kit/views/Input.h"
#include "kit/views/ShapeLayer.h"
#include "kit/views/VisualEffectView.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

using kit::make;
using kit::Point;
using kit::Rect;

class SmallControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = lqtest::keyWindow();
    // Controls sit at the window's top edge: the status bar, which takes taps there, is hidden.
    kit::Application::sharedApplication().setStatusBarHidden(true);
  }
  void TearDown() override { kit::input::resetTouches(); }
  // Builds a control with the given frame and puts it into the window, where touches at window
  // coordinates can reach it.
  template <class T>
  std::shared_ptr<T> add(Rect frame) {
    auto v = make<T>();
    v->initWithFrame(frame);
    window->addSubview(v);
    return v;
  }
  // Starts counting a control's value changes and returns the index of its counter. The counter is
  // shared by the fixture and the callback, so it stays valid for as long as either exists, and it
  // does not move when the list of counters grows.
  template <class T>
  int countChanges(const std::shared_ptr<T>& c) {
    auto n = std::make_shared<int>(0);
    c->addTarget(
        nullptr, [n] { ++*n; }, kit::ControlEventValueChanged);
    counters.push_back(n);
    return static_cast<int>(counters.size()) - 1;
  }
  std::shared_ptr<kit::Window> window;
  std::vector<std::shared_ptr<int>> counters;
};

TEST_F(SmallControlsTest, SwitchAndSliderFollowTheFinger) {
  auto sw = add<kit::Switch>({10, 10, 200, 200});
  // The switch takes the origin of the frame it is given but keeps its own size, whatever was
  // asked for.
  EXPECT_EQ(sw->frame(), Rect(10, 10, 51, 31));
  int swc = countChanges(sw);
  kit::input::tap(sw);
  EXPECT_TRUE(sw->isOn());
  sw->setOn(false);  // from code: no event
  EXPECT_EQ(*counters[swc], 1);

  auto slider = add<kit::Slider>({0, 100, 231, 31});  // a 200-point track
  slider->setMinimumValue(0);
  slider->setMaximumValue(100);
  int sc = countChanges(slider);
  // The thumb's centre travels from x = 15.5 to 215.5. A drag of 100 points is half of that, so
  // the value is 50, and each of the 4 steps sends an event.
  kit::input::drag({15.5, 115}, {115.5, 115}, 4, 0);
  EXPECT_DOUBLE_EQ(slider->value(), 50);
  EXPECT_EQ(*counters[sc], 4);
  slider->setContinuous(false);
  // No longer continuous, the whole drag sends a single event: 4 + 1 = 5. It ends far beyond the
  // track, and the value stops at the maximum.
  kit::input::drag({115.5, 115}, {400, 115}, 4, 0);
  EXPECT_DOUBLE_EQ(slider->value(), 100);
  EXPECT_EQ(*counters[sc], 5);
  // Values from code are held to the range too: -5 becomes 0.
  slider->setValue(-5);
  EXPECT_DOUBLE_EQ(slider->value(), 0);
}

// The slider is seen: its track, coloured up to the thumb, and the thumb where the value puts it,
// also in a strip lower than the thumb's box.
TEST_F(SmallControlsTest, SliderDrawsItsTrackAndThumbAtItsValue) {
  struct Row {
    double height, value;
  } rows[] = {{31, 0}, {31, 0.5}, {23, 0.25}, {23, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.height) + " " + std::to_string(row.value));
    auto slider = make<kit::Slider>();
    slider->initWithFrame({0, 0, 231, row.height});
    slider->setMinimumTrackTintColor(kit::Color::hex(0xB05EFD));
    slider->setValue(row.value);
    cv::Mat m = kit::uprightBGRA(*kit::Renderer::render(*slider, 1));
    const int mid = m.rows / 2;
    const int thumb = static_cast<int>(slider->thumbRectForValue(row.value).midX());
    auto px = [&](int x, int y) { return m.at<cv::Vec4b>(y, x); };
    // Pixels are blue, green, red, alpha. The tint 0xB05EFD is red 176, green 94, blue 253, which
    // these bounds let through with some room for blending.
    auto purple = [](cv::Vec4b p) { return p[3] > 200 && p[2] > 150 && p[1] < 120 && p[0] > 220; };
    auto grey = [](cv::Vec4b p) { return p[3] > 200 && std::abs(p[2] - 0xB7) < 12 && std::abs(p[0] - 0xB7) < 12; };
    auto white = [](cv::Vec4b p) { return p[3] > 200 && p[0] > 245 && p[1] > 245 && p[2] > 245; };
    EXPECT_TRUE(white(px(thumb, mid))) << "the thumb at the value";
    // At a low value the thumb itself covers the sample at x = 2, so there is no coloured track to
    // see there. The check at x = 228 is left out near the maximum for the same reason.
    if (thumb > 20) {
      EXPECT_TRUE(purple(px(2, mid))) << "the minimum track before the thumb";
    }
    if (thumb < 210) {
      EXPECT_TRUE(grey(px(228, mid))) << "the maximum track after it";
    }
    EXPECT_EQ(px(2, 1)[3], 0) << "above the track nothing is drawn";
  }
}

TEST_F(SmallControlsTest, SegmentedControlDrawsTheSelectedSegmentFilledAndItsTitles) {
  auto seg = make<kit::SegmentedControl>();
  seg->initWithItems({"款式", "店铺"});
  seg->setFrame({0, 0, 200, 30});
  seg->setTintColor(kit::Color{1, 0, 0, 1});
  seg->setSelectedSegmentIndex(1);
  cv::Mat m = kit::uprightBGRA(*kit::Renderer::render(*seg, 1));
  // Per half: red pixels, and pixels that are neither red nor clear (titles blended with the fill or
  // the background).
  auto count = [&](int x0, int x1, bool red) {
    int n = 0;
    // Two rows at the top and bottom are skipped, as the callers skip two columns at each side, to
    // keep the control's outline out of the count.
    for (int y = 2; y < m.rows - 2; ++y)
      for (int x = x0; x < x1; ++x) {
        auto p = m.at<cv::Vec4b>(y, x);
        const bool isRed = p[3] > 200 && p[2] > 200 && p[1] < 40 && p[0] < 40;
        // Counts red pixels, or else those that are visible without being red; nearly clear ones
        // belong to neither.
        n += red ? isRed : (p[3] > 40 && !isRed);
      }
    return n;
  };
  const int half = m.cols / 2;
  // The inner part of a half is 96 by 26 pixels, 2496 in all. More than 1248 of them must be red
  // here, and fewer than 624 in the half that is not selected, where the title alone is red.
  EXPECT_GT(count(half + 2, m.cols - 2, true), (half - 4) * (m.rows - 4) / 2) << "the selected half is filled";
  EXPECT_GT(count(half + 2, m.cols - 2, false), 20) << "a white title on the fill";
  EXPECT_GT(count(2, half - 2, true), 20) << "a red title on the other half";
  EXPECT_LT(count(2, half - 2, true), (half - 4) * (m.rows - 4) / 4);
}

TEST_F(SmallControlsTest, SegmentedControlSelectsTheTappedSegment) {
  auto seg = make<kit::SegmentedControl>();
  seg->initWithItems({"全部", "美甲", "美睫"});
  seg->setFrame({0, 0, 300, 30});
  window->addSubview(seg);
  seg->setWidth(50, 0);  // the others share the remaining 250
  // The last two segments get 250 / 2 = 125 each, so the third starts at 50 + 125 = 175.
  EXPECT_EQ(seg->rectForSegmentAtIndex(2), Rect(175, 0, 125, 30));
  int c = countChanges(seg);
  // x = 60 lies in the second segment, which covers 50 to 175; x = 250 below lies in the third,
  // which is disabled by then.
  kit::input::tap(Point{60, 15});
  EXPECT_EQ(seg->selectedSegmentIndex(), 1);
  kit::input::tap(Point{60, 15});  // the selected one again: nothing
  seg->setEnabled(false, 2);
  kit::input::tap(Point{250, 15});
  EXPECT_EQ(seg->selectedSegmentIndex(), 1);
  EXPECT_EQ(*counters[c], 1);
  // A segment inserted before the selected one moves the selection along with its segment, from 1
  // to 2. Removing the selected segment leaves nothing selected.
  seg->insertSegmentWithTitle("新", 0, false);
  EXPECT_EQ(seg->selectedSegmentIndex(), 2);
  seg->removeSegmentAtIndex(2, false);
  EXPECT_EQ(seg->selectedSegmentIndex(), kit::SegmentedControl::kNoSegment);
}

TEST_F(SmallControlsTest, PageControlStepsByHalvesAndHidesForOnePage) {
  auto pc = add<kit::PageControl>({0, 0, 200, 37});
  pc->setNumberOfPages(3);
  // Three dots of 7 points with two gaps of 9 make 21 + 18 = 39.
  EXPECT_EQ(pc->sizeForNumberOfPages(3), (kit::Size{3 * 7 + 2 * 9, 37}));
  int c = countChanges(pc);
  // A tap in the right half steps forward and one in the left half steps back, wherever the dots
  // are. The pages go 0, 1, 2, stay at 2, then return to 1: three changes in four taps.
  kit::input::tap(Point{150, 18});
  kit::input::tap(Point{150, 18});
  kit::input::tap(Point{150, 18});  // already on the last page
  EXPECT_EQ(pc->currentPage(), 2);
  kit::input::tap(Point{20, 18});
  EXPECT_EQ(pc->currentPage(), 1);
  EXPECT_EQ(*counters[c], 3);
  // Held to the last page, index 2, and without an event, since it comes from code.
  pc->setCurrentPage(7);
  EXPECT_EQ(pc->currentPage(), 2);

  pc->setNumberOfPages(1);
  // A single page still shows its dot until hiding is asked for.
  EXPECT_TRUE(pc->showsDots());
  pc->setHidesForSinglePage(true);
  EXPECT_FALSE(pc->showsDots());
  kit::input::tap(Point{150, 18});
  EXPECT_EQ(*counters[c], 3);
}

// Serves as data source and delegate at once, and logs the titles of the picked rows in order. The
// rows are looked up without a range check, so the picker must ask for existing rows; a test may
// change them and then has to reload the wheel.
struct Cities : kit::PickerViewDataSource, kit::PickerViewDelegate {
  std::vector<std::vector<std::string>> rows{{"北京", "上海"}, {"朝阳", "海淀", "东城"}};
  std::vector<std::string> picked;
  long numberOfComponentsInPickerView(kit::PickerView&) override { return static_cast<long>(rows.size()); }
  long numberOfRowsInComponent(kit::PickerView&, long c) override { return static_cast<long>(rows[c].size()); }
  std::optional<std::string> titleForRow(kit::PickerView&, long r, long c) override { return rows[c][r]; }
  void didSelectRow(kit::PickerView&, long r, long c) override { picked.push_back(rows[c][r]); }
};

TEST_F(SmallControlsTest, PickerWheelsAreDrawnAndATapAboveOrBelowTheMiddleSettlesOnThatRow) {
  auto picker = add<kit::PickerView>({0, 400, 375, 216});
  auto cities = std::make_shared<Cities>();
  picker->setDataSource(cities);
  picker->setDelegate(cities);
  // Two wheels share the width of 375 equally.
  EXPECT_EQ(picker->rectForComponent(1), Rect(187.5, 0, 187.5, 216));
  // Ink on each wheel's middle line (the selected rows' titles).
  cv::Mat m = kit::uprightBGRA(*kit::Renderer::render(*picker, 1));
  auto inked = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += m.at<cv::Vec4b>(y, x)[3] > 100;
    return n;
  };
  // The wheels' centres are at x = 94 and 281, and the middle line at 216 / 2 = 108; each box lies
  // around one of these points.
  EXPECT_GT(inked(60, 130, 100, 116), 10);
  EXPECT_GT(inked(245, 315, 100, 116), 10);

  // Window coordinates: the picker's top at 400, its middle 108 further down, then one row of 32.
  kit::input::tap(Point{280, 400 + 108 + 32});  // one row below the middle of the second wheel
  EXPECT_EQ(picker->selectedRowInComponent(1), 1);
  kit::input::tap(Point{280, 400 + 108});      // the middle: nothing
  kit::input::tap(Point{90, 400 + 108 - 32});  // above the first row: no such row
  // 30 points from the middle still falls on the next row, which the wheel then settles on
  // exactly.
  kit::input::tap(Point{90, 400 + 108 + 30});
  EXPECT_EQ(cities->picked, (std::vector<std::string>{"海淀", "上海"}));
}

// Rows of 44 points on a wheel 162 high: the rows beside the chosen one show whole, and a row that
// the wheel's edge would cut is not drawn, not even a sliver of it.
TEST_F(SmallControlsTest, APickerDrawsOnlyRowsThatFitWhole) {
  // Six rows in one wheel, each given a height of 44, so that full rows do not fill the wheel
  // evenly.
  struct Hours : kit::PickerViewDataSource, kit::PickerViewDelegate {
    long numberOfComponentsInPickerView(kit::PickerView&) override { return 1; }
    long numberOfRowsInComponent(kit::PickerView&, long) override { return 6; }
    std::optional<std::string> titleForRow(kit::PickerView&, long r, long) override {
      return std::to_string(8 + r) + ":00";
    }
    std::optional<double> rowHeightForComponent(kit::PickerView&, long) override { return 44; }
  };
  auto picker = add<kit::PickerView>({0, 300, 375, 162});
  auto hours = std::make_shared<Hours>();
  picker->setDataSource(hours);
  picker->setDelegate(hours);
  // Row 2 has two rows above it and three below, so rows do reach both edges and a blank edge is
  // not merely the end of the list.
  picker->selectRow(2, 0, false);
  // At the screen's scale 2, where a sliver of a glyph's foot is a few faint rows of pixels.
  cv::Mat m = kit::uprightBGRA(*kit::Renderer::render(*picker, 2));
  // Takes heights in points and doubles them for the picture's scale. The opacity bound is low, so
  // that faint traces of a glyph count as ink.
  auto inked = [&](double y0, double y1) {
    int n = 0;
    for (int y = static_cast<int>(y0 * 2); y < static_cast<int>(y1 * 2); ++y)
      for (int x = 0; x < m.cols; ++x) n += m.at<cv::Vec4b>(y, x)[3] > 24;
    return n;
  };
  // The chosen row is centred on 162 / 2 = 81 and covers 59 to 103. The row above covers 15 to 59
  // with its centre at 37, and the next one up would cover -29 to 15, so the top 14 points must be
  // empty. The bottom mirrors this.
  EXPECT_GT(inked(81 - 44 - 6, 81 - 44 + 6), 10) << "the row above the chosen one";
  EXPECT_GT(inked(81 + 44 - 6, 81 + 44 + 6), 10) << "the row below it";
  EXPECT_EQ(inked(0, 14), 0) << "nothing of the row the top edge cuts";
  EXPECT_EQ(inked(162 - 14, 162), 0) << "nothing of the row the bottom edge cuts";
}

TEST_F(SmallControlsTest, PickersSelectFromCodeQuietlyAndFromTheUserWithCallbacks) {
  auto picker = add<kit::PickerView>({0, 400, 375, 216});
  auto cities = std::make_shared<Cities>();
  picker->setDataSource(cities);
  picker->setDelegate(cities);
  EXPECT_EQ(picker->numberOfRowsInComponent(1), 3);
  EXPECT_EQ(picker->titleForRow(2, 1), "东城");
  // Selecting from code tells the delegate nothing, whereas chooseRow stands for the user and
  // does. Both take the row first and the wheel second.
  picker->selectRow(2, 1, false);
  picker->chooseRow(1, 0);
  picker->chooseRow(9, 0);  // no such row
  EXPECT_EQ(cities->picked, (std::vector<std::string>{"上海"}));
  // The second wheel stood on row 2, which no longer exists; the reload brings its selection back
  // to 0.
  cities->rows[1] = {"浦东"};
  picker->reloadComponent(1);
  EXPECT_EQ(picker->selectedRowInComponent(1), 0);

  auto dp = add<kit::DatePicker>({0, 0, 320, 216});
  dp->setMinimumDate(1000);
  dp->setMaximumDate(100000);
  int c = countChanges(dp);
  dp->setDate(5);
  // A date below the minimum is raised to it.
  EXPECT_EQ(dp->date(), 1000);
  dp->setMinuteInterval(30);
  dp->chooseDate(1e9);
  // The maximum is kept as it is, although 100000 is not a multiple of the 1800-second interval.
  EXPECT_EQ(dp->date(), 100000);
  dp->chooseDate(5500);  // to the nearest half hour
  // 5500 / 1800 is about 3.06, so the nearest step is 3 * 1800 = 5400.
  EXPECT_EQ(dp->date(), 5400);
  // The two chosen dates count; the one set from code does not.
  EXPECT_EQ(*counters[c], 2);
}

TEST_F(SmallControlsTest, IndicatorProgressShapeAndBlur) {
  auto spinner = make<kit::ActivityIndicatorView>();
  spinner->initWithActivityIndicatorStyle(kit::ActivityIndicatorViewStyle::WhiteLarge);
  EXPECT_EQ(spinner->frame().size, (kit::Size{37, 37}));
  // The spinner is hidden whenever it is not animating, also before its first start.
  EXPECT_TRUE(spinner->isHidden());
  spinner->startAnimating();
  EXPECT_FALSE(spinner->isHidden());
  lqtest::clock().advance(0.25);
  // A quarter turn after a quarter of a second, so one turn takes a second. The presentation value
  // is read because the animation shows there.
  EXPECT_NEAR(kit::value::number(spinner->layer()->presentationValueForKeyPath("transform.rotation.z")), M_PI / 2,
              1e-9);
  spinner->stopAnimating();
  EXPECT_TRUE(spinner->isHidden());

  auto bar = make<kit::ProgressView>();
  bar->initWithProgressViewStyle(kit::ProgressViewStyle::Bar);
  bar->setFrame({0, 0, 200, 2});
  bar->setProgress(1.5);
  EXPECT_EQ(bar->progress(), 1);
  bar->setProgress(0.25);
  // Progress is held to 1 at most; a quarter of the 200-point width is 50.
  EXPECT_EQ(bar->progressRect(), Rect(0, 0, 50, 2));

  auto shape = make<kit::ShapeLayer>();
  shape->setPath(kit::Path::ellipse({0, 0, 20, 20}));
  auto draw = kit::BasicAnimation::animationWithKeyPath("strokeEnd");
  // No end value is given, so the animation runs to the layer's own strokeEnd of 1 and is at 0.5
  // halfway through its second.
  draw->setFromValue(0.0);
  draw->setDuration(1);
  shape->addAnimation(draw, "draw");
  lqtest::clock().advance(0.5);
  EXPECT_DOUBLE_EQ(kit::value::number(shape->presentationValueForKeyPath("strokeEnd")), 0.5);
  // Setting by key path must report success and change the same property that the typed getter
  // reads.
  EXPECT_TRUE(shape->setValueForKeyPath(kit::Color::redColor(), "strokeColor"));
  EXPECT_EQ(shape->strokeColor(), kit::Color::redColor());

  auto blur = make<kit::VisualEffectView>();
  blur->initWithEffect(kit::BlurEffect::effectWithStyle(kit::BlurEffectStyle::Dark));
  blur->setFrame({0, 0, 100, 50});
  // The content view follows the frame given after initialisation.
  EXPECT_EQ(blur->contentView()->frame(), Rect(0, 0, 100, 50));
  EXPECT_EQ(blur->effect()->style, kit::BlurEffectStyle::Dark);
}

}  // namespace
