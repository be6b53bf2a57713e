/*
 * Starts the camera screen through the base controller's set-up, without a back button.
 */
#include "tryon/VZCameraMainViewController.h"

#include "tryon/VZCameraDesignLists.h"
#include "tryon/VZNailItem.h"

VZCameraMainViewController::~VZCameraMainViewController() = default;

void VZCameraMainViewController::init() {
  initWithShowBackButton(false);
}
