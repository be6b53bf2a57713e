#pragma once

#include <memory>

#include "kit/screens/ViewController.h"

class TesselTabBarController;

// The root tab bar controller, from any screen (inside a tab or presented); null before the
// root has been made.
std::shared_ptr<TesselTabBarController> tesselTabBarController(const kit::ViewController& vc);
