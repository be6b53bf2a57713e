#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/TesselTabBar.h"
#include "kit/screens/ViewController.h"

class TesselTabBarController;

class TesselTabBarControllerDelegate {
 public:
  virtual ~TesselTabBarControllerDelegate() = default;
  // Before a tab is shown; false stops the change.
  virtual bool shouldSelectViewController(TesselTabBarController& controller, kit::ViewController& vc) {
    (void)controller, (void)vc;
    return true;
  }
  // After a tab is shown, with the screen on display (for the centre tab, the fresh publishing
  // screen).
  virtual void didSelectViewController(TesselTabBarController& controller, kit::ViewController& vc) {
    (void)controller, (void)vc;
  }
};

// The root screen of the window: the tab screens' views in one content view, the selected one
// shown, and the 49-point TesselTabBar laid over the bottom. The content always runs full
// height under the bar; screens pushed over a tab slide the bar out with hidesTabBar. Selecting
// the centre tab shows a fresh publishing screen over a snapshot of the content; the one shown
// before is taken away. The last controller initialised is the root that every screen reaches
// with tesselTabBarController() (UIViewController+TesselTabBarControllerSupport.h).
class TesselTabBarController : public kit::ViewController, public TesselTabBarDelegate {
 public:
  static constexpr uint64_t kCentreTab = 2;

  ~TesselTabBarController() override;

  // Builds the views and the bar (one button per image dictionary) and records the controller
  // as the root.
  virtual void initWithViewControllers(const std::vector<std::shared_ptr<kit::ViewController>>& viewControllers,
                                       const std::vector<TesselTabImages>& imageArray);
  void loadView() override;
  void viewDidLoad() override;

  // Shows the tab and marks its button: the tab comes back popped to its root screen.
  void setSelectedIndex(uint64_t index);
  uint64_t selectedIndex() const { return selectedIndex_; }
  // The stored screen of the selected tab (for the centre tab, not the publishing screen shown).
  std::shared_ptr<kit::ViewController> selectedViewController() const;
  // Shows a tab's view, asking the delegate first; the selected tab again pops it to its root.
  // An index beyond the tabs does nothing.
  void displayViewAtIndex(uint64_t index);
  void didSelectIndex(TesselTabBar& bar, int64_t index) override;

  // Slides the bar 49 points below the bottom edge (hide) or back, in 0.3 s when animated;
  // nothing when it is already in place. The content never moves.
  void hidesTabBar(bool hide, bool animated);
  bool tabBarTransparent() const { return tabBarTransparent_; }
  void setTabBarTransparent(bool transparent);
  bool tabBarHidden() const { return tabBarHidden_; }
  void setTabBarHidden(bool hidden) { tabBarHidden_ = hidden; }

  void insertViewController(const std::shared_ptr<kit::ViewController>& vc, const TesselTabImages& images,
                            uint64_t index);
  void removeViewControllerAtIndex(uint64_t index);

  kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::LightContent; }
  bool prefersStatusBarHidden() const override { return false; }

  std::shared_ptr<TesselTabBarControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TesselTabBarControllerDelegate> d) { delegate_ = std::move(d); }
  const std::vector<std::shared_ptr<kit::ViewController>>& viewControllers() const { return viewControllers_; }
  void setViewControllers(const std::vector<std::shared_ptr<kit::ViewController>>& vcs) { viewControllers_ = vcs; }
  const std::shared_ptr<TesselTabBar>& tabBar() const { return tabBar_; }
  // The view holding the tab screens' views.
  const std::shared_ptr<kit::View>& transitionView() const { return transitionView_; }
  // The publishing screen on display for the centre tab, else null.
  const std::shared_ptr<kit::ViewController>& publishingScreen() const { return publishingScreen_; }
  // The screen whose view is shown now (the stored screen, or the publishing screen).
  std::shared_ptr<kit::ViewController> shownViewController() const { return shown_.lock(); }

  // The root controller recorded by the last initialisation, or null.
  static std::shared_ptr<TesselTabBarController> root();

  std::vector<std::shared_ptr<kit::ViewController>> appearanceChildren() const override;

 private:
  void dropPublishingScreen(const std::shared_ptr<kit::ViewController>& post);
  // A fresh publishing screen over the snapshot of the content, adopted while it is shown.
  std::shared_ptr<kit::ViewController> makePublishingScreen(kit::ImagePtr snapshot);
  void show(const std::shared_ptr<kit::ViewController>& vc);

  std::shared_ptr<TesselTabBar> tabBar_;
  std::shared_ptr<kit::View> containerView_;
  std::shared_ptr<kit::View> transitionView_;
  std::weak_ptr<TesselTabBarControllerDelegate> delegate_;
  std::vector<std::shared_ptr<kit::ViewController>> viewControllers_;
  uint64_t selectedIndex_ = 0;
  bool tabBarTransparent_ = false;
  bool tabBarHidden_ = false;
  std::shared_ptr<kit::ViewController> publishingScreen_;
  std::weak_ptr<kit::ViewController> shown_;
};
