/*
 * Tests a segmented control that keeps titles and counts as one text, moves an indicator to the
 * selected segment and can draw its border as a path with an arrow. A selection goes through
 * setSelectedSegmentIndex or a touch, tells the targets and blocks further selections until the
 * indicator has arrived. Layout passes place buttons, indicator, rule and count badges, and must
 * be repeatable without adding views. The path tests call the drawing methods directly and follow
 * their animations on the test clock.
 */
#include <gtest/gtest.h>

#include "foundation/views/UIColor+Hex.h"
#include "kit/core/Make.h"
#include "kit/system/Device.h"
#include "kit/views/Animation.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "support/TextMeasuring.h"
#include "ui/controls/VZSegmentControl.h"

namespace {

// Answers with a fixed bar position. In the tests 1 puts the indicator at the bottom of the
// control and 2 puts it at the top.
class Position : public VZSegmentControlDelegate {
 public:
  explicit Position(long p) : p_(p) {}
  std::optional<long> positionForBar(VZSegmentControl&) override { return p_; }

 private:
  long p_;
};

// The owner's sequence of the user page: two titles, a delegate, the first selection, options,
// a target, then into a header of the given width inside a window.
class SegmentControl : public lqtest::WindowTest {
 protected:
  std::shared_ptr<VZSegmentControl> make(double width, bool showsCount = false, long position = 1) {
    header = kit::make<kit::View>();
    header->initWithFrame({0, 0, width, 200});
    // Held by the fixture, so the delegate outlives this call and is there for later layouts.
    delegate = std::make_shared<Position>(position);
    auto c = kit::make<VZSegmentControl>();
    c->initWithItems({"TA的秀", "TA的相册"});
    c->setDelegate(delegate);
    // Must come before addTarget: the first selection would otherwise be counted, and the tests
    // rely on events starting at 0.
    c->setSelectedSegmentIndex(0);
    c->setInverseTitles(true);
    c->setShowsCount(showsCount);
    c->addTarget(
        this, [this] { ++events; }, kit::ControlEventValueChanged);
    c->setFrame({0, 150, width, 44});
    c->setBackgroundColor(colorWithHex(0xF2F2F2));
    header->addSubview(c);
    window->addSubview(header);
    c->setNeedsLayout();
    c->layoutIfNeeded();
    lqtest::clock().advance(0);
    return c;
  }

