#pragma once

#include "ui/base/VZTableBaseVC.h"

// The tutorial list. The tutorials area completes it.
class VZCourseController : public VZTableBaseVC {};
