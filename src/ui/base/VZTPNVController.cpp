/*
 * Answers the orientation questions put to the navigation controller: the two autorotation queries
 * post a notification before they answer, the other two return constants.
 */
#include "ui/base/VZTPNVController.h"

#include "kit/core/Notification.h"

namespace {
void announceOrientationChange() {
  kit::NotificationCenter::defaultCenter().post(VZTPNVController::kNotificationOrientationChange);
}
}  // namespace

bool VZTPNVController::shouldAutorotate() const {
  // Posted on every call, so observers must cope with hearing it more than once for a single turn.
  announceOrientationChange();
  return false;
}

bool VZTPNVController::shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation orientation) const {
  announceOrientationChange();
  return orientation == kit::InterfaceOrientation::Portrait;
}

unsigned VZTPNVController::supportedInterfaceOrientations() const {
  return kit::InterfaceOrientationMaskAll;
}

kit::InterfaceOrientation VZTPNVController::preferredInterfaceOrientationForPresentation() const {
  return kit::InterfaceOrientation::Portrait;
}
