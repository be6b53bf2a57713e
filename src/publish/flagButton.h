#pragma once

#include "ui/camera/CameraflagButton.h"

// A chosen tag's chip in the tag picker's bar: the camera's tag button, which carries the same
// place (row, index), facet and typed-by-hand mark.
using flagButton = CameraflagButton;
