#pragma once

#include "kit/screens/NavigationController.h"

// The navigation controller that presents the photo-capture and video screens. It never turns
// itself; every time the system asks about turning it announces kNotificationOrientationChange
// (no object, no user info) so that the screens inside can adapt their own controls.
class VZTPNVController : public kit::NavigationController {
 public:
  static constexpr const char* kNotificationOrientationChange = "kNotificationOrientationChange";

  bool shouldAutorotate() const override;
  bool shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation orientation) const;
  unsigned supportedInterfaceOrientations() const override;
  kit::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
};
