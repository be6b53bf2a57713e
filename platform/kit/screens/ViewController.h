#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/core/RunLoop.h"
#include "kit/views/Responder.h"

namespace kit {

class View;
class ScrollView;
class NavigationController;
class TabBarController;
class NavigationItem;
class TabBarItem;

enum class StatusBarStyle : int { Default = 0, LightContent = 1 };

enum class ModalPresentationStyle : int {
  FullScreen = 0,
  PageSheet = 1,
  FormSheet = 2,
  CurrentContext = 3,
  Custom = 4,
  OverFullScreen = 5,
  OverCurrentContext = 6,
  Popover = 7,
};

enum class ModalTransitionStyle : int { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2, PartialCurl = 3 };

enum InterfaceOrientationMask : unsigned {
  InterfaceOrientationMaskPortrait = 1 << 1,
  InterfaceOrientationMaskPortraitUpsideDown = 1 << 2,
  InterfaceOrientationMaskLandscapeRight = 1 << 3,
  InterfaceOrientationMaskLandscapeLeft = 1 << 4,
  InterfaceOrientationMaskLandscape = (1 << 3) | (1 << 4),
  InterfaceOrientationMaskAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4),
  InterfaceOrientationMaskAllButUpsideDown = (1 << 1) | (1 << 3) | (1 << 4),
};

enum class InterfaceOrientation : int {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 4,
  LandscapeRight = 3
};

// A screen. Made with make<T>() and then init() / initWithNibName(); its view is loaded on first
// access (loadView, then viewDidLoad). Appearance calls come at the two ends of a transition:
// the will-calls when it starts, the did-calls when it has run its course on the clock
// (kTransitionDuration when animated, at once otherwise). Every screen listens to the
// application's memory-warning notification from its creation on and answers it with
// didReceiveMemoryWarning, which, by default, releases the view of a screen that is not in a
// window (the next access loads it again).
class ViewController : public Responder {
 public:
  // How long an animated push, pop, presentation or dismissal takes on the clock.
  static constexpr double kTransitionDuration = 0.35;
  // The action name of a transition's end on the run loop: a pending one means a screen is still
  // being pushed, popped, presented or dismissed.
  static constexpr const char* kTransitionAction = "transition";

  ViewController();
  ~ViewController() override;

  // Second phase of creation. The nib and bundle are accepted for the documents' sake; there are
  // no interface files.
  virtual void init();
  virtual void initWithNibName(const std::string& nibName, const std::string& bundle);

  // The view.
  std::shared_ptr<View> view();
  void setView(const std::shared_ptr<View>& view);
  bool isViewLoaded() const { return view_ != nullptr; }
  // The loaded view or null, without loading it.
  const std::shared_ptr<View>& viewIfLoaded() const { return view_; }
  void loadViewIfNeeded() { view(); }
  // Makes the view: by default a plain view the size of the main screen.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool animated) { (void)animated; }
  virtual void viewDidAppear(bool animated) { (void)animated; }
  virtual void viewWillDisappear(bool animated) { (void)animated; }
  virtual void viewDidDisappear(bool animated) { (void)animated; }
  // Around the layout pass of the view that the default loadView makes.
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  virtual void didReceiveMemoryWarning();

  // Appearance bookkeeping, as containers drive it. begin(true) sends viewWillAppear, end sends
  // the matching did-call; both forward to the children that appear with this screen
  // (appearanceChildren()). Calls that would repeat the current state are ignored.
  void beginAppearanceTransition(bool isAppearing, bool animated);
  void endAppearanceTransition();
  bool isAppearing() const { return appearance_ == Appearance::Appearing; }
  bool isVisibleForAppearance() const { return appearance_ == Appearance::Appeared; }
  bool isBeingPresented() const { return beingPresented_; }
  bool isBeingDismissed() const { return beingDismissed_; }
  bool isMovingToParentViewController() const { return movingToParent_; }
  bool isMovingFromParentViewController() const { return movingFromParent_; }

  // Title and bar items.
  const std::string& title() const { return title_; }
  virtual void setTitle(const std::string& title);
  std::shared_ptr<NavigationItem> navigationItem();
  std::shared_ptr<TabBarItem> tabBarItem();
  void setTabBarItem(std::shared_ptr<TabBarItem> item) { tabBarItem_ = std::move(item); }
  bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
  void setHidesBottomBarWhenPushed(bool h) { hidesBottomBarWhenPushed_ = h; }

