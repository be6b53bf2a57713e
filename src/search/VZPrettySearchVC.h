#pragma once

#include "search/VZBaseSearchCtl.h"

// The picture search page opened from the Pictures tab's search field. The search area
// completes it.
class VZPrettySearchVC : public VZBaseSearchCtl {};
