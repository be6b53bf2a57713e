#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/core/RunLoop.h"
#include "kit/views/View.h"

// Told when the start advertisement is tapped and when its overlay has gone from the screen.
class VZHomeStartAdViewDelegate {
 public:
  virtual ~VZHomeStartAdViewDelegate() = default;
  virtual void clickStartAd() {}
  virtual void finishedAd() {}
};

// The full-screen view that covers the window at start-up: the start advertisement when one is
// ready (5 s, with a skip button), otherwise the launch image (0.1 s); then the picture zooms and
// the overlay fades away. The window, its running animations and its timed step own it; the
// delegate hears `finishedAd` exactly once, when the overlay has left the window, whether it
// played to its end or was skipped, tapped or removed.
class VZHomeStartAdView : public kit::View {
 public:
  static constexpr double kAdDisplayTime = 5.0;
  static constexpr double kLaunchImageDisplayTime = 0.1;

  ~VZHomeStartAdView() override;
  void initWithFrame(const kit::Rect& frame) override;

  void setUpAdViews();
  // Chooses the picture, puts the overlay on the main window and starts the timed sequence.
  void showAdView();
  void adAction();
  void skipAction();
  // The application delegate's window, or the key window when it has none.
  static std::shared_ptr<kit::Window> mainWindow();

  std::shared_ptr<VZHomeStartAdViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZHomeStartAdViewDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<kit::ImageView>& startImageView() const { return startImageView_; }
  void setStartImageView(std::shared_ptr<kit::ImageView> view) { startImageView_ = std::move(view); }
  const std::shared_ptr<kit::Button>& skipButton() const { return skipButton_; }
  void setSkipButton(std::shared_ptr<kit::Button> button) { skipButton_ = std::move(button); }

  void didMoveToWindow() override;

 private:
  void leaveAnimation();
  // Stops the timed step, leaves the window and tells the delegate, once.
  void finish();

  std::weak_ptr<VZHomeStartAdViewDelegate> delegate_;
  std::shared_ptr<kit::ImageView> startImageView_;
  std::shared_ptr<kit::Button> skipButton_;
  kit::RunLoop::TaskId timedStep_ = 0;
  bool shownInWindow_ = false;
  bool finished_ = false;
};
