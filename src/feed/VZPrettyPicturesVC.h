#pragma once

#include "ui/VZBaseVC.h"

// The Pictures tab screen. The picture feeds complete it; the shell creates it with
// initWithShowBackButton(false).
class VZPrettyPicturesVC : public VZBaseVC {};
