/*
 * Makes the camera screens and hands them out as plain view controllers, so that callers need not
 * know their classes. Each screen is initialised before it is configured or put in a navigation
 * controller.
 */
#include "ui/routes/VZTryonRoutes.h"

#include "foundation/values/VZSystemVersion.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "tryon/camera/PWTakePictureViewController.h"
#include "tryon/camera/VZCameraMainViewController.h"

std::shared_ptr<kit::ViewController> VZRoutes::tryOnCamera() {
  auto camera = kit::make<VZCameraMainViewController>();
  camera->init();
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(camera);
  const kit::Color barColor = kit::Color::hex(0xF8F8F8);
  // The bar's background is coloured through barTintColor from iOS 7 on, and through tintColor
  // before it.
  if (vzsystem::isSystem7OrLater()) {
    nav->navigationBar()->setBarTintColor(barColor);
  } else {
    nav->navigationBar()->setTintColor(barColor);
  }
  return nav;
}

bool VZRoutes::hasCamera() {
  return PWTakePictureViewController::hasCamera();
}

std::shared_ptr<kit::ViewController> VZRoutes::takePicture(bool isRoot, bool isAdd,
                                                           std::weak_ptr<takePictureDelegate> delegate) {
  auto camera = kit::make<PWTakePictureViewController>();
  camera->init();
  camera->setIsRootController(isRoot);
  camera->setDelegate(std::move(delegate));
  camera->setIsAdd(isAdd);
  return camera;
}

// Empty for a null pointer or any other kind of screen, which keeps "not this screen" apart from
// "not the root".
std::optional<bool> VZRoutes::takePictureIsRoot(const std::shared_ptr<kit::ViewController>& screen) {
  auto camera = std::dynamic_pointer_cast<PWTakePictureViewController>(screen);
  return camera ? std::optional<bool>(camera->isRootController()) : std::nullopt;
}
