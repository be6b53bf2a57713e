#pragma once

#include "ui/camera/VZCameraFlagView.h"

// The white rounded box for a grid of tag views, four to a line of 77 points: the same box the
// camera's tag grid uses.
using VZFlagView = VZCameraFlagView;
