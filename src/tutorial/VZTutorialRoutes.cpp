/*
 * Builds the tutorial and course screens and returns them as plain view controllers, so callers
 * need not know their classes. The initializer runs before the tutorial's other settings.
 */
#include "ui/routes/VZTutorialRoutes.h"

#include "tutorial/VZCourseController.h"
#include "tutorial/VZDetailImageTextViewController.h"

std::shared_ptr<kit::ViewController> VZRoutes::tutorial(const std::optional<std::string>& jumpId, bool showsTabBar) {
  auto vc = kit::make<VZDetailImageTextViewController>();
  vc->initWithShowBackButton(true);
  vc->setJumpId(jumpId);
  vc->setIsShowTabbar(showsTabBar);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::courses() {
  auto course = kit::make<VZCourseController>();
  course->initWithShowBackButton(true, true, true);
  return course;
}
