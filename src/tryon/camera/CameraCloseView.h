#pragma once

#include "tryon/camera/CameraShutterView.h"

// The closing shutter: the halves start outside the view, at the top left and the bottom right,
// and slide in over 0.5 s until they cover it; the view then leaves its superview.
class CameraCloseView : public CameraShutterView {
 public:
  static constexpr double kDuration = 0.5;

  void startAnimation() override;
  void changeFrame() override;

 protected:
  double startSide() const override { return -1; }
};
