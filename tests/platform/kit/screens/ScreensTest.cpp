/*
 * Drives the kit's navigation, tab bar and modal presentation containers and checks the exact
 * order of the callbacks their screens receive. Screens and the navigation delegate append to one
 * log owned by the fixture, and take() empties it, so an expectation covers just the events since
 * the previous take(). Animated transitions end only when a test advances the manual clock, which
 * is why many tests assert once right after the call and again after kTransitionDuration. The
 * later tests look at state instead of events: the insets given to scroll views, the edge swipe
 * and the contents of the bar.
 */
#include <gtest/gtest.h>

#include "kit/core/Log.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/screens/TabBarController.h"
#include "kit/screens/TabBarItem.h"
#include "kit/system/Application.h"
#include "kit/views/Input.h"
#include "kit/views/View.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

using Log = std::vector<std::string>;

class Screen : public kit::ViewController {
 public:
  // Has to run before the screen's view loads or appears: log_ is null until then and note()
  // writes through it unchecked. The screen does not own the log, which must outlive it.
  void initWithName(std::string name, Log* log) {
    init();
    name_ = std::move(name);
    log_ = log;
  }
  void viewDidLoad() override { note("viewDidLoad"); }
  void viewWillAppear(bool) override { note("willAppear"); }
  void viewDidAppear(bool) override { note("didAppear"); }
  void viewWillDisappear(bool) override { note("willDisappear"); }
  void viewDidDisappear(bool) override { note("didDisappear"); }
  // The two layout entries must keep "Layout" in their names, because take() recognises them by
  // that text.
  void viewWillLayoutSubviews() override { note("willLayout"); }
  void viewDidLayoutSubviews() override { note("didLayout"); }
  void note(const std::string& what) { log_->push_back(name_ + "." + what); }

 private:
  std::string name_;
  Log* log_ = nullptr;
};

// Writes entries as "willShow B", with the title after a space, unlike the "B.willAppear" form of
// the screens. They match up because the fixture's screen() uses one string as both name and
// title.
class NavDelegate : public kit::NavigationControllerDelegate {
 public:
  explicit NavDelegate(Log* log) : log_(log) {}
  void willShowViewController(kit::NavigationController&, kit::ViewController& vc, bool) override {
    log_->push_back("willShow " + vc.title());
  }
  void didShowViewController(kit::NavigationController&, kit::ViewController& vc, bool) override {
    log_->push_back("didShow " + vc.title());
  }
  Log* log_;
};

class ScreensTest : public ::testing::Test {
 protected:
  std::shared_ptr<Screen> screen(const std::string& name) {
    auto s = kit::make<Screen>();
    s->initWithName(name, &log);
    s->setTitle(name);
    return s;
  }
  // Creates the window on first use and returns the same one afterwards, so tests can compare a
  // view's window with window() by identity.
  std::shared_ptr<kit::Window> window() {
    if (!window_) {
      window_ = lqtest::keyWindow();
    }
    return window_;
  }
  // A window whose root is a navigation controller over the screen A.
  std::shared_ptr<kit::NavigationController> navOnScreen(std::shared_ptr<Screen> root) {
    // The delegate is set before the controller becomes the window's root. Set afterwards, it
    // would miss the "willShow A" that the first test expects while the root screen comes up.
    auto nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(root);
    nav->setDelegate(navDelegate);
    window()->setRootViewController(nav);
    return nav;
  }
  // The appearance and delegate calls so far (layout passes, which the main loop runs when it
  // likes, are left out).
  Log take() {
    // The swap empties the shared log before filtering, so layout entries are discarded for good
    // and do not turn up in a later take(). The filter looks at the whole entry: a screen with
    // "Layout" in its name would lose all its events.
    Log out;
    out.swap(log);
    std::erase_if(out, [](const std::string& e) { return e.find("Layout") != std::string::npos; });
    return out;
  }

  // Declared ahead of the delegate and the window so that it is destroyed after them; screens
  // released together with the window still hold a pointer to it.
  Log log;
  std::shared_ptr<NavDelegate> navDelegate = std::make_shared<NavDelegate>(&log);
  std::shared_ptr<kit::Window> window_;
};

