#pragma once

#include <memory>
#include <vector>

#include "kit/screens/TabBar.h"
#include "kit/screens/ViewController.h"

namespace kit {

class TabBarController;

class TabBarControllerDelegate {
 public:
  virtual ~TabBarControllerDelegate() = default;
  virtual bool shouldSelectViewController(TabBarController&, ViewController&) { return true; }
  virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

// The platform's plain tab bar controller: one screen per tab, the selected one's view above
// the others', the tab bar along the bottom. Switching tabs is immediate: the leaving screen's
// will- and did-disappear and the arriving screen's will- and did-appear run at once.
class TabBarController : public ViewController {
 public:
  void init() override;
  void loadView() override;

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return vcs_; }
  void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& vcs, bool animated = false);
  // NSNotFound-like: the largest value when there are no tabs.
  size_t selectedIndex() const { return selected_; }
  void setSelectedIndex(size_t index);
  std::shared_ptr<ViewController> selectedViewController() const;
  void setSelectedViewController(const std::shared_ptr<ViewController>& vc);

  const std::shared_ptr<TabBar>& tabBar();
  std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TabBarControllerDelegate> d) { delegate_ = std::move(d); }

  // A tap on a tab, as the user makes it: the delegate may refuse; a tap on the selected tab of a
  // navigation controller pops it to its root.
  bool tapTabForTests(size_t index);

  // The bar hides while a navigation controller of a tab shows a screen that hides it.
  void setTabBarHiddenByNavigation(bool hidden);

  std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;

  static constexpr size_t kNotFound = static_cast<size_t>(-1);

 private:
  class BarDelegate;
  bool isOnScreen() const;
  void installSelected();
  std::vector<std::shared_ptr<ViewController>> vcs_;
  size_t selected_ = kNotFound;
  std::shared_ptr<TabBar> bar_;
  std::shared_ptr<BarDelegate> barDelegate_;
  std::weak_ptr<TabBarControllerDelegate> delegate_;
};

}  // namespace kit
