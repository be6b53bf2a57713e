/*
 * Keeps one child screen per tab and shows the selected one's view beneath the tab bar. A tap on
 * the bar reaches its delegate, which finds the item's index and runs the controller's tap path;
 * that asks the controller's own delegate, then changes the index, and this swaps the views and
 * sends the appearance calls. Tabs can be set before the view loads, because the bar is made on
 * first use and installSelected runs again from loadView.
 */
#include "kit/screens/TabBarController.h"

#include "kit/screens/NavigationController.h"
#include "kit/screens/TabBarItem.h"
#include "kit/system/Device.h"
#include "kit/views/View.h"
#include "kit/views/Window.h"

namespace kit {

class TabBarController::BarDelegate : public TabBarDelegate {
 public:
  // A raw pointer avoids an ownership cycle, since the controller owns this object.
  explicit BarDelegate(TabBarController* owner) : owner_(owner) {}
  void didSelectItem(TabBar& bar, TabBarItem& item) override {
    const auto& items = bar.items();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].get() == &item) owner_->tapTabForTests(i);
  }
  TabBarController* owner_;
};

void TabBarController::init() {
  ViewController::init();
}

const std::shared_ptr<TabBar>& TabBarController::tabBar() {
  if (!bar_) {
    auto screen = Screen::main().bounds();
    bar_ = make<TabBar>();
    bar_->initWithFrame({0, screen.height() - TabBar::kHeight, screen.width(), TabBar::kHeight});
    bar_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
    // The bar holds its delegate weakly, so barDelegate_ is what keeps it alive.
    barDelegate_ = std::make_shared<BarDelegate>(this);
    bar_->setDelegate(barDelegate_);
  }
  return bar_;
}

void TabBarController::loadView() {
  auto v = make<View>();
  v->initWithFrame(Screen::main().bounds());
  setView(v);
  v->addSubview(tabBar());
  installSelected();
}

void TabBarController::installSelected() {
  auto vc = selectedViewController();
  if (!vc || !isViewLoaded()) return;
  auto v = vc->view();
  v->setFrame(view()->bounds());
  view()->insertSubviewBelow(v, tabBar());
  // Comes after the frame is set, because the insets are worked out from it.
  vc->updateScrollViewInsetsForBars();
}

bool TabBarController::isOnScreen() const {
  return viewIfLoaded() && viewIfLoaded()->window() && (isAppearing() || isVisibleForAppearance());
}

void TabBarController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& vcs, bool animated) {
  (void)animated;
  auto old = selectedViewController();
  bool onScreen = isOnScreen();
  for (auto& vc : vcs_) {
    // A screen in both lists keeps its parent and its view; just the dropped ones are detached.
    if (std::find(vcs.begin(), vcs.end(), vc) != vcs.end()) continue;
    if (vc == old && onScreen) vc->beginAppearanceTransition(false, false);
    if (vc->viewIfLoaded()) vc->viewIfLoaded()->removeFromSuperview();
    if (vc == old && onScreen) vc->endAppearanceTransition();
    vc->willMoveToParentViewController(nullptr);
    vc->removeFromParentViewController();
  }
  vcs_ = vcs;
  std::vector<std::shared_ptr<TabBarItem>> items;
  for (auto& vc : vcs_) {
    if (vc->parentViewController().get() != this) {
      addChildViewController(vc);
      vc->didMoveToParentViewController(this);
    }
    items.push_back(vc->tabBarItem());
  }
  tabBar()->setItems(items);
  // The old selection follows its screen, not its number: with A selected in A, B, a new list C, A
  // gives index 1. A dropped selection falls back to the first tab.
  size_t index = vcs_.empty() ? kNotFound : 0;
  if (old)
    if (auto it = std::find(vcs_.begin(), vcs_.end(), old); it != vcs_.end()) index = it - vcs_.begin();
  // Forgetting the index stops setSelectedIndex from returning early when the number is unchanged
  // but the screen behind it is new. A kept screen gets no second appearance calls, as its own
  // state already says it has appeared.
  selected_ = kNotFound;
  setSelectedIndex(index);
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
  return selected_ < vcs_.size() ? vcs_[selected_] : nullptr;
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& vc) {
  auto it = std::find(vcs_.begin(), vcs_.end(), vc);
  if (it != vcs_.end()) setSelectedIndex(it - vcs_.begin());
}

void TabBarController::setSelectedIndex(size_t index) {
  if (index != kNotFound && index >= vcs_.size()) return;
  if (index == selected_) return;
  auto keep = self<TabBarController>();
  auto from = selectedViewController();
  bool onScreen = isOnScreen();
  selected_ = index;
  auto to = selectedViewController();
  tabBar()->setSelectedItem(to ? to->tabBarItem() : nullptr);
  // Both begin calls come before either end call, so the leaving screen's did-disappear runs after
  // the arriving screen's will-appear.
  if (onScreen && from) from->beginAppearanceTransition(false, false);
  if (from && from->viewIfLoaded() && from != to) from->viewIfLoaded()->removeFromSuperview();
  installSelected();
  // Loading the new tab's screen may have covered this controller with a presented screen (a
  // sign-in asked for on the first visit): the tab then appears with this controller when that
  // screen is dismissed, not now beneath it.
  bool toAppears = onScreen && isOnScreen();
  if (toAppears && to) to->beginAppearanceTransition(true, false);
  if (onScreen && from) from->endAppearanceTransition();
  if (toAppears && to) to->endAppearanceTransition();
}

bool TabBarController::tapTabForTests(size_t index) {
  if (index >= vcs_.size()) return false;
  auto keep = self<TabBarController>();
  auto vc = vcs_[index];
  auto d = delegate();
  if (d && !d->shouldSelectViewController(*this, *vc)) {
    auto current = selectedViewController();
    // The bar has already moved its selection by the time it reports a tap, so a refusal has to
    // put it back.
    tabBar()->setSelectedItem(current ? current->tabBarItem() : nullptr);
    return false;
  }
  if (index == selected_) {
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) nav->popToRootViewControllerAnimated(true);
  } else {
    setSelectedIndex(index);
  }
  if (d) d->didSelectViewController(*this, *vc);
  return true;
}

void TabBarController::setTabBarHiddenByNavigation(bool hidden) {
  tabBar()->setHidden(hidden);
}

std::vector<std::shared_ptr<ViewController>> TabBarController::appearanceChildren() const {
  auto vc = selectedViewController();
  // Forwards appearance calls to the selected tab alone, and just while its view is installed in
  // this one.
  if (!vc || !viewIfLoaded() || !vc->viewIfLoaded() || !vc->viewIfLoaded()->isDescendantOfView(viewIfLoaded().get()))
    return {};
  return {vc};
}

}  // namespace kit
