/*
 * Keeps a stack of child screens and shows the last one's view beneath a navigation bar. Stack
 * changes first complete a running transition, then edit stack_ and pass the old top, the new top
 * and the removed screens to transition(), though setViewControllers skips that when the top stays
 * the same. On screen, transition() sends the will calls at once and puts the did calls and the
 * cleanup into pendingFinish_, which runs directly, after a delay, or when the next change forces
 * it. Off screen it does the bookkeeping alone. The bar and the pop gesture are made on first use.
 */
#include "kit/screens/NavigationController.h"

#include <algorithm>

#include "kit/controls/Alert.h"
#include "kit/core/Expects.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationItem.h"
#include "kit/screens/TabBarController.h"
#include "kit/system/Device.h"
#include "kit/views/View.h"
#include "kit/views/Window.h"

namespace kit {

NavigationController::NavigationController() = default;
NavigationController::~NavigationController() = default;

// The controller owns this object through popGestureDelegate_, so nav_ is a raw pointer back; a
// shared_ptr there would keep both alive in a cycle.
class NavigationController::PopGestureDelegate : public GestureRecognizerDelegate {
 public:
  explicit PopGestureDelegate(NavigationController* nav) : nav_(nav) {}
  bool gestureRecognizerShouldBegin(GestureRecognizer&) override {
    return nav_->stack_.size() > 1 && !nav_->isInTransition();
  }
  NavigationController* nav_;
};

void NavigationController::init() {
  ViewController::init();
}

const std::shared_ptr<ScreenEdgePanGestureRecognizer>& NavigationController::interactivePopGestureRecognizer() {
  if (!popGesture_) {
    popGesture_ = make<ScreenEdgePanGestureRecognizer>();
    popGesture_->initWithTarget(this, [this](GestureRecognizer& g) { handlePopGesture(g); });
    popGesture_->setEdges(RectEdgeLeft);
    popGestureDelegate_ = std::make_shared<PopGestureDelegate>(this);
    popGesture_->setDelegate(popGestureDelegate_);
  }
  return popGesture_;
}

void NavigationController::handlePopGesture(GestureRecognizer& g) {
  if (g.state() != GestureRecognizerState::Ended || stack_.size() < 2 || isInTransition()) return;
  auto& pan = static_cast<PanGestureRecognizer&>(g);
  auto v = viewIfLoaded();
  double width = v ? v->bounds().width() : Screen::main().bounds().width();
  // On a view 320 wide, a release past 160 pops; a shorter drag pops too if it is moving right
  // faster than 500 at release.
  if (pan.translationInView(v.get()).x > width / 2 || pan.velocityInView(v.get()).x > 500) {
    popViewControllerAnimated(true);
  }
}

void NavigationController::initWithRootViewController(const std::shared_ptr<ViewController>& root) {
  init();
  LQ_EXPECTS(root != nullptr);
  setViewControllers({root}, false);
}

const std::shared_ptr<NavigationBar>& NavigationController::navigationBar() {
  if (!bar_) {
    bar_ = make<NavigationBar>();
    bar_->initWithFrame({0, 20, Screen::main().bounds().width(), NavigationBar::kHeight});
    bar_->setAutoresizingMask(AutoresizingFlexibleWidth);
    bar_->setBackActionForBar([this] { popViewControllerAnimated(true); });
    // bar_ must be set before this call, because syncBarItems returns early without a bar. The
    // call brings in screens stacked before the bar existed.
    syncBarItems();
  }
  return bar_;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  (void)animated;
  // contentFrame reads barHidden_, so the flag has to change before the top screen's frame is
  // worked out.
  barHidden_ = hidden;
  navigationBar()->setHidden(hidden);
  if (auto top = topViewController(); top && top->isViewLoaded() && isViewLoaded()) {
    top->viewIfLoaded()->setFrame(contentFrame());
    top->updateScrollViewInsetsForBars();
  }
}

// With an opaque bar at y 20 and 44 high, top is 64, so a view 568 high leaves 504 for the screen.
Rect NavigationController::contentFrame() {
  Rect b = view()->bounds();
  if (barHidden_ || navigationBar()->isTranslucent()) return {0, 0, b.width(), b.height()};
  double top = navigationBar()->frame().maxY();
  return {0, top, b.width(), b.height() - top};
}

void NavigationController::loadView() {
  auto v = make<View>();
  v->initWithFrame(Screen::main().bounds());
  // installView and contentFrame both ask for view(), so it has to be set before either runs; the
  // bar must be a subview by then too, as the screen is inserted below it.
  setView(v);
  v->addSubview(navigationBar());
  v->addGestureRecognizer(interactivePopGestureRecognizer());
  navigationBar()->setHidden(barHidden_);
  if (auto top = topViewController()) installView(top, true);
}

void NavigationController::installView(const std::shared_ptr<ViewController>& vc, bool below) {
  auto container = view();
  auto v = vc->view();
  v->setFrame(contentFrame());
  if (below)
    container->insertSubviewBelow(v, navigationBar());
  else
    container->insertSubviewBelow(v, navigationBar());
  vc->updateScrollViewInsetsForBars();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
  auto top = topViewController();
  if (!top || !viewIfLoaded() || !top->viewIfLoaded() || !top->viewIfLoaded()->isDescendantOfView(viewIfLoaded().get()))
    return {};
  return {top};
}

bool NavigationController::isOnScreen() const {
  return viewIfLoaded() && viewIfLoaded()->window() && (isAppearing() || isVisibleForAppearance());
}

void NavigationController::appearanceTransitionBegan(bool appearing, bool animated) {
  if (!appearing) return;
  auto top = topViewController();
  // When the controller comes back with the top it last showed, the delegate hears nothing.
  // shownTop_ is left alone here so that appearanceTransitionEnded still sees the difference.
  if (!top || shownTop_.lock() == top) return;
  if (auto d = delegate()) d->willShowViewController(*this, *top, animated);
}

void NavigationController::appearanceTransitionEnded(bool appeared, bool animated) {
  if (!appeared) return;
  auto top = topViewController();
  if (!top || shownTop_.lock() == top) return;
  shownTop_ = top;
  if (auto d = delegate()) d->didShowViewController(*this, *top, animated);
}

void NavigationController::finishRunningTransition() {
  if (!pendingTransition_) return;
  RunLoop::main().cancel(pendingTransition_);
  // The id and pendingFinish_ are cleared before finish runs, because finish calls delegate and
  // screen code that may push or pop again; that nested call must not find this transition still
  // pending.
  pendingTransition_ = 0;
  auto finish = std::move(pendingFinish_);
  pendingFinish_ = nullptr;
  if (finish) finish();
}

void NavigationController::syncBarItems() {
  if (!bar_) return;
  std::vector<std::shared_ptr<NavigationItem>> items;
  for (const auto& vc : stack_) items.push_back(vc->navigationItem());
  bar_->setItems(std::move(items));
}

void NavigationController::updateBottomBar() {
  auto tab = tabBarController();
  if (!tab) return;
  // The root's own flag is skipped, and min keeps the range valid for an empty stack. With root A,
  // B asking to hide and C above it, the bar stays hidden on C and returns after a pop to A.
  bool hide = std::any_of(stack_.begin() + std::min<size_t>(1, stack_.size()), stack_.end(),
                          [](const auto& vc) { return vc->hidesBottomBarWhenPushed(); });
  tab->setTabBarHiddenByNavigation(hide);
}

void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to,
                                      std::vector<std::shared_ptr<ViewController>> removed, bool animated) {
  // Callbacks below may drop the last outside reference to this controller; keep holds it until
  // the work is done, in the animated case until the delayed task has run or is cancelled.
  auto keep = self<NavigationController>();
  syncBarItems();
  updateBottomBar();
  if (!isOnScreen() || from == to) {
    // Off screen: only the bookkeeping; the new top appears with this controller.
    if (from && from != to && from->viewIfLoaded()) from->viewIfLoaded()->removeFromSuperview();
    if (to && isViewLoaded() && !to->viewIfLoaded()) installView(to, true);
    // Covers a view that was loaded earlier but is not in place; one installed by the line above
    // already has a superview and is not inserted twice.
    if (to && isViewLoaded() && !to->viewIfLoaded()->superview()) installView(to, true);
    for (auto& vc : removed) {
      if (vc->viewIfLoaded()) vc->viewIfLoaded()->removeFromSuperview();
      vc->removeFromParentViewController();
    }
    if (to && std::find(removed.begin(), removed.end(), to) == removed.end()) to->didMoveToParentViewController(this);
    return;
  }

  // The view goes in before the will calls, so the arriving screen is loaded and in the hierarchy
  // when they reach it.
  if (to) installView(to, true);
  if (auto d = delegate(); d && to) d->willShowViewController(*this, *to, animated);
  if (from) from->beginAppearanceTransition(false, animated);
  if (to) to->beginAppearanceTransition(true, animated);

  pendingFinish_ = [this, from, to, removed, animated] {
    if (from && from->viewIfLoaded()) from->viewIfLoaded()->removeFromSuperview();
    if (from) from->endAppearanceTransition();
    if (to) to->endAppearanceTransition();
    for (auto& vc : removed) {
      if (vc != from && vc->viewIfLoaded()) vc->viewIfLoaded()->removeFromSuperview();
      // Cleared after endAppearanceTransition above, so a popped screen's flag still holds during
      // its did-disappear call.
      vc->movingFromParent_ = false;
      vc->removeFromParentViewController();
    }
    if (to) {
      to->movingToParent_ = false;
      to->didMoveToParentViewController(this);
      shownTop_ = to;
      if (auto d = delegate()) d->didShowViewController(*this, *to, animated);
    }
  };
  if (!animated) {
    auto finish = std::move(pendingFinish_);
    pendingFinish_ = nullptr;
    finish();
    return;
  }
  pendingTransition_ = afterTransition(true, [this, keep] {
    pendingTransition_ = 0;
    auto finish = std::move(pendingFinish_);
    pendingFinish_ = nullptr;
    if (finish) finish();
  });
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& vc, bool animated) {
  LQ_EXPECTS(vc != nullptr);
  LQ_EXPECTS(std::find(stack_.begin(), stack_.end(), vc) == stack_.end());  // pushing a screen twice
  LQ_EXPECTS(std::dynamic_pointer_cast<NavigationController>(vc) == nullptr);
  finishRunningTransition();
  // Read after finishRunningTransition, whose callbacks may themselves have changed the stack.
  auto from = topViewController();
  addChildViewController(vc);
  stack_.push_back(vc);
  vc->movingToParent_ = true;
  transition(from, vc, {}, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
  finishRunningTransition();
  if (stack_.size() < 2) return nullptr;
  auto from = stack_.back();
  stack_.pop_back();
  from->willMoveToParentViewController(nullptr);
  from->movingFromParent_ = true;
  transition(from, topViewController(), {from}, animated);
  Alert::closeAlertsOf(*from);
  return from;
}

// Returns an empty list when vc is not in the stack or is already on top. For A, B, C, D and
// target B, C and D leave in one transition from D to B, and C gets no appearance calls from it.
std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& vc, bool animated) {
  finishRunningTransition();
  auto it = std::find(stack_.begin(), stack_.end(), vc);
  if (it == stack_.end() || it + 1 == stack_.end()) return {};
  std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
  auto from = stack_.back();
  stack_.erase(it + 1, stack_.end());
  for (auto& p : popped) {
    p->willMoveToParentViewController(nullptr);
    p->movingFromParent_ = true;
  }
  transition(from, vc, popped, animated);
  for (auto& p : popped) Alert::closeAlertsOf(*p);
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
  if (stack_.empty()) return {};
  return popToViewController(stack_.front(), animated);
}