TEST_F(ScreensTest, RootScreenLoadsAndAppearsWithTheDelegateHearingOfTheFirstScreen) {
  auto a = screen("A");
  EXPECT_FALSE(a->isViewLoaded());
  auto nav = navOnScreen(a);
  EXPECT_TRUE(a->isViewLoaded());
  EXPECT_EQ(take(), (Log{"A.viewDidLoad", "willShow A", "A.willAppear", "A.didAppear", "didShow A"}));
  // Marking the view first makes layoutIfNeeded() run a pass at once instead of leaving it to the
  // main loop. The expectation below reads log directly, since take() would strip exactly these
  // two entries.
  a->viewIfLoaded()->setNeedsLayout();
  a->viewIfLoaded()->layoutIfNeeded();
  EXPECT_EQ(log, (Log{"A.willLayout", "A.didLayout"})) << "the screen hears of its view's layout pass";
  EXPECT_EQ(a->viewIfLoaded()->window(), window());
  EXPECT_EQ(nav->navigationBar()->topItem()->title(), "A");
  EXPECT_EQ(kit::Window::keyWindow(), window());
}

TEST_F(ScreensTest, PushAndPopRunTheirCallbacksAtBothEndsOfTheTransition) {
  auto a = screen("A");
  auto nav = navOnScreen(a);
  take();
  auto b = screen("B");
  // The will-calls arrive inside the push itself, and the stack already reports B as its top while
  // the transition is still running. Only the did-calls and the removal of A's view wait for the
  // clock.
  nav->pushViewController(b, true);
  EXPECT_EQ(take(), (Log{"B.viewDidLoad", "willShow B", "A.willDisappear", "B.willAppear"}));
  EXPECT_EQ(nav->topViewController(), b);
  EXPECT_EQ(b->navigationController(), nav);
  // Splits the 0.35 s transition in two: at 0.34 s nothing more may have been logged, and the last
  // 0.01 s brings all three closing calls.
  lqtest::clock().advance(kit::ViewController::kTransitionDuration - 0.01);
  EXPECT_TRUE(take().empty()) << "did-calls come only when the transition has run";
  lqtest::clock().advance(0.01);
  EXPECT_EQ(take(), (Log{"A.didDisappear", "B.didAppear", "didShow B"}));
  // viewIfLoaded() is used for checks like this one because view() loads a missing view, which
  // would change the state under test.
  EXPECT_EQ(a->viewIfLoaded()->window(), nullptr);

  EXPECT_EQ(nav->popViewControllerAnimated(true), b);
  EXPECT_EQ(take(), (Log{"willShow A", "B.willDisappear", "A.willAppear"}));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  lqtest::clock().advance(kit::ViewController::kTransitionDuration);
  EXPECT_EQ(take(), (Log{"B.didDisappear", "A.didAppear", "didShow A"}));
  EXPECT_EQ(b->parentViewController(), nullptr);
  EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr) << "the root stays";
}

TEST_F(ScreensTest, PopToScreenAndToRootSkipTheMiddleScreensCallbacks) {
  auto a = screen("A");
  auto nav = navOnScreen(a);
  auto b = screen("B"), c = screen("C"), d = screen("D");
  nav->pushViewController(b, false);
  nav->pushViewController(c, false);
  // Pushed with animation and left unfinished, as is E after it, so two calls in a row meet a
  // running transition: the push of E completes D's, and the pop below completes E's.
  nav->pushViewController(d, true);
  nav->pushViewController(screen("E"), true);  // completes the running push first
  take();
  // The stack is A, B, C, D, E here, so popping to B returns the three screens above it in stack
  // order: C, D, E. Only E, which was on show, and B, which comes back, get appearance calls for
  // the pop. C gets none, and D's single entry belongs to the push before it.
  auto popped = nav->popToViewController(b, false);
  ASSERT_EQ(popped.size(), 3u);
  EXPECT_EQ(popped[0], c);
  EXPECT_EQ(take(),
            (Log{"D.didDisappear", "E.didAppear", "didShow E",  // the running push completes first
                 "willShow B", "E.willDisappear", "B.willAppear", "E.didDisappear", "B.didAppear", "didShow B"}));
  EXPECT_EQ(nav->popToRootViewControllerAnimated(false).size(), 1u);
  EXPECT_EQ(nav->topViewController(), a);
  EXPECT_EQ(nav->navigationBar()->items().size(), 1u);

  // C was popped earlier and is used again here: it can rejoin a stack and gets the navigation
  // controller as its parent once more.
  nav->setViewControllers({a, c}, false);
  EXPECT_EQ(nav->topViewController(), c);
  EXPECT_EQ(c->parentViewController(), nav);
}

