#pragma once

#include "tryon/camera/CameraShutterView.h"

// The opening shutter: both halves cover the view, then after 1 s slide apart towards the top left
// and the bottom right over 0.8 s; the view then leaves its superview with the halves back in
// place, so it can be shown and played again.
class CameraStartView : public CameraShutterView {
 public:
  static constexpr double kDelay = 1.0;
  static constexpr double kDuration = 0.8;

  void startAnimation() override;
  void changeFrame() override;

 protected:
  double startSide() const override { return 0; }
};