  // Status bar and rotation, as the screen answers them (stored; the stand-in draws no status bar).
  virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
  virtual bool prefersStatusBarHidden() const { return false; }
  void setNeedsStatusBarAppearanceUpdate() { ++statusBarUpdates_; }
  int statusBarUpdateCountForTests() const { return statusBarUpdates_; }
  virtual bool shouldAutorotate() const { return true; }
  virtual unsigned supportedInterfaceOrientations() const { return InterfaceOrientationMaskPortrait; }
  virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() const {
    return InterfaceOrientation::Portrait;
  }
  // While on (the default), the screen's content scroll view (its view, or the view's first
  // subview, when that is a scroll view) gets insets for the bars its view extends under: at the
  // top the status bar and a translucent navigation bar of its navigation controller (the status
  // bar alone while that bar is hidden, or for a screen presented in no container), at the bottom
  // a translucent tab bar of its tab bar controller. Added to the scroll view's own insets; one
  // resting at its top stays at its top. Turned off, what was added goes at the next layout.
  bool automaticallyAdjustsScrollViewInsets() const { return adjustsScrollViewInsets_; }
  void setAutomaticallyAdjustsScrollViewInsets(bool a) { adjustsScrollViewInsets_ = a; }
  // Brings the insets in step with the bars; the containers call it when they place the view,
  // when their bars show or hide, and when the screen is about to appear.
  void updateScrollViewInsetsForBars();
  // RectEdge bits (kit/PanGestureRecognizer.h).
  unsigned edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
  void setEdgesForExtendedLayout(unsigned e) { edgesForExtendedLayout_ = e; }
  bool extendedLayoutIncludesOpaqueBars() const { return extendedLayoutIncludesOpaqueBars_; }
  void setExtendedLayoutIncludesOpaqueBars(bool e) { extendedLayoutIncludesOpaqueBars_ = e; }

  // Containment.
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
  void addChildViewController(const std::shared_ptr<ViewController>& child);
  void removeFromParentViewController();
  // Sent by addChildViewController (will) and by the container when it has placed the child (did).
  virtual void willMoveToParentViewController(ViewController* parent) { (void)parent; }
  virtual void didMoveToParentViewController(ViewController* parent) { (void)parent; }
  std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
  // The nearest ancestor of the kind, or null.
  std::shared_ptr<NavigationController> navigationController() const;
  std::shared_ptr<TabBarController> tabBarController() const;

  // Modal presentation. The presentation is made by the outermost container of this screen;
  // a screen whose container already presents, or is in a transition, refuses with a console
  // warning, as the platform does, and the completion does not run.
  void presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                             std::function<void()> completion = {});
  // Dismisses what this screen (or its container) presents, or, when it presents nothing, this
  // screen itself (or the presented container it is in), with everything above it.
  void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
  std::shared_ptr<ViewController> presentedViewController() const;
  std::shared_ptr<ViewController> presentingViewController() const;
  ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
  void setModalPresentationStyle(ModalPresentationStyle s) { modalPresentationStyle_ = s; }
  ModalTransitionStyle modalTransitionStyle() const { return modalTransitionStyle_; }
  void setModalTransitionStyle(ModalTransitionStyle s) { modalTransitionStyle_ = s; }
  bool definesPresentationContext() const { return definesPresentationContext_; }
  void setDefinesPresentationContext(bool d) { definesPresentationContext_ = d; }

  // The responder chain: the view's superview, else the presenting screen.
  std::shared_ptr<Responder> nextResponder() const override;

  // Containers: the children whose appearance goes with this screen's (the visible ones).
  virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const;

 protected:
  // Runs the task after the transition time on the clock (at once when not animated), or at once
  // when this screen is gone. Returns the pending call's id (0 when it ran at once).
  RunLoop::TaskId afterTransition(bool animated, std::function<void()> task);
  // The view released on a memory warning; subclasses drop what hangs on it.
  virtual void viewDidRelease() {}
  // Containers hear of their own appearance transitions: the start before the children's
  // will-calls, the end after the children's did-calls.
  virtual void appearanceTransitionBegan(bool appearing, bool animated) { (void)appearing, (void)animated; }
  virtual void appearanceTransitionEnded(bool appeared, bool animated) { (void)appeared, (void)animated; }

 private:
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
  friend class NavigationController;
  friend class TabBarController;
  void handleMemoryWarningNotification();
  ViewController* outermostContainer();
  void finishPresentation(const std::shared_ptr<ViewController>& presented, bool animated,
                          std::function<void()> completion);

  std::shared_ptr<View> view_;
  bool loadingView_ = false;
  Appearance appearance_ = Appearance::Disappeared;
  bool appearanceAnimated_ = false;
  bool beingPresented_ = false, beingDismissed_ = false;
  bool movingToParent_ = false, movingFromParent_ = false;
  std::string title_;
  std::shared_ptr<NavigationItem> navigationItem_;
  std::shared_ptr<TabBarItem> tabBarItem_;
  bool hidesBottomBarWhenPushed_ = false;
  int statusBarUpdates_ = 0;
  bool adjustsScrollViewInsets_ = true;
  // What the automatic adjustment added, and to which scroll view.
  EdgeInsets barInsets_;
  std::weak_ptr<ScrollView> barInsetsView_;
  unsigned edgesForExtendedLayout_ = 15;  // RectEdgeAll
  bool extendedLayoutIncludesOpaqueBars_ = false;
  std::vector<std::shared_ptr<ViewController>> children_;
  std::weak_ptr<ViewController> parent_;
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  bool inPresentationTransition_ = false;
  ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::FullScreen;
  ModalTransitionStyle modalTransitionStyle_ = ModalTransitionStyle::CoverVertical;
  bool definesPresentationContext_ = false;
};

}  // namespace kit