TEST_F(ScreensTest, PresentAndDismissDeliverCallbacksAndCompletionAfterTheTransition) {
  auto a = screen("A");
  auto nav = navOnScreen(a);
  take();
  auto m = screen("M");
  bool presented = false, dismissed = false;
  // A asks, but the controller around it does the presenting, so M names nav as its presenter
  // while A still finds M as its presented screen. The order also differs from a push: the
  // arriving screen's willAppear comes before the leaving screen's willDisappear.
  a->presentViewController(m, true, [&] { presented = true; });
  EXPECT_EQ(take(), (Log{"M.viewDidLoad", "M.willAppear", "A.willDisappear"}));
  EXPECT_EQ(m->presentingViewController(), nav) << "the outermost container presents";
  EXPECT_EQ(a->presentedViewController(), m);
  EXPECT_EQ(nav->visibleViewController(), m);
  EXPECT_TRUE(m->isBeingPresented());
  lqtest::clock().advance(kit::ViewController::kTransitionDuration);
  EXPECT_EQ(take(), (Log{"M.didAppear", "A.didDisappear"}));
  EXPECT_TRUE(presented);
  EXPECT_EQ(nav->viewIfLoaded()->window(), nullptr) << "a full-screen presentation covers the presenter";

  m->dismissViewControllerAnimated(true, [&] { dismissed = true; });
  EXPECT_EQ(take(), (Log{"M.willDisappear", "A.willAppear"}));
  EXPECT_FALSE(dismissed);
  lqtest::clock().advance(kit::ViewController::kTransitionDuration);
  EXPECT_EQ(take(), (Log{"M.didDisappear", "A.didAppear"}));
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(a->presentedViewController(), nullptr);
  EXPECT_EQ(m->presentingViewController(), nullptr);
  EXPECT_EQ(nav->viewIfLoaded()->window(), window());
  // Only the root's view is left in the window, so the dismissed screen has left nothing behind.
  EXPECT_EQ(window()->subviews().size(), 1u);
}

TEST_F(ScreensTest, PresentingFromAScreenThatAlreadyPresentsIsRefusedWithAWarning) {
  auto a = screen("A");
  navOnScreen(a);
  auto first = screen("M1"), second = screen("M2");
  a->presentViewController(first, false);
  kit::ConsoleCaptureForTests console;
  bool ran = false;
  // A refused presentation leaves no trace beyond the warning: the completion does not run, the
  // first screen stays presented and the second one's view is not even loaded. That is why the
  // same second screen can be presented again further down.
  a->presentViewController(second, false, [&] { ran = true; });
  EXPECT_TRUE(console.contains("which is already presenting")) << "the platform's warning";
  EXPECT_FALSE(ran);
  EXPECT_EQ(a->presentedViewController(), first);
  EXPECT_FALSE(second->isViewLoaded());

  // A screen whose view is in no window cannot present either.
  auto loose = screen("L");
  loose->presentViewController(screen("X"), false);
  EXPECT_TRUE(console.contains("whose view is not in the window hierarchy"));
  EXPECT_EQ(loose->presentedViewController(), nullptr);

  // From the presented screen it works: a chain, dismissed at once from the bottom.
  first->presentViewController(second, false);
  EXPECT_EQ(second->presentingViewController(), first);
  take();
  // The chain is A, M1, M2, and dismissing from A removes both presented screens in one step. M1
  // was already covered by M2, so it hears nothing; only M2 disappears and only A appears.
  a->dismissViewControllerAnimated(false);
  EXPECT_EQ(take(), (Log{"M2.willDisappear", "A.willAppear", "M2.didDisappear", "A.didAppear"}));
  EXPECT_EQ(a->presentedViewController(), nullptr);
  EXPECT_EQ(first->presentedViewController(), nullptr);
}