void NavigationController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& vcs, bool animated) {
  finishRunningTransition();
  auto from = topViewController();
  std::vector<std::shared_ptr<ViewController>> removed;
  for (auto& old : stack_)
    if (std::find(vcs.begin(), vcs.end(), old) == vcs.end()) {
      old->willMoveToParentViewController(nullptr);
      removed.push_back(old);
    }
  for (auto& vc : vcs) {
    LQ_EXPECTS(vc != nullptr);
    if (vc->parentViewController().get() != this) addChildViewController(vc);
  }
  stack_ = vcs;
  auto to = topViewController();
  // Screens that stay but are no longer on top leave the view.
  for (auto& vc : stack_)
    if (vc != to && vc != from && vc->viewIfLoaded()) vc->viewIfLoaded()->removeFromSuperview();
  // The top is the same before and after, as when A, B, C becomes A, C: B is dropped without
  // appearance or delegate calls from here.
  if (from == to) {
    for (auto& vc : removed) {
      if (vc->viewIfLoaded()) vc->viewIfLoaded()->removeFromSuperview();
      vc->removeFromParentViewController();
    }
    syncBarItems();
    updateBottomBar();
  } else {
    transition(from, to, removed, animated);
  }
  for (auto& vc : removed) Alert::closeAlertsOf(*vc);
}

// Follows the chain of presented screens to its end, so a screen presented by a presented one
// wins. The above != presented test stops the loop if a screen reports itself.
std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
  if (auto presented = presentedViewController()) {
    for (auto above = presented->presentedViewController(); above && above != presented;
         above = presented->presentedViewController())
      presented = above;
    return presented;
  }
  return topViewController();
}

}  // namespace kit
