#pragma once

#include "ui/VZBaseVC.h"

// The account activation and phone binding screen; the base screen presents it inside a plain
// navigation controller.
class VZActViewController : public VZBaseVC {};
