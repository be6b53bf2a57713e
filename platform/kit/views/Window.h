#pragma once

#include <memory>
#include <vector>

#include "kit/views/View.h"

namespace kit {

class ViewController;

// The root of a view tree on screen. A window starts hidden, as on the platform; showing it
// (makeKeyAndVisible or setHidden(false)) adds it to the application's windows.
class Window : public View {
 public:
  Window();
  ~Window() override;

  // A window covering the main screen.
  virtual void init();

  void setHidden(bool hidden) override;
  void makeKeyWindow();
  void makeKeyAndVisible();
  bool isKeyWindow() const;
  // Resigns key status (the next visible window, if any, becomes key).
  void resignKeyWindow();

  double windowLevel() const { return windowLevel_; }
  void setWindowLevel(double level) { windowLevel_ = level; }

  // Called when the window becomes or stops being key.
  virtual void becomeKeyWindow() {}
  virtual void resignKeyWindowNotice() {}

  // The root view controller (ViewController.cpp): setting it loads the screen's view, puts it
  // at the back of the window with the window's bounds and delivers its appearance calls.
  std::shared_ptr<ViewController> rootViewController() const { return rootViewController_; }
  void setRootViewController(const std::shared_ptr<ViewController>& controller);

  // The key window, or null.
  static std::shared_ptr<Window> keyWindow();
  // The visible windows, lowest level first (in showing order within a level).
  static std::vector<std::shared_ptr<Window>> windows();

  static constexpr double kLevelNormal = 0;
  static constexpr double kLevelStatusBar = 1000;
  static constexpr double kLevelAlert = 2000;

 private:
  void registerVisible();
  void unregister();
  double windowLevel_ = kLevelNormal;
  std::shared_ptr<ViewController> rootViewController_;
};

}  // namespace kit
