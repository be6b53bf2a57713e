#pragma once

#include <memory>
#include <vector>

#include "kit/screens/ViewController.h"
#include "kit/views/PanGestureRecognizer.h"

namespace kit {

class NavigationBar;
class NavigationController;

class NavigationControllerDelegate {
 public:
  virtual ~NavigationControllerDelegate() = default;
  // Before the screen's will-appear call, and after its did-appear call.
  virtual void willShowViewController(NavigationController&, ViewController&, bool animated) { (void)animated; }
  virtual void didShowViewController(NavigationController&, ViewController&, bool animated) { (void)animated; }
};

// A stack of screens under a navigation bar. Push and pop run as transitions: at the start the
// delegate's will-show, the leaving screen's will-disappear and the arriving screen's
// will-appear; after kTransitionDuration (when animated) the leaving screen's did-disappear,
// the arriving screen's did-appear and the delegate's did-show. A new transition first
// completes a running one.
class NavigationController : public ViewController {
 public:
  NavigationController();
  ~NavigationController() override;

  void init() override;
  virtual void initWithRootViewController(const std::shared_ptr<ViewController>& root);

  void loadView() override;

  virtual void pushViewController(const std::shared_ptr<ViewController>& vc, bool animated);
  // The popped screen; null when only the root is left.
  virtual std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
  virtual std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& vc,
                                                                           bool animated);
  virtual std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
  void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& vcs, bool animated = false);
  std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
  // The screen presented over this navigation controller, else its top screen.
  std::shared_ptr<ViewController> visibleViewController() const;

  const std::shared_ptr<NavigationBar>& navigationBar();
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated = false);

  std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<NavigationControllerDelegate> d) { delegate_ = std::move(d); }

  // The back gesture: a pan from the left edge of the controller's view. It begins when its
  // delegate agrees (by default: more than one screen and no transition running) and pops the
  // top screen, animated, when released past half the width or thrown to the right.
  const std::shared_ptr<ScreenEdgePanGestureRecognizer>& interactivePopGestureRecognizer();

  bool isInTransition() const { return pendingTransition_ != 0; }
  // Where the screens' views go (the bar is translucent or hidden: the whole view).
  Rect contentFrame();

  std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;

 protected:
  void appearanceTransitionBegan(bool appearing, bool animated) override;
  void appearanceTransitionEnded(bool appeared, bool animated) override;

 private:
  bool isOnScreen() const;
  void finishRunningTransition();
  void installView(const std::shared_ptr<ViewController>& vc, bool below);
  // Moves from the screen shown to the new top: the transition described above.
  void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                  std::vector<std::shared_ptr<ViewController>> removed, bool animated);
  void syncBarItems();
  void updateBottomBar();

  std::vector<std::shared_ptr<ViewController>> stack_;
  std::shared_ptr<NavigationBar> bar_;
  bool barHidden_ = false;
  std::weak_ptr<NavigationControllerDelegate> delegate_;
  class PopGestureDelegate;
  void handlePopGesture(GestureRecognizer& g);
  std::shared_ptr<ScreenEdgePanGestureRecognizer> popGesture_;
  std::shared_ptr<PopGestureDelegate> popGestureDelegate_;
  RunLoop::TaskId pendingTransition_ = 0;
  std::function<void()> pendingFinish_;
  std::weak_ptr<ViewController> shownTop_;
};

}  // namespace kit