  std::shared_ptr<kit::View> header;
  std::shared_ptr<Position> delegate;
  int events = 0;
};

TEST_F(SegmentControl, CountsLiveInTheTitleTextAndReadBack) {
  struct Row {
    bool inverse;
    const char* text;
  };
  // The flag decides which side of the line break holds the count, and reading title and count
  // back must follow the same order.
  for (const Row& row : {Row{false, "12\nTA的秀"}, Row{true, "TA的秀\n12"}}) {
    auto c = kit::make<VZSegmentControl>();
    c->initWithItems({"TA的秀", "TA的相册"});
    c->setInverseTitles(row.inverse);
    c->setCount(12, 0);
    c->setCount(3, 1);
    EXPECT_EQ(c->stringForSegmentAtIndex(0), row.text) << row.inverse;
    EXPECT_EQ(c->titleForSegmentAtIndex(0), "TA的秀") << row.inverse;
    EXPECT_EQ(c->countForSegmentAtIndex(0), 12) << row.inverse;
    EXPECT_EQ(c->countForSegmentAtIndex(1), 3) << row.inverse;
    EXPECT_EQ(c->buttons()[0]->titleLabel()->numberOfLines(), 2);

    // Normal state: the title line at half alpha and the count line at full colour.
    const auto normal = *c->buttons()[0]->attributedTitleForState(kit::ControlStateNormal);
    // Offsets count characters, not bytes. In the first form the title follows "12" and the break,
    // at 3. In the inverse form four characters and the break fill 0 to 4, so 6 is the second
    // digit of the count.
    const int64_t titleAt = row.inverse ? 0 : 3;
    const int64_t countAt = row.inverse ? 6 : 0;
    EXPECT_EQ(normal.attributesAt(titleAt).foregroundColor, colorWithHex(0x3C3C3C).withAlpha(0.5)) << row.inverse;
    EXPECT_EQ(normal.attributesAt(countAt).foregroundColor, colorWithHex(0x3C3C3C)) << row.inverse;
    const auto selected = *c->buttons()[0]->attributedTitleForState(kit::ControlStateSelected);
    EXPECT_EQ(selected.attributesAt(titleAt).foregroundColor, colorWithHex(0xFF4770));
  }

  // A title without a line break, read in count mode: no title, count 0.
  auto c = kit::make<VZSegmentControl>();
  c->initWithItems({"TA的秀"});
  c->setShowsCount(false);
  c->setTitle("TA的秀", 0);
  // Count mode splits the stored text at its line break. A text set while the mode was off has
  // none, so no title can be found in it.
  c->setShowsCount(true);
  EXPECT_EQ(c->titleForSegmentAtIndex(0), std::nullopt);
  EXPECT_EQ(c->countForSegmentAtIndex(0), 0);

  // Nil arguments are ignored; a title past the end is appended with the requested tag.
  c->setCount(std::nullopt, 0);
  c->setTitle(std::nullopt, 0);
  // One segment exists, so the new one lands at position 1, yet its button carries the requested 7
  // as its tag.
  c->setTitle("新", 7);
  ASSERT_EQ(c->numberOfSegments(), 2u);
  EXPECT_EQ(c->items()->back(), "新");
  EXPECT_EQ(c->buttons().back()->tag(), 7);
}

TEST_F(SegmentControl, SelectionRules) {
  auto c = make(375);
  EXPECT_EQ(events, 0) << "the first selection came before the target";
  EXPECT_EQ(c->selectedSegmentIndex(), 0);
  EXPECT_FALSE(c->isTransitioning());

  // Anything outside the two segments is treated as 0. With 0 already selected there is no change
  // and so no event.
  for (long index : {0L, -1L, 2L, 99L}) {
    c->setSelectedSegmentIndex(index);
    EXPECT_EQ(events, 0) << "index " << index << " means segment 0, already selected";
  }

  c->setSelectedSegmentIndex(1);
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(c->isTransitioning());
  // The indicator is still on its way to segment 1, so this call is dropped, not queued: it has no
  // effect later either.
  c->setSelectedSegmentIndex(0);
  EXPECT_EQ(c->selectedSegmentIndex(), 1) << "ignored while the indicator moves";
  EXPECT_EQ(events, 1);
  // Enough time for the indicator to arrive, after which selections are accepted again.
  lqtest::clock().advance(0.2);
  EXPECT_FALSE(c->isTransitioning());
  EXPECT_FALSE(c->buttons()[1]->isUserInteractionEnabled()) << "the selected segment takes no touches";

  // Touches: the selected segment gives nothing; another one selects, and a touch during the
  // transition only marks its button.
  kit::input::tap(c->buttons()[1]);
  EXPECT_EQ(events, 1);
  kit::input::tap(c->buttons()[0]);
  EXPECT_EQ(events, 2);
  EXPECT_EQ(c->selectedSegmentIndex(), 0);
  kit::input::tap(c->buttons()[1]);
  EXPECT_EQ(events, 2);
  EXPECT_EQ(c->selectedSegmentIndex(), 0);
  // The button's own selected mark and the control's index can differ: the touch marks the button
  // while the index stays 0.
  EXPECT_TRUE(c->buttons()[1]->isSelected()) << "its touch-up still marks it selected";
}

TEST_F(SegmentControl, IndicatorGeometryFollowsTheScreenWidth) {
  lqtest::FixedTextMeasuring measuring;  // 14 pt: Latin 7, CJK 14 wide
  struct Row {
    double width;
    long segment;
    long position;
    bool autoWidth;
    kit::Rect segmentFrame;
    kit::Rect indicator;
  };
  // Text widths are 42 and 56, plus 20 for the indicator: 62 and 76. Half of 375 is rounded up to
  // 188, so segment 0 has its indicator at (188 - 62) / 2 = 63 and segment 1 at 188 + (188 - 76) /
  // 2 = 244. With automatic width off it starts at the segment's left edge instead. At the bottom,
  // y is 44 - 2 = 42.
  const Row rows[] = {
      {375, 0, 1, true, {0, 0, 188, 44}, {63, 42, 62, 2}},   {375, 1, 1, true, {188, 0, 188, 44}, {244, 42, 76, 2}},
      {320, 0, 1, true, {0, 0, 160, 44}, {49, 42, 62, 2}},   {320, 1, 1, true, {160, 0, 160, 44}, {202, 42, 76, 2}},
      {320, 1, 2, true, {160, 0, 160, 44}, {202, 0, 76, 2}}, {320, 1, 1, false, {160, 0, 160, 44}, {160, 42, 180, 2}},
  };
  for (const Row& row : rows) {
    auto c = make(row.width, false, row.position);
    c->setAutoAdjustSelectionIndicatorWidth(row.autoWidth);
    c->setSelectedSegmentIndex(row.segment);
    lqtest::clock().advance(0.2);
    c->setNeedsLayout();
    c->layoutIfNeeded();
    const std::string name = std::to_string(row.width) + " segment " + std::to_string(row.segment);
    EXPECT_EQ(c->frame(), (kit::Rect{0, 150, row.width, 44})) << name;
    EXPECT_EQ(c->buttons()[static_cast<size_t>(row.segment)]->frame(), row.segmentFrame) << name;
    EXPECT_EQ(c->selectionIndicator()->frame(), row.indicator) << name;
    // The title is pushed 4 points away from the indicator: up when it runs along the bottom, down
    // when it runs along the top.
    EXPECT_EQ(c->buttons()[0]->titleEdgeInsets().bottom, row.position == 2 ? -4 : 4) << name;
    // Takes the old header out of the window, so the next row's control is laid out without it.
    header->removeFromSuperview();
  }
}

TEST_F(SegmentControl, LayoutPassesKeepOneRuleAndOneBadgePerSegment) {
  for (long position : {1L, 2L}) {
    auto c = make(375, false, position);
    c->setItems(std::vector<std::string>{"评论", "赞", "消息"});
    c->configureAllSegments();
    c->setIsShowCommentCount(true);
    c->setIsShowMessageCount(true);
    c->setMessageCount(4);
    // Repeated passes would reveal a layout that adds a new rule or badge each time instead of
    // reusing the first.
    for (int pass = 0; pass < 3; ++pass) {
      c->setNeedsLayout();
      c->layoutIfNeeded();
    }
    size_t rules = 0;
    // Counts the subviews that are neither a button nor the indicator, which leaves the rule. The
    // comparison adds 0 or 1 per view.
    for (auto& v : c->subviews()) rules += !std::dynamic_pointer_cast<kit::Button>(v) && v != c->selectionIndicator();
    EXPECT_EQ(rules, 1u);
    EXPECT_EQ(c->subviews().back(), c->selectionIndicator());
    // Collects the image views of a button, leaving out the button's own image view, which is not
    // a badge.
    auto badges = [&](size_t i) {
      std::vector<std::shared_ptr<kit::ImageView>> found;
      for (auto& v : c->buttons()[i]->subviews())
        if (auto image = std::dynamic_pointer_cast<kit::ImageView>(v); image && image != c->buttons()[i]->imageView())
          found.push_back(image);
      return found;
    };
    ASSERT_EQ(badges(0).size(), 1u);
    EXPECT_EQ(badges(1).size(), 0u) << "segment 1 has no flag";
    ASSERT_EQ(badges(2).size(), 1u);
    // The badge moves with the title: 8 points separate 6 from -2, just as the title's bottom
    // inset changes from 4 to -4.
    EXPECT_EQ(badges(2)[0]->frame(), (kit::Rect{65, position == 2 ? -2.0 : 6.0, 20, 21}));
    auto label = std::dynamic_pointer_cast<kit::Label>(badges(2)[0]->viewWithTag(1001));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "4");
    auto zero = std::dynamic_pointer_cast<kit::Label>(badges(0)[0]->subviews().front());
    EXPECT_EQ(zero->text(), "0") << "a badge shows 0 too";
    EXPECT_EQ(zero->frame(), (kit::Rect{0, 3, 20, 13}));
    header->removeFromSuperview();
  }