TEST_F(ScreensTest, MemoryWarningReleasesOffWindowViewsAndTheNextAccessLoadsAgain) {
  auto a = screen("A");
  auto nav = navOnScreen(a);
  auto b = screen("B");
  nav->pushViewController(b, false);
  auto loose = screen("L");
  // Calling view() loads it without putting it in a window, which gives the warning a second kind
  // of view to release besides that of a covered screen.
  loose->view();
  take();

  kit::Application::sharedApplication().injectMemoryWarning();
  EXPECT_FALSE(a->isViewLoaded()) << "A is under B, off the window";
  EXPECT_FALSE(loose->isViewLoaded());
  EXPECT_TRUE(b->isViewLoaded());
  EXPECT_TRUE(nav->isViewLoaded());
  EXPECT_TRUE(take().empty());

  // A lost its view to the warning, so the pop has to load it again before "willShow A".
  // viewDidLoad has then run twice for the same screen, and whatever a screen sets up there must
  // bear being repeated.
  nav->popViewControllerAnimated(false);
  EXPECT_EQ(take(), (Log{"A.viewDidLoad", "willShow A", "B.willDisappear", "A.willAppear", "B.didDisappear",
                         "A.didAppear", "didShow A"}));
  EXPECT_EQ(a->viewIfLoaded()->window(), window());
}

// Refuses the screen titled "locked" and records the index that the controller reports during the
// callback. Reading it there, not from the screen passed in, also checks that the selection is
// already updated when the delegate is told.
class TabDelegate : public kit::TabBarControllerDelegate {
 public:
  bool shouldSelectViewController(kit::TabBarController&, kit::ViewController& vc) override {
    return vc.title() != "locked";
  }
  void didSelectViewController(kit::TabBarController& tbc, kit::ViewController&) override {
    selections.push_back(tbc.selectedIndex());
  }
  std::vector<size_t> selections;
};

TEST_F(ScreensTest, TabBarControllerSwitchesTabsAndHidesItsBarForScreensThatAsk) {
  auto home = screen("home");
  // Made by hand, not through navOnScreen(), so it has no delegate and the logs below hold no
  // "willShow" or "didShow" entries.
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(home);
  auto me = screen("me"), locked = screen("locked");
  auto tabs = kit::make<kit::TabBarController>();
  tabs->init();
  auto delegate = std::make_shared<TabDelegate>();
  tabs->setDelegate(delegate);
  tabs->setViewControllers({nav, me, locked});
  window()->setRootViewController(tabs);
  EXPECT_EQ(take(), (Log{"home.viewDidLoad", "home.willAppear", "home.didAppear"}));
  EXPECT_EQ(tabs->tabBar()->items().size(), 3u);
  EXPECT_EQ(tabs->tabBar()->items()[1]->title(), "me");

  // Switching tabs needs no clock: all five calls come within the tap. The new tab's view loads
  // only now, after the old tab's willDisappear, whereas a push loads the new view first.
  EXPECT_TRUE(tabs->tabBar()->tapItemForTests(1));
  EXPECT_EQ(take(),
            (Log{"home.willDisappear", "me.viewDidLoad", "me.willAppear", "home.didDisappear", "me.didAppear"}));
  EXPECT_EQ(tabs->selectedViewController(), me);
  // Index 2 is the locked screen. The refusal keeps index 1 and its bar item selected, and the
  // delegate's list stays at {1} because didSelect is not called for it.
  EXPECT_FALSE(tabs->tapTabForTests(2));
  EXPECT_EQ(tabs->selectedIndex(), 1u);
  EXPECT_EQ(tabs->tabBar()->selectedItem(), me->tabBarItem());
  EXPECT_EQ(delegate->selections, (std::vector<size_t>{1}));

  tabs->setSelectedIndex(0);
  auto detail = screen("detail");
  detail->setHidesBottomBarWhenPushed(true);
  nav->pushViewController(detail, false);
  EXPECT_TRUE(tabs->tabBar()->isHidden());
  EXPECT_EQ(detail->tabBarController(), tabs);
  tabs->tapTabForTests(0);  // the selected tab again: back to its root
  lqtest::clock().advance(kit::ViewController::kTransitionDuration);
  EXPECT_EQ(nav->topViewController(), home);
  EXPECT_FALSE(tabs->tabBar()->isHidden());
}

// A tab's screen that covers the tabs with a screen of its own as soon as its view loads (a
// sign-in asked for on the first visit).
class CoveringScreen : public Screen {
 public:
  // Must be set before the view loads, since viewDidLoad() presents it straight away.
  std::shared_ptr<kit::ViewController> cover;
  void viewDidLoad() override {
    Screen::viewDidLoad();
    presentViewController(cover, true);
  }
};

