/*
 * Checks small helpers for views, layers and table cells without putting anything in a window. The
 * geometry tests read and set edges, centres and positions summed up the chain of superviews, and
 * search the tree by class. The animation tests start helpers twice on one layer, to show that the
 * later animation replaces the earlier, and then step the clock through the running one. The last
 * test asks an empty table for a cell.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "foundation/views/CALayer+Anim.h"
#include "foundation/views/UITableViewCell+Extend.h"
#include "foundation/views/UIView+QDUIView.h"
#include "kit/core/Clock.h"
#include "kit/lists/ScrollView.h"
#include "support/TestEnvironment.h"

namespace {

std::shared_ptr<kit::View> makeView(kit::Rect frame) {
  auto v = kit::make<kit::View>();
  v->initWithFrame(frame);
  return v;
}

TEST(ViewGeometry, EdgeSettersKeepTheOtherValues) {
  auto v = makeView({10, 20, 30, 40});
  EXPECT_EQ(right(*v), 40);
  EXPECT_EQ(bottom(*v), 60);
  // Edge and centre setters move the view and keep its size: right at 100 with width 30 gives x =
  // 70. Every step starts from the frame the one before it left.
  setRight(*v, 100);
  EXPECT_EQ(v->frame(), (kit::Rect{70, 20, 30, 40}));
  setBottom(*v, 100);
  EXPECT_EQ(v->frame(), (kit::Rect{70, 60, 30, 40}));
  // Centre 0 with width 30 puts x at −15.
  setCenterX(*v, 0);
  EXPECT_EQ(v->frame(), (kit::Rect{-15, 60, 30, 40}));
  EXPECT_EQ(centerY(*v), 80);
  setCenterY(*v, 20);
  EXPECT_EQ(v->frame(), (kit::Rect{-15, 0, 30, 40}));
  setWidth(*v, 10);
  setHeight(*v, 5);
  setLeft(*v, 1);
  setTop(*v, 2);
  EXPECT_EQ(v->frame(), (kit::Rect{1, 2, 10, 5}));
  setOrigin(*v, {3, 4});
  setSize(*v, {6, 7});
  EXPECT_EQ(v->frame(), (kit::Rect{3, 4, 6, 7}));
  EXPECT_EQ(origin(*v), (kit::Point{3, 4}));
  EXPECT_EQ(size(*v), (kit::Size{6, 7}));
}

TEST(ViewGeometry, ScreenPositionSubtractsScrollOffsets) {
  auto root = makeView({0, 10, 320, 480});
  auto scroll = kit::make<kit::ScrollView>();
  scroll->initWithFrame({5, 20, 300, 300});
  scroll->setContentSize({300, 1000});
  root->addSubview(scroll);
  auto inner = makeView({7, 100, 50, 50});
  scroll->addSubview(inner);
  scroll->setContentOffset({0, 50});
  // The plain sum is 10 + 20 + 100 = 130 and ignores scrolling; the other helper takes off the
  // offset of 50 and gives 80.
  EXPECT_EQ(ttScreenY(*inner), 130);
  EXPECT_EQ(screenViewY(*inner), 80);
  EXPECT_EQ(ttScreenX(*inner), 12);
  EXPECT_EQ(screenViewY(*scroll), 30 - 50) << "a scrolling view subtracts its own offset";
  EXPECT_EQ(screenFrame(*inner), (kit::Rect{12, 80, 50, 50}));
}

// Adds nothing to a view but a type of its own, which the class searches can match.
class Marked : public kit::View {};

TEST(ViewGeometry, TreeSearchesAndRemoval) {
  auto root = kit::make<Marked>();
  auto a = makeView({});
  auto aChild = kit::make<Marked>();
  auto b = kit::make<Marked>();
  root->addSubview(a);
  a->addSubview(aChild);
  root->addSubview(b);
  EXPECT_EQ(descendantOrSelfWithClass<Marked>(root), root) << "the view itself first";
  EXPECT_EQ(descendantOrSelfWithClass<Marked>(std::shared_ptr<kit::View>(a)), aChild);
  auto plain = makeView({});
  plain->addSubview(a);
  // Neither plain nor its first subview a matches, while b matches directly. Finding aChild
  // therefore shows that the search goes to the bottom of a before it looks at b.
  plain->addSubview(b);
  EXPECT_EQ(descendantOrSelfWithClass<Marked>(plain), aChild) << "inside the first subview before the second";
  EXPECT_EQ(ancestorOrSelfWithClass<Marked>(std::shared_ptr<kit::View>(aChild)), aChild);
  EXPECT_FALSE(ancestorOrSelfWithClass<Marked>(plain)) << "a root that does not match";
  EXPECT_FALSE(ancestorOrSelfWithClass<kit::ScrollView>(std::shared_ptr<kit::View>(a)));

  removeAllSubviews(*plain);
  EXPECT_TRUE(plain->subviews().empty());
  // Removal must also clear the link from the child back to its old parent.
  EXPECT_FALSE(b->superview());
}

TEST(LayerAnimations, ReverseTurnsToAQuarterAndBackAndReplacesItself) {
  auto layer = kit::make<kit::Layer>();
  // The two calls turn about different axes but share one key, so the second must push the first
  // out even though the key paths differ.
  auto first = anim_revers(*layer, 0, 1, false, 1, "easeIn");
  auto second = anim_revers(*layer, 1, 1, true, 2, "linear");
  EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"reversAnim"});
  auto running = std::dynamic_pointer_cast<kit::BasicAnimation>(layer->animationForKey("reversAnim"));
  ASSERT_TRUE(running);
  EXPECT_EQ(running->keyPath(), "transform.rotation.y");
  EXPECT_TRUE(running->autoreverses());
  EXPECT_EQ(running->repeatCount(), 2.0f);
  EXPECT_EQ(second->keyPath(), "transform.rotation.y");
  EXPECT_EQ(first->keyPath(), "transform.rotation.x");

  // The angle the running animation gives its key path now.
  auto angle = [&] {
    return kit::value::number(running->valueAt("transform.rotation.y", kit::Clock::current().now()));
  };
  const double q = std::numbers::pi / 2;
  // One cycle is 1 s there and 1 s back, and two cycles take 4 s. The samples fall at 0.75, 1.75,
  // 2.75 and 3.75 s, and the last check at 4.05 s is past the end.
  lqtest::clock().advance(0.75);
  EXPECT_NEAR(angle(), 0.75 * q, 1e-6) << "on the way there";
  lqtest::clock().advance(1);
  EXPECT_NEAR(angle(), 0.25 * q, 1e-6) << "on the way back";
  lqtest::clock().advance(1);
  EXPECT_NEAR(angle(), 0.75 * q, 1e-6) << "there again";
  lqtest::clock().advance(1);
  EXPECT_NEAR(angle(), 0.25 * q, 1e-6) << "and back again";
  EXPECT_TRUE(layer->animationForKey("reversAnim"));
  lqtest::clock().advance(0.3);
  EXPECT_FALSE(layer->animationForKey("reversAnim")) << "removed when it ends";
}

TEST(LayerAnimations, ShakeRunsThroughItsValuesAndReplacesAnEarlierShake) {
  auto layer = kit::make<kit::Layer>();
  // This shake is longer and weaker than the next, so the checks below would notice if it were
  // still running: it would last until 0.4 s.
  anim_shake(*layer, {0, 0.1, -0.1, 0}, 0.4, 0);
  auto shake = anim_shake(*layer, {0, 0.2, -0.2, 0}, 0.3, 0);
  EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"rotation"});
  EXPECT_EQ(shake->keyPath(), "transform.rotation.z");
  EXPECT_EQ(shake->values().size(), 4u);
  // Four values over 0.3 s make three steps of 0.1 s, so the second value, 0.2, is reached exactly
  // here.
  lqtest::clock().advance(0.1);
  EXPECT_NEAR(kit::value::number(layer->presentationValueForKeyPath("transform.rotation.z")), 0.2, 1e-6);
  // Now at 0.35 s, past the 0.3 s of a single run.
  lqtest::clock().advance(0.25);
  EXPECT_FALSE(layer->animationForKey("rotation")) << "a repeat count of 0 plays once";
}

// Counts its initialisations, so a test can tell that the helper set the cell up exactly once.
class NoteCell : public kit::TableViewCell {
 public:
  int built = 0;
  void initWithStyle(kit::TableViewCellStyle style, const std::string& id) override {
    kit::TableViewCell::initWithStyle(style, id);
    ++built;
  }
};

TEST(TableCells, NewCellUnderTheReuseIdentifier) {
  auto table = kit::make<kit::TableView>();
  table->initWithFrame({0, 0, 100, 100});
  // The table has shown no rows and has nothing to reuse, so the helper must build the cell
  // itself.
  auto cell = cellWithTableView<NoteCell>(*table);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->built, 1);
  EXPECT_EQ(cell->reuseIdentifier(), "cellID");
}

}  // namespace