  // Counts as a grey line under the title instead of badges: one line per flagged segment.
  auto c = make(375);
  c->setItems(std::vector<std::string>{"评论", "赞", "消息"});
  c->configureAllSegments();
  // Switches from badges on the button to a text line below the title.
  c->setNumShowLocation(1);
  c->setIsShowLikeCount(true);
  c->setLikeCount(9);
  for (int pass = 0; pass < 3; ++pass) {
    c->setNeedsLayout();
    c->layoutIfNeeded();
  }
  std::vector<std::shared_ptr<kit::Label>> lines;
  for (auto& v : c->buttons()[1]->subviews())
    if (auto label = std::dynamic_pointer_cast<kit::Label>(v); label && v->tag() == 1001) lines.push_back(label);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->text(), "9");
  // A third of 375 is 125, and the line fills the lowest 20 points of the 44, from 24 down.
  EXPECT_EQ(lines[0]->frame(), (kit::Rect{0, 24, 125, 20}));
  EXPECT_EQ(lines[0]->textColor(), colorWithHex(0x8C8C8C));
  EXPECT_FALSE(c->buttons()[0]->viewWithTag(1001)) << "segment 0 has no flag";
}

TEST_F(SegmentControl, FontChangesOnlyWithAnotherFace) {
  auto c = make(375);
  const auto before = c->buttons()[0]->attributedTitleForState(kit::ControlStateNormal);
  // The face is the one in use, so the call is ignored as a whole: the new size of 20 is not taken
  // over either.
  c->setFont(kit::Font::named("FZLanTingHeiS-EL-GB", 20));
  EXPECT_EQ(c->font().pointSize, 14);
  EXPECT_EQ(c->buttons()[0]->attributedTitleForState(kit::ControlStateNormal), before);
  // Another face is accepted together with its size, and the titles already built are styled
  // again.
  c->setFont(kit::Font::named("Other", 16));
  EXPECT_EQ(c->buttons()[0]->attributedTitleForState(kit::ControlStateNormal)->attributesAt(0).font,
            kit::Font::named("Other", 16));
}

