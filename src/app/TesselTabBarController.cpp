/*
 * Shows one tab screen at a time inside transitionView_, with the tab bar laid over it. A tap
 * reaches didSelectIndex from the bar and goes on to displayViewAtIndex, which decides whether the
 * tab may change and hands the screen to show(), where the views and appearance calls are
 * switched. setSelectedIndex takes the same path first and then has the bar mark its button.
 * initWithViewControllers must run before the view is loaded, because it makes the container, the
 * content view and the bar that loadView assembles.
 */
#include "app/TesselTabBarController.h"

#include <algorithm>

#include "foundation/values/VZIndex.h"
#include "foundation/views/UIView+rn_Screenshot.h"
#include "foundation/views/VZPlainView.h"
#include "kit/core/Expects.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/views/View.h"
#include "kit/views/Window.h"
#include "publish/VZPostController.h"

namespace {

// Holding the root weakly means this slot never keeps a controller alive: root() gives null again
// once the recorded one is destroyed.
std::weak_ptr<TesselTabBarController>& rootSlot() {
  static std::weak_ptr<TesselTabBarController> root;
  return root;
}

}  // namespace

TesselTabBarController::~TesselTabBarController() {
  // The bar is shared and may outlive this controller, so it is detached first.
  if (tabBar_) tabBar_->setDelegate({});
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<TesselTabBarController> TesselTabBarController::root() {
  return rootSlot().lock();
}

void TesselTabBarController::initWithViewControllers(
    const std::vector<std::shared_ptr<kit::ViewController>>& viewControllers,
    const std::vector<TesselTabImages>& imageArray) {
  kit::ViewController::init();
  viewControllers_ = viewControllers;
  // The tab screens' views live in this controller's view; as their container it is also where
  // a tab screen's presentations start.
  for (auto& vc : viewControllers_) {
    addChildViewController(vc);
    vc->didMoveToParentViewController(this);
  }

  kit::Rect screen = kit::Screen::main().bounds();
  // Before system 7 the content starts below the 20-point status bar: a 320 × 480 screen gives a
  // container at y 20 with height 460, and the bar then sits at 460 - 49 = 411 inside it.
  if (kit::Device::current().systemVersionNumber() < 7) screen = {0, 20, screen.width(), screen.height() - 20};

  containerView_ = vzview::filled(screen, kit::Color::white(1, 0.95));

  transitionView_ =
      vzview::filled({0, 0, screen.width(), screen.height() - TesselTabBar::kHeight}, kit::Color::white(1, 0.95));

  tabBar_ = kit::make<TesselTabBar>();
  tabBar_->initWithFrame({0, screen.height() - TesselTabBar::kHeight, screen.width(), TesselTabBar::kHeight},
                         imageArray);
  tabBar_->setDelegate(weakSelf<TesselTabBarController>());
  tabBar_->setAutoresizingMask(kit::AutoresizingFlexibleLeftMargin | kit::AutoresizingFlexibleWidth |
                               kit::AutoresizingFlexibleRightMargin | kit::AutoresizingFlexibleTopMargin |
                               kit::AutoresizingFlexibleBottomMargin);

  rootSlot() = weakSelf<TesselTabBarController>();
}

void TesselTabBarController::loadView() {
  LQ_EXPECTS(containerView_ != nullptr);  // made by initWithViewControllers
  // Replaces the shortened height given at creation with the container's full bounds, so the
  // content runs under the bar.
  setTabBarTransparent(true);
  containerView_->addSubview(transitionView_);
  // Added after the content view so that the bar lies on top of it.
  containerView_->addSubview(tabBar_);
  setView(containerView_);
}

void TesselTabBarController::viewDidLoad() {
  kit::ViewController::viewDidLoad();
  setSelectedIndex(0);
}

// The bar answers selectTabAtIndex by calling didSelectIndex, so displayViewAtIndex runs a second
// time for a tab already shown; that second pass is what pops its navigation stack to the root
// screen.
void TesselTabBarController::setSelectedIndex(uint64_t index) {
  displayViewAtIndex(index);
  if (tabBar_) tabBar_->selectTabAtIndex(static_cast<int64_t>(index));
}

std::shared_ptr<kit::ViewController> TesselTabBarController::selectedViewController() const {
  return vzindex::at(viewControllers_, selectedIndex_);
}

void TesselTabBarController::didSelectIndex(TesselTabBar& bar, int64_t index) {
  (void)bar;
  if (index >= 0) displayViewAtIndex(static_cast<uint64_t>(index));
}

void TesselTabBarController::displayViewAtIndex(uint64_t index) {
  if (index >= viewControllers_.size() || !transitionView_) return;
  auto vc = viewControllers_[index];
  // The delegate is asked about the stored screen, even for the centre tab, where a different
  // screen is displayed afterwards.
  if (auto d = delegate(); d && !d->shouldSelectViewController(*this, *vc)) return;

  // The test for subviews matters at start-up: selectedIndex_ is already 0 when viewDidLoad
  // selects tab 0, and without it nothing would be shown.
  if (index == selectedIndex_ && !transitionView_->subviews().empty()) {
    if (auto nav = std::dynamic_pointer_cast<kit::NavigationController>(vc)) nav->popToRootViewControllerAnimated(true);
    return;
  }
  selectedIndex_ = index;

  // The publishing screen shown before is taken away once the new view is up, so that repeated
  // visits to the centre tab leave no hidden screens behind.
  auto previousPost = std::move(publishingScreen_);
  publishingScreen_.reset();
  std::shared_ptr<kit::ViewController> shown = vc;
  if (index == kCentreTab) {
    // The snapshot has to be taken before show() changes the content, so that it pictures the tab
    // being left.
    shown = makePublishingScreen(rn_screenshot(*transitionView_));
    publishingScreen_ = shown;
  }
  show(shown);
  // Must follow show(): by now shown_ names the new screen, and the old publishing screen's view
  // is no longer the visible one.
  dropPublishingScreen(previousPost);

  if (auto d = delegate()) d->didSelectViewController(*this, *shown);
}

// Swaps the visible view and, when this controller is on screen, sends the matching appearance
// calls in order: the old screen begins to leave, the views change, the new one begins to appear,
// then both are ended. Off screen only the views change, and appearanceChildren names the screen
// concerned.
void TesselTabBarController::show(const std::shared_ptr<kit::ViewController>& vc) {
  auto old = shown_.lock();
  bool onScreen = isViewLoaded() && viewIfLoaded()->window() && (isAppearing() || isVisibleForAppearance());
  bool changes = old != vc;
  if (onScreen && changes && old) old->beginAppearanceTransition(false, false);

  // Tab views are hidden, not removed, so a later visit finds its view still here and only brings
  // it to the front.
  for (auto& v : transitionView_->subviews()) v->setHidden(true);
  auto view = vc->view();
  view->setHidden(false);
  // The content view starts at 0, 0 in its container, so its frame also fits as a frame inside it.
  view->setFrame(transitionView_->frame());
  if (view->superview() == transitionView_)
    transitionView_->bringSubviewToFront(view);
  else
    transitionView_->addSubview(view);
  shown_ = vc;

  // Loading the tab's screen may have covered this controller with a presented screen (a sign-in
  // asked for on the first visit): the tab then appears with this controller when that screen is
  // dismissed, not now beneath it.
  bool appears = onScreen && changes && (isAppearing() || isVisibleForAppearance());
  if (appears) vc->beginAppearanceTransition(true, false);
  if (onScreen && changes && old) old->endAppearanceTransition();
  if (appears) vc->endAppearanceTransition();
}

// Takes a replaced publishing screen out of both the view tree and the child list; null, when no
// such screen was up, does nothing.
void TesselTabBarController::dropPublishingScreen(const std::shared_ptr<kit::ViewController>& post) {
  if (!post) return;
  if (shown_.lock() == post) shown_.reset();
  if (auto v = post->viewIfLoaded()) v->removeFromSuperview();
  post->removeFromParentViewController();
}

std::shared_ptr<kit::ViewController> TesselTabBarController::makePublishingScreen(kit::ImagePtr snapshot) {
  auto post = kit::make<VZPostController>();
  post->initWithShowBackButton(false);
  post->setBlurImage(std::move(snapshot));
  addChildViewController(post);
  post->didMoveToParentViewController(this);
  return post;
}

// Names the shown screen only while its loaded view really sits in transitionView_; otherwise the
// list is empty.
std::vector<std::shared_ptr<kit::ViewController>> TesselTabBarController::appearanceChildren() const {
  auto shown = shown_.lock();
  if (!shown || !shown->viewIfLoaded() || !transitionView_ || shown->viewIfLoaded()->superview() != transitionView_)
    return {};
  return {shown};
}

void TesselTabBarController::hidesTabBar(bool hide, bool animated) {
  if (!tabBar_) return;
  kit::Rect frame = tabBar_->frame();
  double height = view()->frame().height();
  // On a view 568 high the bar is at 519 when shown and 568 when hidden. The move below is
  // relative, so without this test a repeated call would shift the bar by another 49 points.
  if ((hide && frame.origin.y == height) || (!hide && frame.origin.y == height - TesselTabBar::kHeight)) return;
  frame.origin.y += hide ? TesselTabBar::kHeight : -TesselTabBar::kHeight;
  auto bar = tabBar_;
  if (animated)
    kit::View::animateWithDuration(0.3, [bar, frame] { bar->setFrame(frame); });
  else
    bar->setFrame(frame);
  tabBarHidden_ = hide;
}

void TesselTabBarController::setTabBarTransparent(bool transparent) {
  tabBarTransparent_ = transparent;
  // Before the views exist only the flag is recorded.
  if (!transitionView_ || !containerView_) return;
  if (transparent) {
    transitionView_->setFrame(containerView_->bounds());
  } else {
    transitionView_->setFrame(
        {0, 0, containerView_->bounds().width(), containerView_->frame().height() - TesselTabBar::kHeight});
  }
}

void TesselTabBarController::insertViewController(const std::shared_ptr<kit::ViewController>& vc,
                                                  const TesselTabImages& images, uint64_t index) {
  LQ_EXPECTS(vc != nullptr);
  // An index past the end appends: with five tabs, 9 becomes 5. The bar receives the same clamped
  // value, which keeps buttons and screens in step.
  index = std::min<uint64_t>(index, viewControllers_.size());
  viewControllers_.insert(viewControllers_.begin() + static_cast<std::ptrdiff_t>(index), vc);
  addChildViewController(vc);
  vc->didMoveToParentViewController(this);
  if (tabBar_) tabBar_->insertTabWithImageDic(images, index);
}

void TesselTabBarController::removeViewControllerAtIndex(uint64_t index) {
  if (index >= viewControllers_.size()) return;
  // This copy keeps the screen alive after it is erased from the list, as it is still needed
  // below.
  auto vc = viewControllers_[index];
  if (auto v = vc->viewIfLoaded()) v->removeFromSuperview();
  if (shown_.lock() == vc) shown_.reset();
  viewControllers_.erase(viewControllers_.begin() + static_cast<std::ptrdiff_t>(index));
  vc->removeFromParentViewController();
  if (tabBar_) tabBar_->removeTabAtIndex(static_cast<int64_t>(index));
}