TEST_F(ScreensTest, ATabFirstShownUnderAScreenItPresentedAppearsWhenThatScreenIsDismissed) {
  auto home = screen("home");
  auto me = kit::make<CoveringScreen>();
  me->initWithName("me", &log);
  me->cover = screen("login");
  auto tabs = kit::make<kit::TabBarController>();
  tabs->init();
  tabs->setViewControllers({home, me});
  window()->setRootViewController(tabs);
  take();

  // Loading me's view presents login in the middle of the tab switch. me therefore gets neither
  // willAppear nor didAppear now; both are held back until login is dismissed, and me never hears
  // of a disappearance it had no appearance for.
  tabs->tapTabForTests(1);
  lqtest::clock().advance(kit::ViewController::kTransitionDuration);
  EXPECT_EQ(take(), (Log{"home.willDisappear", "me.viewDidLoad", "login.viewDidLoad", "login.willAppear",
                         "home.didDisappear", "login.didAppear"}))
      << "the tab does not appear under the screen covering it";
  EXPECT_FALSE(me->isVisibleForAppearance());

  me->dismissViewControllerAnimated(true);
  lqtest::clock().advance(kit::ViewController::kTransitionDuration);
  EXPECT_EQ(take(), (Log{"login.willDisappear", "me.willAppear", "login.didDisappear", "me.didAppear"}));
  EXPECT_TRUE(me->isVisibleForAppearance());
}

// A screen whose view is a scroll view or holds one, as its first subview or behind a header.
class ListScreen : public kit::ViewController {
 public:
  // These switches and ownInset are read while the view loads, so they have to be set before the
  // screen is shown. Changing adjusts later does nothing by itself; a test then calls
  // setAutomaticallyAdjustsScrollViewInsets() directly.
  bool listIsView = false, listFirst = true, adjusts = true;
  kit::EdgeInsets ownInset;
  std::shared_ptr<kit::ScrollView> list;
  // With listIsView the scroll view becomes the screen's view and viewDidLoad() returns at once,
  // so listFirst, adjusts and ownInset have no effect. Otherwise the base class makes a plain view
  // and viewDidLoad() fills it.
  void loadView() override {
    if (!listIsView) return kit::ViewController::loadView();
    list = kit::make<kit::ScrollView>();
    list->initWithFrame({0, 0, 375, 667});
    list->setContentSize({375, 2000});
    setView(list);
  }
  void viewDidLoad() override {
    if (listIsView) return;
    // The header takes the first place among the subviews and pushes the list to second, where it
    // is no longer adjusted.
    if (!listFirst) {
      auto header = kit::make<kit::View>();
      header->initWithFrame({0, 0, 375, 40});
      view()->addSubview(header);
    }
    list = kit::make<kit::ScrollView>();
    list->initWithFrame(view()->bounds());
    list->setContentSize({375, 2000});
    list->setContentInset(ownInset);
    view()->addSubview(list);
    setAutomaticallyAdjustsScrollViewInsets(adjusts);
  }
};

