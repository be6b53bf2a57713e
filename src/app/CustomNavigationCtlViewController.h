#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/screens/NavigationController.h"
#include "kit/views/GestureRecognizer.h"

// The navigation controller of the tabs and of modally presented flows. It sets the
// process-wide look of navigation bars and bar buttons, runs the edge-swipe back gesture only
// when a screen can be popped and no transition runs, and switches the tab bar's taps off from
// the start of every transition until its new screen has been shown.
class CustomNavigationCtlViewController : public kit::NavigationController,
                                          public kit::GestureRecognizerDelegate,
                                          public kit::NavigationControllerDelegate {
 public:
  void initWithRootViewController(const std::shared_ptr<kit::ViewController>& root) override;
  void init() override;
  void initWithNibName(const std::string& nibName, const std::string& bundle) override;

  void viewDidLoad() override;

  void pushViewController(const std::shared_ptr<kit::ViewController>& vc, bool animated) override;
  std::vector<std::shared_ptr<kit::ViewController>> popToRootViewControllerAnimated(bool animated) override;
  std::vector<std::shared_ptr<kit::ViewController>> popToViewController(const std::shared_ptr<kit::ViewController>& vc,
                                                                        bool animated) override;

  // Own navigation delegate.
  void willShowViewController(kit::NavigationController& nav, kit::ViewController& vc, bool animated) override;
  void didShowViewController(kit::NavigationController& nav, kit::ViewController& vc, bool animated) override;

  // Delegate of the back gesture (until the first push or pop-to).
  bool gestureRecognizerShouldBegin(kit::GestureRecognizer& gesture) override;
  bool shouldRecognizeSimultaneouslyWithGestureRecognizer(kit::GestureRecognizer& gesture,
                                                          kit::GestureRecognizer& other) override;

  kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::LightContent; }
};
