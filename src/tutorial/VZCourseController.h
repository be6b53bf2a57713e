#pragma once

#include "ui/VZTableBaseVC.h"

// The tutorial list. The tutorials area completes it.
class VZCourseController : public VZTableBaseVC {};