TEST_F(ScreensTest, FirstScrollViewOfAScreenUnderTranslucentBarsGetsTheirInsets) {
  struct Case {
    const char* name;
    bool listFirst = true, adjusts = true, opaqueBar = false, barHidden = false, hidesTabBar = false;
    kit::EdgeInsets ownInset;
    // The expected total inset, bars plus the screen's own. The top is 20 for the status bar and
    // 44 for the navigation bar, so 64; the bottom is 49 for the tab bar. An own inset of 10 and 5
    // makes that 74 and 54. The two flags that follow have defaults, so rows may leave them out.
    double top, bottom;
    bool listIsView = false, statusBarHidden = false;
  };
  const Case cases[] = {
      {"status bar and navigation bar above, tab bar below", true, true, false, false, false, {}, 64, 49},
      {"the screen turns it off", true, false, false, false, false, {}, 0, 0},
      {"not the first subview", false, true, false, false, false, {}, 0, 0},
      {"an opaque bar places the view below it", true, true, true, false, false, {}, 0, 49},
      {"the navigation bar hidden: the status bar alone", true, true, false, true, false, {}, 20, 49},
      {"the navigation bar and the status bar hidden", true, true, false, true, false, {}, 0, 49, false, true},
      {"pushed hiding the tab bar", true, true, false, false, true, {}, 64, 0},
      {"added to the screen's own inset", true, true, false, false, false, {10, 0, 5, 0}, 74, 54},
      {"the screen's view is the scroll view", true, true, false, false, false, {}, 64, 49, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::Application::sharedApplication().setStatusBarHidden(c.statusBarHidden);
    auto rootScreen = screen("root");
    auto nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(rootScreen);
    nav->navigationBar()->setTranslucent(!c.opaqueBar);
    nav->setNavigationBarHidden(c.barHidden);
    auto tabs = kit::make<kit::TabBarController>();
    tabs->init();
    tabs->setViewControllers({nav});
    window()->setRootViewController(tabs);
    auto shown = kit::make<ListScreen>();
    shown->init();
    // Has to come before the push, which loads the view and reads these fields.
    shown->listFirst = c.listFirst, shown->adjusts = c.adjusts, shown->ownInset = c.ownInset;
    shown->listIsView = c.listIsView;
    shown->setHidesBottomBarWhenPushed(c.hidesTabBar);
    nav->pushViewController(shown, false);
    // Stops the test here if the view never loaded, because the lines below dereference the list.
    ASSERT_TRUE(shown->list);
    EXPECT_DOUBLE_EQ(shown->list->contentInset().top, c.top);
    EXPECT_DOUBLE_EQ(shown->list->contentInset().bottom, c.bottom);
    // The scroll indicators get the bars' part alone: in the case with an own top inset of 10 the
    // content gets 74 and the indicators 64.
    EXPECT_DOUBLE_EQ(shown->list->scrollIndicatorInsets().top, c.top - c.ownInset.top);
    // Resting at its top: the content starts right below the bars.
    EXPECT_DOUBLE_EQ(shown->list->contentOffset().y, -c.top);
    // Picks the cases whose top inset holds both bars. With an own inset of 10 the top must still
    // be 74 after going and coming back, not 138, and once the adjustment is off it must fall to
    // 10 with the offset at -10.
    if (c.listFirst && c.adjusts && !c.opaqueBar && !c.barHidden) {
      // Back and forth along the stack adds nothing twice.
      nav->pushViewController(screen("next"), false);
      nav->popViewControllerAnimated(false);
      EXPECT_DOUBLE_EQ(shown->list->contentInset().top, c.top);
      // Turned off, the next layout takes the bars' part away again.
      shown->setAutomaticallyAdjustsScrollViewInsets(false);
      nav->pushViewController(screen("next"), false);
      nav->popViewControllerAnimated(false);
      EXPECT_EQ(shown->list->contentInset(), c.ownInset);
      EXPECT_DOUBLE_EQ(shown->list->contentOffset().y, -c.ownInset.top);
    }
    // The window is reused by every case, so its root is taken out before the next one builds its
    // own containers.
    window()->setRootViewController(nullptr);
  }
  kit::Application::sharedApplication().setStatusBarHidden(false);
}

TEST_F(ScreensTest, AScreenPresentedInNoContainerHasTheStatusBarsInsetAndOneInANavigationControllerItsBars) {
  auto root = screen("root");
  window()->setRootViewController(root);
  auto alone = kit::make<ListScreen>();
  alone->init();
  root->presentViewController(alone, false, nullptr);
  ASSERT_TRUE(alone->list);
  EXPECT_EQ(alone->list->contentInset(), (kit::EdgeInsets{20, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(alone->list->contentOffset().y, -20);
  // Root has to be free again first: a screen that is already presenting refuses another
  // presentation.
  alone->dismissViewControllerAnimated(false, nullptr);

  auto inside = kit::make<ListScreen>();
  inside->init();
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(inside);
  // Inside a navigation controller the top is 20 plus 44, and the bottom stays 0 as there is no
  // tab bar.
  root->presentViewController(nav, false, nullptr);
  ASSERT_TRUE(inside->list);
  EXPECT_EQ(inside->list->contentInset(), (kit::EdgeInsets{64, 0, 0, 0}));
  nav->dismissViewControllerAnimated(false, nullptr);

  auto off = kit::make<ListScreen>();
  off->init();
  off->adjusts = false;
  root->presentViewController(off, false, nullptr);
  ASSERT_TRUE(off->list);
  EXPECT_EQ(off->list->contentInset(), kit::EdgeInsets{}) << "turned off";
  window()->setRootViewController(nullptr);
}

TEST_F(ScreensTest, EdgeSwipePopsOnlyWhenEnabledDeepEnoughAndAllowed) {
  auto a = screen("A");
  auto nav = navOnScreen(a);
  // Starts 5 points from the left edge and crosses 295 points. The drag moves the clock as well,
  // so a transition that is running goes on during it.
  auto swipeBack = [] { kit::input::drag({5, 300}, {300, 300}); };
  swipeBack();
  EXPECT_EQ(nav->topViewController(), a) << "only the root";
  nav->pushViewController(screen("B"), true);
  // The push still has 0.15 s to go when the swipe ends, so the whole gesture falls within the
  // transition and must not pop.
  swipeBack();  // takes 0.2 s of the push's 0.35 s
  EXPECT_EQ(nav->viewControllers().size(), 2u) << "during the push";
  lqtest::clock().advance(kit::ViewController::kTransitionDuration);
  nav->interactivePopGestureRecognizer()->setEnabled(false);
  swipeBack();
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  nav->interactivePopGestureRecognizer()->setEnabled(true);
  kit::input::drag({5, 300}, {60, 300}, 10, 2.0);  // a short, slow pull goes back
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  swipeBack();
  EXPECT_EQ(nav->topViewController(), a);
}

TEST_F(ScreensTest, NavigationItemsAndBarKeepWhatScreensSet) {
  auto a = screen("A");
  auto nav = navOnScreen(a);
  auto custom = kit::make<kit::View>();
  custom->initWithFrame({0, 0, 30, 30});
  auto right = kit::make<kit::BarButtonItem>();
  right->initWithCustomView(custom);
  // The screen is already showing when its item changes, so the bar has to follow the change
  // without a push or pop.
  a->navigationItem()->setRightBarButtonItem(right);
  a->navigationItem()->setHidesBackButton(true);
  EXPECT_EQ(nav->navigationBar()->topItem()->rightBarButtonItem()->customView(), custom);
  EXPECT_TRUE(nav->navigationBar()->topItem()->hidesBackButton());
  EXPECT_EQ(custom->superview(), nav->navigationBar()) << "a custom item view stands in the bar";
  // The bar is 375 wide: 8 points of margin and the view's 30 put x at 337. A y of 7 centres 30
  // points in a height of 44.
  EXPECT_EQ(custom->frame(), (kit::Rect{375 - 8 - 30, 7, 30, 30}));

  // A screen that sets its items after being pushed shows them; the previous screen's go.
  auto b = screen("B");
  nav->pushViewController(b, false);
  EXPECT_EQ(custom->superview(), nullptr);
  EXPECT_TRUE(nav->navigationBar()->showsBackButton());
  auto back = kit::make<kit::View>();
  back->initWithFrame({0, 0, 44, 44});
  auto left = kit::make<kit::BarButtonItem>();
  left->initWithCustomView(back);
  b->navigationItem()->setLeftBarButtonItem(left);
  EXPECT_EQ(back->superview(), nav->navigationBar());
  EXPECT_FALSE(nav->navigationBar()->tapBackButtonForTests()) << "a left item replaces the back button";
  // Taking the left item away brings the back button back into use. The tap on it starts an
  // animated pop, hence the clock advance before A and its custom view are expected again.
  b->navigationItem()->setLeftBarButtonItem(nullptr);
  EXPECT_TRUE(nav->navigationBar()->tapBackButtonForTests());
  lqtest::clock().advance(kit::ViewController::kTransitionDuration);
  EXPECT_EQ(nav->topViewController(), a);
  EXPECT_EQ(custom->superview(), nav->navigationBar());

  auto label = kit::make<kit::View>();
  label->initWithFrame({90, 12, 100, 20});
  // A view added straight to the bar, outside any item, must survive the bar's update when the
  // title attributes change.
  nav->navigationBar()->addSubview(label);
  nav->navigationBar()->setUserInteractionEnabled(false);
  nav->navigationBar()->setTitleTextAttributes(
      {kit::Color::hex(0x333333), kit::Font::named("FZLanTingHeiS-EL-GB", 18)});
  EXPECT_EQ(label->superview(), nav->navigationBar());
  EXPECT_EQ(nav->navigationBar()->titleTextAttributes().font->pointSize, 18);
  nav->setNavigationBarHidden(true);
  EXPECT_TRUE(nav->navigationBar()->isHidden());
}

}  // namespace