TEST_F(SegmentControl, TintAndHairline) {
  auto c = make(375, true);
  // The tint reaches the selected and highlighted titles and the indicator, but leaves the normal
  // title colour alone.
  c->setTintColor(colorWithHex(0x00AA00));
  EXPECT_EQ(c->titleColorForState(kit::ControlStateSelected), colorWithHex(0x00AA00));
  EXPECT_EQ(c->titleColorForState(kit::ControlStateHighlighted), colorWithHex(0x00AA00));
  EXPECT_EQ(c->titleColorForState(kit::ControlStateNormal), colorWithHex(0x3C3C3C)) << "the default";
  EXPECT_EQ(c->selectionIndicator()->backgroundColor(), colorWithHex(0x00AA00)) << "tinted by the selected colour";
  // A selection paints the indicator in the accent colour, so the tint on it lasts until the next
  // selection.
  c->setSelectedSegmentIndex(1);
  EXPECT_EQ(c->selectionIndicator()->backgroundColor(), colorWithHex(0xFF4770)) << "back to the accent on selection";

  EXPECT_EQ(c->hairlineColor(), std::nullopt) << "the control makes no hairline";
  auto line = kit::make<kit::View>();
  // The colour is read from the attached view, so there is none to report until the owner supplies
  // a hairline.
  c->setHairline(line);
  c->setHairlineColor(colorWithHex(0xDFDFDF));
  EXPECT_EQ(c->hairlineColor(), colorWithHex(0xDFDFDF));
  // The line begins at y 44, right below the control's 44 points, and is half a point high.
  EXPECT_EQ(c->hairlineRect(), (kit::Rect{0, 44, 375, 0.5}));
}

// Starting from a frame without items makes no indicator, so selecting, configuring and laying out
// have to work while it is null.
TEST(SegmentControlBare, FrameOnlyControlTakesItemsWithoutAnIndicator) {
  auto c = kit::make<VZSegmentControl>();
  c->initWithFrame({0, 0, 320, 44});
  c->setItems(std::vector<std::string>{"甲", "乙"});
  c->setSelectedSegmentIndex(1);
  c->configureAllSegments();
  c->setNeedsLayout();
  c->layoutIfNeeded();
  EXPECT_EQ(c->selectedSegmentIndex(), 1);
  EXPECT_FALSE(c->selectionIndicator());
}

// Border paths. Bounds from x 0 to 100, arrow size 10, height factor 1, line width 0.
std::vector<kit::Point> edgePoints(VZSegmentControl& c, double x, double lineWidth = 0) {
  kit::Path path;
  c.addArrowAtPoint({x, 44}, path, lineWidth);
  std::vector<kit::Point> out;
  // Takes the first point of an element, which is sufficient here because moves and straight lines
  // carry just one.
  for (auto& e : path.elements()) out.push_back(e.points[0]);
  return out;
}

