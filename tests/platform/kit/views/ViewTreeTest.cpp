/*
 * Exercises the view tree from its structure to its events: order of siblings, lookup by tag, hit
 * testing, geometry under transforms, autoresizing, move callbacks, layout passes and focus. Most
 * tests build a small tree with a helper that numbers the views, change it, and compare numbers or
 * rectangles. The callback test uses a subclass that writes to a shared log, so the order across
 * several views can be checked. Layout is deferred, so that test has to run the main loop before
 * it looks for layout entries.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "kit/core/RunLoop.h"
#include "kit/views/View.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"

namespace {

using kit::make;
using kit::Point;
using kit::Rect;
using kit::Size;
using kit::View;

// The tag serves as the view's identity in the expectations; views that are not looked up by
// number keep 0.
std::shared_ptr<View> viewAt(Rect frame, long tag = 0) {
  auto v = make<View>();
  v->initWithFrame(frame);
  v->setTag(tag);
  return v;
}

std::vector<long> tags(const View& v) {
  std::vector<long> out;
  for (const auto& s : v.subviews()) out.push_back(s->tag());
  return out;
}

// Lists the sublayers by the tag of the view each one belongs to. A layer without a view shows as
// -1, so a stray layer makes the comparison with tags() fail instead of being passed over.
std::vector<long> layerTags(const View& v) {
  std::vector<long> out;
  for (const auto& l : v.layer()->sublayers()) out.push_back(l->delegateView() ? l->delegateView()->tag() : -1);
  return out;
}

TEST(ViewTree, ZOrderOperationsKeepSubviewsAndLayersInStep) {
  auto root = viewAt({0, 0, 100, 100});
  auto a = viewAt({}, 1), b = viewAt({}, 2), c = viewAt({}, 3), d = viewAt({}, 4);
  root->addSubview(a);
  root->addSubview(b);
  root->addSubview(c);
  EXPECT_EQ(tags(*root), (std::vector<long>{1, 2, 3}));

  root->insertSubview(d, 1);
  EXPECT_EQ(tags(*root), (std::vector<long>{1, 4, 2, 3}));
  root->bringSubviewToFront(a);
  EXPECT_EQ(tags(*root), (std::vector<long>{4, 2, 3, 1}));
  root->sendSubviewToBack(c);
  EXPECT_EQ(tags(*root), (std::vector<long>{3, 4, 2, 1}));
  // c is already a child, so it is moved, not added twice: without it the order is 4, 2, 1, and
  // the place just above b gives 4, 2, 3, 1.
  root->insertSubviewAbove(c, b);
  EXPECT_EQ(tags(*root), (std::vector<long>{4, 2, 3, 1}));
  root->insertSubviewBelow(a, d);
  EXPECT_EQ(tags(*root), (std::vector<long>{1, 4, 2, 3}));
  root->exchangeSubviews(0, 3);
  EXPECT_EQ(tags(*root), (std::vector<long>{3, 4, 2, 1}));
  // The layers are first compared after the whole series of moves, so a step that left them behind
  // shows here unless a later step happened to undo it.
  EXPECT_EQ(layerTags(*root), tags(*root));

  b->removeFromSuperview();
  EXPECT_EQ(tags(*root), (std::vector<long>{3, 4, 1}));
  EXPECT_EQ(layerTags(*root), tags(*root));
  EXPECT_EQ(b->superview(), nullptr);

  // Moving a view to another parent takes it out of the first.
  auto other = viewAt({});
  other->addSubview(d);
  EXPECT_EQ(tags(*root), (std::vector<long>{3, 1}));
  EXPECT_EQ(d->superview(), other);
}

TEST(ViewTree, ViewWithTagFindsSelfThenFirstInDepthFirstOrder) {
  auto root = viewAt({}, 0);
  // a1 and b share tag 7 on purpose, to make the search order visible.
  auto a = viewAt({}, 1), a1 = viewAt({}, 7), b = viewAt({}, 7), deep = viewAt({}, 9);
  root->addSubview(a);
  a->addSubview(a1);
  root->addSubview(b);
  a1->addSubview(deep);
  EXPECT_EQ(root->viewWithTag(7), a1);  // the deeper one in the first branch wins over a later sibling
  EXPECT_EQ(root->viewWithTag(9), deep);
  EXPECT_EQ(root->viewWithTag(0), root);
  EXPECT_EQ(root->viewWithTag(42), nullptr);
  // The search covers only the receiver and what is below it; deep hangs under a1, in the other
  // branch.
  EXPECT_EQ(b->viewWithTag(9), nullptr);
}

TEST(ViewTree, HitTestingSkipsHiddenTransparentDisabledAndClippedViews) {
  auto root = viewAt({0, 0, 200, 200}, 100);
  auto back = viewAt({0, 0, 100, 100}, 1);
  // Same frame as back, so at (50, 50) the answer depends only on whether front may be hit.
  auto front = viewAt({0, 0, 100, 100}, 2);
  // Covers 150 to 170 in the root. Its child starts at 165 and would reach 205, so (168, 168) lies
  // in both, while (180, 180) lies in the child's frame but beyond the parent's bounds and falls
  // to the root.
  auto clipped = viewAt({150, 150, 20, 20}, 3);
  auto outside = viewAt({15, 15, 40, 40}, 4);  // extends outside `clipped`
  root->addSubview(back);
  root->addSubview(front);
  root->addSubview(clipped);
  clipped->addSubview(outside);

  struct Case {
    const char* name;
    std::function<void()> change;
    Point point;
    // The tag of the view hit, with -1 for no view at all.
    long expected;
  };
  // The two alpha rows pin the threshold: 0.005 is passed through, while exactly 0.01 still takes
  // the hit.
  std::vector<Case> cases = {
      {"front wins", [] {}, {50, 50}, 2},
      {"hidden front", [&] { front->setHidden(true); }, {50, 50}, 1},
      {"nearly transparent front", [&] { front->setAlpha(0.005); }, {50, 50}, 1},
      {"barely visible front", [&] { front->setAlpha(0.01); }, {50, 50}, 2},
      {"front without interaction", [&] { front->setUserInteractionEnabled(false); }, {50, 50}, 1},
      {"disabled parent hides children", [&] { root->setUserInteractionEnabled(false); }, {50, 50}, -1},
      {"outside every subview", [] {}, {120, 20}, 100},
      {"outside the root", [] {}, {250, 20}, -1},
      {"child inside its parent", [] {}, {168, 168}, 4},
      {"child beyond its parent's bounds", [] {}, {180, 180}, 100},
  };
  for (const auto& c : cases) {
    // The cases change the same front and root, so everything a case may have altered is put back
    // first; otherwise a hidden front would leak into the rows after it.
    front->setHidden(false), front->setAlpha(1), front->setUserInteractionEnabled(true);
    root->setUserInteractionEnabled(true);
    c.change();
    auto hit = root->hitTest(c.point, nullptr);
    EXPECT_EQ(hit ? hit->tag() : -1, c.expected) << c.name;
  }
}

TEST(ViewTree, FrameFollowsTransformAndPointsConvertThroughIt) {
  auto root = viewAt({0, 0, 300, 300});
  auto v = viewAt({100, 100, 40, 20});
  root->addSubview(v);
  // Scaling works about the centre (120, 110), which stays: the size 40 by 20 shows as 80 by 40,
  // so the frame's origin moves to (80, 90) while the bounds keep their size.
  v->setTransform(kit::AffineTransform::scale(2, 2));
  EXPECT_EQ(v->frame(), Rect(80, 90, 80, 40));
  EXPECT_EQ(v->bounds(), Rect(0, 0, 40, 20));
  EXPECT_EQ(v->center(), (Point{120, 110}));
  EXPECT_EQ(v->convertPoint({0, 0}, nullptr), (Point{80, 90}));
  // The inverse direction: (100, 100) is (20, 10) from the frame's corner, and halving that gives
  // (10, 5).
  EXPECT_EQ(v->convertPointFrom({100, 100}, root.get()), (Point{10, 5}));
  v->setTransform(kit::AffineTransform::identity());
  EXPECT_EQ(v->frame(), Rect(100, 100, 40, 20));

  // A bounds origin scrolls the content.
  auto child = viewAt({10, 10, 5, 5});
  v->addSubview(child);
  // The child's y of 10 is now counted from 8, so it appears at 100 + 10 - 8 = 102. Size and
  // centre are unchanged, and with them the frame.
  v->setBounds({0, 8, 40, 20});
  EXPECT_EQ(child->convertPoint({0, 0}, root.get()), (Point{110, 102}));
  EXPECT_EQ(v->frame(), Rect(100, 100, 40, 20));
}

TEST(ViewTree, AFrameSetOnATurnedViewIsTheTurnedPicturesFrame) {
  // A quarter turn exchanges the frame's sides in the bounds; a half turn keeps them; either way
  // the view then covers the frame it was given.
  struct Row {
    const char* name;
    double angle;
    Size bounds;
  } rows[] = {
      {"quarter turn", std::numbers::pi / 2, {60, 30}},
      {"three quarters", 3 * std::numbers::pi / 2, {60, 30}},
      {"half turn", std::numbers::pi, {30, 60}},
  };
  for (const auto& row : rows) {
    auto v = viewAt({0, 0, 10, 10});
    v->setTransform(kit::AffineTransform::rotation(row.angle));
    // The transform has to be in place before the frame is set, since the bounds are worked back
    // from the frame through it.
    v->setFrame({5, 5, 30, 60});
    // Sines and cosines of multiples of pi are not exact in doubles, hence a tolerance here and
    // not equality.
    EXPECT_NEAR(v->bounds().width(), row.bounds.width, 1e-9) << row.name;
    EXPECT_NEAR(v->bounds().height(), row.bounds.height, 1e-9) << row.name;
    const Rect frame = v->frame();
    EXPECT_NEAR(frame.x(), 5, 1e-9) << row.name;
    EXPECT_NEAR(frame.y(), 5, 1e-9) << row.name;
    EXPECT_NEAR(frame.width(), 30, 1e-9) << row.name;
    EXPECT_NEAR(frame.height(), 60, 1e-9) << row.name;
  }
}

TEST(ViewTree, AutoresizingFollowsTheSuperviewsResize) {
  auto root = viewAt({0, 0, 100, 100});
  auto stretch = viewAt({10, 10, 80, 30});
  stretch->setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
  auto pinned = viewAt({70, 70, 20, 20});
  pinned->setAutoresizingMask(kit::AutoresizingFlexibleLeftMargin | kit::AutoresizingFlexibleTopMargin);
  auto fixed = viewAt({5, 5, 10, 10});
  root->addSubview(stretch);
  root->addSubview(pinned);
  root->addSubview(fixed);
  // The root grows by 50 and 20. The flexible sides take that up: stretch becomes 80 + 50 by 30 +
  // 20, and pinned moves to 70 + 50 and 70 + 20.
  root->setFrame({0, 0, 150, 120});
  EXPECT_EQ(stretch->frame(), Rect(10, 10, 130, 50));
  EXPECT_EQ(pinned->frame(), Rect(120, 90, 20, 20));
  EXPECT_EQ(fixed->frame(), Rect(5, 5, 10, 10));
  // With this off, shrinking the root again leaves stretch at the size it had reached.
  root->setAutoresizesSubviews(false);
  root->setFrame({0, 0, 100, 100});
  EXPECT_EQ(stretch->frame(), Rect(10, 10, 130, 50));
}

// Writes each callback to the log under the view's name. The log must be set before the view is
// added anywhere or laid out, because the callbacks use the pointer without testing it.
class RecordingView : public View {
 public:
  // Borrowed, and shared by several views so that their entries interleave in the order of the
  // calls.
  std::vector<std::string>* log = nullptr;
  std::string name;
  void willMoveToSuperview(View* v) override { log->push_back(name + ":willSuper:" + (v ? "set" : "null")); }
  void didMoveToSuperview() override { log->push_back(name + ":didSuper"); }
  void willMoveToWindow(kit::Window* w) override { log->push_back(name + ":willWindow:" + (w ? "set" : "null")); }
  void didMoveToWindow() override { log->push_back(name + ":didWindow"); }
  void layoutSubviews() override { log->push_back(name + ":layout"); }
};

TEST(ViewTree, MoveCallbacksAndTheLayoutPassOfTheMainLoop) {
  // Declared ahead of the views that keep a bare pointer to it, so these local handles are
  // released before the log is.
  std::vector<std::string> log;
  auto window = make<kit::Window>();
  window->init();
  EXPECT_TRUE(window->isHidden());
  window->makeKeyAndVisible();
  EXPECT_EQ(kit::Window::keyWindow(), window);
  window->layoutIfNeeded();

  auto parent = make<RecordingView>();
  parent->log = &log, parent->name = "p";
  auto child = make<RecordingView>();
  child->log = &log, child->name = "c";
  // The parent is in no window yet, so only the two superview callbacks are expected.
  parent->addSubview(child);
  EXPECT_EQ(log, (std::vector<std::string>{"c:willSuper:set", "c:didSuper"}));
  log.clear();

  window->addSubview(parent);
  EXPECT_EQ(parent->window(), window);
  EXPECT_EQ(child->window(), window);
  // The announcements come before any of the did callbacks, and the window's go through the
  // subtree with the parent first. The child gets no superview callbacks, since its own parent has
  // not changed.
  EXPECT_EQ(log, (std::vector<std::string>{"p:willSuper:set", "p:willWindow:set", "c:willWindow:set", "p:didSuper",
                                           "p:didWindow", "c:didWindow"}));
  log.clear();

  // Layout happens on the next turn of the loop, once per view.
  kit::RunLoop::main().runPending();
  EXPECT_EQ(log, (std::vector<std::string>{"p:layout", "c:layout"}));
  log.clear();
  parent->setNeedsLayout();
  // The second request before the loop turns must merge with the first. Only p is marked, so c is
  // not laid out again.
  parent->setNeedsLayout();
  kit::RunLoop::main().runPending();
  EXPECT_EQ(log, (std::vector<std::string>{"p:layout"}));
  log.clear();

  parent->removeFromSuperview();
  EXPECT_EQ(child->window(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"p:willSuper:null", "p:willWindow:null", "c:willWindow:null", "p:didSuper",
                                           "p:didWindow", "c:didWindow"}));
}

// A plain view refuses to become first responder, as root does below, so the focus test needs a
// view that accepts.
class FocusView : public View {
 public:
  bool canBecomeFirstResponder() const override { return true; }
};

TEST(ViewTree, ResponderChainAndEndEditing) {
  auto root = viewAt({0, 0, 100, 100});
  auto owner = make<View>();  // any responder can own a view
  // The owner takes its place in the chain directly after its view.
  root->setViewDelegate(owner);
  auto field = make<FocusView>();
  root->addSubview(field);
  EXPECT_EQ(field->nextResponder(), root);
  EXPECT_EQ(root->nextResponder(), owner);

  EXPECT_FALSE(root->becomeFirstResponder());
  EXPECT_TRUE(field->becomeFirstResponder());
  EXPECT_TRUE(field->isFirstResponder());
  auto unrelated = viewAt({});
  // Reports success although there is nothing to end in this view, and must leave focus in another
  // tree alone. Only the call on root, which holds the field, takes the focus away.
  EXPECT_TRUE(unrelated->endEditing(true));
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_TRUE(root->endEditing(true));
  EXPECT_FALSE(field->isFirstResponder());
}

}  // namespace
