#pragma once

#include <memory>

#include "kit/controls/ImageView.h"
#include "kit/core/RunLoop.h"
#include "kit/views/View.h"

// The busy overlay of the try-on camera: a dark, half-transparent rounded square with a still
// picture, a picture that spins on a timer and the text "处理中...".
class WaitingIndicatorView : public kit::View {
 public:
  ~WaitingIndicatorView() override;

  void initWithFrame(const kit::Rect& frame) override;
  void createSubViewWithFrame(const kit::Rect& frame);
  // Spins the picture by -20 degrees every 0.05 s; a second start replaces the running timer.
  void startAnimation();
  // Stops the timer and puts the picture upright.
  void stopAnimation();
  // One tick of the spin.
  void animation();

  std::shared_ptr<kit::ImageView> animationView() const { return animationView_; }
  void setAnimationView(std::shared_ptr<kit::ImageView> v) { animationView_ = std::move(v); }
  std::shared_ptr<kit::Timer> animationTimer() const { return animationTimer_; }
  void setAnimationTimer(std::shared_ptr<kit::Timer> t) { animationTimer_ = std::move(t); }

  static constexpr double kTurnPerTick = -0.3490658503988659;
  static constexpr double kTickInterval = 0.05;

 protected:
  // Leaving the window stops the spin.
  void willMoveToWindow(kit::Window* newWindow) override;

 private:
  std::shared_ptr<kit::ImageView> animationView_;
  std::shared_ptr<kit::Timer> animationTimer_;
};
