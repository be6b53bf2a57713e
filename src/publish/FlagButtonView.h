#pragma once

#include "ui/camera/CameraFlagButtonView.h"

// One tag as an icon with its caption and a springing selection mark (77 × 72): the same view
// the camera's tag grid uses.
using FlagButtonView = CameraFlagButtonView;