TEST(SegmentControlPaths, ArrowEdgePointTables) {
  auto c = kit::make<VZSegmentControl>();
  c->init();
  c->setFrame({0, 0, 100, 44});
  // A flat edge still has five points. A constant number lets a path animation blend one shape
  // into another point by point.
  EXPECT_EQ(edgePoints(*c, 50, 1), (std::vector<kit::Point>{{0, 44}, {49, 44}, {50, 44}, {51, 44}, {100, 44}}))
      << "the defaults draw a flat edge";
  c->setArrowSize(10);
  c->setArrowHeightFactor(1);
  struct Row {
    double x;
    std::vector<kit::Point> points;
  };
  // The arrow is 10 high and 10 wide to either side, cut off at the bounds. At x -5 its right
  // slope is 5 high at the border, giving 44 + 5 = 49, and it meets the edge at x 5. Points that
  // would fall outside are lined up 0.01 apart inside, so x keeps rising. An arrow wholly outside,
  // as at -20 or 120, leaves the edge flat, and so does kNoPosition.
  const Row rows[] = {
      {50, {{0, 44}, {40, 44}, {50, 54}, {60, 44}, {100, 44}}},
      {-20, {{0, 44}, {0.01, 44}, {0.02, 44}, {0.03, 44}, {100, 44}}},
      {-5, {{0, 49}, {0.01, 49.01}, {0.02, 49.02}, {5, 44}, {100, 44}}},
      {5, {{0, 49}, {0.01, 49.01}, {5, 54}, {15, 44}, {100, 44}}},
      {VZSegmentControl::kNoPosition, {{0, 44}, {40, 44}, {50, 44}, {60, 44}, {100, 44}}},
      {95, {{0, 44}, {85, 44}, {95, 54}, {99.99, 49.01}, {100, 49}}},
      {105, {{0, 44}, {95, 44}, {99.98, 49.02}, {99.99, 49.01}, {100, 49}}},
      {120, {{0, 44}, {99.97, 44}, {99.98, 44}, {99.99, 44}, {100, 44}}},
  };
  for (const Row& row : rows) {
    auto got = edgePoints(*c, row.x);
    // Checked with ASSERT because the loop below reads five points by index.
    ASSERT_EQ(got.size(), 5u) << row.x;
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_NEAR(got[i].x, row.points[i].x, 1e-9) << row.x << " point " << i;
      EXPECT_NEAR(got[i].y, row.points[i].y, 1e-9) << row.x << " point " << i;
    }
  }
}

TEST(SegmentControlPaths, TransitionFromNearAnEdgeSplitsItsDuration) {
  auto c = kit::make<VZSegmentControl>();
  c->init();
  c->setFrame({0, 0, 100, 44});
  c->setArrowSize(10);
  auto border = kit::make<kit::ShapeLayer>();
  border->setLineWidth(1);
  c->setBorderBottomLayer(border);
  bool done = false;
  // The arrow size of 10 is a tenth of the 100 points to travel, so the first part takes 0.03 s
  // and the rest 0.27 s.
  c->drawPathsFromPosition(0, 100, 0.3, [&] { done = true; });
  auto first = c->layer()->animationForKey("path");
  ASSERT_TRUE(first);
  EXPECT_NEAR(first->duration(), 0.03, 1e-6);
  EXPECT_EQ(first->timingFunction().name, "easeIn");
  // Just past the first part, so its end has started the second animation under the same key.
  lqtest::clock().advance(0.031);
  auto main = c->layer()->animationForKey("path");
  ASSERT_TRUE(main);
  EXPECT_NEAR(main->duration(), 0.27, 1e-6);
  EXPECT_EQ(main->timingFunction().name, "easeOut");
  EXPECT_TRUE(border->animationForKey("path"));
  // The caller's completion belongs to the end of the second part and must not run between the
  // two.
  EXPECT_FALSE(done);
  lqtest::clock().advance(0.3);
  EXPECT_TRUE(done);
  ASSERT_TRUE(c->shapeLayer()->path());
  EXPECT_EQ(c->shapeLayer()->path()->elements().size(), 8u);
  // The border layer is fitted to the control's bounds, because its path uses the same
  // coordinates.
  EXPECT_EQ(border->frame(), c->bounds());
  EXPECT_TRUE(c->layer()->shadowPath());

  // No duration: the paths at once, then the caller's completion.
  int calls = 0;
  c->drawPathsToPosition(50, 0, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  // The border's edge runs at 43, one point above the bottom at 44, with a line width of 1.
  EXPECT_EQ(border->path()->elements().front().points[0], (kit::Point{0, 43}));
}

}  // namespace
